/*
 * Drives a CParamEditPage through a recording owner window and checks its knobs, pictures and
 * curve displays for each voice type. The fixture gives every picture a flat colour of its own and
 * paints the page once; a test then sets knobs in code or presses page points, and reads back knob
 * values, display columns, screen pixels and the owner's reports and repaints. Knobs depend on
 * each other: the voice type decides which are shown, the windchest mode and width limit the
 * centre, and the key range knobs limit one another. The last group loads voices and stores them
 * back, and expects changed bytes only where the user turned something.
 */
#include "views/param_edit_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "model/format.h"
#include "platform/host.h"
#include "resources/fonts.h"
#include "resources/pictures.h"
#include "support/recording_owner.h"
#include "views/param_edit_curves.h"

namespace harmovel {
namespace {

using Page = CParamEditPage;

// Put only into pixel (0, 0) of a sheet. The colour checks read well away from that corner, at
// page points such as (5, 5) and (300, 5), so they meet the flat colour.
constexpr gfx::Colour kKey = 0xFF00FF;
// One flat colour per picture, so that a pixel tells which picture is shown.
using P = resources::Picture;
// The picture number goes above a constant low byte of 0x20, so different numbers give different
// colours: number 3 would be 0x000320. The low byte also keeps a sheet from ever equalling the
// display colour 0xff7200, whose low byte is 0.
constexpr gfx::Colour PictureColour(P picture) {
    return 0x000020u | (unsigned(resources::Number(picture)) << 8);
}

// The page's pictures, each a flat sheet of its table size.
constexpr P kSheets[] = {
    P::kLargeKnob,       P::kSmallKnob,
    P::kParamLeftType8,  P::kParamLeftType5,
    P::kParamLeftType6,  P::kParamLeftType7,
    P::kParamLeftType0,  P::kParamLeftTypes1To4,
    P::kParamRightPlain, P::kParamRightAntiphonal,
};

// Tags that stay on the page for every voice type, also for types above 8. The per-type cases
// below list only what comes on top of these.
const std::set<int> kCommon = {34, 35, 37, 40, 42, 50, 51, 52, 53, 54, 55, 56, 57};

// Holds one page inside one recording window. The window is declared before the page, so it is
// destroyed after it and outlives the page that was created with its address.
class ParamEditPageTest : public ::testing::Test {
  protected:
    // The sheets are registered before the page is created, because the tests expect the page's
    // bitmaps to refer to exactly the sheets that FindPicture returns. The final Clear drops what
    // building and the first paint recorded, so a test starts with empty lists.
    void SetUp() override {
        resources::RegisterFonts();
        for (P picture : kSheets) {
            const resources::PictureEntry& entry = resources::EntryOf(picture);
            gfx::Surface sheet(entry.width, entry.height, PictureColour(picture));
            sheet.SetPixel(0, 0, kKey);
            resources::RegisterPictureForTest(picture, std::move(sheet));
        }
        page.Create(&window, nullptr, Page::kRect, Page::kZ);
        window.AddPage(&page);
        window.RepaintRect(Page::kRect);
        window.Clear();
    }

    // Takes page coordinates, while the screen surface is in window coordinates. The page starts
    // at (53, 135), so (5, 5) reads screen pixel (58, 140).
    gfx::Colour ScreenAt(int x, int y) const {
        return window.screen.GetPixel(Page::kRect.left + x, Page::kRect.top + y);
    }
    // A wrong tag is recorded as a test failure and the spare knob is handed out, so the test goes
    // on instead of following a null pointer.
    CKnob& K(int tag) {
        CKnob* k = page.Knob(tag);
        if (k == nullptr) ADD_FAILURE() << "no knob " << tag;
        return k ? *k : dummy;
    }
    float V(int tag) { return K(tag).GetValue(); }
    // Returns a copy, so a test can keep the columns from before an action and compare them with
    // those after it.
    std::vector<float> Columns(CNoteGraph& g) {
        auto v = g.ColumnValues();
        return {v.begin(), v.end()};
    }
    // The tags of the widgets on the page (shown), in no particular order.
    std::set<int> ShownTags() const {
        // Looks at the page's children rather than asking FindControl, since FindControl also
        // answers for knobs that the present voice type does not show: it finds knob 38 while type
        // 0 is set.
        std::set<int> tags;
        for (const CWidget* w : page.children)
            if (auto c = dynamic_cast<const CControl*>(w)) tags.insert(c->GetTag());
        return tags;
    }
    // The page point `degrees` round the knob's turning centre (0 right, 90 up), 10 pixels out:
    // inside the hit circle of either knob size.
    gfx::Point PointOn(const CKnob& k, double degrees) const {
        // Screen y grows downwards, so the sine is subtracted to make 90 degrees point up. With a
        // frame 37 wide, half is 18, and 0 degrees on the knob at (58, 31) gives (86, 49).
        const double a = degrees * std::numbers::pi / 180.0;
        const int half = k.GetImage()->GetFrameWidth() / 2;
        return {k.GetLeft() + half + int(std::lround(10 * std::cos(a))),
                k.GetTop() + half - int(std::lround(10 * std::sin(a)))};
    }
    // The angle of the middle of the pointer sector that gives `v` (the knob turns through 270
    // degrees, the minimum down-left at 225, the maximum down-right at -45).
    static double DegreesFor(const CKnob& k, float v) {
        // Counts steps down from the maximum, as the angle grows while the value falls. For knob
        // 55 (3..15, step 2) the value 5 is 5 steps down, and 5.5 * 2 / 12 * 270 - 45 = 202.5
        // degrees. The minimum lands past 225, in the gap on its own side: 3 gives 247.5. The
        // range must not be empty, as the division is by max - min; knob 56 in windchest mode 4
        // (1..1) cannot be asked for.
        const double n = (k.GetMax() - v) / k.GetStep();
        return (n + 0.5) * k.GetStep() / (k.GetMax() - k.GetMin()) * 270.0 - 45.0;
    }
    // The user presses the knob at an angle and lets go.
    void Turn(int tag, double degrees) {
        // The point is in page coordinates and is worked out before the press. Down and up come at
        // the same point with no move between them, so the angle alone decides the value.
        const gfx::Point p = PointOn(K(tag), degrees);
        page.OnLButtonDown(platform::kMouseLeft, p.x, p.y);
        page.OnLButtonUp(0, p.x, p.y);
    }
    // Takes the pointer's way to the value, unlike SetValue, so the commit report and TurnedByUser
    // can be tested. The knob may still stop elsewhere when another knob limits it, as the key
    // range knobs do.
    void TurnTo(int tag, float v) { Turn(tag, DegreesFor(K(tag), v)); }
    // The tag of the knob a press at the middle of a knob place reaches; 0 when none.
    int KnobPressedAt(gfx::Point place) {
        // The knob is recognised by the first "hover <tag>" report, so earlier reports must be
        // cleared or an old tag would be returned. Adding 18 reaches the middle of a 37 pixel
        // place. No widget has tag 0, which leaves 0 free to mean none.
        window.Clear();
        const gfx::Point p{place.x + 18, place.y + 18};
        page.OnLButtonDown(platform::kMouseLeft, p.x, p.y);
        page.OnLButtonUp(0, p.x, p.y);
        for (const std::string& r : window.reports)
            if (r.rfind("hover ", 0) == 0) return std::stoi(r.substr(6));
        return 0;
    }
    // Compares the whole report, so "commit 3" does not match "commit 38".
    bool Reported(const std::string& report) const {
        return std::find(window.reports.begin(), window.reports.end(), report) !=
               window.reports.end();
    }

    // A voice of type 1 whose every knob field lies inside its knob's range.
    static VoiceEntry PlainVoice() {
        // Every value fits its range, so loading shows it without clamping and a test needs to
        // change only the field it is about. The router fields hang together: windchest 1 is a
        // band mode, which needs an odd width, and width 5 allows centres 3..13, so 8 fits.
        VoiceEntry v = MakeAnnouncedVoice();
        std::strcpy(v.name, "Principal 8'");
        v.voiceType = 1;
        v.volume = 66;
        v.attack = 3;
        v.release = 5;
        v.pan = 2;
        v.windchest = 1;
        v.routerWidth = 5;
        v.routerCenter = 8;
        v.highRescale = 66;
        v.lowRescale = 60;
        v.colorGain = 62;
        v.colorCutOff = 60;
        v.noise = 63;
        v.detune = 60;
        v.harmonicBase = 1;
        v.ranks = 3;
        v.frequencySkew = 2;
        v.keyRangeLow = 36;
        v.keyRangeUp = 96;
        return v;
    }

    test::RecordingOwner window;
    Page page;
    // Returned by K for an unknown tag; it belongs to no page.
    CKnob dummy;
};

// --- building

TEST_F(ParamEditPageTest, EveryWidgetHasItsPlaceTagAndStackingKey) {
    // Rectangles are in page coordinates. Several knobs share a place (44, 46, 47 and 49 at (58,
    // 247), 43 and 45 at (188, 175)), and all are looked up here although type 0 shows only some
    // of them.
    struct Row {
        int tag;
        gfx::Rect rect;
        std::optional<P> picture;  // none: drawn without one
        int radius;   // knobs only
    } rows[] = {
        {34, {0, 0, 288, 306}, P::kParamLeftType0, 0},
        {35, {288, 0, 699, 306}, P::kParamRightAntiphonal, 0},
        {37, gfx::RectOfSize(58, 31, 37, 37), P::kLargeKnob, 18},
        {38, gfx::RectOfSize(168, 36, 27, 28), P::kSmallKnob, 13},
        {39, gfx::RectOfSize(218, 36, 27, 28), P::kSmallKnob, 13},
        {40, gfx::RectOfSize(58, 103, 37, 37), P::kLargeKnob, 18},
        {41, gfx::RectOfSize(188, 103, 37, 37), P::kLargeKnob, 18},
        {42, gfx::RectOfSize(58, 175, 37, 37), P::kLargeKnob, 18},
        {43, gfx::RectOfSize(188, 175, 37, 37), P::kLargeKnob, 18},
        {44, gfx::RectOfSize(58, 247, 37, 37), P::kLargeKnob, 18},
        {45, gfx::RectOfSize(188, 175, 37, 37), P::kLargeKnob, 18},
        {46, gfx::RectOfSize(58, 247, 37, 37), P::kLargeKnob, 18},
        {47, gfx::RectOfSize(58, 247, 37, 37), P::kLargeKnob, 18},
        {48, gfx::RectOfSize(188, 247, 37, 37), P::kLargeKnob, 18},
        {49, gfx::RectOfSize(58, 247, 37, 37), P::kLargeKnob, 18},
        {50, gfx::RectOfSize(607, 31, 37, 37), P::kLargeKnob, 18},
        {51, gfx::RectOfSize(347, 31, 37, 37), P::kLargeKnob, 18},
        {52, {405, 30, 585, 64}, {}, 0},
        {53, {324, 133, 663, 213}, {}, 0},
        {54, gfx::RectOfSize(347, 247, 37, 37), P::kLargeKnob, 18},
        {55, gfx::RectOfSize(477, 247, 37, 37), P::kLargeKnob, 18},
        {56, gfx::RectOfSize(607, 247, 37, 37), P::kLargeKnob, 18},
        {57, {320, 118, 664, 130}, {}, 0},
    };
    std::set<const CControl*> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        CControl* c = page.FindControl(r.tag);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(seen.insert(c).second) << "two tags name one widget";
        EXPECT_EQ(c->GetTag(), r.tag);
        EXPECT_EQ(c->GetRect(), r.rect);
        // The two panel pictures have the key 60 and everything that stands on them 50. The
        // widgets are drawn over the pictures, so the higher key lies underneath.
        EXPECT_EQ(c->GetZ(), r.tag == 34 || r.tag == 35 ? 60 : 50);
        EXPECT_EQ(c->GetOwner(), &page);
        if (!r.picture) {
            EXPECT_EQ(c->GetImage(), nullptr);
        } else {
            ASSERT_NE(c->GetImage(), nullptr);
            EXPECT_EQ(c->GetImage()->Sheet(), resources::FindPicture(*r.picture));
        }
        if (r.radius != 0) {
            EXPECT_EQ(K(r.tag).radius, r.radius);
            EXPECT_EQ(K(r.tag).centreOffset, (gfx::Point{0, 0}));
        }
    }
    // Tag 36 is a gap inside the used numbers, 33 and 58 lie just outside them; an unknown tag
    // gives null.
    for (int tag : {33, 36, 58}) EXPECT_EQ(page.FindControl(tag), nullptr) << tag;
    EXPECT_EQ(page.background, nullptr);
    EXPECT_EQ(page.GetRect(), (gfx::Rect{53, 135, 752, 441}));
    EXPECT_EQ(page.GetZ(), 49);
}

TEST_F(ParamEditPageTest, LoadsTenBitmapsCutIntoTheirTableFrames) {
    using P = resources::Picture;
    for (P picture : {P::kLargeKnob, P::kSmallKnob, P::kParamLeftType8, P::kParamLeftType5,
                      P::kParamLeftType6, P::kParamLeftType7, P::kParamLeftType0,
                      P::kParamLeftTypes1To4, P::kParamRightPlain, P::kParamRightAntiphonal}) {
        // The sheet made in SetUp has the size from this same table entry, so the frame checks
        // compare the page's cutting with the table and not with numbers repeated here.
        const resources::PictureEntry& entry = resources::EntryOf(picture);
        SCOPED_TRACE(entry.number());
        CMaskedBitmap* b = page.PictureBitmap(picture);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Sheet(), resources::FindPicture(picture));
        EXPECT_EQ(b->GetFrameWidth(), entry.frameWidth);
        EXPECT_EQ(b->GetFrameHeight(), entry.frameHeight);
        EXPECT_EQ(b->GetFrameCount(), entry.frameCount);
    }
    // A valid picture that the page does not use gives null, not a bitmap loaded on demand.
    EXPECT_EQ(page.PictureBitmap(P::kStopsMap), nullptr);
}

TEST_F(ParamEditPageTest, DisplaysAndSplitLineAreSetUpAsDrawnOnThePanel) {
    // The column width is the full distance from one column to the next: 60 * 3 = 180 pixels fills
    // the scaling rectangle 405..585, and 113 * 3 = 339 fills the windchest rectangle 324..663.
    CNoteGraph& scaling = page.ScalingDisplay();
    EXPECT_EQ(scaling.ColumnCount(), 60);
    EXPECT_EQ(scaling.columnWidth, 3);
    EXPECT_EQ(scaling.gap, 1);
    EXPECT_EQ(scaling.barColour, 0xff7200u);
    EXPECT_EQ(scaling.curveColour, 0xff7200u);
    EXPECT_EQ(scaling.GetMin(), 0.0f);
    EXPECT_EQ(scaling.GetMax(), 16.0f);
    EXPECT_FLOAT_EQ(scaling.GetStep(), 0.1f);
    CNoteGraph& windchest = page.WindchestDisplay();
    EXPECT_EQ(windchest.ColumnCount(), 113);
    EXPECT_EQ(windchest.columnWidth, 3);
    EXPECT_EQ(windchest.barColour, 0xff7200u);
    EXPECT_EQ(windchest.curveColour, 0xffffffu);
    EXPECT_EQ(windchest.GetMax(), 79.0f);
    // Neither display can be edited with the pointer.
    EXPECT_EQ(windchest.Tool(), CNoteGraph::kToolNone);
    EXPECT_EQ(scaling.Tool(), CNoteGraph::kToolNone);
    // Both points of the drag lie inside the windchest display, so the values would be at risk if
    // the display took pointer input.
    const std::vector<float> before = Columns(windchest);
    page.OnLButtonDown(platform::kMouseLeft, 400, 180);
    page.OnMouseMove(platform::kMouseLeft, 420, 140);
    page.OnLButtonUp(0, 420, 140);
    EXPECT_EQ(Columns(windchest), before);

    CTextLabel& split = page.SplitLine();
    EXPECT_EQ(split.face, "EFX812");
    EXPECT_EQ(split.pointSize, 12);
    EXPECT_EQ(split.charExtra, 0);
    EXPECT_EQ(split.format, 0x24u);
    EXPECT_EQ(split.background, gfx::kNoColour);
    EXPECT_EQ(split.textColour, 0xff7200u);
    EXPECT_EQ(split.GetText(), std::string(43, ' '));
}

TEST_F(ParamEditPageTest, StartsWithTheTypeZeroSetAndTheStartValues) {
    EXPECT_EQ(page.voiceType, 0);
    EXPECT_EQ(ShownTags(),
              (std::set<int>{34, 35, 37, 40, 41, 42, 43, 44, 50, 51, 52, 53, 54, 55, 56, 57}));
    EXPECT_EQ(ScreenAt(5, 5), PictureColour(P::kParamLeftType0));
    EXPECT_EQ(ScreenAt(300, 5), PictureColour(P::kParamRightAntiphonal));
    struct Start {
        int tag;
        float min, max, value;
    } starts[] = {
        {37, 56, 70, 64}, {38, 30, 101, 30}, {39, 30, 101, 101}, {40, 0, 8, 0},    {41, 0, 8, 0},
        {42, 56, 72, 64}, {43, 45, 85, 45},  {44, 0, 8, 0},      {45, 60, 68, 60}, {46, 56, 72, 56},
        {47, 0, 3, 0},    {48, 2, 5, 2},     {49, 0, 8, 0},      {50, 56, 72, 64}, {51, 56, 72, 64},
        {54, 0, 7, 0},    {55, 3, 15, 3},    {56, 2, 14, 2},
    };
    // The table also covers knobs that type 0 does not show. The key range knobs start at opposite
    // ends, 30 and 101, so at first neither holds the other back.
    for (const Start& s : starts) {
        SCOPED_TRACE(s.tag);
        EXPECT_EQ(K(s.tag).GetMin(), s.min);
        EXPECT_EQ(K(s.tag).GetMax(), s.max);
        EXPECT_EQ(V(s.tag), s.value);
    }
    EXPECT_EQ(K(55).GetStep(), 2.0f);
    // The displays show the start values: flat scaling, a narrow peak round output 2.
    for (float v : Columns(page.ScalingDisplay())) EXPECT_EQ(v, 8.0f);
    EXPECT_EQ(Columns(page.WindchestDisplay()), [] {
        auto c = WindchestCurve(0, 3, 2);
        return std::vector<float>(c.begin(), c.end());
    }());
    // Output n has its middle at column (n - 1) * 8, so output 2 peaks at column 8 and output 15
    // at column 112, the last one.
    EXPECT_EQ(page.WindchestDisplay().ColumnValue(8), 79.0f);
}

// --- the knob set per voice type

TEST_F(ParamEditPageTest, EachVoiceTypeShowsItsKnobsPictureAndColourGainRange) {
    // The types are set one after another on the same page, so each case also checks that the
    // knobs of the type before it are gone. Only type 0 has the wide colour gain range.
    struct Case {
        int type;
        std::set<int> knobs;  // besides the common widgets
        P leftPicture;
        float gainMin, gainMax;
    } cases[] = {
        {0, {41, 43, 44}, P::kParamLeftType0, 56, 72},
        {1, {38, 39, 41, 45}, P::kParamLeftTypes1To4, 60, 68},
        {2, {38, 39, 41, 45}, P::kParamLeftTypes1To4, 60, 68},
        {3, {38, 39, 41, 45}, P::kParamLeftTypes1To4, 60, 68},
        {4, {38, 39, 41, 45}, P::kParamLeftTypes1To4, 60, 68},
        {5, {38, 39, 45, 49}, P::kParamLeftType5, 60, 68},
        {6, {38, 39, 41, 47, 48}, P::kParamLeftType6, 60, 68},
        {7, {38, 39, 41, 48}, P::kParamLeftType7, 60, 68},
        {8, {38, 39, 41, 45, 46}, P::kParamLeftType8, 60, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        page.SetVoiceType(c.type);
        EXPECT_EQ(page.voiceType, c.type);
        std::set<int> expected = kCommon;
        expected.insert(c.knobs.begin(), c.knobs.end());
        EXPECT_EQ(ShownTags(), expected);
        EXPECT_EQ(ScreenAt(5, 5), PictureColour(c.leftPicture));
        EXPECT_EQ(ScreenAt(300, 5), PictureColour(P::kParamRightAntiphonal));
        EXPECT_EQ(K(42).GetMin(), c.gainMin);
        EXPECT_EQ(K(42).GetMax(), c.gainMax);
    }
}

// The places that several knobs share answer with the knob of the voice type, or not at all.
TEST_F(ParamEditPageTest, SharedPlacesAnswerWithTheTypesOwnKnob) {
    // The expected numbers are knob tags, with 0 for a place where no knob may answer. A knob that
    // is hidden but still takes the press would show up here as a wrong tag.
    const gfx::Point lowerLeft{58, 247}, middleRight{188, 175}, lowerRight{188, 247};
    struct Case {
        int type;
        int lowerLeft, middleRight, lowerRight;
    } cases[] = {
        {0, 44, 43, 0}, {1, 0, 45, 0}, {4, 0, 45, 0},  {5, 49, 45, 0},
        {6, 47, 0, 48}, {7, 0, 0, 48}, {8, 46, 45, 0}, {9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        page.SetVoiceType(c.type);
        EXPECT_EQ(KnobPressedAt(lowerLeft), c.lowerLeft);
        EXPECT_EQ(KnobPressedAt(middleRight), c.middleRight);
        EXPECT_EQ(KnobPressedAt(lowerRight), c.lowerRight);
    }
}

// Type 6 is set first so that the picture left standing differs from the start picture. The colour
// gain range stays as well: its maximum is still 68 from type 6, not the 72 of type 0.
TEST_F(ParamEditPageTest, TypeAboveEightShowsOnlyTheCommonSetOverThePictureAsItWas) {
    page.SetVoiceType(6);
    page.SetVoiceType(9);
    EXPECT_EQ(ShownTags(), kCommon);
    EXPECT_EQ(ScreenAt(5, 5), PictureColour(P::kParamLeftType6));
    EXPECT_EQ(K(42).GetMax(), 68.0f);
    page.SetVoiceType(200);
    EXPECT_EQ(ShownTags(), kCommon);
    EXPECT_EQ(ScreenAt(5, 5), PictureColour(P::kParamLeftType6));
}

// Narrowing to 60..68 pulls 72 down to 68. Widening the range again does not bring the old value
// back.
TEST_F(ParamEditPageTest, ColourGainIsNarrowedForTheOtherTypesAndWidenedAgainForTypeZero) {
    K(42).SetValue(72);
    page.SetVoiceType(3);
    EXPECT_EQ(V(42), 68.0f);
    page.SetVoiceType(0);
    EXPECT_EQ(K(42).GetMax(), 72.0f);
    EXPECT_EQ(V(42), 68.0f);
}

// --- dependent knobs

TEST_F(ParamEditPageTest, KeyRangeKnobsNeverCross) {
    // Type 0 has no key range knobs on the page, so a press could not reach them; type 1 shows
    // both. The knob being turned stops at the other one and does not push it along.
    page.SetVoiceType(1);
    K(39).SetValue(50);
    window.Clear();
    Turn(38, 90);  // straight up: about 65, above the up bound
    EXPECT_EQ(V(38), 50.0f);
    EXPECT_EQ(V(39), 50.0f);
    EXPECT_TRUE(Reported("commit 38"));

    // Set in code first, so that there is a low bound of 40 for the other knob to run into.
    K(38).SetValue(40);
    Turn(39, 220);  // next to the gap's left side: about 31, below the low bound
    EXPECT_EQ(V(39), 40.0f);
    EXPECT_EQ(V(38), 40.0f);

    // Within the bounds both stay where they are put.
    TurnTo(39, 101);
    EXPECT_EQ(V(39), 101.0f);
    EXPECT_EQ(V(38), 40.0f);
}

TEST_F(ParamEditPageTest, ScalingDisplayFollowsTheRescalingKnobs) {
    // Knob 51 shapes the bass end and knob 50 the treble end, both counted from 64: 72 gives +8
    // and a first column of 8 + 8 = 16, 56 gives -8 and a last column of 0. Column 23 holds 8 + 8
    // / 24, about 8.33.
    K(51).SetValue(72);
    K(50).SetValue(56);
    const std::vector<float> c = Columns(page.ScalingDisplay());
    EXPECT_EQ(c[0], 16.0f);
    EXPECT_NEAR(c[23], 8.33f, 0.01f);
    for (int i = 24; i <= 35; ++i) EXPECT_EQ(c[size_t(i)], 8.0f) << i;
    EXPECT_NEAR(c[59], 0.0f, 1e-4f);
    // A turn by the user redraws it too, and the repaint covers the display.
    window.Clear();
    TurnTo(50, 72);
    EXPECT_NEAR(page.ScalingDisplay().ColumnValue(59), 16.0f, 1e-4f);
    // The owner records repaints in window coordinates, so the page's own rectangle is moved by
    // the page's corner before it is looked up.
    const gfx::Rect display = Page::kScalingRect.Offset(Page::kRect.left, Page::kRect.top);
    EXPECT_NE(std::find(window.repaints.begin(), window.repaints.end(), display),
              window.repaints.end());
}

TEST_F(ParamEditPageTest, WindchestZeroFullWidthPeaksAtTheMiddleOutput) {
    K(55).SetValue(15);
    // A band of all 15 outputs can only be centred on output 8.
    EXPECT_EQ(K(56).GetMin(), 8.0f);
    EXPECT_EQ(K(56).GetMax(), 8.0f);
    EXPECT_EQ(V(56), 8.0f);
    const std::vector<float> c = Columns(page.WindchestDisplay());
    EXPECT_EQ(c[56], 79.0f);
    EXPECT_NEAR(c[0], 0.0f, 1e-4f);
    EXPECT_NEAR(c[112], 0.0f, 1e-4f);
    // The sides fall strictly all the way out: the last column but one still holds 79 - 55 * 160 /
    // 113, about 1.1, and the end column would be just below zero and is held at 0.
    for (int j = 1; j <= 56; ++j) {
        EXPECT_EQ(c[size_t(56 - j)], c[size_t(56 + j)]) << j;
        EXPECT_LT(c[size_t(56 + j)], c[size_t(56 + j - 1)]) << j;
    }
}

TEST_F(ParamEditPageTest, WindchestFourFixesTheCentreAndMovesOneSpikeWithTheWidth) {
    // In mode 4 the width knob no longer means a width: it picks the output of the single spike,
    // in steps of 1, and the centre is locked to 1. Value 5 stands at column (5 - 1) * 8 = 32,
    // which lights columns 31 to 33.
    K(54).SetValue(4);
    EXPECT_EQ(K(55).GetMin(), 1.0f);
    EXPECT_EQ(K(55).GetMax(), 15.0f);
    EXPECT_EQ(K(55).GetStep(), 1.0f);
    EXPECT_EQ(K(56).GetMin(), 1.0f);
    EXPECT_EQ(K(56).GetMax(), 1.0f);
    EXPECT_EQ(V(56), 1.0f);
    TurnTo(55, 5);
    ASSERT_EQ(V(55), 5.0f);
    const std::vector<float> c = Columns(page.WindchestDisplay());
    for (int i = 0; i < 113; ++i) EXPECT_EQ(c[size_t(i)], i >= 31 && i <= 33 ? 79.0f : 0.0f) << i;
}

TEST_F(ParamEditPageTest, BackFromSpikesToABandTheCentreRisesIntoTheNarrowerRange) {
    K(54).SetValue(4);
    K(55).SetValue(7);
    ASSERT_EQ(V(56), 1.0f);
    // A band of 7 needs three outputs on each side, so the centre may run from 4 to 12. The 1 left
    // from mode 4 is raised to 4, and the peak moves to column (4 - 1) * 8 = 24.
    K(54).SetValue(0);
    EXPECT_EQ(V(55), 7.0f);
    EXPECT_EQ(K(56).GetMin(), 4.0f);
    EXPECT_EQ(K(56).GetMax(), 12.0f);
    EXPECT_EQ(V(56), 4.0f);
    EXPECT_EQ(page.WindchestDisplay().ColumnValue(24), 79.0f);
}

// A band round a centre has an odd width: an even width left from mode 5 becomes the next
// odd one below, and the centre range follows it.
TEST_F(ParamEditPageTest, BandModesRequantiseTheWidthToOddValues) {
    // Mode 5 is the way to get an even width onto the knob, as its steps are 1; setting 4 under a
    // band mode would not leave an even value behind.
    K(54).SetValue(5);
    K(55).SetValue(4);
    K(54).SetValue(0);
    EXPECT_EQ(K(55).GetMin(), 3.0f);
    EXPECT_EQ(K(55).GetMax(), 15.0f);
    EXPECT_EQ(K(55).GetStep(), 2.0f);
    EXPECT_EQ(V(55), 3.0f);
    EXPECT_EQ(K(56).GetMin(), 2.0f);
    EXPECT_EQ(K(56).GetMax(), 14.0f);
    // The user can only pick odd widths now.
    for (double degrees = -40; degrees <= 220; degrees += 20) {
        Turn(55, degrees);
        EXPECT_EQ(int(V(55)) % 2, 1) << degrees;
    }
}

TEST_F(ParamEditPageTest, CentreKnobFollowsTheWidthInBandModes) {
    K(55).SetValue(9);  // mode 0: centre 5..11
    EXPECT_EQ(K(56).GetMin(), 5.0f);
    EXPECT_EQ(K(56).GetMax(), 11.0f);
    EXPECT_EQ(V(56), 5.0f);
    // A narrower band only widens the centre range, from 5..11 to 2..14, so the centre stays at 11
    // and the peak at column (11 - 1) * 8 = 80.
    K(56).SetValue(11);
    K(55).SetValue(3);
    EXPECT_EQ(K(56).GetMax(), 14.0f);
    EXPECT_EQ(V(56), 11.0f);
    EXPECT_EQ(page.WindchestDisplay().ColumnValue(80), 79.0f);
}

// Spikes at the first and last outputs keep the columns the display has, and nothing else
// changes.
TEST_F(ParamEditPageTest, SpikesAtTheEdgeOutputsStayInsideTheDisplay) {
    struct Case {
        int mode, width, centre;
        std::vector<std::pair<int, float>> lit;  // every non-zero column
    } cases[] = {
        {4, 1, 1, {{0, 79}, {1, 79}}},
        {4, 15, 1, {{111, 79}, {112, 79}}},
        {5, 1, 15, {{0, 79}, {1, 79}, {111, 70}, {112, 70}}},
        {5, 15, 1, {{0, 70}, {1, 70}, {111, 79}, {112, 79}}},
        {5, 1, 1, {{0, 70}, {1, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.width << " " << c.centre);
        // The mode goes first because it decides the ranges of the other two knobs. The asserts
        // below make sure that the knobs took the values; a clamped one would test a different
        // picture.
        K(54).SetValue(float(c.mode));
        K(55).SetValue(float(c.width));
        K(56).SetValue(float(c.centre));
        ASSERT_EQ(V(55), float(c.width));
        ASSERT_EQ(V(56), float(c.centre));
        std::vector<float> expected(113, 0.0f);
        // In mode 5 the width's spike is 79 high and the centre's 70. With both on output 1 the
        // centre's is the one that stays, hence 70.
        for (auto [column, v] : c.lit) expected[size_t(column)] = v;
        EXPECT_EQ(Columns(page.WindchestDisplay()), expected);
        EXPECT_EQ(page.WindchestDisplay().ColumnValues().size(), 113u);
        // And the display draws them: a bar in each lit column, none in the others.
        const gfx::Rect d = Page::kWindchestRect;
        // Samples the left edge of a column, 3 pixels apart, 40 pixels below the top, a height
        // that bars of 70 and 79 both cover. Where nothing is drawn, the flat panel picture shows
        // through.
        for (int column : {0, 1, 2, 110, 111, 112}) {
            const bool drawn = ScreenAt(d.left + 3 * column, d.top + 40) !=
                               PictureColour(P::kParamRightAntiphonal);
            EXPECT_EQ(drawn, expected[size_t(column)] > 0) << column;
        }
    }
}

// A windchest change moves the width and centre too; the display is drawn once, with all
// three, and not at all when it would show the same.
TEST_F(ParamEditPageTest, RouterChangesRedrawTheWindchestDisplayOnce) {
    const gfx::Rect display = Page::kWindchestRect.Offset(Page::kRect.left, Page::kRect.top);
    auto displayRepaints = [&] {
        return std::count(window.repaints.begin(), window.repaints.end(), display);
    };
    // Mode 4 allows the even width 6 and holds the centre at 1. Neither fits a band, so the change
    // to mode 1 has to move all three knobs, and a display redrawn per knob would be counted more
    // than once.
    K(54).SetValue(4);
    K(55).SetValue(6);
    window.Clear();
    K(54).SetValue(1);  // width 6 becomes 5, the centre range 3..13
    EXPECT_EQ(displayRepaints(), 1);
    EXPECT_TRUE(Reported("changed 55"));
    EXPECT_EQ(Columns(page.WindchestDisplay()), [&] {
        auto c = WindchestCurve(1, 5, int(V(56)));
        return std::vector<float>(c.begin(), c.end());
    }());
    // Modes 6 and 7 show nothing: going from one to the other redraws nothing.
    K(54).SetValue(6);
    window.Clear();
    K(54).SetValue(7);
    EXPECT_EQ(displayRepaints(), 0);
    EXPECT_TRUE(Reported("changed 54"));
}

TEST_F(ParamEditPageTest, DraggingTheVolumeKnobReportsChangeThenCommitAndRepaintsIt) {
    window.Clear();
    Turn(37, -40);
    EXPECT_EQ(V(37), 70.0f);
    const auto changed = std::find(window.reports.begin(), window.reports.end(), "changed 37");
    const auto commit = std::find(window.reports.begin(), window.reports.end(), "commit 37");
    ASSERT_NE(changed, window.reports.end());
    ASSERT_NE(commit, window.reports.end());
    // Both iterators point into the same report list, so their order is the order in which the
    // reports came.
    EXPECT_LT(changed, commit);
    const gfx::Rect knob = K(37).GetRect().Offset(Page::kRect.left, Page::kRect.top);
    EXPECT_NE(std::find(window.repaints.begin(), window.repaints.end(), knob),
              window.repaints.end());
    // Pressing again at the same angle changes nothing and commits nothing.
    window.Clear();
    Turn(37, -40);
    EXPECT_EQ(window.Count("commit"), 0);
}

// The page raises a knob's commit as the field it shows, once per commit.
TEST_F(ParamEditPageTest, AKnobsCommitIsRaisedAsItsField) {
    std::vector<VoiceField> raised;
    page.SetFieldCommitted([&](VoiceField f) { raised.push_back(f); });
    window.Clear();
    Turn(37, -40);
    ASSERT_FALSE(raised.empty());
    EXPECT_TRUE(std::all_of(raised.begin(), raised.end(), [](VoiceField f) { return f == kVolume; }));
    // The callback must run as often as the owner hears of a commit, neither skipped nor doubled.
    EXPECT_EQ(static_cast<int>(raised.size()), window.Count("commit"));
    raised.clear();
    Turn(54, -40);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), kWindchest);
}

TEST_F(ParamEditPageTest, ModelOutputsChooseTheRightPictureAndWindchestRange) {
    // Mode 7 exists only with antiphonal outputs. Without them the knob ends at 5, so the value
    // must come down with the range, and a turn to the far end may not pass 5 either.
    K(54).SetValue(7);
    page.SetAntiphonalOutputs(false);
    EXPECT_EQ(ScreenAt(300, 5), PictureColour(P::kParamRightPlain));
    EXPECT_EQ(K(54).GetMax(), 5.0f);
    EXPECT_EQ(V(54), 5.0f);
    TurnTo(54, 5);
    Turn(54, -40);
    EXPECT_EQ(V(54), 5.0f);
    page.SetAntiphonalOutputs(true);
    EXPECT_EQ(ScreenAt(300, 5), PictureColour(P::kParamRightAntiphonal));
    EXPECT_EQ(K(54).GetMax(), 7.0f);
}

TEST_F(ParamEditPageTest, SplitLineShowsTheReportedZones) {
    const std::string_view row = ZoneLabelRow(3, false);
    window.Clear();
    page.ShowSplitLine(3, row);
    EXPECT_EQ(page.SplitLine().GetValue(), 3.0f);
    EXPECT_EQ(page.SplitLine().GetText(), row);
    EXPECT_TRUE(Reported("changed 57"));
    // The digits are drawn in the display colour over the picture, the blanks leave it.
    int lit = 0;
    // The label's rectangle is in page coordinates, as ScreenAt expects. Counting pixels of the
    // exact text colour is enough, because the flat picture below cannot have that colour. The
    // second count shows that the old digits are gone from the screen, not just from the text.
    const gfx::Rect r = Page::kSplitLineRect;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) lit += ScreenAt(x, y) == 0xff7200u;
    EXPECT_GT(lit, 0);
    page.ShowSplitLine(0, ZoneLabelRow(0, false));
    lit = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) lit += ScreenAt(x, y) == 0xff7200u;
    EXPECT_EQ(lit, 0);
}

// --- the voice in and out

TEST_F(ParamEditPageTest, LoadingAVoiceSetsItsTypeAndEveryKnobWithoutACommit) {
    const VoiceEntry v = PlainVoice();
    window.Clear();
    page.LoadVoice(v);
    EXPECT_EQ(page.voiceType, 1);
    EXPECT_EQ(ScreenAt(5, 5), PictureColour(P::kParamLeftTypes1To4));
    EXPECT_EQ(window.Count("commit"), 0);
    // Goes through every knob with a field, including those hidden for type 1, so a later change
    // of type finds them already loaded. The values match exactly because PlainVoice stays within
    // the ranges.
    for (const ParamKnob& k : ParamKnobs()) {
        SCOPED_TRACE(k.tag);
        EXPECT_EQ(V(k.tag), float(VoiceFieldValue(v, k.field)));
    }
    // The displays show the loaded values.
    EXPECT_EQ(Columns(page.ScalingDisplay()), [&] {
        auto c = ScalingCurve(60 - 64, 66 - 64);
        return std::vector<float>(c.begin(), c.end());
    }());
    EXPECT_EQ(Columns(page.WindchestDisplay()), [&] {
        auto c = WindchestCurve(1, 5, 8);
        return std::vector<float>(c.begin(), c.end());
    }());
}

// The new range 90..101 lies wholly above the old 40..60. If the low knob were set while the old
// upper bound still held, it would stop at 60.
TEST_F(ParamEditPageTest, KeyRangeOfTheNewVoiceIsNotRefusedByTheOldOne) {
    VoiceEntry a = PlainVoice();
    a.keyRangeLow = 40;
    a.keyRangeUp = 60;
    page.LoadVoice(a);
    VoiceEntry b = PlainVoice();
    b.keyRangeLow = 90;
    b.keyRangeUp = 101;
    page.LoadVoice(b);
    EXPECT_EQ(V(38), 90.0f);
    EXPECT_EQ(V(39), 101.0f);
}

TEST_F(ParamEditPageTest, OrganKeyRangeAboveTheShownOneIsShownAsReported) {
    VoiceEntry a = PlainVoice();
    a.keyRangeLow = 30;
    a.keyRangeUp = 60;
    page.LoadVoice(a);
    page.ShowOrganKeyRange(80, 90);
    EXPECT_EQ(V(38), 80.0f);
    EXPECT_EQ(V(39), 90.0f);
    // Now the new range lies wholly below the shown 80..90, so here it is the upper knob that the
    // old low bound would hold up. Both directions are needed to catch a fixed order of setting.
    page.ShowOrganKeyRange(35, 40);
    EXPECT_EQ(V(38), 35.0f);
    EXPECT_EQ(V(39), 40.0f);
}

// Organ bytes (or a file's) that the knobs can only show clamped or requantised come back
// unchanged when nobody turned their knobs.
TEST_F(ParamEditPageTest, StoringAnUntouchedVoiceChangesNoByteOfItsRecord) {
    page.SetAntiphonalOutputs(false);
    VoiceEntry odd = PlainVoice();
    odd.volume = 80;        // knob 56..70
    odd.colorGain = 70;     // 60..68 for type 1
    odd.windchest = 7;      // this model's knob stops at 5
    odd.routerWidth = 0;    // below every width range
    odd.routerCenter = 99;  // above every centre range
    odd.lowRescale = 20;
    odd.highRescale = 127;
    odd.attack = 9;
    odd.release = 200;
    odd.keyRangeLow = 90;  // above the up bound: the knobs show 90..90
    odd.keyRangeUp = 60;
    odd.colorCutOff = 0;
    odd.pan = 12;
    // Bytes that belong to no knob have to survive the round trip too; the comparison below covers
    // the whole record.
    odd.reserved[0] = 0xAB;
    odd.reserved[1] = 0xCD;
    page.LoadVoice(odd);
    // These asserts prove that the knobs really show something other than the bytes. Without that,
    // storing the knob values would go unnoticed.
    ASSERT_EQ(V(37), 70.0f);
    ASSERT_EQ(V(54), 5.0f);
    ASSERT_EQ(V(39), 90.0f);
    VoiceEntry stored = odd;
    page.StoreVoice(stored);
    EXPECT_EQ(std::memcmp(&stored, &odd, sizeof odd), 0);

    // The same for a router width that only the band modes requantise.
    VoiceEntry even = PlainVoice();
    even.windchest = 0;
    even.routerWidth = 6;
    page.LoadVoice(even);
    ASSERT_EQ(V(55), 5.0f);
    stored = even;
    page.StoreVoice(stored);
    EXPECT_EQ(stored.routerWidth, 6);
}

TEST_F(ParamEditPageTest, TurnedKnobsAreStoredBackWithWhatTheirCommitCarries) {
    struct Case {
        int tag;
        float to;
        // The fields that one turn may write. Knobs that limit each other are written together:
        // turning the low key knob also writes the upper bound, and a new windchest mode writes
        // the width and centre as well.
        std::vector<VoiceField> written;
    } cases[] = {
        {37, 56, {kVolume}},
        {38, 30, {kKeyRangeLow, kKeyRangeUp}},
        {39, 60, {kKeyRangeLow, kKeyRangeUp}},  // raised back to the low bound
        {40, 2, {kAttack}},
        {41, 0, {kRelease}},
        {42, 61, {kColorGain}},
        {50, 72, {kHighRescale}},
        {51, 56, {kLowRescale}},
        {54, 4, {kWindchest, kRouterWidth, kRouterCenter}},
        {55, 7, {kRouterWidth, kRouterCenter}},
        {56, 6, {kRouterWidth, kRouterCenter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Starts from bytes that the knobs can only show changed, so a field written without cause
        // differs from its byte: volume 90 is shown as 70. The key range 102..120 is shown as
        // 101..101, which is why turning knob 39 towards 60 ends at 101.
        VoiceEntry odd = PlainVoice();
        odd.volume = 90;
        odd.colorGain = 80;
        odd.keyRangeLow = 102;
        odd.keyRangeUp = 120;
        odd.routerWidth = 4;  // shown as 3 in the band mode 1
        odd.routerCenter = 40;
        odd.attack = 50;
        page.LoadVoice(odd);
        TurnTo(c.tag, c.to);
        VoiceEntry stored = odd;
        page.StoreVoice(stored);
        for (const ParamKnob& k : ParamKnobs()) {
            const bool written =
                std::find(c.written.begin(), c.written.end(), k.field) != c.written.end();
            // A written field takes what its knob shows after all limits, not the value aimed at;
            // any other field keeps the loaded byte. TurnedByUser must agree, even for a companion
            // knob that the user did not touch.
            const uint8_t expected = written ? uint8_t(V(k.tag)) : VoiceFieldValue(odd, k.field);
            EXPECT_EQ(VoiceFieldValue(stored, k.field), expected) << "field of knob " << k.tag;
            EXPECT_EQ(page.TurnedByUser(k.field), written) << "field of knob " << k.tag;
        }
        EXPECT_EQ(std::memcmp(stored.levelComp, odd.levelComp, sizeof odd.levelComp), 0);
    }
}

TEST_F(ParamEditPageTest, TypeParametersAreNotStoredBackEvenWhenTurned) {
    VoiceEntry v = PlainVoice();
    // Type 8 is the one type that shows both knob 45 and knob 46, and a press reaches only a shown
    // knob.
    v.voiceType = 8;
    page.LoadVoice(v);
    TurnTo(45, 68);
    TurnTo(46, 72);
    ASSERT_EQ(V(45), 68.0f);
    VoiceEntry stored = v;
    page.StoreVoice(stored);
    EXPECT_EQ(std::memcmp(&stored, &v, sizeof v), 0);
}

TEST_F(ParamEditPageTest, AValueTheOrganReportsIsNotReplacedByTheKnobsNearestValue) {
    VoiceEntry v = PlainVoice();
    page.LoadVoice(v);
    TurnTo(37, 68);
    // The organ's console then sets a volume the knob cannot show; the link stores it.
    v.volume = 80;
    // Showing an organ value takes back the mark left by the turn to 68. If the mark stayed,
    // StoreVoice would write the shown 70 over the 80 in the record.
    page.ShowOrganValue(kVolume, 80);
    EXPECT_EQ(V(37), 70.0f);
    EXPECT_FALSE(page.TurnedByUser(kVolume));
    VoiceEntry stored = v;
    page.StoreVoice(stored);
    EXPECT_EQ(stored.volume, 80);
    // Turned again, the user's value goes in.
    TurnTo(37, 60);
    page.StoreVoice(stored);
    EXPECT_EQ(stored.volume, 60);
}

TEST_F(ParamEditPageTest, LoadingForgetsWhatTheUserTurnedOnThePreviousVoice) {
    VoiceEntry a = PlainVoice();
    page.LoadVoice(a);
    TurnTo(37, 58);
    VoiceEntry b = PlainVoice();
    b.volume = 77;
    // Loading has to clear the marks. With the volume still marked from the first voice, the 77 of
    // this one would be overwritten by the 70 at which its knob stops.
    page.LoadVoice(b);
    VoiceEntry stored = b;
    page.StoreVoice(stored);
    EXPECT_EQ(stored.volume, 77);
}

}  // namespace
}  // namespace harmovel
