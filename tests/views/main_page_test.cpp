/*
 * Tests CMainPage through its public calls and through what it sends to its owner. The fixture
 * registers flat-coloured pictures, loads the console from them and creates the page inside a
 * recording window. A test then sends mouse input or calls the page, and reads back widget state,
 * the window's list of reports, its list of repainted rectangles or its pixels. Mouse points and
 * widget rectangles are page-local, while the window records in its own coordinates, so expected
 * rectangles go through InWindow. The window's lists keep growing until Clear, so a test that
 * compares them exactly clears them first or relies on building having left them empty. One test
 * stands apart from the fixture and composes the page from the program's own pictures.
 */
#include "views/main_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/draw.h"
#include "console/status_text.h"
#include "platform/host.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"
#include "support/recording_owner.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;
using Page = CMainPage;

constexpr unsigned kLeftButton = platform::kMouseLeft;
constexpr gfx::Colour kSheetKey = 0xFF00FF;
constexpr gfx::Colour kConsoleFill = 0x305070;

// Greys in steps of 0x10 a channel: frame 1 is 0x101010 and frame 3 is 0x303030. The sheets have
// at most three frames, so no frame colour equals the console fill or the key colour.
constexpr gfx::Colour FrameColour(int frame) { return gfx::Colour(0x101010u * unsigned(frame)); }

// The pictures the page loads, with the sheet sizes of the picture table.
struct SheetSize {
    int number;
    int columns;
    int rows;
    int frameWidth;
    int frameHeight;
};
// The sheet's size follows from the frames: picture 196 has three columns of 160 by 36 and one
// row, so its surface is 480 by 36.
constexpr SheetSize kSheets[] = {
    {130, 1, 1, 698, 172}, {212, 1, 1, 398, 180}, {151, 2, 1, 81, 17}, {196, 3, 1, 160, 36},
    {150, 3, 1, 324, 23},  {153, 3, 1, 36, 19},   {154, 3, 1, 54, 44}, {207, 3, 1, 54, 44},
};

// Flat frames, so that a pixel tells which frame was drawn; the console is one colour.
void RegisterTestSheets() {
    for (const SheetSize& s : kSheets) {
        gfx::Surface sheet(s.columns * s.frameWidth, s.rows * s.frameHeight);
        // Frames are numbered from 1, row by row. For picture 150, frame 3 lies in column (3 - 1)
        // % 3 = 2 and row (3 - 1) / 3 = 0, so its fill starts at x = 648, y = 0.
        for (int n = 1; n <= s.columns * s.rows; ++n) {
            gfx::FillRect(
                sheet,
                gfx::RectOfSize((n - 1) % s.columns * s.frameWidth,
                                (n - 1) / s.columns * s.frameHeight, s.frameWidth, s.frameHeight),
                FrameColour(n));
        }
        // Must follow the fills, because frame 1 covers this corner too and would paint over the
        // key. The corner pixel therefore does not carry frame 1's colour.
        sheet.SetPixel(0, 0, kSheetKey);
        resources::RegisterPictureForTest(s.number, std::move(sheet));
    }
    // One flat colour over the whole console, so a pixel equal to kConsoleFill means that no
    // widget is painted there.
    resources::RegisterPictureForTest(Page::kPictureNumber, gfx::Surface(754, 531, kConsoleFill));
}

// The page inside a recording window, created the way the console creates it.
class MainPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pictures have to be registered before Build, which loads the console by its picture
        // number and creates the widgets that use the other sheets.
        RegisterTestSheets();
        Build();
    }
    void Build() {
        console.Load(Page::kPictureNumber);
        // The page is given the addresses of the window and the console, so the console is loaded
        // first and both must outlive the page.
        page.Create(&window, &console, Page::kWindowRect, Page::kPageZ);
        window.AddPage(&page);
    }
    // A click at a page-local point.
    void Click(int x, int y) {
        page.OnLButtonDown(kLeftButton, x, y);
        // The release passes 0 for the buttons, since none is held any more once the left one is
        // up.
        page.OnLButtonUp(0, x, y);
    }
    // The window's pixel at a page-local point, after repainting the whole page.
    gfx::Colour ScreenAt(int x, int y) {
        // Reads the pixel as it stands and paints nothing. A test that needs the whole page on the
        // screen calls window.RepaintRect first; one that checks a partial repaint leaves that out
        // on purpose.
        return window.screen.GetPixel(Page::kWindowRect.left + x, Page::kWindowRect.top + y);
    }
    gfx::Rect InWindow(const gfx::Rect& r) const {
        return r.Offset(Page::kWindowRect.left, Page::kWindowRect.top);
    }

    // The order of these members matters: they are destroyed in reverse, so the page goes while
    // the window and console it points to still exist.
    test::RecordingOwner window;
    CMaskedBitmap console;
    CMainPage page;
};

// --- building

TEST_F(MainPageTest, EveryWidgetHasItsPlaceTagAndPicture) {
    // Two ways of writing a rectangle are mixed here. RectOfSize takes left, top, width and
    // height; the braces hold left, top, right and bottom, so tag 22 is 693 - 674 = 19 wide and
    // 101 - 88 = 13 high.
    struct Row {
        int tag;
        gfx::Rect rect;
        int picture;  // 0: drawn without one
    } rows[] = {
        {4, gfx::RectOfSize(28, 441, 698, 86), 130},
        {5, gfx::RectOfSize(45, 441, 398, 90), 212},
        {21, gfx::RectOfSize(53, 34, 160, 36), 196},
        {22, {674, 88, 693, 101}, 0},
        {23, {211, 88, 411, 101}, 0},
        {24, {496, 88, 588, 101}, 0},
        {25, gfx::RectOfSize(109, 86, 36, 19), 153},
        {26, {494, 39, 693, 51}, 0},
        {27, {494, 53, 693, 65}, 0},
        {28, {47, 143, 695, 264}, 0},
        {29, {47, 294, 695, 415}, 0},
        {30, gfx::RectOfSize(240, 268, 324, 23), 150},
        {31, {572, 274, 682, 284}, 0},
        {32, gfx::RectOfSize(429, 29, 54, 44), 154},
        {33, gfx::RectOfSize(373, 29, 54, 44), 207},
    };
    std::set<const CControl*> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        CControl* c = page.FindControl(r.tag);
        // An ASSERT, not an EXPECT, because the lines below read through the pointer and the test
        // has to stop when the lookup fails.
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(seen.insert(c).second) << "two tags name one widget";
        EXPECT_EQ(c->GetTag(), r.tag);
        EXPECT_EQ(c->GetRect(), r.rect);
        EXPECT_EQ(c->GetZ(), 50);
        EXPECT_EQ(c->GetOwner(), &page);
        if (r.picture == 0) {
            EXPECT_EQ(c->GetImage(), nullptr);
        } else {
            ASSERT_NE(c->GetImage(), nullptr);
            // Compares addresses: the widget must draw from the registered sheet itself, not from
            // a copy of it.
            EXPECT_EQ(c->GetImage()->Sheet(), resources::FindPicture(r.picture));
        }
    }
    // 3 and 34 lie just outside the tags in use, 4 to 33, so the lookup must end in null there and
    // not in a neighbouring widget.
    EXPECT_EQ(page.FindControl(3), nullptr);
    EXPECT_EQ(page.FindControl(6), nullptr);  // no section selectors before an organ
    EXPECT_EQ(page.FindControl(34), nullptr);
}

TEST_F(MainPageTest, PicturesAreCutIntoTheirFrames) {
    // The frame size shows through the widgets: keyboard halves, strip segments, switch frames.
    EXPECT_EQ(page.ManualKeyboard().GetImage()->GetFrameHeight(), 172);
    EXPECT_EQ(page.PedalKeyboard().GetImage()->GetFrameHeight(), 180);
    EXPECT_EQ(page.ViewSelector().GetImage()->GetFrameCount(), 3);
    EXPECT_EQ(page.ToolStrip().GetImage()->GetFrameCount(), 3);
    EXPECT_EQ(page.ActiveSwitch().GetImage()->GetFrameCount(), 3);
    EXPECT_EQ(page.LinkSwitch().GetImage()->GetFrameCount(), 3);
    EXPECT_EQ(page.StoreButton().GetImage()->GetFrameCount(), 3);
    // A segment is the frame width shared among the strip's values in whole pixels: 160 / 4 = 40
    // for the views, and 324 / 14 = 23 with 2 pixels left over for the tools.
    EXPECT_EQ(page.ViewSelector().SegmentWidth(), 40);
    EXPECT_EQ(page.ToolStrip().SegmentWidth(), 23);
    // The page starts without section selectors, so one has to be added before its picture can be
    // looked at.
    page.AddSectionSelector(0);
    EXPECT_EQ(page.SectionSelector(0)->GetImage()->GetFrameCount(), 2);
}

TEST_F(MainPageTest, TextWidgetsHaveTheirFontsFormatsAndColours) {
    struct Row {
        const char* role;
        CTextLabel* label;
        const char* face;
        int size;
        uint32_t format;
        gfx::Colour colour;
    } rows[] = {
        {"voice name", &page.VoiceName(), "KYL13", 13, 0x25, 0xffffff},
        {"section", &page.SectionName(), "KYL13", 13, 0x25, 0xffffff},
        {"status caption", &page.StatusCaption(), "EFX812", 12, 0x26, 0x0e3430},
        {"status value", &page.StatusValue(), "EFX812", 12, 0x26, 0x0e3430},
        {"read-out", &page.ReadOut(), "Sans", 10, 0x26, 0xffffff},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.role);
        EXPECT_EQ(r.label->face, r.face);
        EXPECT_EQ(r.label->pointSize, r.size);
        EXPECT_EQ(r.label->charExtra, 0);
        EXPECT_EQ(r.label->format, r.format);
        EXPECT_EQ(r.label->background, gfx::kNoColour);
        EXPECT_EQ(r.label->textColour, r.colour);
    }

    const CDigitDisplay& stop = page.StopNumber();
    EXPECT_EQ(stop.face, "KYL13");
    EXPECT_EQ(stop.pointSize, 13);
    // The set width of the display, not a limit on its value: StopNumbersAboveOneHundredAreShown
    // stores 127 and reads it back.
    EXPECT_EQ(stop.digits, 2);
    EXPECT_EQ(stop.charExtra, 0);
    EXPECT_TRUE(stop.spacePad);
    EXPECT_EQ(stop.background, gfx::kNoColour);
    EXPECT_EQ(stop.textColour, 0xffffffu);
    EXPECT_EQ(stop.ghostColour, gfx::kNoColour);
}

TEST_F(MainPageTest, GraphsStripsAndKeyboardsHaveTheirSetUpValues) {
    struct GraphRow {
        CNoteGraph* graph;
        gfx::Colour bar;
    } graphs[] = {{&page.LevelGraph(), 0x3fa000}, {&page.PitchGraph(), 0x1e14c0}};
    for (const GraphRow& g : graphs) {
        SCOPED_TRACE(g.graph->GetTag());
        // 72 columns of 9 pixels make 648, exactly the width of the graphs' rectangles, which run
        // from 47 to 695. Changing one of these numbers means changing the others.
        EXPECT_EQ(g.graph->ColumnCount(), 72);
        EXPECT_EQ(g.graph->columnWidth, 9);
        EXPECT_EQ(g.graph->gap, 1);
        EXPECT_EQ(g.graph->barColour, g.bar);
        EXPECT_EQ(g.graph->curveColour, 0xffffffu);
    }
    EXPECT_EQ(page.Graph(28), &page.LevelGraph());
    EXPECT_EQ(page.Graph(29), &page.PitchGraph());
    // 30 is a valid tag, but it belongs to the tool strip; Graph answers null for a widget that is
    // not a graph.
    EXPECT_EQ(page.Graph(30), nullptr);

    EXPECT_EQ(page.ViewSelector().GetMax(), 4);
    EXPECT_EQ(page.ToolStrip().GetMax(), 14);
}

TEST_F(MainPageTest, InitialValuesAreSetWithoutReports) {
    // Nothing has called Clear yet, so an empty list shows that creating the page and adding it to
    // the window raised no report while the starting values were set.
    EXPECT_EQ(window.reports, Reports{});

    EXPECT_EQ(page.ViewSelector().GetValue(), 1);
    EXPECT_EQ(page.ViewSelector().GetMin(), 1);
    EXPECT_EQ(page.SelectedView(), 1);
    EXPECT_EQ(page.VoiceName().GetText(), "");
    EXPECT_EQ(page.SectionName().GetText(), "");
    EXPECT_EQ(page.StopNumber().GetValue(), 0);
    EXPECT_EQ(page.ActiveSwitch().GetValue(), 0);
    EXPECT_EQ(page.LinkSwitch().GetValue(), 0);
    EXPECT_EQ(page.ToolStrip().GetValue(), 1);
    EXPECT_EQ(page.ToolStrip().GetMin(), 1);

    for (CNoteGraph* g : {&page.LevelGraph(), &page.PitchGraph()}) {
        SCOPED_TRACE(g->GetTag());
        EXPECT_EQ(g->GetMin(), -60);
        EXPECT_EQ(g->GetMax(), 60);
        EXPECT_EQ(g->GetStep(), 1);
        const std::span<float> v = g->ColumnValues();
        // Counting 72 zeros among the 72 columns proves that no column starts with another value.
        EXPECT_EQ(std::count(v.begin(), v.end(), 0.0f), 72);
        EXPECT_EQ(g->Tool(), 1);  // the tool the strip shows
    }

    // Both ends belong to the range: notes 30 to 101 are 72 keys, as many as the graphs have
    // columns, and notes 30 to 72 are 43 keys.
    struct KeyRow {
        CKeyboard* keys;
        int low;
        int high;
    } keys[] = {{&page.ManualKeyboard(), 30, 101}, {&page.PedalKeyboard(), 30, 72}};
    for (const KeyRow& k : keys) {
        SCOPED_TRACE(k.keys->GetTag());
        EXPECT_EQ(k.keys->lowNote, k.low);
        EXPECT_EQ(k.keys->highNote, k.high);
    }
}

TEST_F(MainPageTest, AttachShowsExactlyTheListedWidgets) {
    std::set<int> tags;
    for (const CWidget* w : page.children) {
        // The children are held as CWidget, which is why the cast is needed to reach the tag. A
        // child that is not a CControl fails the test here.
        const auto* c = dynamic_cast<const CControl*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(tags.insert(c->GetTag()).second);
        EXPECT_TRUE(w->IsShown()) << c->GetTag();
    }
    // Tag 5 is absent: the pedal keyboard exists and can be found by its tag, but it is not a
    // child of the page until ShowKeyboardFor puts it there.
    EXPECT_EQ(tags, (std::set<int>{4, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}));
    EXPECT_FALSE(page.PedalKeyboard().IsShown());
    EXPECT_FALSE(page.PedalShown());
    EXPECT_EQ(&page.VisibleKeyboard(), &page.ManualKeyboard());
}

// --- section selectors

TEST_F(MainPageTest, SectionSelectorIsMadeAtItsPlaceWithItsTag) {
    for (int i : {0, 1, 7, 14}) {
        SCOPED_TRACE(i);
        // Forgets the repaints of the selector made in the previous turn, so that the list at the
        // end of the loop holds only this one's.
        window.Clear();
        ASSERT_TRUE(page.AddSectionSelector(i));
        CPopupSelector* s = page.SectionSelector(i);
        ASSERT_NE(s, nullptr);
        // The selectors stand in one row, 86 pixels apart and 81 wide, which leaves a gap of 5.
        // Section 1 starts at 38 + 86 = 124 and section 7 at 38 + 602 = 640.
        EXPECT_EQ(s->GetRect(), gfx::RectOfSize(38 + 86 * i, 4, 81, 17));
        EXPECT_EQ(s->GetTag(), 6 + i);
        EXPECT_EQ(s->GetZ(), 50);
        EXPECT_EQ(s->GetImage()->Sheet(),
                  resources::FindPicture(resources::Picture::kSectionSelector));
        EXPECT_EQ(s->face, "KYL13");
        EXPECT_EQ(s->pointSize, 13);
        EXPECT_EQ(s->textColour, 0x11171bu);
        ASSERT_NE(s->GetPopup(), nullptr);
        EXPECT_TRUE(s->GetPopup()->items.empty());
        EXPECT_TRUE(page.Contains(s));
        EXPECT_TRUE(s->IsShown());
        EXPECT_EQ(page.FindControl(6 + i), s);
        // Exactly one repaint, of the selector's own rectangle. Adding it must not repaint the
        // whole page or paint once more for its font or text.
        EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{InWindow(s->GetRect())});
    }
}

TEST_F(MainPageTest, AddingASectionTwiceMakesOneSelector) {
    ASSERT_TRUE(page.AddSectionSelector(3));
    CPopupSelector* first = page.SectionSelector(3);
    // The caption serves as a mark: if the second call built a new selector or reset the old one,
    // the text would be gone.
    first->SetText("Great");
    const size_t children = page.children.size();

    EXPECT_FALSE(page.AddSectionSelector(3));
    EXPECT_EQ(page.SectionSelector(3), first);
    EXPECT_EQ(first->GetText(), "Great");
    EXPECT_EQ(page.children.size(), children);
    EXPECT_EQ(page.SectionSelectorCount(), 1);
}

// A section's choice is the page's event with the section and the item; the window does not
// hear of it by tag (the handler shows the status line when the choice is taken).
TEST_F(MainPageTest, ASectionChoiceRaisesSectionVoiceChosen) {
    std::vector<std::pair<int, int>> chosen;
    page.SetSectionVoiceChosen([&](int section, int item) { chosen.emplace_back(section, item); });
    ASSERT_TRUE(page.AddSectionSelector(0));
    ASSERT_TRUE(page.AddSectionSelector(14));
    window.Clear();
    // Calls the page's handler directly, as a child would, so no popup has to be opened. Both
    // selectors have empty lists, so the item that comes with the section is 0.
    page.OnChildChanged(CMainPage::kTagFirstSection + 14);
    page.OnChildChanged(CMainPage::kTagFirstSection);
    page.OnChildChanged(CMainPage::kTagFirstSection + 3);  // no selector there
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{14, 0}, {0, 0}}));
    EXPECT_EQ(window.Count("changed"), 0);
}

TEST_F(MainPageTest, AtMostFifteenSectionSelectors) {
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(page.AddSectionSelector(i)) << i;
    EXPECT_EQ(page.SectionSelectorCount(), 15);
    // Indexes on both sides of 0 to 14 are refused by adding, looking up and removing alike, and
    // the count stays as it was.
    for (int i : {-1, 15, 16, 100}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(page.AddSectionSelector(i));
        EXPECT_EQ(page.SectionSelector(i), nullptr);
        EXPECT_FALSE(page.RemoveSectionSelector(i));
    }
    EXPECT_EQ(page.SectionSelectorCount(), 15);
    // The tags show why 15 is the limit: section 14 gets 6 + 14 = 20, and one more would get 21,
    // which is the view selector's.
    EXPECT_EQ(page.FindControl(20), page.SectionSelector(14));
    EXPECT_EQ(page.FindControl(21), &page.ViewSelector());
}

TEST_F(MainPageTest, RemovingASelectorTakesItOffThePage) {
    page.AddSectionSelector(2);
    page.AddSectionSelector(5);
    // Copied before the removal, because afterwards the selector can no longer be reached to ask
    // for its place.
    const gfx::Rect place = page.SectionSelector(2)->GetRect();
    window.Clear();

    EXPECT_TRUE(page.RemoveSectionSelector(2));
    EXPECT_EQ(page.SectionSelector(2), nullptr);
    EXPECT_EQ(page.FindControl(8), nullptr);
    EXPECT_EQ(page.SectionSelectorCount(), 1);
    EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{InWindow(place)});
    for (const CWidget* w : page.children) EXPECT_NE(dynamic_cast<const CControl*>(w)->GetTag(), 8);
    // The console shows through where it was.
    EXPECT_EQ(ScreenAt(place.left + 5, place.top + 5), kConsoleFill);

    EXPECT_FALSE(page.RemoveSectionSelector(2));
    // A removed section can be made again (the next organ).
    EXPECT_TRUE(page.AddSectionSelector(2));

    page.RemoveAllSectionSelectors();
    EXPECT_EQ(page.SectionSelectorCount(), 0);
    // Sections 2 and 5 were both on the page. With them gone, the 14 children the page started
    // with remain.
    EXPECT_EQ(page.children.size(), 14u);
}

TEST_F(MainPageTest, RemovingTheFocusedSelectorLeavesTheWindowWithoutFocus) {
    page.AddSectionSelector(0);
    CPopupSelector* s = page.SectionSelector(0);
    window.host = nullptr;  // no popup to open; the press alone takes the focus
    page.OnLButtonDown(kLeftButton, s->GetLeft() + 10, s->GetTop() + 5);
    page.OnLButtonUp(0, s->GetLeft() + 10, s->GetTop() + 5);
    // Makes sure that the press did give the selector the focus; otherwise the check after the
    // removal would pass without showing anything.
    ASSERT_EQ(window.GetFocusControl(), s);

    page.RemoveSectionSelector(0);
    EXPECT_EQ(window.GetFocusControl(), nullptr);
}

TEST_F(MainPageTest, ClearSectionItemsEmptiesEveryListButKeepsCaptions) {
    // Sections 0 and 4 leave a gap, so clearing the lists also has to pass over indexes that have
    // no selector.
    page.AddSectionSelector(0);
    page.AddSectionSelector(4);
    page.SectionSelector(0)->SetText("Pedal");
    page.SectionSelector(0)->AppendItem("01 - Subbass 16'");
    page.SectionSelector(4)->AppendItem("12 - Principal 8'");
    page.SectionSelector(4)->AppendItem("13 - Octave 4'");

    page.ClearSectionItems();
    for (int i : {0, 4}) {
        SCOPED_TRACE(i);
        ASSERT_NE(page.SectionSelector(i)->GetPopup(), nullptr);
        EXPECT_TRUE(page.SectionSelector(i)->GetPopup()->items.empty());
    }
    EXPECT_EQ(page.SectionSelector(0)->GetText(), "Pedal");
    // Numbering starts again from 1.
    page.SectionSelector(4)->AppendItem("20 - Trumpet 8'");
    // Item commands count from 1. Section 4 had two items before, so without a fresh start this
    // one would get command 3.
    EXPECT_EQ(page.SectionSelector(4)->GetPopup()->items[0].command, 1);
}

// --- header, status line, read-out

TEST_F(MainPageTest, HeaderShowsTheSelectedVoiceAndClears) {
    page.ShowHeader("Principal 8'", "Great", 12, true);
    EXPECT_EQ(page.VoiceName().GetText(), "Principal 8'");
    EXPECT_EQ(page.SectionName().GetText(), "Great");
    EXPECT_EQ(page.StopNumber().GetValue(), 12);
    EXPECT_EQ(page.StopNumber().ValueText(), "12");
    EXPECT_EQ(page.ActiveSwitch().GetValue(), 1);
    // Program-set values report a change, never a commit or a click.
    EXPECT_EQ(window.Count("commit"), 0);
    EXPECT_EQ(window.Count("clicked"), 0);

    page.ClearHeader();
    EXPECT_EQ(page.VoiceName().GetText(), "");
    EXPECT_EQ(page.SectionName().GetText(), "");
    EXPECT_EQ(page.StopNumber().GetValue(), 0);
    EXPECT_EQ(page.ActiveSwitch().GetValue(), 0);

    const gfx::Rect header = page.HeaderArea();
    for (int tag : {22, 23, 24, 25}) {
        SCOPED_TRACE(tag);
        const gfx::Rect r = page.FindControl(tag)->GetRect();
        // The overlap equals r only when r lies wholly inside the header area, so this is a test
        // for containment.
        EXPECT_EQ(gfx::Intersect(header, r), r);
    }
}

TEST_F(MainPageTest, StopNumbersAboveOneHundredAreShown) {
    // 100 and 127 need three digits although the display is set up for two; the value must be
    // neither cut nor limited.
    page.SetStopNumber(100);
    EXPECT_EQ(page.StopNumber().GetValue(), 100);
    page.SetStopNumber(127);
    EXPECT_EQ(page.StopNumber().GetValue(), 127);
}

TEST_F(MainPageTest, StatusLineRepaintsOnlyTheLabelThatChanges) {
    const gfx::Rect caption = InWindow(page.StatusCaption().GetRect());
    const gfx::Rect value = InWindow(page.StatusValue().GetRect());

    EXPECT_TRUE(page.SetStatus("VOICE Parameters", "Volume: 64"));
    // There is no Clear before this call, so building the page must have recorded no repaint. The
    // caption is painted before the value.
    EXPECT_EQ(window.repaints, (std::vector<gfx::Rect>{caption, value}));
    EXPECT_EQ(page.StatusCaption().GetText(), "VOICE Parameters");
    EXPECT_EQ(page.StatusValue().GetText(), "Volume: 64");

    window.Clear();
    // The result tells whether either text differed. Setting the same pair again gives false and
    // paints nothing.
    EXPECT_FALSE(page.SetStatus("VOICE Parameters", "Volume: 64"));
    EXPECT_TRUE(window.repaints.empty());

    EXPECT_TRUE(page.SetStatus("VOICE Parameters", "Volume: 65"));
    EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{value});

    window.Clear();
    EXPECT_TRUE(page.SetStatus("Link To Organ", "Volume: 65"));
    EXPECT_EQ(window.repaints, std::vector<gfx::Rect>{caption});
    EXPECT_EQ(window.reports, Reports{});
}

// The status line holds 24 cells of 8 pixels a line: a longer message goes on over the second
// line, broken at the last blank that lets the first fit.
TEST_F(MainPageTest, AStatusMessageRunsOverBothLinesBrokenAtABlank) {
    // "exactly twenty-four cell" has 24 characters and just fits. In the next text the word "text"
    // would end at 25, so the break moves back to the blank after 20. The 36-character word has no
    // blank within its first 24, so it stays whole and the break comes at the first blank after
    // it.
    struct Case {
        const char* text;
        const char* caption;
        const char* value;
    } cases[] = {
        {"the organ's port was disconnected", "the organ's port was", "disconnected"},
        {"short", "short", ""},
        {"exactly twenty-four cell", "exactly twenty-four cell", ""},
        {"twenty-five cells of text here", "twenty-five cells of", "text here"},
        {"Aword-far-longer-than-any-line-holds end", "Aword-far-longer-than-any-line-holds", "end"},
    };
    for (const Case& c : cases) {
        // The cases share one page, so "short" also checks that the second line left by the case
        // before it is emptied.
        page.ShowStatusMessage(c.text);
        EXPECT_EQ(page.StatusCaption().GetText(), c.caption) << c.text;
        EXPECT_EQ(page.StatusValue().GetText(), c.value) << c.text;
    }
}

TEST_F(MainPageTest, ReadOutRepaintsOnlyOnChange) {
    page.SetReadOut("C4       +1.5 dB");
    EXPECT_EQ(page.ReadOut().GetText(), "C4       +1.5 dB");
    EXPECT_EQ(window.repaints.size(), 1u);
    window.Clear();
    page.SetReadOut("C4       +1.5 dB");
    EXPECT_TRUE(window.repaints.empty());
}

// --- keyboards

TEST_F(MainPageTest, CompassChoosesTheKeyboard) {
    // The limit lies between 71 and 72: a compass below 72 gets the pedal keyboard, even 0. Two
    // pedal cases in a row check that a repeated choice changes nothing, and the later ones switch
    // back and forth.
    struct Case {
        int compass;
        bool pedal;
    } cases[] = {{32, true}, {71, true}, {72, false}, {0, true}, {61, true}, {88, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compass);
        page.ShowKeyboardFor(c.compass);
        EXPECT_EQ(page.Contains(&page.PedalKeyboard()), c.pedal);
        EXPECT_EQ(page.Contains(&page.ManualKeyboard()), !c.pedal);
        EXPECT_EQ(page.PedalKeyboard().IsShown(), c.pedal);
        EXPECT_EQ(page.ManualKeyboard().IsShown(), !c.pedal);
        EXPECT_EQ(&page.VisibleKeyboard(), c.pedal ? static_cast<CKeyboard*>(&page.PedalKeyboard())
                                                   : &page.ManualKeyboard());
    }
}

TEST_F(MainPageTest, SwitchingKeyboardsRepaintsTheKeyboardArea) {
    // Right of the pedal board only the manual keyboard covers the console.
    const int x = 600;
    const int y = 480;
    // The first checks read pixels, so the page has to be painted once; after this the test relies
    // on the repaints that the switch makes.
    window.RepaintRect(page.GetRect());
    EXPECT_EQ(ScreenAt(x, y), FrameColour(1));
    EXPECT_EQ(ScreenAt(100, 480), FrameColour(1));

    page.ShowKeyboardFor(32);
    EXPECT_EQ(ScreenAt(x, y), kConsoleFill);
    EXPECT_EQ(ScreenAt(100, 480), FrameColour(1));  // the pedal board's keys, up
    EXPECT_EQ(ScreenAt(100, 528), FrameColour(1));  // the pedal board is 4 rows taller

    page.ShowKeyboardFor(72);
    EXPECT_EQ(ScreenAt(x, y), FrameColour(1));
    // Row 528 lies below the manual keyboard, which ends at 441 + 86 = 527. Switching back must
    // therefore repaint the pedal board's old area too, or its last rows would stay on the screen.
    EXPECT_EQ(ScreenAt(100, 528), kConsoleFill);
}

TEST_F(MainPageTest, KeyboardNotesReachTheWindowByTag) {
    const CKeyboard& keys = page.ManualKeyboard();
    Click(keys.GetLeft() + 300, keys.GetTop() + 70);
    ASSERT_EQ(window.Count("noteon"), 1);
    EXPECT_EQ(window.Count("noteoff"), 1);
    // rfind with position 0 can match only at the start, so this tests the prefix: the report must
    // carry tag 4, while the note itself is left open.
    EXPECT_EQ(window.reports.front().rfind("noteon 4 ", 0), 0u);

    window.Clear();
    page.ShowKeyboardFor(32);
    const CKeyboard& pedals = page.PedalKeyboard();
    // Five pixels from the left edge is the lowest key, so the note is the keyboard's lowNote, 30.
    Click(pedals.GetLeft() + 5, pedals.GetTop() + 40);
    EXPECT_EQ(window.reports, (Reports{"noteon 5 30", "noteoff 5 30"}));
}

// --- reports

TEST_F(MainPageTest, ClicksRaiseThePagesEventsAndReportUpwardByTag) {
    Reports events;
    page.SetLinkSwitched([&](bool on) { events.push_back(on ? "link on" : "link off"); });
    page.SetActiveClicked([&] { events.push_back("active"); });
    page.SetStorePressed([&] { events.push_back("store"); });
    page.SetViewChosen([&](int view) { events.push_back("view " + std::to_string(view)); });
    // Gives for one click the reports that go up by tag and the events the page raises. The view
    // selector's segments are 40 wide, so x = 45 falls in the second and chooses view 2. The store
    // button keeps no value and reports only a click.
    struct Case {
        int tag;
        int x;  // from the widget's left edge
        Reports byTag;
        Reports raised;
    } cases[] = {
        // The Link switch's handler shows the status line itself: no change goes up by tag.
        {32, 5, {"clicked 32"}, {"link on"}},
        {25, 5, {"changed 25", "clicked 25"}, {"active"}},  // Active switch on
        {33, 5, {"clicked 33"}, {"store"}},
        {21, 45, {"changed 21"}, {"view 2"}},  // view selector, second segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        window.Clear();
        events.clear();
        const CControl* w = page.FindControl(c.tag);
        Click(w->GetLeft() + c.x, w->GetTop() + 5);
        // Only the reports, not hover or press notes the widget may also raise.
        Reports got;
        for (const std::string& r : window.reports) {
            if (r.rfind("changed", 0) == 0 || r.rfind("clicked", 0) == 0) got.push_back(r);
        }
        EXPECT_EQ(got, c.byTag);
        EXPECT_EQ(events, c.raised);
    }
    // The page is not rebuilt between cases, so the values left by the clicks can still be read
    // here.
    EXPECT_EQ(page.SelectedView(), 2);
    EXPECT_EQ(page.LinkSwitch().GetValue(), 1);
    EXPECT_EQ(page.ActiveSwitch().GetValue(), 1);
}

TEST_F(MainPageTest, SelectedViewIsTheSelectorsValueTruncated) {
    for (int v : {1, 2, 3, 4}) {
        page.ViewSelector().SetValue(float(v));
        EXPECT_EQ(page.SelectedView(), v);
    }
    // Values outside the range come out as its nearest end: 0 gives view 1 and 9 gives view 4.
    page.ViewSelector().SetValue(0);  // below the first view
    EXPECT_EQ(page.SelectedView(), 1);
    page.ViewSelector().SetValue(9);
    EXPECT_EQ(page.SelectedView(), 4);
}

// --- compensation editor

TEST_F(MainPageTest, ToolStripSetsBothGraphsTool) {
    CSelectorStrip& strip = page.ToolStrip();
    const int s = strip.SegmentWidth();
    // Neighbouring entries differ, and the first differs from the starting tool 1, so a click
    // always changes the value and exactly one change report can be expected.
    for (int tool : {5, 14, 1, 13}) {
        SCOPED_TRACE(tool);
        window.Clear();
        // Aims at the middle of the segment: for tool 14 that is 23 * 13 + 11 = 310 pixels from
        // the strip's left edge.
        Click(strip.GetLeft() + s * (tool - 1) + s / 2, strip.GetTop() + 10);
        EXPECT_EQ(strip.GetValue(), tool);
        EXPECT_EQ(page.LevelGraph().Tool(), tool);
        EXPECT_EQ(page.PitchGraph().Tool(), tool);
        // Only the strip reports. Passing the tool on to the two graphs must not raise changes of
        // their own.
        EXPECT_EQ(window.Count("changed"), 1);
        EXPECT_EQ(window.reports.front(), "changed 30");
    }
    // A value set by program code takes the same path.
    strip.SetValue(8);
    EXPECT_EQ(page.LevelGraph().Tool(), 8);
    EXPECT_EQ(page.PitchGraph().Tool(), 8);
}

TEST_F(MainPageTest, GraphEditsReportChangeAndCommitByTag) {
    CNoteGraph& pitch = page.PitchGraph();
    // Tool 1 at column 10, near the top of the graph.
    const int x = pitch.GetLeft() + 10 * 9 + 4;
    const int y = pitch.GetTop() + 2;
    page.OnLButtonDown(kLeftButton, x, y);
    page.OnLButtonUp(0, x, y);
    // The graph is 121 rows high for the 121 values from 60 down to -60, so a press 2 rows below
    // the top gives a value close to 58. The looser limit leaves room for rounding.
    EXPECT_GT(pitch.ColumnValue(10), 50);
    EXPECT_GE(window.Count("changed"), 1);
    EXPECT_GE(window.Count("commit"), 1);
    for (const std::string& r : window.reports) {
        if (r.rfind("changed", 0) == 0 || r.rfind("commit", 0) == 0) {
            // A report ends with the tag of its widget, so the last three characters must be a
            // blank and the pitch graph's 29.
            EXPECT_EQ(r.substr(r.size() - 3), " 29") << r;
        }
    }
    EXPECT_EQ(page.LevelGraph().ColumnValue(10), 0);
}

TEST_F(MainPageTest, GraphsFillFromStoredBytesAndLimitToTheCompass) {
    // Stored bytes have their zero at 64, and a column's value is the byte less 64: 4 gives -60,
    // 124 gives 60 and 63 gives -1.
    std::vector<uint8_t> level(72, 64);
    std::vector<uint8_t> pitch(72, 64);
    level[0] = 4;     // -60: -6.0 dB
    level[71] = 124;  // +60
    pitch[5] = 124;   // +60: +30.0 c
    pitch[6] = 63;
    window.Clear();
    page.FillGraphs(level, pitch);
    EXPECT_EQ(page.LevelGraph().ColumnValue(0), -60);
    EXPECT_EQ(page.LevelGraph().ColumnValue(71), 60);
    EXPECT_EQ(page.LevelGraph().ColumnValue(30), 0);
    EXPECT_EQ(page.PitchGraph().ColumnValue(5), 60);
    EXPECT_EQ(page.PitchGraph().ColumnValue(6), -1);
    EXPECT_EQ(window.reports, Reports{});  // filling is not an edit
    EXPECT_EQ(window.repaints, (std::vector<gfx::Rect>{InWindow(page.LevelGraph().GetRect()),
                                                       InWindow(page.PitchGraph().GetRect())}));

    // A short record changes only the columns it has.
    page.FillGraphs(std::vector<uint8_t>(10, 74), {});
    EXPECT_EQ(page.LevelGraph().ColumnValue(9), 10);
    EXPECT_EQ(page.LevelGraph().ColumnValue(71), 60);
    EXPECT_EQ(page.PitchGraph().ColumnValue(5), 60);

    page.LimitGraphsTo(32);
    // The compass is a count and columns start at 0, so the last usable column is 32 - 1 = 31.
    EXPECT_EQ(page.LevelGraph().lastColumn, 31);
    EXPECT_EQ(page.PitchGraph().lastColumn, 31);
    page.LimitGraphsTo(72);
    EXPECT_EQ(page.LevelGraph().lastColumn, 71);
}

// --- the composed page with the program's own pictures

TEST(MainPagePicture, ComposesTheConsoleFromThePaintedPictures) {
    // A plain TEST without the fixture, because its SetUp would register the flat test sheets
    // under the numbers of the pictures wanted here.
    resources::InstallAllPictures();
    test::RecordingOwner window;
    CMaskedBitmap console;
    ASSERT_TRUE(console.Load(Page::kPictureNumber));
    CMainPage page;
    page.Create(&window, &console, Page::kWindowRect, Page::kPageZ);
    window.AddPage(&page);

    const char* sections[] = {"Pedal", "Choir", "Great", "Swell"};
    for (int i = 0; i < 4; ++i) {
        page.AddSectionSelector(i);
        page.SectionSelector(i)->SetText(sections[i]);
    }
    page.ShowHeader("Principal 8'", "Great", 12, true);
    page.SetStatus("VOICE Parameters", "Volume: 64");
    // The read-out as the window fills it: column 30 (C4) at +1.5 dB.
    page.SetReadOut(BuildHoverText(28, {30, 15.0f}).value_or(""));
    page.ViewSelector().SetValue(2);
    page.ToolStrip().SetValue(3);
    std::vector<uint8_t> level(72), pitch(72);
    for (int k = 0; k < 72; ++k) {
        // Integer arithmetic gives a slope from 64 - 40 = 24 at column 0 to 64 + 38 = 102 at
        // column 71. The pitch bytes form a sawtooth from 28 to 94, repeated after 12 columns, so
        // both stay within 4 to 124.
        level[size_t(k)] = uint8_t(64 + (k - 36) * 40 / 36);
        pitch[size_t(k)] = uint8_t(64 + ((k % 12) - 6) * 6);
    }
    page.FillGraphs(level, pitch);
    page.LinkSwitch().SetValue(1);
    // Sets the screen to 0 before painting, so that pixels outside the page can be told from
    // painted ones below.
    gfx::FillRect(window.screen, window.screen.bounds(), 0);
    window.RepaintRect(page.GetRect());

    // An area no widget covers shows the console picture; the page never paints outside itself.
    const gfx::Surface* picture = resources::FindPicture(Page::kPictureNumber);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(window.screen.GetPixel(26 + 5, 17 + 300), picture->GetPixel(5, 300));
    // Free of widgets: the manual keyboard ends at 726, and with four sections the last selector
    // ends at 38 + 86 * 3 + 81 = 377.
    EXPECT_EQ(window.screen.GetPixel(26 + 740, 17 + 20), picture->GetPixel(740, 20));
    EXPECT_EQ(window.screen.GetPixel(10, 10), 0u);
    EXPECT_EQ(window.screen.GetPixel(790, 590), 0u);
    // A level bar above the zero line differs from the picture behind it.
    const gfx::Rect bar = page.LevelGraph().ColumnRect(70).Offset(26 + 47, 17 + 143);
    EXPECT_NE(window.screen.GetPixel(bar.left + 2, bar.top + 2),
              picture->GetPixel(47 + 70 * 9 + 2, bar.top - 17 + 2));

}

}  // namespace
// A graph's commit is raised as its curve and the Active switch's click as itself, before the
// window hears of them.
TEST_F(MainPageTest, GraphCommitsAndTheActiveClickAreRaisedInTheirTerms) {
    std::vector<CompCurve> curves;
    int active = 0;
    page.SetCurveCommitted([&](CompCurve c) { curves.push_back(c); });
    page.SetActiveClicked([&] { ++active; });
    window.Clear();
    page.OnChildCommit(CMainPage::kTagPitchGraph);
    page.OnChildCommit(CMainPage::kTagLevelGraph);
    // A commit from a widget that is not a graph still goes up to the window, which gives three
    // commits there, but it raises no curve.
    page.OnChildCommit(CMainPage::kTagViewSelector);
    EXPECT_EQ(curves, (std::vector<CompCurve>{CompCurve::kPitch, CompCurve::kLevel}));
    EXPECT_EQ(window.Count("commit"), 3);
    page.ActiveSwitch().OnClick();
    // A click from another switch must not raise the Active event, so the count stays at the one
    // click made before.
    page.OnChildClicked(CMainPage::kTagLink);
    EXPECT_EQ(active, 1);
}

}  // namespace harmovel
