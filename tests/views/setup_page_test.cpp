// The Setup page with the window's own parameter table behind it: the table says which setting
// each tag shows; the page shows, resets and lays out its controls accordingly.
#include "views/setup_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/parameter_tags.h"
#include "gfx/text.h"
#include "model/format.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "platform/host.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"
#include "support/golden.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

using Page = CSetupPage;
using Reports = std::vector<std::string>;
using TagSet = std::set<int>;

constexpr unsigned kLeftButton = platform::kMouseLeft;
const gfx::Rect kPage = Page::kRect;

// Every tag the page could use, from the first to the last.
std::vector<int> PageTags() {
    std::vector<int> tags;
    for (int t = Page::kFirstTag; t <= Page::kTagLast; ++t) tags.push_back(t);
    return tags;
}

TagSet Range(int first, int count) {
    TagSet s;
    for (int i = 0; i < count; ++i) s.insert(first + i);
    return s;
}

LayoutOptions Options(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    LayoutOptions o{};
    for (auto [at, value] : bytes) o.bytes[at] = value;
    return o;
}

// The page over the program's pictures in a recording window with a virtual clock. Here and in
// the other view suites the pictures are those the build painted into the program, each decoded
// when first looked up (the resources suite holds them equal to what the painters paint now).
class SetupPageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { resources::InstallAllPictures(); }
    void SetUp() override {
        window.host = &host;
        ASSERT_TRUE(standard.Load(Page::kPicture));
        page.Create(&window, &standard, kPage, Page::kZ);
        window.AddPage(&page);
        window.RepaintRect(kPage);
        window.Clear();
    }
    TagSet Shown() const {
        TagSet s;
        for (int t : PageTags())
            if (page.IsShown(t)) s.insert(t);
        return s;
    }
    // Mouse input as the window hands it to the page, in page coordinates.
    void Press(int x, int y) { page.OnLButtonDown(kLeftButton, x, y); }
    void Move(int x, int y) { page.OnMouseMove(kLeftButton, x, y); }
    void Release(int x, int y) { page.OnLButtonUp(0, x, y); }
    bool Reported(const std::string& report) const {
        return std::find(window.reports.begin(), window.reports.end(), report) !=
               window.reports.end();
    }
    // Puts a value different from its initial one into every control of the page.
    void DisturbEveryControl() {
        for (int t : PageTags()) {
            CControl* c = page.GetControl(t);
            if (c == nullptr) continue;
            if (auto p = FindSetupParam(t); p && p->kind != SetupControlKind::TextLabel)
                c->SetValue(float(p->initial == p->max ? p->min : p->max));
        }
        for (int j = 0; j < 4; ++j) page.SetSectionName(j, "Sec" + std::to_string(j));
    }
    void ExpectEveryControlInitial() {
        for (int t : PageTags()) {
            const CControl* c = page.GetControl(t);
            auto p = FindSetupParam(t);
            if (c == nullptr || !p || p->kind == SetupControlKind::TextLabel) continue;
            EXPECT_EQ(c->GetValue(), float(p->initial)) << "tag " << t;
            EXPECT_EQ(c->GetMin(), float(p->min)) << "tag " << t;
            EXPECT_EQ(c->GetMax(), float(p->max)) << "tag " << t;
        }
        EXPECT_EQ(page.reverbName.GetText(), ReverbName(0));
        EXPECT_EQ(page.antiphonalName.GetText(), AntiphonalName(0));
        for (int j = 0; j < 4; ++j) EXPECT_EQ(page.GetSectionName(j), "") << j;
    }

    test::TestHost host;
    test::RecordingOwner window;
    CMaskedBitmap standard;
    CSetupPage page{SetupControls()};
};

// --- the controls and their pictures

TEST_F(SetupPageTest, StartsEmptyOverItsStandardPicture) {
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.background, &standard);
    EXPECT_EQ(page.GetOptions(), nullptr);
    EXPECT_EQ(page.GetLayoutIndex(), Page::kNoLayout);
    struct Sheet {
        const CMaskedBitmap& image;
        int frameWidth, frameHeight, frames;
    };
    const Sheet sheets[] = {{page.faderKnobImage, 22, 29, 1},
                            {page.knobImage, 27, 28, 64},
                            {page.delaySwitchImage, 22, 16, 3},
                            {page.spinImage, 21, 36, 5},
                            {page.alternativeBackground, 699, 306, 1}};
    for (const Sheet& s : sheets) {
        EXPECT_EQ(s.image.GetFrameWidth(), s.frameWidth);
        EXPECT_EQ(s.image.GetFrameHeight(), s.frameHeight);
        EXPECT_EQ(s.image.GetFrameCount(), s.frames);
    }
    EXPECT_EQ(page.alternativeBackground.Sheet(), resources::FindPicture(Page::kAlternativePicture));
}

// Each tag of the setup parameter table has a control of the kind, range and initial value
// the table gives, reporting with that tag; the page has no control for any other tag.
TEST_F(SetupPageTest, EveryParameterHasItsControl) {
    int controls = 0;
    for (int t = 0; t < 400; ++t) {
        const CControl* c = page.GetControl(t);
        const auto p = FindSetupParam(t);
        ASSERT_EQ(c != nullptr, p.has_value()) << "tag " << t;
        if (!c) continue;
        ++controls;
        EXPECT_EQ(c->GetTag(), t);
        EXPECT_EQ(c->GetZ(), Page::kControlZ);
        EXPECT_EQ(c->GetOwner(), &page);
        bool kindMatches = false;
        switch (p->kind) {
            case SetupControlKind::SpinButton:
                kindMatches = dynamic_cast<const CSpinButton*>(c) != nullptr;
                EXPECT_EQ(c->GetImage(), &page.spinImage);
                break;
            case SetupControlKind::TextLabel:
                kindMatches = dynamic_cast<const CTextLabel*>(c) != nullptr;
                break;
            case SetupControlKind::LevelBar:
                kindMatches = dynamic_cast<const CLevelBar*>(c) != nullptr;
                break;
            case SetupControlKind::Knob:
                kindMatches = dynamic_cast<const CKnob*>(c) != nullptr;
                EXPECT_EQ(c->GetImage(), &page.knobImage);
                break;
            case SetupControlKind::Fader:
                kindMatches = dynamic_cast<const CFader*>(c) != nullptr;
                EXPECT_EQ(c->GetImage(), &page.faderKnobImage);
                break;
            case SetupControlKind::ToggleButton:
                kindMatches = dynamic_cast<const CToggleButton*>(c) != nullptr;
                EXPECT_EQ(c->GetImage(), &page.delaySwitchImage);
                break;
        }
        EXPECT_TRUE(kindMatches) << "tag " << t;
    }
    // 1 + 1 + 12 + 12 + 60 + 2 + 5 + 12 + 2 + 4
    EXPECT_EQ(controls, 111);
    ExpectEveryControlInitial();
}

// Every control lies inside the page, and no two of them share a pixel, so a press always
// reaches the control drawn under the pointer.
TEST_F(SetupPageTest, ControlsStayInsideThePageAndNeverOverlap) {
    const gfx::Rect whole = gfx::RectOfSize(0, 0, kPage.width(), kPage.height());
    std::vector<const CControl*> all;
    for (int t : PageTags())
        if (const CControl* c = page.GetControl(t)) all.push_back(c);
    for (const CControl* c : all) {
        EXPECT_FALSE(c->GetRect().empty()) << c->GetTag();
        EXPECT_EQ(gfx::Intersect(c->GetRect(), whole), c->GetRect()) << c->GetTag();
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k)
            EXPECT_FALSE(gfx::Intersects(all[i]->GetRect(), all[k]->GetRect()))
                << all[i]->GetTag() << " and " << all[k]->GetTag();
}

// The page's geometry follows the columns of the panel: one column per section for the
// tremulants and ranks distance, one per external output for equaliser, delay and volume.
TEST_F(SetupPageTest, ControlsStandInTheirColumns) {
    for (int j = 0; j < 4; ++j) {
        const int x = page.tremulantDepth[size_t(j)].GetLeft();
        EXPECT_EQ(x, 37 + 36 * j);
        EXPECT_EQ(page.tremulantSpeed[size_t(j)].GetLeft(), x);
        EXPECT_EQ(page.ranksDistance[size_t(j)].GetLeft(), x);
        // The row label stands under its knobs' centre.
        const gfx::Rect label = page.sectionName[size_t(j)].GetRect();
        EXPECT_LT(label.left, x + 13) << j;
        EXPECT_GT(label.right, x + 13) << j;
    }
    for (int i = 0; i < 12; ++i) {
        const int x = 277 + 33 * i;
        EXPECT_EQ(page.outputDelay[size_t(i)].GetLeft(), x);
        EXPECT_EQ(page.outputVolume[size_t(i)].GetRect(), (gfx::Rect{x + 2, 195, x + 24, 288}));
        for (int b = 0; b < 5; ++b) {
            const gfx::Rect bar = page.outputBand[size_t(5 * i + b)].GetRect();
            EXPECT_EQ(bar, (gfx::Rect{x, 42 + 15 * b, x + 25, 49 + 15 * b})) << i << "," << b;
            // The internal amplifier's band b stands in the same row.
            EXPECT_EQ(page.intAmpBand[size_t(b)].GetTop(), bar.top);
        }
    }
    // The master column: the fader at the height of the others, the switch above it.
    EXPECT_EQ(page.masterVolume.GetTop(), page.outputVolume[0].GetTop());
    EXPECT_EQ(page.masterVolume.GetRect().bottom, page.outputVolume[0].GetRect().bottom);
    EXPECT_LT(page.masterDelay.GetRect().bottom, page.masterVolume.GetTop());
    // Each name label stands left of its spin button, at its middle.
    for (auto [spin, label] : {std::pair{&page.reverbType, &page.reverbName},
                               std::pair{&page.antiphonal, &page.antiphonalName}}) {
        EXPECT_LT(label->GetRect().right, spin->GetLeft());
        const int middle = (spin->GetTop() + spin->GetRect().bottom) / 2;
        EXPECT_LE(label->GetTop(), middle);
        EXPECT_GT(label->GetRect().bottom, middle);
    }
}

// --- which controls the options show

// Each bit of the options block alone shows exactly the controls it stands for.
TEST_F(SetupPageTest, EachOptionBitShowsItsControls) {
    auto expected = [](int byte, int bit) -> TagSet {
        if (byte == 1 && bit == 0) return {101};
        if (byte == 1 && bit == 1) return {102};
        if (byte >= 2 && byte <= 13) {
            const int output = byte - 1;  // 1..12
            if (bit == 0) return {102 + output};
            if (bit == 1) return {114 + output};
            if (bit == 2) return Range(127 + 5 * (output - 1), 5);
        }
        if (byte == 16 && bit < 4) return {68 + bit};
        if (byte == 17 && bit < 4) return {72 + bit};
        if (byte == 18 && bit < 4) return {92 + bit};
        if (byte == 19 && bit < 4) return {97 + bit};
        if (byte == 20) return Range(63, 5);  // any band shows the whole equaliser
        if (byte == 21) return {59, 60};
        if (byte == 22) return {61, 62};
        return {};
    };
    for (int byte = 0; byte < 24; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            ASSERT_TRUE(page.BuildFromOptions(2, Options({{byte, uint8_t(1u << bit)}})));
            EXPECT_EQ(Shown(), expected(byte, bit)) << "byte " << byte << " bit " << bit;
            EXPECT_EQ(page.children.size(), Shown().size());
        }
    }
}

TEST_F(SetupPageTest, AllZeroOptionsShowAnEmptyPage) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    ASSERT_FALSE(page.children.empty());
    ASSERT_TRUE(page.BuildFromOptions(2, LayoutOptions{}));
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.background, &standard);
}

// The built-in layouts, against what their models have.
TEST_F(SetupPageTest, LayoutsShowTheirModelsControls) {
    // Layouts 0 and 1: a single tremulant depth and speed (the third row), no ranks distance.
    for (int layout : {0, 1}) {
        ASSERT_TRUE(page.BuildFromLayout(layout));
        const TagSet s = Shown();
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(s.count(68 + j), j == 2 ? 1u : 0u) << layout;
            EXPECT_EQ(s.count(72 + j), j == 2 ? 1u : 0u) << layout;
            EXPECT_EQ(s.count(92 + j), 0u) << layout;
        }
        EXPECT_EQ(s.count(102), 0u);  // no master delay switch
        EXPECT_EQ(s.count(115), 0u);  // nor output delays
        EXPECT_EQ(s.count(103), 1u);
    }
    // Layouts 14..22: four outputs, no antiphonal setting.
    for (int layout = 14; layout <= 22; ++layout) {
        ASSERT_TRUE(page.BuildFromLayout(layout));
        const TagSet s = Shown();
        EXPECT_EQ(s.count(61) + s.count(62), 0u) << layout;
        EXPECT_EQ(s.count(106), 1u) << layout;
        EXPECT_EQ(s.count(107), 0u) << layout;
        EXPECT_EQ(page.background, &standard);
    }
    // Layout 23: its own picture, one section, six outputs without delay, no master column.
    ASSERT_TRUE(page.BuildFromLayout(23));
    EXPECT_EQ(page.background, &page.alternativeBackground);
    TagSet want = {59, 60, 68, 72, 97};
    for (int i = 0; i < 6; ++i) {
        want.insert(103 + i);
        for (int b = 0; b < 5; ++b) want.insert(127 + 5 * i + b);
    }
    EXPECT_EQ(Shown(), want);
    // Every layout shows exactly what the model's options make exist, whichever came before.
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        ASSERT_TRUE(page.BuildFromLayout(layout));
        const LayoutOptions& o = GetModelLayout(layout).options;
        for (int t : PageTags())
            EXPECT_EQ(page.IsShown(t), SetupControlExists(o, t)) << layout << " tag " << t;
        ASSERT_NE(page.GetOptions(), nullptr);
        EXPECT_EQ(page.GetLayoutIndex(), layout);
    }
}

TEST_F(SetupPageTest, NoOrganOrAnUnknownLayoutChangesNothing) {
    ASSERT_TRUE(page.BuildFromLayout(23));
    page.reverbType.SetValue(3);
    const TagSet before = Shown();
    window.Clear();
    for (int bad : {Page::kNoLayout, 24, -1}) {
        EXPECT_FALSE(page.BuildFromLayout(bad));
        EXPECT_FALSE(page.BuildFromOptions(bad, GetModelLayout(2).options));
    }
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(page.GetLayoutIndex(), 23);
    EXPECT_EQ(page.background, &page.alternativeBackground);
    EXPECT_EQ(page.reverbType.GetValue(), 3.0f);
    EXPECT_TRUE(window.reports.empty());
    EXPECT_TRUE(window.repaints.empty());
}

// A configuration file brings its own options block: the page is built from that copy.
TEST_F(SetupPageTest, BuildsFromAnOptionsBlockOfItsOwn) {
    LayoutOptions file = GetModelLayout(2).options;
    file.bytes[20] = 0x01;  // a single band bit still shows the whole equaliser
    file.bytes[22] = 0;     // no antiphonal setting in this file
    file.bytes[2] = 0x01;   // output 1 without delay and equaliser
    ASSERT_TRUE(page.BuildFromOptions(2, file));
    file.bytes[21] = 0;  // the page kept a copy
    const TagSet s = Shown();
    EXPECT_EQ(s.count(59), 1u);
    EXPECT_EQ(s.count(61), 0u);
    for (int b = 0; b < 5; ++b) EXPECT_EQ(s.count(63 + b), 1u) << b;
    EXPECT_EQ(s.count(103), 1u);
    EXPECT_EQ(s.count(115), 0u);
    EXPECT_EQ(s.count(127), 0u);
    ASSERT_NE(page.GetOptions(), nullptr);
    EXPECT_EQ(page.GetOptions()->bytes[21], 1);
    EXPECT_EQ(page.GetOptions()->bytes[20], 0x01);
}

// --- build and clear put every control back to its initial value

TEST_F(SetupPageTest, ClearControlsEmptiesThePageAndForgetsEveryValue) {
    ASSERT_TRUE(page.BuildFromLayout(23));
    DisturbEveryControl();
    page.SetReportedAntiphonal(4);  // not shown on layout 23: refused
    window.Clear();
    page.ClearControls();
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(page.background, &standard);
    EXPECT_EQ(page.GetOptions(), nullptr);
    EXPECT_EQ(page.GetLayoutIndex(), Page::kNoLayout);
    ExpectEveryControlInitial();
    // The page puts its values back without telling the window, and repaints once.
    EXPECT_EQ(window.reports, Reports{});
    ASSERT_EQ(window.repaints.size(), 1u);
    EXPECT_EQ(window.repaints[0], kPage);
    EXPECT_EQ(window.screen.GetPixel(kPage.left + 400, kPage.top + 150),
              resources::FindPicture(Page::kPicture)->GetPixel(400, 150));
}

// A control the next organ never reports must not keep the last organ's value: it would be
// shown, and saved, as that organ's.
TEST_F(SetupPageTest, BuildingForTheNextOrganStartsFromInitialValues) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    DisturbEveryControl();
    ASSERT_TRUE(page.SetReportedAntiphonal(9));
    EXPECT_EQ(page.antiphonal.GetMin(), 9.0f);
    window.Clear();
    ASSERT_TRUE(page.BuildFromLayout(3));
    ExpectEveryControlInitial();  // the antiphonal range is whole again, too
    EXPECT_EQ(window.reports, Reports{});
    ASSERT_EQ(window.repaints.size(), 1u);
    EXPECT_EQ(window.repaints[0], kPage);
}

TEST_F(SetupPageTest, ClearReleasesAHeldSpinButton) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    Press(175 + 10, 195 + 5);
    ASSERT_TRUE(page.reverbType.IsRepeating());
    host.AdvanceTime(2000);  // long enough for the step to double
    page.ClearControls();
    EXPECT_FALSE(page.reverbType.IsRepeating());
    EXPECT_FALSE(page.reverbType.IsPressed());
    EXPECT_EQ(page.reverbType.GetStep(), 1.0f);
    EXPECT_EQ(host.RunningTimers(), 0u);
}

// --- the user's edits

TEST_F(SetupPageTest, NameLabelsFollowTheirSpinButtons) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    // Upper half of the reverberation button, seven steps, one more at the limit.
    for (int i = 0; i < 8; ++i) {
        Press(175 + 10, 195 + 5);
        Release(175 + 10, 195 + 5);
    }
    EXPECT_EQ(page.reverbType.GetValue(), 7.0f);
    EXPECT_EQ(page.reverbName.GetText(), "Cappella");
    EXPECT_EQ(window.Count("commit"), 8);
    EXPECT_EQ(window.Count("changed"), 7);
    // The pressed limit frame shows while held at the top.
    Press(175 + 10, 195 + 5);
    EXPECT_EQ(page.reverbType.pressFrame, 5);
    Release(175 + 10, 195 + 5);
    // Down from 0 stays at 0.
    page.reverbType.SetValue(0);
    EXPECT_EQ(page.reverbName.GetText(), "Cathedral");
    Press(175 + 10, 195 + 30);
    EXPECT_EQ(page.reverbType.pressFrame, 4);
    Release(175 + 10, 195 + 30);
    EXPECT_EQ(page.reverbType.GetValue(), 0.0f);

    window.Clear();
    page.antiphonal.SetValue(2);
    EXPECT_EQ(page.antiphonalName.GetText(), "Rev 9-10 + Gen 11-12");
    EXPECT_EQ(window.reports, (Reports{"changed 61"}));
}

TEST_F(SetupPageTest, ReportedAntiphonalSettingNarrowsTheChoice) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    struct Case {
        int setting, min, max;
        const char* name;
    };
    const Case cases[] = {{4, 3, 5, "Reverb Out 11-12"}, {0, 0, 2, "Antiphonal 9-10-11-12"},
                          {8, 6, 8, "General Out 9-10"}, {9, 9, 9, "Reserved"},
                          {6, 6, 8, "Antiphonal 9-10"},  {127, 9, 9, "Reserved"}};
    for (const Case& c : cases) {
        window.Clear();
        ASSERT_TRUE(page.SetReportedAntiphonal(c.setting));
        EXPECT_EQ(page.antiphonal.GetMin(), float(c.min)) << c.setting;
        EXPECT_EQ(page.antiphonal.GetMax(), float(c.max)) << c.setting;
        EXPECT_EQ(page.antiphonal.GetValue(), float(std::min(c.setting, 9))) << c.setting;
        EXPECT_EQ(page.antiphonalName.GetText(), c.name) << c.setting;
        // The window hears of it (the status line), the organ is not told.
        EXPECT_GE(window.Count("changed"), 1);
        EXPECT_EQ(window.Count("commit"), 0);
    }
    // From 4 the user steps within 3..5 only.
    page.SetReportedAntiphonal(4);
    for (int i = 0; i < 3; ++i) {
        Press(175 + 10, 253 + 5);
        Release(175 + 10, 253 + 5);
    }
    EXPECT_EQ(page.antiphonal.GetValue(), 5.0f);
    for (int i = 0; i < 4; ++i) {
        Press(175 + 10, 253 + 30);
        Release(175 + 10, 253 + 30);
    }
    EXPECT_EQ(page.antiphonal.GetValue(), 3.0f);

    ASSERT_TRUE(page.BuildFromLayout(14));  // no antiphonal control
    EXPECT_FALSE(page.SetReportedAntiphonal(4));
    EXPECT_EQ(page.antiphonal.GetMax(), 9.0f);
}

TEST_F(SetupPageTest, DelaySwitchTogglesAndClicksWithoutCommit) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    for (float expected : {1.0f, 0.0f}) {
        window.Clear();
        Press(246 + 10, 130 + 8);
        Release(246 + 10, 130 + 8);
        EXPECT_EQ(page.masterDelay.GetValue(), expected);
        EXPECT_EQ(window.Count("changed"), 1);
        EXPECT_EQ(window.Count("clicked"), 1);
        EXPECT_EQ(window.Count("commit"), 0);
    }
}

// Drags commit with the control's tag: the fifth band of output 3, a fader, a tremulant knob.
TEST_F(SetupPageTest, DragsCommitWithTheirTags) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    const int band5of3 = 127 + 5 * 2 + 4;
    const gfx::Rect bar = page.GetControl(band5of3)->GetRect();
    Press(bar.left + 1, bar.top + 3);
    Move(bar.right + 20, bar.top + 3);  // beyond the end: the bar's maximum
    Release(bar.right + 20, bar.top + 3);
    EXPECT_EQ(page.GetControl(band5of3)->GetValue(), 72.0f);
    EXPECT_TRUE(Reported("commit " + std::to_string(band5of3)));

    window.Clear();
    const gfx::Rect fader = page.outputVolume[4].GetRect();  // output 5
    Press(fader.left + 10, fader.top + 2);  // above the knob: its centre jumps up
    Release(fader.left + 10, fader.top + 2);
    EXPECT_GT(page.outputVolume[4].GetValue(), 1.0f);
    EXPECT_TRUE(Reported("commit 107"));

    window.Clear();
    const gfx::Rect knob = page.tremulantDepth[1].GetRect();
    Press(knob.left + 13, knob.top + 2);  // straight up: the middle of 1..32
    Release(knob.left + 13, knob.top + 2);
    EXPECT_TRUE(Reported("commit 69"));
    EXPECT_FALSE(Reported("commit 68"));
    EXPECT_NEAR(page.tremulantDepth[1].GetValue(), 16.5f, 1.0f);
}

TEST_F(SetupPageTest, SectionNamesTitleTheRows) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    EXPECT_TRUE(page.SetSectionName(1, "Swell"));
    EXPECT_EQ(page.GetSectionName(1), "Swell");
    EXPECT_EQ(page.sectionName[1].GetText(), "Swell");
    EXPECT_FALSE(page.SetSectionName(4, "Choir"));
    EXPECT_FALSE(page.SetSectionName(-1, "Choir"));
    EXPECT_EQ(page.GetSectionName(4), "");
    // A hover over a row label reaches the window with the label's tag.
    const gfx::Rect r = page.sectionName[1].GetRect();
    window.Clear();
    page.OnMouseMove(0, r.left + 5, r.top + 5);
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports[0].rfind("hover 98 ", 0), 0u);
}

// Every name the labels can show stays whole inside its label: names too wide at the normal
// spacing (or too close to the label's edges) are set tighter.
TEST_F(SetupPageTest, NamesStayWholeInTheirLabels) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    auto fits = [](const CTextLabel& label) {
        const gfx::BitmapFont* font = paint::WidgetFont(label.face, label.pointSize);
        return font &&
               gfx::MeasureText(*font, label.GetText(), label.charExtra) <= label.GetWidth();
    };
    for (int v = 0; v <= 7; ++v) {
        page.reverbType.SetValue(float(v));
        EXPECT_EQ(page.reverbName.GetText(), ReverbName(v));
        EXPECT_TRUE(fits(page.reverbName)) << ReverbName(v);
    }
    bool tightened = false;
    for (int v = 0; v <= 9; ++v) {
        page.antiphonal.SetValue(float(v));
        EXPECT_EQ(page.antiphonalName.GetText(), AntiphonalName(v));
        EXPECT_TRUE(fits(page.antiphonalName)) << AntiphonalName(v);
        tightened = tightened || page.antiphonalName.charExtra < 0;
    }
    EXPECT_TRUE(tightened);  // "Reverb Out 9-10-11-12" is too wide at the normal spacing
    // The section names of every layout, in every row.
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        const ModelLayout& m = GetModelLayout(layout);
        for (int i = 0; i < m.sectionCount; ++i) {
            const std::string name(m.sections[i].name);
            for (int j = 0; j < 4; ++j) {
                ASSERT_TRUE(page.SetSectionName(j, name));
                EXPECT_EQ(page.GetSectionName(j), name);
                EXPECT_TRUE(fits(page.sectionName[size_t(j)])) << name;
            }
        }
    }
    // A short name goes back to the normal spacing.
    page.SetSectionName(0, "Pedal");
    EXPECT_EQ(page.sectionName[0].charExtra, 0);
}

// --- the composed page

// Each golden picture shows a model's page with values of an organ: the controls stand on the
// seats, slots and windows painted for them.
void ComposeGolden(int layout, const char* golden, void (*fill)(CSetupPage&)) {
    resources::InstallAllPictures();
    test::TestHost host;
    test::RecordingOwner window;
    window.host = &host;
    CMaskedBitmap standard;
    ASSERT_TRUE(standard.Load(Page::kPicture));
    CSetupPage page(SetupControls());
    page.Create(&window, &standard, kPage, Page::kZ);
    window.AddPage(&page);
    ASSERT_TRUE(page.BuildFromLayout(layout));
    fill(page);
    window.RepaintRect(kPage);
    gfx::Surface shot(kPage.width(), kPage.height());
    gfx::CopyOpaque(shot, {0, 0}, window.screen, kPage);
    EXPECT_TRUE(test::MatchesGolden(shot, golden));
}

TEST(SetupPagePicture, FourManualModelWithEveryControl) {
    ComposeGolden(3, "setup_layout3", [](CSetupPage& p) {
        const char* names[] = {"Pedal", "Swell", "Great", "Choir"};
        for (int j = 0; j < 4; ++j) p.SetSectionName(j, names[j]);
        p.reverbType.SetValue(2);
        p.SetReportedAntiphonal(1);  // the longest name, set tighter to fit
        for (int b = 0; b < 5; ++b) p.intAmpBand[size_t(b)].SetValue(float(60 + 2 * b));
        for (int j = 1; j < 4; ++j) {
            p.tremulantDepth[size_t(j)].SetValue(float(4 + 9 * j));
            p.tremulantSpeed[size_t(j)].SetValue(float(30 - 8 * j));
        }
        for (int j = 0; j < 4; ++j) p.ranksDistance[size_t(j)].SetValue(float(5 + 7 * j));
        p.masterVolume.SetValue(28);
        p.masterDelay.SetValue(1);
        for (int i = 0; i < 12; ++i) {
            p.outputVolume[size_t(i)].SetValue(float(4 + (i * 5) % 29));
            p.outputDelay[size_t(i)].SetValue(float((i * 7) % 32));
            for (int b = 0; b < 5; ++b)
                p.outputBand[size_t(5 * i + b)].SetValue(float(56 + (i + 3 * b) % 17));
        }
    });
}

TEST(SetupPagePicture, OneManualModelOnItsOwnPicture) {
    ComposeGolden(23, "setup_layout23", [](CSetupPage& p) {
        p.SetSectionName(0, "PMMan");
        p.reverbType.SetValue(6);
        p.tremulantDepth[0].SetValue(20);
        p.tremulantSpeed[0].SetValue(9);
        for (int i = 0; i < 6; ++i) {
            p.outputVolume[size_t(i)].SetValue(float(32 - 5 * i));
            for (int b = 0; b < 5; ++b)
                p.outputBand[size_t(5 * i + b)].SetValue(float(64 + (b - 2) * (i - 2)));
        }
    });
}

}  // namespace
// The page raises what the user committed in the organ's terms: the setting and its value; the
// master delay switch on its click, the others on their commit, each once.
TEST_F(SetupPageTest, CommitsAreRaisedAsTheirSettingAndValue) {
    ASSERT_TRUE(page.BuildFromLayout(2));
    std::vector<std::pair<SetupParameter, int>> raised;
    page.SetSettingCommitted([&](const SetupParameter& p, int v) { raised.emplace_back(p, v); });
    const gfx::Rect knob = page.tremulantDepth[1].GetRect();
    Press(knob.left + 13, knob.top + 2);
    Release(knob.left + 13, knob.top + 2);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, (SetupParameter{SetupMessage::TremulantDepth, 0, 0, 1}));
    EXPECT_EQ(raised[0].second, static_cast<int>(page.tremulantDepth[1].GetValue()));

    raised.clear();
    const gfx::Rect delay = page.masterDelay.GetRect();
    Press(delay.left + 3, delay.top + 3);
    Release(delay.left + 3, delay.top + 3);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, (SetupParameter{SetupMessage::ExtOutDelay, 0, 0, 0}));
    EXPECT_EQ(raised[0].second, static_cast<int>(page.masterDelay.GetValue()));
    // A name label shows no setting: nothing to raise.
    raised.clear();
    page.OnChildCommit(CSetupPage::kTagReverbName);
    EXPECT_TRUE(raised.empty());
}

}  // namespace harmovel
