/*
 * Drives a page of stop tabs and section header tabs through its public calls and compares the
 * outcome with fixed numbers and the layout tables. The fixture registers flat-coloured tab
 * sheets, then creates the page inside a recording window, so one pixel read from the window's
 * screen tells which frame a tab shows. A test builds a numbered layout first, since the tabs
 * exist from then on, and afterwards looks at tab state, at the window's reports and repaints, and
 * at the screen. Calling window.Clear() empties those two lists between steps but leaves the
 * screen as painted. The last test does without the fixture and compares the painted pictures with
 * golden images.
 */
#include "views/stops_map_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "model/layouts.h"
#include "support/golden.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"
#include "support/recording_owner.h"
#include "support/test_host.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;

constexpr gfx::Colour kKey = 0xFF00FF;
// Differs from all the tab frame colours, so reading it from the screen means that no tab covers
// that spot.
constexpr gfx::Colour kBackdrop = 0x203040;
// The page's place in the window. Tab rectangles are relative to the page, so screen reads and
// repaint checks add its left and top.
const gfx::Rect kPage = CStopsMapPage::kRect;

// Frame n (1..4) of the test tab sheets: one flat colour each, different for the two sheets.
constexpr gfx::Colour StopFrameColour(int n) { return gfx::Colour(0x004000 + 0x000011 * n); }
// Frame 2 is 0x402200 here and 0x004022 on the stop sheet, so a pixel tells both the sheet and the
// frame.
constexpr gfx::Colour SectionFrameColour(int n) { return gfx::Colour(0x400000 + 0x001100 * n); }

// Builds a strip of four 78 by 19 frames side by side, 312 pixels wide. Frame n starts at column
// (n - 1) * 78, so frame 3 covers columns 156 to 233.
gfx::Surface TabSheet(gfx::Colour (*colour)(int)) {
    gfx::Surface sheet(4 * 78, 19);
    for (int n = 1; n <= 4; ++n)
        gfx::FillRect(sheet, gfx::RectOfSize((n - 1) * 78, 0, 78, 19), colour(n));
    // Must follow the fills, because frame 1 covers the corner pixel and would paint over it.
    sheet.SetPixel(0, 0, kKey);
    return sheet;
}

// A label may fill all 22 characters without a terminating zero; strnlen stops at the end of the
// field, where a plain string conversion would read on.
std::string Label(const char (&field)[22]) { return std::string(field, strnlen(field, 22)); }

class StopsMapPageTest : public ::testing::Test {
  protected:
    // The sheets are registered before Create because the page has its tab images from then on,
    // before any layout is built. The closing repaint puts the empty page on the screen, and Clear
    // drops it from the record so that a test starts with empty lists.
    void SetUp() override {
        resources::RegisterPictureForTest(resources::Picture::kStopTab, TabSheet(StopFrameColour));
        resources::RegisterPictureForTest(resources::Picture::kSectionTab,
                                          TabSheet(SectionFrameColour));
        window.host = &host;
        backdrop.Attach(&backdropSheet, 0, 0);
        page.Create(&window, &backdrop, kPage, CStopsMapPage::kZ);
        window.AddPage(&page);
        window.RepaintRect(kPage);
        window.Clear();
    }
    // The picture frame a tab shows on the window, told by a pixel clear of its caption.
    gfx::Colour Shown(const CTabButton& tab) const {
        // The point (76, 17) is one pixel in from the right and bottom edges of a 78 by 19 tab. A
        // tab at (20, 260) is thus read at (96, 277) of the page.
        return window.screen.GetPixel(kPage.left + tab.GetLeft() + 76,
                                      kPage.top + tab.GetTop() + 17);
    }
    // Takes the position in the layout, counted from 0, not the stop number: stop 50 of layout 0
    // is Tab(49). A layout with more tabs than the index must have been built.
    CTabButton& Tab(int index) {
        CTabButton* t = page.GetStopTab(index);
        EXPECT_NE(t, nullptr);
        return *t;
    }

    // Members are destroyed in reverse order, so the page goes before the backdrop, the sheet, the
    // window and the host it was set up with. Keep this order when adding members.
    test::TestHost host;
    test::RecordingOwner window;
    gfx::Surface backdropSheet{699, 306, kBackdrop};
    CMaskedBitmap backdrop;
    CStopsMapPage page;
};

// Before a layout is built, lookups answer null and setters answer false, while both tab images
// are already loaded.
TEST_F(StopsMapPageTest, EmptyPageShowsOnlyItsBackground) {
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.GetStopTabCount(), 0);
    EXPECT_EQ(page.GetSectionTabCount(), 0);
    EXPECT_EQ(page.stopTabImage.GetFrameCount(), 4);
    EXPECT_EQ(page.stopTabImage.GetFrameWidth(), 78);
    EXPECT_EQ(page.sectionTabImage.GetFrameCount(), 4);
    EXPECT_EQ(page.sectionTabImage.GetFrameHeight(), 19);
    EXPECT_EQ(page.FindStopTab(1), nullptr);
    EXPECT_EQ(page.GetStopTab(0), nullptr);
    EXPECT_EQ(page.GetSelectedTab(), nullptr);
    EXPECT_FALSE(page.SelectStopTab(nullptr));
    EXPECT_FALSE(page.SetStopTabOn(nullptr, true));
    EXPECT_FALSE(page.SetSectionHeaderText(0, "Pedal"));
    EXPECT_EQ(window.screen.GetPixel(kPage.left + 100, kPage.top + 100), kBackdrop);
}

// Every tab against its slot: the page copies the layout, nothing else decides.
TEST_F(StopsMapPageTest, BuildsOneTabPerSlotInLayoutOrder) {
    // Layouts 8 and 15 carry the header Pedal twice, so headers are told apart by index and not by
    // text.
    struct Case {
        int layout;
        int stops;
        std::vector<std::string> headers;
    } cases[] = {
        {0, 64, {"Pedal", "Swell", "Great", "Choir"}},
        {8, 50, {"Pedal", "Man.I", "Man.II", "Pedal"}},
        {15, 34, {"Pedal", "Swell", "Great", "Pedal"}},
        {23, 12, {"PMMan"}},
    };
    // The cases share one page, so from the second on each build also has to replace the tabs of
    // the one before: 68 children for layout 0, then 54, 38 and 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(page.BuildFromLayout(c.layout));
        const ModelLayout& layout = GetModelLayout(c.layout);
        // Fatal checks, because the loops below index tabs and slots up to these counts.
        ASSERT_EQ(page.GetStopTabCount(), c.stops);
        ASSERT_EQ(page.GetSectionTabCount(), int(c.headers.size()));
        EXPECT_EQ(page.children.size(), c.stops + c.headers.size());
        EXPECT_EQ(page.GetSelectedTab(), nullptr);

        for (int i = 0; i < c.stops; ++i) {
            SCOPED_TRACE(i);
            // Held by reference, since the GetStopSlot check below compares addresses: the page
            // must hand out the entry of the layout table itself, not a copy.
            const StopSlot& slot = layout.stops[i];
            const CTabButton& tab = Tab(i);
            // Stop tags run upward from 203 and header tags from 187. The 64 stops of layout 0
            // take 203 to 266, clear of its headers at 187 to 190.
            EXPECT_EQ(tab.GetTag(), 203 + i);
            EXPECT_EQ(tab.GetRect(), gfx::RectOfSize(slot.x, slot.y, 78, 19));
            EXPECT_EQ(tab.GetText(), Label(slot.label));
            // The value holds the stop number from the slot, which can differ from the tab's
            // position plus one; FindStopTab searches by it.
            EXPECT_EQ(tab.GetValue(), float(slot.number));
            // Exactly 1 enables a tab; any other value in the slot leaves it drawn but disabled.
            EXPECT_EQ(tab.IsEnabled(), slot.selectable == 1);
            EXPECT_EQ(tab.GetImage(), &page.stopTabImage);
            EXPECT_EQ(tab.face, "Sans");
            EXPECT_EQ(tab.pointSize, 10);
            EXPECT_EQ(tab.charExtra, 0);
            EXPECT_EQ(tab.format, 0x24u);
            EXPECT_EQ(tab.background, gfx::kNoColour);
            EXPECT_EQ(tab.textColour, 0u);
            EXPECT_EQ(tab.GetZ(), 50);
            // Frame 0 means neither selected nor on.
            EXPECT_EQ(tab.GetFrame(), 0);
            EXPECT_TRUE(page.Contains(&tab));
            EXPECT_EQ(page.GetStopSlot(i), &slot);
            EXPECT_EQ(page.IndexOfStopTab(&tab), i);
        }
        for (int i = 0; i < int(c.headers.size()); ++i) {
            SCOPED_TRACE(c.headers[i]);
            const SectionSlot& slot = layout.sections[i];
            const CTabButton* header = page.GetSectionTab(i);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->GetTag(), 187 + i);
            EXPECT_EQ(header->GetText(), c.headers[i]);
            EXPECT_EQ(header->GetRect(), gfx::RectOfSize(slot.x, slot.y, 78, 19));
            EXPECT_EQ(header->GetValue(), 0.0f);
            EXPECT_TRUE(header->IsEnabled());
            EXPECT_EQ(header->GetImage(), &page.sectionTabImage);
            // Headers differ from stop tabs in the lowest bit of the format, 0x25 against 0x24.
            EXPECT_EQ(header->format, 0x25u);
            EXPECT_EQ(header->GetFrame(), 0);
            EXPECT_TRUE(page.Contains(header));
        }
        // One past the end and -1 must both give null; for layout 23 the first bad stop index is
        // 12.
        EXPECT_EQ(page.GetStopTab(c.stops), nullptr);
        EXPECT_EQ(page.GetSectionTab(int(c.headers.size())), nullptr);
        EXPECT_EQ(page.GetStopTab(-1), nullptr);
    }
}

// Uses literal positions and captions, so a wrong entry in the layout table shows up here, where a
// comparison with the table itself would agree with it.
TEST_F(StopsMapPageTest, LayoutZeroConsole) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    // Three telling positions of the pedal jamb.
    EXPECT_EQ(page.FindStopTab(1)->GetRect(), gfx::RectOfSize(20, 260, 78, 19));
    // Stop 5 stands in the column of stop 1, 92 pixels higher. Stop 6 is 80 pixels to the right of
    // it, which leaves 2 pixels between tabs 78 wide.
    EXPECT_EQ(page.FindStopTab(5)->GetRect(), gfx::RectOfSize(20, 168, 78, 19));
    EXPECT_EQ(page.FindStopTab(6)->GetRect(), gfx::RectOfSize(100, 168, 78, 19));
    EXPECT_EQ(Tab(1).GetText(), "   02");
    // Stop 50 reads "Midi" but is a tremulant-kind stop: drawn, not selectable.
    CTabButton& midi = Tab(49);
    EXPECT_EQ(midi.GetValue(), 50.0f);
    EXPECT_EQ(midi.GetText(), "   50  Midi");
    EXPECT_FALSE(midi.IsEnabled());
    EXPECT_EQ(page.FindStopTab(50), &midi);
    EXPECT_EQ(page.GetSectionTab(3)->GetRect(), gfx::RectOfSize(558, 5, 78, 19));
    // The tabs are on the screen, each showing its first frame, headers theirs.
    EXPECT_EQ(Shown(Tab(0)), StopFrameColour(1));
    EXPECT_EQ(Shown(*page.GetSectionTab(0)), SectionFrameColour(1));
}

// What the tabs report by tag comes out as the page's events by tab index, and still goes up.
TEST_F(StopsMapPageTest, TabReportsRaiseEventsByIndex) {
    ASSERT_TRUE(page.BuildFromLayout(15));
    Reports events;
    // Writes an event as one string, so that kind, index and position are compared together.
    // Presses and double clicks carry no position and are noted with 0 0.
    const auto note = [&](const std::string& what, int index, int x, int y) {
        events.push_back(what + " " + std::to_string(index) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    page.SetStopTabPressed([&](int stop) { note("pressed", stop, 0, 0); });
    page.SetStopTabDoubleClicked([&](int stop) { note("double", stop, 0, 0); });
    page.SetStopTabRightClicked([&](int stop, int x, int y) { note("stop menu", stop, x, y); });
    page.SetSectionTabRightClicked([&](int section, int x, int y) { note("section menu", section, x, y); });
    // The index of an event is the tag less the first tag of its range: with stops from 203, tag
    // 207 gives index 4. Index 99 is reported although layout 15 has 34 stop tabs, so the range of
    // tags decides and not the tabs present.
    const int32_t stop = CStopsMapPage::kTagFirstStopTab, section = CStopsMapPage::kTagFirstSectionTab;
    struct Case {
        // The handlers share one signature, so a member pointer lets the table choose which to
        // call. They are called directly with the point 7, 9, without a mouse hit on a tab.
        void (CStopsMapPage::*report)(int32_t, unsigned, int, int);
        int32_t tag;
        Reports raised;
    } cases[] = {
        {&CStopsMapPage::OnChildLButtonDown, stop + 4, {"pressed 4 0 0"}},
        {&CStopsMapPage::OnChildLButtonDown, section + 1, {}},
        {&CStopsMapPage::OnChildDblClk, stop + 33, {"double 33 0 0"}},
        {&CStopsMapPage::OnChildDblClk, section, {}},
        {&CStopsMapPage::OnChildRButton, stop, {"stop menu 0 7 9"}},
        {&CStopsMapPage::OnChildRButton, stop + CStopsMapPage::kMaxStopTabs - 1, {"stop menu 99 7 9"}},
        {&CStopsMapPage::OnChildRButton, section + 2, {"section menu 2 7 9"}},
        {&CStopsMapPage::OnChildRButton, section - 1, {}},
        {&CStopsMapPage::OnChildRButton, stop + CStopsMapPage::kMaxStopTabs, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        events.clear();
        window.Clear();
        (page.*c.report)(c.tag, 0, 7, 9);
        // Left presses and double clicks on a header raise no page event, and neither do tags just
        // outside the ranges, yet the window must get its one report in all these cases.
        EXPECT_EQ(events, c.raised);
        EXPECT_EQ(window.reports.size(), 1u) << "the window hears of it by tag too";
    }
}

// Caption and stop number part ways on this tab: it reads 34 but its value is 36. Lookup goes by
// the value, so 36 finds it and 34 finds nothing, while stop 33 sits at index 32 as usual.
TEST_F(StopsMapPageTest, LayoutFifteenLastTabReads34AndSelects36) {
    ASSERT_TRUE(page.BuildFromLayout(15));
    CTabButton& last = Tab(33);
    EXPECT_EQ(last.GetValue(), 36.0f);
    EXPECT_EQ(last.GetText(), "   34  Swell to Gr");
    EXPECT_EQ(page.FindStopTab(36), &last);
    EXPECT_EQ(page.FindStopTab(34), nullptr);
    EXPECT_EQ(page.FindStopTab(33), &Tab(32));
}

// The header ends at row 44, the upper row of tabs covers rows 50 to 68 and the lower one starts
// at 73. Even indexes are the odd stop numbers.
TEST_F(StopsMapPageTest, LayoutTwentyThreeHasOneBandOfTwelve) {
    ASSERT_TRUE(page.BuildFromLayout(23));
    EXPECT_EQ(page.GetSectionTab(0)->GetRect(), gfx::RectOfSize(282, 25, 78, 19));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Tab(i).IsEnabled());
        // Odd-numbered stops in the upper row.
        EXPECT_EQ(Tab(i).GetTop(), i % 2 == 0 ? 50 : 73);
    }
}

TEST_F(StopsMapPageTest, NoOrganOrUnknownLayoutLeavesThePageAsItIs) {
    // Index 24 is the nearest miss, as layout 23 is accepted.
    for (int index : {255, 24, -1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(page.BuildFromLayout(index));
        EXPECT_TRUE(page.children.empty());
    }
    // A refused index must be turned down before anything is cleared, so a page already built
    // keeps its 64 tabs and its selection.
    ASSERT_TRUE(page.BuildFromLayout(0));
    ASSERT_TRUE(page.SelectStopTab(&Tab(2)));
    EXPECT_FALSE(page.BuildFromLayout(CStopsMapPage::kNoLayout));
    EXPECT_EQ(page.GetStopTabCount(), 64);
    EXPECT_EQ(page.GetSelectedTab(), &Tab(2));
}

TEST_F(StopsMapPageTest, ClearTabsEmptiesThePageAndTheSelection) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    ASSERT_TRUE(page.SelectStopTab(&Tab(4)));
    // Worked out as a copy before the clearing, since Tab(4) can no longer be asked afterwards.
    // The offset turns page coordinates into window coordinates.
    const gfx::Rect where = Tab(4).GetRect().Offset(kPage.left, kPage.top);
    window.Clear();

    page.ClearTabs();
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.GetStopTabCount(), 0);
    EXPECT_EQ(page.GetSectionTabCount(), 0);
    EXPECT_EQ(page.GetSelectedTab(), nullptr);
    EXPECT_EQ(page.GetStopTab(0), nullptr);
    EXPECT_EQ(page.FindStopTab(5), nullptr);
    EXPECT_EQ(page.GetStopSlot(0), nullptr);
    // Repainted once, the background back where the tabs were.
    EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{kPage});
    EXPECT_EQ(window.screen.GetPixel(where.left + 40, where.top + 17), kBackdrop);

    // Nothing left to clear: nothing happens.
    window.Clear();
    page.ClearTabs();
    EXPECT_TRUE(window.repaints.empty());
}

TEST_F(StopsMapPageTest, RebuildForAnotherModelDropsTabsAndSelection) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    ASSERT_TRUE(page.SelectStopTab(&Tab(5)));
    ASSERT_TRUE(page.BuildFromLayout(23));
    EXPECT_EQ(page.GetStopTabCount(), 12);
    // Twelve stops and one header; the 68 children of layout 0 must be gone.
    EXPECT_EQ(page.children.size(), 13u);
    EXPECT_EQ(page.GetSelectedTab(), nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(Tab(i).IsSelected());
    // Only the new tabs are on the page.
    for (const CWidget* child : page.children) {
        // The cast holds because the page's children here are all tabs: the count above leaves no
        // room for anything but the stops and the header.
        const auto* tab = static_cast<const CTabButton*>(child);
        EXPECT_TRUE(page.IndexOfStopTab(tab) >= 0 || tab == page.GetSectionTab(0));
    }
}

// The frame index is made of two bits: 1 for selected and 2 for on. Frame colours count from 1, so
// frame 1 shows StopFrameColour(2).
TEST_F(StopsMapPageTest, SelectionMovesTheSelectedBitAndRefusesWhatItMust) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    CTabButton& first = Tab(1);
    CTabButton& second = Tab(2);
    CTabButton& midi = Tab(49);

    EXPECT_TRUE(page.SelectStopTab(&first));
    EXPECT_EQ(page.GetSelectedTab(), &first);
    EXPECT_EQ(first.GetFrame(), 1);
    EXPECT_EQ(Shown(first), StopFrameColour(2));

    struct Refusal {
        const char* what;
        CTabButton* tab;
    } refusals[] = {
        {"already selected", &first},
        {"disabled", &midi},
        {"a section header", page.GetSectionTab(0)},
        {"none", nullptr},
    };
    // A refusal must leave no trace: the selection and frames stay, and the window hears of no
    // report and no repaint. Choosing the selected tab again counts as a refusal too.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        window.Clear();
        EXPECT_FALSE(page.SelectStopTab(r.tab));
        EXPECT_EQ(page.GetSelectedTab(), &first);
        EXPECT_EQ(first.GetFrame(), 1);
        EXPECT_EQ(midi.GetFrame(), 0);
        EXPECT_TRUE(window.reports.empty());
        EXPECT_TRUE(window.repaints.empty());
    }

    // The stop-on bit of the old tab survives the move.
    page.SetStopTabOn(&first, true);
    // Selected and on together: 1 + 2 = 3.
    EXPECT_EQ(first.GetFrame(), 3);
    window.Clear();
    EXPECT_TRUE(page.SelectStopTab(&second));
    EXPECT_EQ(page.GetSelectedTab(), &second);
    // The old tab loses bit 1 and keeps bit 2, going from frame 3 to 2, while the new one goes
    // from 0 to 1.
    EXPECT_EQ(first.GetFrame(), 2);
    EXPECT_EQ(second.GetFrame(), 1);
    EXPECT_EQ(Shown(first), StopFrameColour(3));
    EXPECT_EQ(Shown(second), StopFrameColour(2));
    // Both tabs repainted.
    EXPECT_EQ(window.repaints.size(), 2u);
}

TEST_F(StopsMapPageTest, StopOnKeepsTheSelectedBit) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    CTabButton& selected = Tab(3);
    CTabButton& other = Tab(4);
    ASSERT_TRUE(page.SelectStopTab(&selected));
    // The steps build on one another, and the frames are those expected after the step. The fifth
    // switches off a stop that is off already: it still returns true and changes nothing, unlike
    // selecting the selected tab.
    struct Step {
        CTabButton* tab;
        bool on;
        int selectedFrame;
        int otherFrame;
    } steps[] = {
        {&selected, true, 3, 0}, {&other, true, 3, 2},     {&selected, false, 1, 2},
        {&other, false, 1, 0},   {&selected, false, 1, 0}, {&selected, true, 3, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(page.SetStopTabOn(s.tab, s.on));
        EXPECT_EQ(selected.GetFrame(), s.selectedFrame);
        EXPECT_EQ(other.GetFrame(), s.otherFrame);
        EXPECT_EQ(Shown(selected), StopFrameColour(s.selectedFrame + 1));
        EXPECT_EQ(Shown(other), StopFrameColour(s.otherFrame + 1));
    }
    EXPECT_EQ(page.GetSelectedTab(), &selected);
}

TEST_F(StopsMapPageTest, CaptionsOfStopsAndHeaders) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    window.Clear();
    EXPECT_TRUE(page.SetStopTabText(&Tab(1), "   02 Principal 8"));
    EXPECT_EQ(Tab(1).GetText(), "   02 Principal 8");
    EXPECT_TRUE(page.SetSectionHeaderText(2, "Hauptwerk"));
    EXPECT_EQ(page.GetSectionTab(2)->GetText(), "Hauptwerk");
    // A new caption repaints just its own tab, in window coordinates and in the order of the
    // calls.
    EXPECT_EQ(
        window.repaints,
        (std::vector<gfx::Rect>{Tab(1).GetRect().Offset(kPage.left, kPage.top),
                                page.GetSectionTab(2)->GetRect().Offset(kPage.left, kPage.top)}));
    // Layout 0 has headers 0 to 3, so 4 is the first index refused.
    EXPECT_FALSE(page.SetSectionHeaderText(4, "Echo"));
    EXPECT_FALSE(page.SetSectionHeaderText(-1, "Echo"));
    EXPECT_FALSE(page.SetStopTabText(nullptr, "x"));
}

// Presses on the tabs go up by tag; the window decides what they do.
TEST_F(StopsMapPageTest, TabsReportUpwardByTag) {
    ASSERT_TRUE(page.BuildFromLayout(0));
    // The mouse calls below take page coordinates, and so do these rectangles, hence no offset by
    // kPage.
    const gfx::Rect stop = Tab(5).GetRect();
    const gfx::Rect midi = Tab(49).GetRect();
    const gfx::Rect header = page.GetSectionTab(1)->GetRect();
    window.Clear();

    page.OnLButtonDown(platform::kMouseLeft, stop.left + 3, stop.top + 4);
    page.OnLButtonUp(0, stop.left + 3, stop.top + 4);
    page.OnRButtonDown(platform::kMouseRight, stop.left + 3, stop.top + 4);
    page.OnRButtonUp(0, stop.left + 3, stop.top + 4);
    page.OnRButtonDown(platform::kMouseRight, header.left + 1, header.top + 1);
    page.OnRButtonUp(0, header.left + 1, header.top + 1);
    page.OnLButtonDblClk(platform::kMouseLeft, stop.left + 3, stop.top + 4);
    page.OnMouseMove(0, stop.left + 2, stop.top + 2);
    // A disabled stop neither selects nor opens a menu.
    page.OnLButtonDown(platform::kMouseLeft, midi.left + 2, midi.top + 2);
    page.OnRButtonDown(platform::kMouseRight, midi.left + 2, midi.top + 2);
    // A report holds the kind, tag, mouse flags and the point relative to the tab: a press at left
    // + 3, top + 4 of tab 5 gives tag 208 and 3,4. The flag 2 in the right-button lines shows that
    // they come from the press, since the release passes 0. Releases and the presses on the
    // disabled tab add no line.
    EXPECT_EQ(window.reports, (Reports{"down 208 1 3,4", "rbutton 208 2 3,4", "rbutton 188 2 1,1",
                                       "dblclk 208 1 3,4", "hover 208 0 2,2"}));
    // Pressing is not selecting: that is the window's decision.
    EXPECT_EQ(page.GetSelectedTab(), nullptr);
}

// The painted jamb and tab pictures with a selected stop and lit stops, as the view shows them,
// compared exactly with tests/golden/stops_map_layout*.png; the one-manual layout 23 is in the
// linked console's goldens (console_stops_6b00).
TEST(StopsMapPicture, LayoutZeroOverThePaintedPictures) {
    // The pictures must be installed before FindPicture looks one up and before Create loads the
    // tab images.
    resources::InstallAllPictures();
    const gfx::Surface* sheet = resources::FindPicture(CStopsMapPage::kPicture);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->width(), 699);

    test::TestHost host;
    test::RecordingOwner window;
    window.host = &host;
    CMaskedBitmap picture;
    picture.Attach(sheet, 0, 0);
    CStopsMapPage page;
    page.Create(&window, &picture, kPage, CStopsMapPage::kZ);
    window.AddPage(&page);
    ASSERT_EQ(page.stopTabImage.GetFrameCount(), 4);
    ASSERT_TRUE(page.BuildFromLayout(0));
    page.SetStopTabText(page.FindStopTab(2), "   02 Principal 8");
    page.SetStopTabOn(page.FindStopTab(2), true);
    page.SetStopTabOn(page.FindStopTab(6), true);
    // Selecting stop 6 and then stop 2 leaves stop 6 on but no longer selected, in frame 2, and
    // stop 2 on and selected, in frame 3. Stop 7 is untouched and stays in frame 0.
    ASSERT_TRUE(page.SelectStopTab(page.FindStopTab(6)));
    ASSERT_TRUE(page.SelectStopTab(page.FindStopTab(2)));
    window.RepaintRect(kPage);

    // The four looks of a stop tab differ on the screen.
    auto look = [&](int stop) {
        // Collects the pixels from column 40 to the right edge row by row, 38 * 19 = 722 colours,
        // so that two tabs compare position by position wherever they stand.
        const gfx::Rect r = page.FindStopTab(stop)->GetRect().Offset(kPage.left, kPage.top);
        std::vector<gfx::Colour> px;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left + 40; x < r.right; ++x) px.push_back(window.screen.GetPixel(x, y));
        }
        return px;
    };
    EXPECT_NE(look(2), look(6));  // on and selected / on
    EXPECT_NE(look(6), look(7));  // on / off
    EXPECT_TRUE(test::MatchesGolden(window.screen, kPage, "stops_map_layout0"));

    // Building anew drops the selection and starts the tabs in frame 0, so nothing lit or selected
    // carries over into the second picture.
    ASSERT_TRUE(page.BuildFromLayout(15));
    window.RepaintRect(kPage);
    EXPECT_TRUE(test::MatchesGolden(window.screen, kPage, "stops_map_layout15"));
}

}  // namespace
}  // namespace harmovel
