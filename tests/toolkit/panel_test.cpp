/*
 * Checks how a panel orders its child controls, routes mouse input to them, paints them, and
 * reports to the window that owns it. The fixture places a 200 by 200 page at (100, 50) of a
 * recording window and gives it two overlapping probes. Tests drive the page directly: mouse calls
 * and InvalidateRect take page coordinates, while page.Draw takes a clip in window coordinates.
 * Results are read from a string log shared by page and probes, from the clips each probe keeps,
 * and from the window's pixels and recorded lists. A page point (x, y) appears at window pixel
 * (100 + x, 50 + y) unless a test moves the page.
 */
#include "toolkit/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/draw.h"
#include "support/recording_owner.h"
#include "toolkit/control.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {
namespace {

using Log = std::vector<std::string>;

// Writes down what the page does to it and paints its rectangle in its own colour.
class Probe : public CControl {
  public:
    Probe(std::string n, Log* l, gfx::Colour c = gfx::kWhite)
        : name(std::move(n)), log(l), colour(c) {}
    std::string name;
    // Not owned. Probes and page write to the same log, so one comparison checks the order of
    // calls across widgets as well as their content.
    Log* log;
    gfx::Colour colour;
    // The clip of each Draw call in page coordinates; an empty list shows that the page skipped
    // this child.
    std::vector<gfx::Rect> draws;

    // The clip is recorded but does not limit the fill, so keeping paint inside the dirty
    // rectangle is left to the page.
    void Draw(gfx::Surface& s, const gfx::Rect& clip) override {
        draws.push_back(clip);
        gfx::FillRect(s, rect, colour);  // the whole rectangle, as most widgets do
    }
    // Logs without calling the base, so owner.focus does not change here; a test that needs a
    // focused probe sets it by hand. The 0,0 is filler, as there is no position to log.
    void SetFocus() override { Note("focus", 0, 0); }
    void OnMouseMove(unsigned, int x, int y) override { Note("move", x, y); }
    void OnLButtonDown(unsigned f, int x, int y) override {
        Note("down", x, y);
        CControl::OnLButtonDown(f, x, y);
    }
    // Logs before calling the base, because the base may call OnClick from inside the release.
    // This gives "up" ahead of "click" in the log.
    void OnLButtonUp(unsigned f, int x, int y) override {
        Note("up", x, y);
        CControl::OnLButtonUp(f, x, y);
    }
    void OnLButtonDblClk(unsigned, int x, int y) override { Note("dbl", x, y); }
    void OnRButtonDown(unsigned, int x, int y) override { Note("rdown", x, y); }
    void OnRButtonUp(unsigned, int x, int y) override { Note("rup", x, y); }
    void OnClick() override { Note("click", 0, 0); }
    // As a widget that keeps the right press would.
    void KeepPress() { pressed = true; }

  private:
    void Note(const char* what, int x, int y) {
        log->push_back(name + ":" + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// Logs the three creation hooks. The other page behaviour is the inherited CPanel code under test.
class Page : public CPanel {
  public:
    explicit Page(Log* l) : log(l) {}
    Log* log;
    void BuildChildren() override { log->push_back("build"); }
    void InitChildren() override { log->push_back("init"); }
    void AttachChildren() override { log->push_back("attach"); }
};

constexpr unsigned kLeft = platform::kMouseLeft;

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument is the page's key among the window's pages; lower keys lie in front.
        page.Create(&owner, nullptr, {100, 50, 300, 250}, 10);
        // a in front of b; they overlap in (40..60, 40..60).
        a.Create(&page, nullptr, {20, 20, 60, 60}, 1, 1);
        b.Create(&page, nullptr, {40, 40, 100, 100}, 2, 2);
        // The back child is added first, so a ends up in front because of its lower key and not
        // because of the order of adding.
        page.AddChild(&b);
        page.AddChild(&a);
        // Creating the page has already logged its hooks; clearing here lets each test compare the
        // log from empty.
        log.clear();
        owner.Clear();
    }
    // Declared before page, a and b, which keep its address. Members are destroyed in reverse
    // order, so the log outlives them.
    Log log;
    test::RecordingOwner owner;
    Page page{&log};
    Probe a{"a", &log, 0x0000FF};
    Probe b{"b", &log, 0x00FF00};
};

TEST_F(PanelTest, CreateRunsTheHooksInOrderAndMakesNoSurface) {
    Log hooks;
    Page p(&hooks);
    p.Create(&owner, nullptr, {10, 10, 60, 40}, 3);
    EXPECT_EQ(hooks, (Log{"build", "init", "attach"}));
    EXPECT_TRUE(p.surface.empty()) << "a page on the window draws straight into it";
    EXPECT_EQ(p.window, &owner);
    EXPECT_FALSE(p.IsShown());
    // Creation alone does not put the page in the window's list; that takes Show or AddPage.
    EXPECT_TRUE(owner.pages.empty());
}

TEST_F(PanelTest, ChildListIsSortedAndEqualKeysPutTheNewestInFront) {
    Probe c{"c", &log}, d{"d", &log};
    // The rectangle is empty because only the key, the fourth argument, matters here. Key 2 ties
    // with b, so c goes just before it; d with key 0 goes to the very front, giving d, a, c, b.
    c.Create(&page, nullptr, {}, 2, 3);
    d.Create(&page, nullptr, {}, 0, 4);
    EXPECT_TRUE(page.AddChild(&c));
    EXPECT_TRUE(page.AddChild(&d));
    // a is already a child, so adding it again returns false and leaves the list as it was.
    EXPECT_FALSE(page.AddChild(&a));
    EXPECT_EQ(page.children, (std::vector<CWidget*>{&d, &a, &c, &b}));
    EXPECT_TRUE(page.RemoveChild(&c));
    EXPECT_FALSE(page.RemoveChild(&c));
}

TEST_F(PanelTest, PressGoesToTheFrontChildWithFocusAndLocalPoint) {
    page.OnLButtonDown(kLeft, 50, 50);  // inside both
    EXPECT_TRUE(page.IsPressed());
    // Focus comes before the press, and the point is made relative to the child's corner: 50 - 20
    // = 30 on both axes. b also contains the point but hears nothing.
    EXPECT_EQ(log, (Log{"a:focus 0,0", "a:down 30,30"}));
    EXPECT_TRUE(a.IsPressed());
    EXPECT_FALSE(b.IsPressed());
    // Already the focus: no second SetFocus.
    log.clear();
    owner.focus = &a;
    page.OnLButtonUp(0, 50, 50);
    page.OnLButtonDown(kLeft, 25, 25);
    EXPECT_EQ(log, (Log{"a:up 30,30", "a:click 0,0", "a:down 5,5"}));
}

TEST_F(PanelTest, ReleaseOutsideTheChildGivesUpButNoClick) {
    page.OnLButtonDown(kLeft, 90, 90);  // b only
    log.clear();
    // b still gets the release because it holds the press. The point is relative to its corner
    // (40, 40) and may be negative: 150 - 40 = 110, 10 - 40 = -30. It lies outside b, so no click
    // follows.
    page.OnLButtonUp(0, 150, 10);
    EXPECT_FALSE(page.IsPressed());
    EXPECT_EQ(log, (Log{"b:up 110,-30"}));
}

TEST_F(PanelTest, PressOnEmptyPartPressesThePageOnly) {
    page.OnLButtonDown(kLeft, 5, 5);
    EXPECT_TRUE(page.IsPressed());
    EXPECT_TRUE(log.empty());
    page.OnLButtonUp(0, 5, 5);
    EXPECT_FALSE(page.IsPressed());
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelTest, DoubleClickReachesEveryChildHit) {
    page.OnLButtonDblClk(kLeft, 50, 50);
    // Unlike a press, a double click does not stop at the front child. It runs front to back, each
    // child getting its own local point: 50 - 20 = 30 for a, 50 - 40 = 10 for b.
    EXPECT_EQ(log, (Log{"a:dbl 30,30", "b:dbl 10,10"}));
    log.clear();
    page.OnLButtonDblClk(kLeft, 90, 90);
    EXPECT_EQ(log, (Log{"b:dbl 50,50"}));
}

TEST_F(PanelTest, MovesFollowThePressedChildOnlyWhileTheButtonIsHeld) {
    page.OnMouseMove(0, 50, 50);
    EXPECT_EQ(log, (Log{"a:move 30,30"}));
    page.OnLButtonDown(kLeft, 90, 90);
    log.clear();
    page.OnMouseMove(kLeft, 30, 30);  // over a, but b holds the press
    page.OnMouseMove(kLeft, 500, 500);
    // Points stay relative to b even outside the page: 30 - 40 = -10 and 500 - 40 = 460.
    EXPECT_EQ(log, (Log{"b:move -10,-10", "b:move 460,460"}));
    page.OnLButtonUp(0, 500, 500);
    log.clear();
    // Held button with nothing pressed (the press fell elsewhere): nobody follows.
    page.OnMouseMove(kLeft, 30, 30);
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelTest, RightButtonGoesToTheFrontChildAndUnpressesThePage) {
    page.OnRButtonDown(platform::kMouseRight, 50, 50);
    EXPECT_TRUE(page.IsPressed());
    EXPECT_EQ(log, (Log{"a:focus 0,0", "a:rdown 30,30"}));
    log.clear();
    // The probe's OnRButtonDown only logs, so its pressed flag has to be set by hand before the
    // release.
    a.KeepPress();
    page.OnRButtonUp(0, 55, 55);
    EXPECT_FALSE(page.IsPressed());
    EXPECT_EQ(log, (Log{"a:rup 35,35"}));
}

TEST_F(PanelTest, DisabledPageIgnoresTheMouseButIsStillPainted) {
    owner.AddPage(&page);
    page.Disable();
    page.OnLButtonDown(kLeft, 50, 50);
    page.OnLButtonUp(0, 50, 50);
    page.OnLButtonDblClk(kLeft, 50, 50);
    page.OnRButtonDown(platform::kMouseRight, 50, 50);
    page.OnRButtonUp(0, 50, 50);
    page.OnMouseMove(0, 50, 50);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(page.IsPressed());
    page.InvalidateRect({20, 20, 30, 30});
    EXPECT_EQ(owner.screen.GetPixel(125, 75), 0x0000FFu);
}

TEST_F(PanelTest, DisabledControlStillReceivesRoutingAndDecidesItself) {
    a.Disable();
    page.OnLButtonDown(kLeft, 25, 25);
    // The probe logs before calling the base, so this shows that the page routed the press, not
    // what the disabled control made of it.
    EXPECT_EQ(log, (Log{"a:focus 0,0", "a:down 5,5"}));
}

TEST_F(PanelTest, ComposesBackgroundThenChildrenBackToFront) {
    gfx::Surface sheet(200, 200, 0x111111);
    gfx::FillRect(sheet, {0, 0, 10, 10}, 0x222222);
    CMaskedBitmap bg;
    ASSERT_TRUE(bg.Attach(&sheet, 0, 0));
    page.background = &bg;
    owner.AddPage(&page);
    page.InvalidateRect({0, 0, 200, 200});
    // The page's rectangle reaches the window shifted by the page's corner: {0, 0, 200, 200}
    // becomes {100, 50, 300, 250}.
    EXPECT_EQ(owner.repaints, (std::vector<gfx::Rect>{{100, 50, 300, 250}}));
    const auto at = [&](int x, int y) { return owner.screen.GetPixel(100 + x, 50 + y); };
    EXPECT_EQ(at(5, 5), 0x222222u);
    EXPECT_EQ(at(15, 15), 0x111111u);
    EXPECT_EQ(at(25, 25), 0x0000FFu);  // a alone
    EXPECT_EQ(at(50, 50), 0x0000FFu);  // a over b: the front is painted last
    EXPECT_EQ(at(90, 90), 0x00FF00u);  // b alone
    // Swapping the keys swaps the overlap.
    a.SetZ(3);
    EXPECT_EQ(at(50, 50), 0x00FF00u);
    EXPECT_EQ(page.children.front(), &b);
}

TEST_F(PanelTest, DirtyRectangleRedrawsOnlyTheChildrenItTouches) {
    owner.AddPage(&page);
    // Fills the screen with a marker colour after the page was added, so any pixel the page leaves
    // alone can be recognised.
    owner.screen.Resize(platform::kClientWidth, platform::kClientHeight, 0x777777);
    page.InvalidateRect({0, 0, 30, 30});  // touches a only
    EXPECT_TRUE(b.draws.empty());
    // The clip is the dirty rectangle cut to the child: {0, 0, 30, 30} with {20, 20, 60, 60} gives
    // {20, 20, 30, 30}.
    EXPECT_EQ(a.draws, (std::vector<gfx::Rect>{{20, 20, 30, 30}}));
    // Only the rectangle reaches the window, although a painted all of itself.
    EXPECT_EQ(owner.screen.GetPixel(125, 75), 0x0000FFu);
    // Window (135, 75) is page (35, 25): inside a, but right of the dirty rectangle's edge at 30.
    EXPECT_EQ(owner.screen.GetPixel(135, 75), 0x777777u);
    a.draws.clear();
    page.InvalidateRect({45, 70, 50, 80});  // b only: inside b, below a
    EXPECT_TRUE(a.draws.empty());
    EXPECT_EQ(b.draws, (std::vector<gfx::Rect>{{45, 70, 50, 80}}));
    b.draws.clear();
    page.InvalidateRect({150, 150, 160, 160});  // neither
    EXPECT_TRUE(a.draws.empty());
    EXPECT_TRUE(b.draws.empty());
}

TEST_F(PanelTest, WindowClipOutsideThePageIsCutToIt) {
    owner.screen.Resize(platform::kClientWidth, platform::kClientHeight, 0x777777);
    // Cut to the page, the clip is {100, 50, 130, 80} in the window, or {0, 0, 30, 30} in the
    // page. Only a's corner from (20, 20) lies in it.
    page.Draw(owner.screen, {0, 0, 130, 80});
    EXPECT_EQ(a.draws, (std::vector<gfx::Rect>{{20, 20, 30, 30}}));
    EXPECT_EQ(owner.screen.GetPixel(99, 49), 0x777777u);
    EXPECT_EQ(owner.screen.GetPixel(125, 75), 0x0000FFu);
}

// Drawn straight into the window: what the background does not reach is black, not what the
// window held, and nothing is drawn outside the page.
TEST_F(PanelTest, WhereTheBackgroundDoesNotReachThePageIsBlack) {
    gfx::Surface sheet(120, 80, 0x111111);  // smaller than the page
    CMaskedBitmap bg;
    ASSERT_TRUE(bg.Attach(&sheet, 0, 0));
    page.background = &bg;
    owner.screen.Resize(platform::kClientWidth, platform::kClientHeight, 0x777777);
    page.Draw(owner.screen, {0, 0, platform::kClientWidth, platform::kClientHeight});
    const auto at = [&](int x, int y) { return owner.screen.GetPixel(100 + x, 50 + y); };
    EXPECT_EQ(at(119, 10), 0x111111u);
    // Right and bottom edges are exclusive: a sheet 120 wide covers columns 0 to 119, so column
    // 120 is the first bare one. Likewise row 80 is the first below the sheet, and 200 the first
    // outside the page.
    EXPECT_EQ(at(120, 10), gfx::kBlack);
    EXPECT_EQ(at(10, 80), gfx::kBlack);
    EXPECT_EQ(at(199, 199), gfx::kBlack);
    EXPECT_EQ(at(90, 90), 0x00FF00u) << "b over the bare part";
    EXPECT_EQ(at(-1, 10), 0x777777u);
    EXPECT_EQ(at(200, 10), 0x777777u);
    EXPECT_EQ(at(10, 200), 0x777777u);
    EXPECT_TRUE(page.surface.empty());
    // Without a background, all of it is black under the children.
    page.background = nullptr;
    owner.screen.Resize(platform::kClientWidth, platform::kClientHeight, 0x777777);
    page.Draw(owner.screen, {0, 0, platform::kClientWidth, platform::kClientHeight});
    EXPECT_EQ(at(5, 5), gfx::kBlack);
    EXPECT_EQ(at(25, 25), 0x0000FFu);
}

// A page whose corner lies off the window (a window smaller than the page) is composed in a
// surface of its own and shows the same.
TEST_F(PanelTest, APageOffTheWindowsCornerShowsTheSame) {
    page.MoveTo(-30, -20);
    owner.screen.Resize(platform::kClientWidth, platform::kClientHeight, 0x777777);
    page.Draw(owner.screen, {0, 0, platform::kClientWidth, platform::kClientHeight});
    // The surface has the page's full width of 200, not just the 170 columns that remain inside
    // the window.
    EXPECT_EQ(page.surface.width(), 200);
    EXPECT_EQ(owner.screen.GetPixel(0, 0), 0x0000FFu);    // a at (20..60) of the page
    EXPECT_EQ(owner.screen.GetPixel(60, 60), 0x00FF00u);  // b
    EXPECT_EQ(owner.screen.GetPixel(100, 100), gfx::kBlack);
    // The page now ends at column -30 + 200 = 170, so this is the first pixel to its right.
    EXPECT_EQ(owner.screen.GetPixel(170, 10), 0x777777u);
}

TEST_F(PanelTest, ShowHideAndZGoThroughTheWindow) {
    page.Show();
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(owner.pages, std::vector<CPanel*>{&page});
    EXPECT_EQ(owner.repaints, (std::vector<gfx::Rect>{page.GetRect()}));
    owner.Clear();
    // Showing a page that is already shown must not cause a repaint; hiding twice is checked the
    // same way at the end.
    page.Show();
    EXPECT_TRUE(owner.repaints.empty());
    Log other;
    Page front(&other);
    front.Create(&owner, nullptr, {0, 0, 10, 10}, 5);
    front.Show();
    EXPECT_EQ(owner.pages.front(), &front);
    owner.Clear();
    // Key 1 passes the other page's 5, so this page moves to the front and its own rectangle is
    // repainted.
    page.SetZ(1);
    EXPECT_EQ(owner.pages.front(), &page);
    EXPECT_EQ(owner.repaints, (std::vector<gfx::Rect>{page.GetRect()}));
    page.Hide();
    EXPECT_FALSE(page.IsShown());
    EXPECT_EQ(owner.pages, std::vector<CPanel*>{&front});
    owner.Clear();
    page.Hide();
    EXPECT_TRUE(owner.repaints.empty());
}

TEST_F(PanelTest, ReportsPassToTheWindowUnchanged) {
    page.OnChildChanged(7);
    page.OnChildClicked(7);
    // The point stays 2,3 in the report: the page does not add its own window position of (100,
    // 50).
    page.OnChildLButtonDown(7, 1, 2, 3);
    page.OnChildDblClk(7, 1, 2, 3);
    page.OnChildHover(7, 0, 2, 3);
    page.OnChildRButton(7, 2, 2, 3);
    page.OnChildCommit(7);
    page.OnNoteOn(4, 60);
    page.OnNoteOff(4, 60);
    EXPECT_EQ(owner.reports,
              (std::vector<std::string>{"changed 7", "clicked 7", "down 7 1 2,3", "dblclk 7 1 2,3",
                                        "hover 7 0 2,3", "rbutton 7 2 2,3", "commit 7",
                                        "noteon 4 60", "noteoff 4 60"}));
    page.OnChildFocus(&b);
    EXPECT_EQ(owner.focus, &b);
}

}  // namespace
}  // namespace harmovel
