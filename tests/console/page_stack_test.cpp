// The window's page stack on its own: which pages show, what it presents and when, where the
// pages go as the client area changes, and that the pointer reaches the page under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/page_stack.h"
#include "resources/pictures_install.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

// The pages' owner hands their page list and repaints to the stack, as the window does.
class StackOwner : public RecordingOwner {
  public:
    explicit StackOwner(CPageStack& stack) : stack_(stack) {}
    void RepaintRect(const gfx::Rect& r) override { stack_.Repaint(r); }
    bool AddPage(CPanel* page) override { return stack_.Add(page); }
    bool RemovePage(CPanel* page) override { return stack_.Remove(page); }
    void ResortPage(CPanel* page) override { stack_.Resort(page); }

  private:
    CPageStack& stack_;
};

struct StackRig {
    StackRig() : owner(stack) {
        owner.host = &host;
        stack.SetPaintEnabled(false);
        stack.Create(owner, platform::kClientWidth, platform::kClientHeight);
        stack.SetPaintEnabled(true);
    }
    bool Shows(const CPanel& page) const {
        const auto& v = stack.visible();
        return std::find(v.begin(), v.end(), &page) != v.end();
    }
    TestHost host;
    CPageStack stack{host};
    StackOwner owner;
};

class PageStack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { resources::InstallAllPictures(); }
};

TEST_F(PageStack, ShowsTheConsolePageAndTheViewPageOfTheSelectedViewOnly) {
    StackRig rig;
    EXPECT_TRUE(rig.Shows(rig.stack.main()));
    EXPECT_FALSE(rig.Shows(rig.stack.about()));
    struct Case { int view; const CPanel* page; };
    const Case cases[] = {
        {CMainPage::kViewSetup, &rig.stack.setup()},
        {CMainPage::kViewParamEdit, &rig.stack.paramEdit()},
        {CMainPage::kViewStopsMap, &rig.stack.stopsMap()},
    };
    for (const Case& c : cases) {
        rig.host.presented.clear();
        rig.stack.SwitchView(c.view);
        for (const Case& other : cases) EXPECT_EQ(rig.Shows(*other.page), other.page == c.page) << c.view;
        EXPECT_TRUE(rig.Shows(rig.stack.main()));
        // The view area is presented once, when every page has changed.
        ASSERT_EQ(rig.host.presented.size(), 1u) << c.view;
        const gfx::Rect area = rig.stack.paramEdit().GetRect();
        EXPECT_EQ(rig.host.presented[0].left, area.left);
        EXPECT_EQ(rig.host.presented[0].top, area.top);
    }
    // Front to back by z.
    const auto& v = rig.stack.visible();
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](CPanel* a, CPanel* b) { return a->GetZ() < b->GetZ(); }));
}

TEST_F(PageStack, PresentsNothingWhilePaintingIsHeldButWhatThePlatformAsksFor) {
    StackRig rig;
    rig.host.presented.clear();
    rig.stack.SetPaintEnabled(false);
    rig.stack.Repaint({0, 0, 100, 100});
    EXPECT_TRUE(rig.host.presented.empty());
    rig.stack.Paint({0, 0, 100, 100});
    ASSERT_EQ(rig.host.presented.size(), 1u);
    rig.stack.SetPaintEnabled(true);
    rig.stack.Repaint({0, 0, 100, 100});
    EXPECT_EQ(rig.host.presented.size(), 2u);
    // Outside the surface there is nothing to present.
    rig.stack.Repaint({5000, 5000, 5100, 5100});
    EXPECT_EQ(rig.host.presented.size(), 2u);
}

TEST_F(PageStack, AResizeCentresTheConsoleAndKeepsTheViewPagesOnIt) {
    StackRig rig;
    CMainPage& main = rig.stack.main();
    const gfx::Rect before = main.GetRect();
    const int viewDx = rig.stack.paramEdit().GetLeft() - main.GetLeft();
    const int viewDy = rig.stack.paramEdit().GetTop() - main.GetTop();
    rig.stack.Resize(platform::kClientWidth + 200, platform::kClientHeight + 100);
    EXPECT_EQ(main.GetLeft(), before.left + 100);
    EXPECT_EQ(main.GetTop(), before.top + 50);
    for (const CPanel* page : {static_cast<CPanel*>(&rig.stack.paramEdit()), static_cast<CPanel*>(&rig.stack.setup()),
                               static_cast<CPanel*>(&rig.stack.stopsMap())}) {
        EXPECT_EQ(page->GetLeft() - main.GetLeft(), viewDx);
        EXPECT_EQ(page->GetTop() - main.GetTop(), viewDy);
    }
    EXPECT_EQ(rig.stack.Picture().width(), platform::kClientWidth + 200);
    // The About panel is centred in the client area (to the pixel, its width being odd).
    const CAboutPanel& about = rig.stack.about();
    EXPECT_NEAR(about.GetLeft() * 2 + about.GetRect().width(), platform::kClientWidth + 200, 1);
    EXPECT_NEAR(about.GetTop() * 2 + about.GetRect().height(), platform::kClientHeight + 100, 1);
}

// Asked for the window a band of rows at a time, as the window asks, the stack paints every
// pixel asked for (black where no page lies, whatever the rows held), nothing beside it, and
// the bands make the picture of the whole window, also with the About panel over the pages.
TEST_F(PageStack, PaintsTheRowsAskedForBandByBandAsTheWholeWindowIs) {
    StackRig rig;
    for (bool about : {false, true}) {
        SCOPED_TRACE(about ? "with the About panel" : "the pages");
        if (about) rig.stack.about().Show();
        const gfx::Surface whole = rig.stack.Picture();
        ASSERT_EQ(whole.bounds(), (gfx::Rect{0, 0, platform::kClientWidth, platform::kClientHeight}));
        EXPECT_EQ(whole.GetPixel(0, 0), gfx::kBlack) << "the corner has no page";
        constexpr int kRows = 7;  // no divisor of the height, so the last band is short
        constexpr uint32_t kHeld = 0xABCDEF;
        std::vector<uint32_t> band(size_t(platform::kClientWidth) * kRows);
        platform::WindowPainter& painter = rig.stack;
        int wrong = 0, touchedOutside = 0;
        for (int top = 0; top < platform::kClientHeight; top += kRows) {
            const int count = std::min(kRows, platform::kClientHeight - top);
            std::fill(band.begin(), band.end(), kHeld);
            // A part of the rows, cut at both sides.
            painter.PaintRows({band.data(), platform::kClientWidth, top, count},
                              {3, top, platform::kClientWidth - 5, top + count});
            for (int y = 0; y < count; ++y)
                for (int x = 0; x < platform::kClientWidth; ++x) {
                    const uint32_t got = band[size_t(y) * platform::kClientWidth + size_t(x)];
                    if (x < 3 || x >= platform::kClientWidth - 5)
                        touchedOutside += got != kHeld;
                    else
                        wrong += got != whole.GetPixel(x, top + y);
                }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(touchedOutside, 0);
    }
}

TEST_F(PageStack, ThePointerReachesTheControlUnderItAndIsCapturedWhilePressed) {
    StackRig rig;
    CMainPage& main = rig.stack.main();
    CToggleButton& link = main.LinkSwitch();
    const int x = main.GetLeft() + link.GetLeft() + link.GetWidth() / 2;
    const int y = main.GetTop() + link.GetTop() + link.GetHeight() / 2;
    rig.stack.LButtonDown(platform::kMouseLeft, x, y);
    EXPECT_TRUE(rig.host.captured);
    EXPECT_TRUE(main.IsPressed());
    rig.stack.LButtonUp(0, x, y);
    EXPECT_FALSE(rig.host.captured);
    EXPECT_EQ(link.GetValue(), 1.0f) << "the click reached the Link switch";
}

}  // namespace
}  // namespace harmovel::test
