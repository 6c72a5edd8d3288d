/*
 * Drives a button that opens a popup list on a press and takes the index of the chosen entry as
 * its value. Clicks go through the page, while the test host plays the user: it answers an opened
 * popup with a command scripted beforehand and records the menu and its position. Commands count
 * from 1, so command 3 gives value 2, and 0 stands for a dismissed list. The list itself is the
 * submenu in the first entry of the selector's menu, and filling or clearing works on that
 * submenu.
 */
#include "toolkit/popup_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_sheet_fixture.h"
#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

using test::FrameColour;

// Section selector 0 of the main page: picture 81 x 17, two frames, at (38, 4).
constexpr int kLeft = 38;
constexpr int kTop = 4;
constexpr int kTag = 6;
constexpr gfx::Colour kCaption = 0x11171b;

class PopupSelectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unusable bitmap.
        ASSERT_TRUE(bitmap.Attach(&sheet, 81, 17));
        selector.Setup(&fx.page, &bitmap, 0, kLeft, kTop, 50,
                       {.face = "KYL13", .pointSize = 13, .textColour = kCaption}, kTag);
        selector.Show();
        fx.window.Clear();
    }
    void FillVoices() {
        // The number in the text is plain text. The command comes from the order of appending, so
        // this item gets 1.
        selector.AppendItem("01 - Principal 8'");
        selector.AppendItem("02 - Octave 4'");
        selector.AppendItem("03 - Mixture");
    }
    // When a list opens, the scripted choice is applied during the button-down call, so scripts
    // must be queued before Click.
    void Click() {
        fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 40, kTop + 8);
        fx.page.OnLButtonUp(0, kLeft + 40, kTop + 8);
    }
    // Samples a point near the corner, clear of a centred caption. A result of 0 means the pixel
    // has neither frame's colour.
    int ShownFrame() {
        const gfx::Colour c = fx.DrawAlone(selector).GetPixel(kLeft + 2, kTop + 2);
        return c == FrameColour(1) ? 1 : c == FrameColour(2) ? 2 : 0;
    }

    test::PageFixture fx;
    gfx::Surface sheet = test::MakeFrameSheet(2, 1, 81, 17);
    CMaskedBitmap bitmap;
    CPopupSelector selector;
};

TEST_F(PopupSelectorTest, SetupMakesAnEmptyPopupAndTakesOneFrame) {
    EXPECT_EQ(selector.GetRect(), gfx::RectOfSize(kLeft, kTop, 81, 17));
    ASSERT_NE(selector.GetPopup(), nullptr);
    EXPECT_TRUE(selector.GetPopup()->items.empty());
    // The outer menu keeps this single entry; items are appended to the submenu inside it.
    ASSERT_EQ(selector.menu.items.size(), 1u);
    EXPECT_EQ(selector.menu.items[0].kind, platform::MenuItem::Kind::kSubmenu);
}

TEST_F(PopupSelectorTest, EmptyPopupShowsThePressedFrameAndOpensNothing) {
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 40, kTop + 8);
    EXPECT_TRUE(selector.IsPressed());
    EXPECT_EQ(ShownFrame(), 2);
    // Without items no popup runs to release the button, so it stays pressed until the mouse
    // button comes up.
    EXPECT_TRUE(fx.host.popups.empty());
    fx.page.OnLButtonUp(0, kLeft + 40, kTop + 8);
    EXPECT_FALSE(selector.IsPressed());
    EXPECT_EQ(ShownFrame(), 1);
    EXPECT_EQ(fx.window.Count("changed"), 0);
}

TEST_F(PopupSelectorTest, ChoosingAnItemSetsItsIndexEveryTime) {
    FillVoices();
    // One choice is queued for each of the two clicks. Both are command 3, so the second click
    // picks the value already held.
    fx.host.ScriptPopupChoice(3);
    fx.host.ScriptPopupChoice(3);
    Click();
    EXPECT_FLOAT_EQ(selector.GetValue(), 2.0f);
    EXPECT_FALSE(selector.IsPressed());
    EXPECT_EQ(ShownFrame(), 1);
    Click();  // the same item again still reports
    EXPECT_FLOAT_EQ(selector.GetValue(), 2.0f);
    EXPECT_EQ(fx.window.Count("changed"), 2);
    EXPECT_EQ(fx.window.Count("commit"), 0);
    fx.host.ExpectScriptsUsed();

    // The list as shown: items numbered from 1 in order, just below the button, one pixel in,
    // in window coordinates (the page lies at (10, 20)).
    ASSERT_EQ(fx.host.popups.size(), 2u);
    const test::TestHost::Popup& shown = fx.host.popups[0];
    // The expected corner is x = 10 + 38 + 1 = 49 and y = 20 + 4 + 17 + 1 = 42.
    EXPECT_EQ(shown.x, 10 + kLeft + 1);
    EXPECT_EQ(shown.y, 20 + kTop + 17 + 1);
    ASSERT_EQ(shown.menu.items.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown.menu.items[size_t(i)].command, i + 1);
    EXPECT_EQ(shown.menu.items[1].text, "02 - Octave 4'");
}

TEST_F(PopupSelectorTest, DismissingChangesNothingButReleasesTheButton) {
    FillVoices();
    selector.SetValue(1);
    // Drops the report made by SetValue(1), so the counts below cover the dismissed list alone.
    fx.window.Clear();
    fx.host.ScriptPopupChoice(0);
    fx.page.OnLButtonDown(platform::kMouseLeft, kLeft + 40, kTop + 8);
    EXPECT_FALSE(selector.IsPressed());  // released before the mouse button comes up
    EXPECT_FLOAT_EQ(selector.GetValue(), 1.0f);
    EXPECT_EQ(fx.window.Count("changed"), 0);
    fx.page.OnLButtonUp(0, kLeft + 40, kTop + 8);  // the late release finds nothing pressed
    EXPECT_EQ(fx.window.Count("clicked"), 0);
    fx.host.ExpectScriptsUsed();
}

TEST_F(PopupSelectorTest, ClearItemsRestartsTheNumbering) {
    FillVoices();
    selector.ClearItems();
    ASSERT_NE(selector.GetPopup(), nullptr);
    EXPECT_TRUE(selector.GetPopup()->items.empty());
    EXPECT_EQ(selector.menu.items.size(), 1u);
    selector.AppendItem("01 - Bourdon 16'");
    selector.AppendItem("02 - Flute 8'");
    // The value is the command less one, so numbering has to restart with the list: had it gone on
    // at 4, choosing the first entry would give 3 instead of 0.
    EXPECT_EQ(selector.GetPopup()->items[0].command, 1);
    EXPECT_EQ(selector.GetPopup()->items[1].command, 2);

    fx.host.ScriptPopupChoice(1);
    Click();
    EXPECT_FLOAT_EQ(selector.GetValue(), 0.0f);
    EXPECT_EQ(fx.window.Count("changed"), 1);  // forced: reported although 0 was held
}

TEST_F(PopupSelectorTest, CaptionIsCentredOnTheButton) {
    selector.SetText("Great");
    EXPECT_EQ(selector.GetText(), "Great");
    EXPECT_EQ(fx.window.repaints.size(), 1u);

    const gfx::Surface s = fx.DrawAlone(selector);
    // The start values lie outside the page on the far side, so the first ink pixel replaces all
    // four, and hi stays -1 if there is none.
    int lo = 1000, hi = -1, top = 1000, bottom = -1;
    for (int y = kTop; y < kTop + 17; ++y)
        for (int x = kLeft; x < kLeft + 81; ++x)
            if (s.GetPixel(x, y) == kCaption) {
                lo = std::min(lo, x), hi = std::max(hi, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(hi, 0) << "no caption drawn";
    const gfx::BitmapFont* font = paint::WidgetFont("KYL13", 13);
    ASSERT_NE(font, nullptr);
    const int w = gfx::MeasureText(*font, "Great");
    const int start = kLeft + (81 - w) / 2;
    // Glyph ink can be narrower than the measured width, so the test checks that it lies within
    // the centred span rather than filling it.
    EXPECT_GE(lo, start);
    EXPECT_LT(hi, start + w);
    // Compares doubled centres to avoid halves. The button covers columns 38 to 118, whose sum is
    // 156; a difference of 4 in the sum is a shift of two pixels.
    EXPECT_LE(std::abs((lo + hi) - (2 * kLeft + 80)), 4);  // ink centred within a pixel or two
    EXPECT_GE(top, kTop + (17 - font->pixelHeight()) / 2);
    // The extra row absorbs rounding in the halved heights. With a font height of 12 the top limit
    // is row 6 and the last row allowed is 18.
    EXPECT_LT(bottom, kTop + (17 + font->pixelHeight()) / 2 + 1);
    // The button's picture stays under the text.
    EXPECT_EQ(s.GetPixel(kLeft + 2, kTop + 2), FrameColour(1));
}

TEST_F(PopupSelectorTest, DisabledSelectorOpensNothing) {
    FillVoices();
    selector.Disable();
    Click();
    EXPECT_TRUE(fx.host.popups.empty());
    EXPECT_FALSE(selector.IsPressed());
    EXPECT_TRUE(fx.window.reports.empty());
}

TEST_F(PopupSelectorTest, AMenuWithoutAPopupOffersNoList) {
    CPopupSelector bare;
    bare.Setup(&fx.page, &bitmap, 0, 0, 100, 50,
               {.face = "KYL13", .pointSize = 13, .textColour = kCaption}, 7);
    platform::Menu noPopup;
    noPopup.items.push_back(platform::MenuItem::Command(5, "Alone"));
    bare.SetMenu(noPopup);
    // The first entry is a plain command, so there is no list to work on: AppendItem refuses with
    // false and ClearItems leaves the entry alone.
    EXPECT_EQ(bare.GetPopup(), nullptr);
    EXPECT_FALSE(bare.AppendItem("x"));
    bare.ClearItems();  // nothing to replace
    EXPECT_EQ(bare.menu.items.size(), 1u);
    // Calls the handler directly with a point local to the widget, without the page's dispatch.
    bare.OnLButtonDown(platform::kMouseLeft, 5, 5);
    EXPECT_TRUE(fx.host.popups.empty());

    // A menu whose first entry is a popup is used as it is.
    platform::Menu given;
    given.items.push_back(
        platform::MenuItem::Submenu("List", {platform::MenuItem::Command(1, "One")}));
    bare.SetMenu(given);
    ASSERT_NE(bare.GetPopup(), nullptr);
    EXPECT_TRUE(bare.AppendItem("Two"));
    // Numbering continues after entries that came with the menu: one was there, so the new one
    // gets 2.
    EXPECT_EQ(bare.GetPopup()->items[1].command, 2);
}

}  // namespace
}  // namespace harmovel
