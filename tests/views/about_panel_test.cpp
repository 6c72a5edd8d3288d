/*
 * Runs the About panel against a recording window and a host whose clock the tests advance by
 * hand. ShowFor lists the panel in the window and, given a delay, starts a timer that hides it;
 * ShowAboutScreen lists it without that timer and scrolls the credits. A click or Hide takes it
 * off the list and stops the timers. Showing and hiding both report "changed 0", so the tests
 * count these reports along with the listed pages and running timers. The last test compares the
 * painted panel with stored pictures.
 */
#include "views/about_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/text.h"
#include "resources/fonts.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"
#include "support/golden.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "views/version_info.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;

constexpr gfx::Colour kPanelFill = 0x402010;   // the About picture of these tests
constexpr gfx::Colour kBehindFill = 0x103050;  // the page the panel covers
const gfx::Rect kPanel = CAboutPanel::kRect;
// The credits line's rectangle is relative to the panel, and moving it by the panel's corner gives
// its place on the window's screen. The numbers must stay the same as those the first test expects
// of creditsLine.
const gfx::Rect kCreditsOnScreen = gfx::Rect{12, 245, 357, 260}.Offset(kPanel.left, kPanel.top);

// Window columns inside the credits band holding white ink, counted.
int CreditsInk(const gfx::Surface& screen) {
    // Single pixels are counted, so a stem one pixel wide and 9 high adds 9.
    int n = 0;
    for (int y = kCreditsOnScreen.top; y < kCreditsOnScreen.bottom; ++y) {
        for (int x = kCreditsOnScreen.left; x < kCreditsOnScreen.right; ++x) {
            if (screen.GetPixel(x, y) == gfx::kWhite) ++n;
        }
    }
    return n;
}

// The panel in front of a page that stands for the console, as the window creates them.
struct Scene {
    Scene() {
        // Registered before the panel is made, so that the panel's logoImage has a picture to
        // take.
        resources::RegisterPictureForTest(resources::Picture::kLogo, gfx::Surface(196, 48));
        window.host = &host;
        pictureBitmap.Attach(&pictureSheet, 0, 0);
        behindBitmap.Attach(&behindSheet, 0, 0);
        // The rectangle is 780 - 26 = 754 by 548 - 17 = 531, the size of its sheet.
        behind.Create(&window, &behindBitmap, {26, 17, 780, 548}, 50);
        window.AddPage(&behind);
        panel = std::make_unique<CAboutPanel>();
        // Unlike the page behind, the panel is created but not added to the window; showing it is
        // what lists it.
        panel->Create(&window, &pictureBitmap, kPanel, CAboutPanel::kZ);
        // Paints the page behind, then empties the records. A test thus sees its own repaints
        // alone, and the page's colour is what should come back when the panel goes away.
        window.RepaintRect(window.screen.bounds());
        window.Clear();
    }
    bool Listed() const {
        for (const CPanel* p : window.pages) {
            if (p == panel.get()) return true;
        }
        return false;
    }
    // A left click at a point of the panel, routed the way the window routes it.
    void ClickPanel(int x, int y) {
        panel->OnLButtonDown(platform::kMouseLeft, x, y);
        panel->OnLButtonUp(0, x, y);
    }

    // The order of these members matters. The panel is last and so is destroyed first, while the
    // window, the bitmaps and the host, whose timer it may still have to cancel, are alive.
    test::TestHost host;
    test::RecordingOwner window;
    gfx::Surface pictureSheet{457, 261, kPanelFill};
    gfx::Surface behindSheet{754, 531, kBehindFill};
    CMaskedBitmap pictureBitmap;
    CMaskedBitmap behindBitmap;
    CPanel behind;
    std::unique_ptr<CAboutPanel> panel;
};

class AboutPanelTest : public ::testing::Test {
  protected:
    bool Listed() const { return scene.Listed(); }
    void ClickPanel(int x, int y) { scene.ClickPanel(x, y); }

    // Must stay ahead of the references below, which are bound to its members while the fixture is
    // constructed.
    Scene scene;
    test::TestHost& host = scene.host;
    test::RecordingOwner& window = scene.window;
    CMaskedBitmap& pictureBitmap = scene.pictureBitmap;
    std::unique_ptr<CAboutPanel>& panel = scene.panel;
};

TEST_F(AboutPanelTest, CreatedHiddenWithCreditsLineAndReleaseLabel) {
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->background, &pictureBitmap);
    EXPECT_EQ(panel->logoImage.GetFrameWidth(),
              resources::EntryOf(resources::Picture::kLogo).frameWidth);
    EXPECT_EQ(panel->logoImage.GetFrameHeight(),
              resources::EntryOf(resources::Picture::kLogo).frameHeight);

    const CScrollingText& credits = panel->creditsLine;
    EXPECT_EQ(credits.GetRect(), (gfx::Rect{12, 245, 357, 260}));
    EXPECT_EQ(credits.GetZ(), 38);
    EXPECT_EQ(credits.GetTag(), 1);
    EXPECT_EQ(credits.face, "Sans");
    EXPECT_EQ(credits.pointSize, 10);
    EXPECT_EQ(credits.charExtra, 0);
    EXPECT_EQ(credits.GetPeriod(), 30);
    EXPECT_EQ(credits.background, gfx::kNoColour);
    EXPECT_EQ(credits.textColour, 0xffffffu);
    EXPECT_EQ(credits.secondColour, 0x640a0au);
    // Creating the panel does not start the scrolling; ShowAboutScreen does.
    EXPECT_FALSE(credits.IsRunning());

    const CTextLabel& release = panel->releaseLabel;
    EXPECT_EQ(release.GetRect(), (gfx::Rect{367, 244, 455, 258}));
    EXPECT_EQ(release.GetZ(), 38);
    EXPECT_EQ(release.GetTag(), 2);
    EXPECT_EQ(release.face, "Sans");
    EXPECT_EQ(release.format, 0x25u);
    EXPECT_EQ(release.background, 0u);
    EXPECT_EQ(release.textColour, 0xffffffu);

    EXPECT_EQ(panel->children.size(), 2u);
    EXPECT_TRUE(panel->Contains(&credits));
    EXPECT_TRUE(panel->Contains(&release));
}

// The release text stays whole in its label, at the spacing it is drawn with.
TEST_F(AboutPanelTest, ReleaseTextFitsItsLabel) {
    const CTextLabel& release = panel->releaseLabel;
    const gfx::BitmapFont* font = resources::PointFont(release.face, release.pointSize);
    ASSERT_NE(font, nullptr);
    // The label is 455 - 367 = 88 wide, so the text may take up to 86.
    EXPECT_LE(gfx::MeasureText(*font, release.GetText(), release.charExtra), release.GetWidth() - 2);
}

TEST_F(AboutPanelTest, TextsComeFromTheVersionBlock) {
    const std::string version(version::kFileVersion);
    EXPECT_EQ(panel->releaseLabel.GetText(), "RELEASE:  " + version);
    EXPECT_EQ(panel->creditsLine.GetText(), std::string(version::kFileDescription) + "  v" +
                                                version + std::string(version::kCreditsText));
    // With position 0, rfind looks at the very start alone, so this is a starts-with check. The
    // release is spelled out here, so this line has to follow when the version block changes.
    EXPECT_EQ(panel->creditsLine.GetText().rfind("Harmovel Organ Editor  v1.0.0", 0), 0u);
}

TEST_F(AboutPanelTest, SplashClosesItselfAfterExactly2500Ms) {
    panel->ShowFor(CAboutPanel::kSplashMs);
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(window.reports, Reports{"changed 0"});
    EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{kPanel});
    EXPECT_EQ(window.screen.GetPixel(kPanel.left + 5, kPanel.top + 5), kPanelFill);
    // The splash shows the release label but keeps the credits still.
    EXPECT_FALSE(panel->creditsLine.IsRunning());
    // The one timer is the auto-hide; scrolling credits would add their own.
    EXPECT_EQ(host.RunningTimers(), 1u);

    // Stops one millisecond short of the delay, so that closing too early is caught as well as
    // closing too late.
    host.AdvanceTime(2499);
    EXPECT_TRUE(Listed());
    EXPECT_EQ(window.reports, Reports{"changed 0"});

    host.AdvanceTime(1);
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(host.Now(), 2500);
    EXPECT_EQ(window.reports, (Reports{"changed 0", "changed 0"}));
    EXPECT_EQ(host.RunningTimers(), 0u);
    EXPECT_FALSE(panel->IsAutoHidePending());
    // Leaving uncovers the page behind.
    EXPECT_EQ(window.screen.GetPixel(kPanel.left + 5, kPanel.top + 5), kBehindFill);

    // Long after the close there are still two reports, one for the show and one for the close, so
    // the timer did not fire again.
    host.AdvanceTime(10000);
    EXPECT_EQ(window.reports.size(), 2u);
}

TEST_F(AboutPanelTest, ClickOnTheSplashClosesItAtOnce) {
    panel->ShowFor(CAboutPanel::kSplashMs);
    host.AdvanceTime(1000);
    window.Clear();

    ClickPanel(200, 100);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(window.reports, Reports{"changed 0"});
    EXPECT_EQ(host.RunningTimers(), 0u);

    // The stopped auto-hide never fires later.
    host.AdvanceTime(5000);
    EXPECT_EQ(window.reports, Reports{"changed 0"});
}

TEST_F(AboutPanelTest, ClickOnAChildClosesThePanelToo) {
    // A delay of 0 shows the panel without an auto-hide, so the click alone can have closed it.
    panel->ShowFor(0);
    const gfx::Rect r = panel->releaseLabel.GetRect();
    ClickPanel(r.left + 3, r.top + 3);
    EXPECT_FALSE(Listed());
}

// The panel is shown at 0 and again at 2000. The second delay replaces the first and counts from
// the second show: 2500 closes at 4500, 100 closes at 2100, earlier than the first show would
// have, and 0 leaves the panel open.
TEST(AboutPanelShowFor, ShowingAgainRestartsOrCancelsTheAutoHide) {
    struct Case {
        const char* what;
        int secondDelay;
        int64_t shownUntil;  // virtual time of the close after the second show, -1: never
    } cases[] = {
        {"restart", 2500, 2000 + 2500},
        {"cancel", 0, -1},
        {"shorter", 100, 2000 + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The times are counted from a clock at 0 and a panel not yet shown, so each case builds
        // its own scene.
        Scene fresh;
        fresh.panel->ShowFor(2500);
        fresh.host.AdvanceTime(2000);
        fresh.panel->ShowFor(c.secondDelay);
        EXPECT_EQ(fresh.host.RunningTimers(), c.secondDelay ? 1u : 0u);
        // The panel was listed already: no second repaint, but the report comes again.
        EXPECT_EQ(fresh.window.repaints.size(), 1u);
        EXPECT_EQ(fresh.window.reports, (Reports{"changed 0", "changed 0"}));
        if (c.shownUntil < 0) {
            fresh.host.AdvanceTime(20000);
            EXPECT_TRUE(fresh.Listed());
        } else {
            // Goes to one millisecond before the close: for the restart 4500 - 1 - 2000 = 2499,
            // for the shorter delay 2100 - 1 - 2000 = 99.
            fresh.host.AdvanceTime(c.shownUntil - 1 - fresh.host.Now());
            EXPECT_TRUE(fresh.Listed());
            fresh.host.AdvanceTime(1);
            EXPECT_FALSE(fresh.Listed());
            // Two shows and one close.
            EXPECT_EQ(fresh.window.reports.size(), 3u);
        }
    }
}

TEST_F(AboutPanelTest, AboutScreenScrollsInVirtualTimeUntilClicked) {
    panel->ShowAboutScreen();
    EXPECT_EQ(window.reports, Reports{"changed 0"});
    EXPECT_FALSE(panel->IsAutoHidePending());
    ASSERT_TRUE(panel->creditsLine.IsRunning());
    EXPECT_EQ(host.PeriodOf(panel->creditsLine.repeatTimer), 30);
    // Waiting outside the right edge at first.
    EXPECT_EQ(CreditsInk(window.screen), 0);

    // The offset grows by one at each 30 ms tick, so 10 ticks give 10 and 90 more give 100. By
    // then the first letters have come in from the right edge.
    host.AdvanceTime(30 * 10);
    EXPECT_EQ(panel->creditsLine.scrollOffset, 10);
    host.AdvanceTime(30 * 90);
    EXPECT_EQ(panel->creditsLine.scrollOffset, 100);
    EXPECT_GT(CreditsInk(window.screen), 0);
    // Another minute passes and the panel is still listed, since this way of showing it has no
    // time limit.
    host.AdvanceTime(60000);
    EXPECT_TRUE(Listed());

    ClickPanel(10, 10);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(window.reports, (Reports{"changed 0", "changed 0"}));
    EXPECT_FALSE(panel->creditsLine.IsRunning());
    // Closing also puts the text back to its start, which is why the next show counts from 0 and
    // not from where this one ended.
    EXPECT_EQ(panel->creditsLine.scrollOffset, 0);
    EXPECT_EQ(host.RunningTimers(), 0u);

    // The next About starts the text again from the right edge.
    panel->ShowAboutScreen();
    host.AdvanceTime(30);
    EXPECT_EQ(panel->creditsLine.scrollOffset, 1);
}

TEST_F(AboutPanelTest, HideWhileScrollingStopsTheCredits) {
    panel->ShowAboutScreen();
    host.AdvanceTime(300);
    panel->Hide();
    EXPECT_FALSE(panel->creditsLine.IsRunning());
    EXPECT_EQ(host.RunningTimers(), 0u);
    // Taken after Hide, so that a repaint caused by Hide itself is already counted. The 3000 ms
    // that follow would be 100 scroll ticks, and none may repaint.
    const int repaints = int(window.repaints.size());
    host.AdvanceTime(3000);
    EXPECT_EQ(int(window.repaints.size()), repaints);
}

TEST_F(AboutPanelTest, DestroyingThePanelCancelsAPendingSplash) {
    panel->ShowFor(CAboutPanel::kSplashMs);
    // The unique_ptr owns the panel and the window's list just points at it, so the panel leaves
    // the list before it is destroyed. Hide is not called, and no second report comes.
    window.RemovePage(panel.get());
    panel.reset();
    EXPECT_EQ(host.RunningTimers(), 0u);
    host.AdvanceTime(5000);
    EXPECT_EQ(window.reports, Reports{"changed 0"});
}

// The painted About picture under the real children, as the window shows the splash and the
// About screen, compared exactly with tests/golden/about_splash.png and about_screen.png.
TEST(AboutPanelPicture, SplashOverThePaintedPicture) {
    // Scene registers a blank logo, so this test installs the painted pictures and builds its own
    // window and panel. The host is declared before the panel and so outlives it.
    resources::InstallAllPictures();
    const gfx::Surface* sheet = resources::FindPicture(CAboutPanel::kPicture);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->width(), 457);
    ASSERT_EQ(sheet->height(), 261);
    ASSERT_NE(resources::FindPicture(resources::Picture::kLogo), nullptr);

    test::TestHost host;
    test::RecordingOwner window;
    window.host = &host;
    CMaskedBitmap picture;
    picture.Attach(sheet, 0, 0);
    CAboutPanel panel;
    panel.Create(&window, &picture, kPanel, CAboutPanel::kZ);
    EXPECT_EQ(panel.logoImage.GetFrameWidth(),
              resources::EntryOf(resources::Picture::kLogo).frameWidth);
    // The pictures show release 1.0.0 whatever the version block says, so a new version number
    // leaves them as they are.
    const auto atRelease100 = [](std::string text) {
        const std::string_view version = version::kFileVersion;
        // The search goes on behind the text just put in, 5 being the length of "1.0.0". Searching
        // again from the same place would never end when the version is itself 1.0.0.
        for (size_t at = text.find(version); at != std::string::npos; at = text.find(version, at + 5))
            text.replace(at, version.size(), "1.0.0");
        return text;
    };
    // Both texts are changed before the panel is shown, so that it is painted with the fixed
    // release from the start.
    panel.releaseLabel.SetText(atRelease100(panel.releaseLabel.GetText()));
    panel.creditsLine.SetText(atRelease100(panel.creditsLine.GetText()));

    panel.ShowFor(CAboutPanel::kSplashMs);
    EXPECT_EQ(window.screen.GetPixel(kPanel.left + 3, kPanel.top + 3), sheet->GetPixel(3, 3));
    // The release label: black fill with white text in it.
    const gfx::Rect label = panel.releaseLabel.GetRect().Offset(kPanel.left, kPanel.top);
    int white = 0, black = 0;
    for (int y = label.top; y < label.bottom; ++y) {
        for (int x = label.left; x < label.right; ++x) {
            const gfx::Colour c = window.screen.GetPixel(x, y);
            white += c == gfx::kWhite;
            black += c == gfx::kBlack;
        }
    }
    EXPECT_GT(white, 20);
    // The letters are thin in a label of 88 x 14 pixels, so the fill must outnumber the ink;
    // swapped colours would fail here.
    EXPECT_GT(black, white);
    EXPECT_TRUE(test::MatchesGolden(window.screen, kPanel, "about_splash"));

    panel.Hide();
    panel.ShowAboutScreen();
    // 250 ticks of 30 ms bring the credits to offset 250 in a band 345 wide. The stored picture
    // matches this offset alone, so a change to the time or the period needs a new picture.
    host.AdvanceTime(30 * 250);
    EXPECT_GT(CreditsInk(window.screen), 20);
    EXPECT_TRUE(test::MatchesGolden(window.screen, kPanel, "about_screen"));
    // The panel is destroyed before the window here, so it is hidden first to leave the window's
    // list and stop the scrolling.
    panel.Hide();
}

}  // namespace
}  // namespace harmovel
