/*
 * Checks how a control stores its value, range, order and visibility, and what it tells its owner
 * about them. In the fixture a control sits on a page, and the page on a recording owner that
 * stands for the window, so a report or repaint climbs control, page, owner and is compared there
 * as text or as a rectangle in window coordinates. The recorder is shared by all steps of a test,
 * so it is cleared before a step whose output is to be seen alone. The digit display tests set up
 * their own displays and also compare text and drawn pixels.
 */
#include "toolkit/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "resources/fonts.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "toolkit/digit_display.h"
#include "toolkit/panel.h"

namespace harmovel {
namespace {

using Reports = std::vector<std::string>;

constexpr gfx::Rect kPage{100, 50, 400, 350};
constexpr gfx::Rect kControl{10, 10, 30, 30};
// kControl moved by the page's top left corner: 10 + 100 = 110 and 10 + 50 = 60. Repaints reach
// the owner in these coordinates, so this must follow a change to either rectangle above.
constexpr gfx::Rect kControlOnWindow{110, 60, 130, 80};

// A control edited by the user: the drag ends in a commit, as the knobs and faders do.
class EditedControl : public CControl {
  public:
    // Commits only when SetValue returns true, so an edit that leaves the clamped value as it was
    // raises no commit. The change report comes first because SetValue sends it before returning.
    void UserEdit(float v) {
        if (SetValue(v)) NotifyCommit();
    }
    using CControl::ClickReport;
    using CControl::HoverReport;
};

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.Create(&owner, nullptr, kPage, 10);
        // 5 is the z key that orders the page's children and 9 the tag that appears in the
        // reports.
        control.Create(&page, nullptr, kControl, 5, 9);
        page.AddChild(&control);
        // Drops whatever the setup itself recorded, so that a test starts from an empty log.
        owner.Clear();
    }
    // Declared before the page and the control, and therefore destroyed after them, since they are
    // given pointers up this chain.
    test::RecordingOwner owner;
    CPanel page;
    EditedControl control;
};

// The value is clamped to the default range 0 to 100 before it is compared with the stored one. So
// 10 -> 150 stores 100 and reports, while 100 -> 150 also ends at 100 and is no change.
TEST_F(ControlTest, SetValueReportsOnlyRealChangesWhileForceAlwaysReports) {
    struct Case {
        float start, v;
        bool force;
        float stored;
        bool reports;
        bool returns;
    } cases[] = {
        {10, 20, false, 20, true, true},      {10, 10, false, 10, false, false},
        {10, 10, true, 10, true, false},      {10, 150, false, 100, true, true},
        {100, 150, false, 100, false, false}, {100, 150, true, 100, true, false},
        {10, -5, false, 0, true, true},       {10, 2.5f, false, 2.5f, true, true},
    };
    for (const Case& c : cases) {
        control.Preset(c.start);
        owner.Clear();
        // Stays false for the forced cases, whose table rows therefore expect false although they
        // report.
        bool returned = false;
        if (c.force) {
            control.SetValueForce(c.v);
        } else {
            returned = control.SetValue(c.v);
        }
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.v));
        EXPECT_EQ(control.GetValue(), c.stored);
        EXPECT_EQ(returned, c.returns);
        EXPECT_EQ(owner.reports, c.reports ? Reports{"changed 9"} : Reports{});
        EXPECT_EQ(owner.repaints,
                  c.reports ? std::vector<gfx::Rect>{kControlOnWindow} : std::vector<gfx::Rect>{});
    }
}

TEST_F(ControlTest, ProgramSetValuesNeverCommitButUserEditsDo) {
    control.SetValue(30);
    control.SetValueForce(30);
    // Lowers the value from 30 to 20, which makes the third change report after the set and the
    // forced repeat.
    control.SetMax(20);
    EXPECT_EQ(owner.Count("commit"), 0);
    EXPECT_EQ(owner.Count("changed"), 3);
    owner.Clear();
    control.UserEdit(5);
    EXPECT_EQ(owner.reports, (Reports{"changed 9", "commit 9"}));
}

TEST_F(ControlTest, RangeSettersLowerOrRaiseTheValueThroughSetValue) {
    control.SetValue(80);
    owner.Clear();
    control.SetMax(90);
    EXPECT_EQ(owner.reports, Reports{});
    control.SetMax(50);
    EXPECT_EQ(control.GetValue(), 50);
    EXPECT_EQ(owner.reports, Reports{"changed 9"});
    owner.Clear();
    // With max 50 and min 60 the lower bound has the last word: Clamp(70) is first cut to 50, then
    // raised to 60.
    control.SetMin(60);  // above max: the value ends at min
    EXPECT_EQ(control.GetValue(), 60);
    EXPECT_EQ(owner.reports, Reports{"changed 9"});
    EXPECT_EQ(control.Clamp(55), 60);
    EXPECT_EQ(control.Clamp(70), 60);
}

// Guards the virtual call: a derived control that places its picture in SetValue would go stale if
// the range setters wrote the value directly. Preset adds nothing to the count, so the two calls
// are 80 -> 50 and 50 -> 60.
TEST_F(ControlTest, RangeSettersCallAnOverriddenSetValue) {
    struct Tracking : CControl {
        int calls = 0;
        bool SetValue(float v) override {
            ++calls;
            return CControl::SetValue(v);
        }
    } t;
    t.Create(&page, nullptr, kControl, 1, 2);
    t.Preset(80);
    t.SetMax(50);
    t.SetMin(60);
    EXPECT_EQ(t.calls, 2);
}

TEST_F(ControlTest, StepIsStoredButNotAppliedByTheBase) {
    control.SetStep(5);
    EXPECT_EQ(control.GetStep(), 5);
    // Not a multiple of 5, so rounding to the step would show. 7.25 is exact in binary, which
    // allows the plain comparison.
    control.SetValue(7.25f);
    EXPECT_EQ(control.GetValue(), 7.25f);
}

TEST_F(ControlTest, ShowAndHideRepaintOnlyWhenTheListChanges) {
    control.Show();  // already listed by AddChild
    EXPECT_TRUE(control.IsShown());
    EXPECT_EQ(page.children.size(), 1u);
    EXPECT_TRUE(owner.repaints.empty());
    control.Hide();
    EXPECT_FALSE(control.IsShown());
    EXPECT_TRUE(page.children.empty());
    EXPECT_EQ(owner.repaints, std::vector<gfx::Rect>{kControlOnWindow});
    owner.Clear();
    control.Hide();
    EXPECT_TRUE(owner.repaints.empty());
    control.Show();
    EXPECT_EQ(owner.repaints, std::vector<gfx::Rect>{kControlOnWindow});
    EXPECT_EQ(page.children.size(), 1u);
}

TEST_F(ControlTest, PresetAndAttachChangeNothingOnScreenAndReportNothing) {
    // Takes the control off the list so that Attach has something to put back; the clear then
    // drops the repaint that hiding caused.
    control.Hide();
    owner.Clear();
    control.Preset(150);
    EXPECT_EQ(control.GetValue(), 100.0f);  // clamped like SetValue
    // The new range takes effect before the value is clamped, so -3 becomes 1 rather than the old
    // minimum 0.
    control.Preset(-3, 1, 8);
    EXPECT_EQ(control.GetMin(), 1.0f);
    EXPECT_EQ(control.GetMax(), 8.0f);
    EXPECT_EQ(control.GetValue(), 1.0f);
    control.Attach();
    EXPECT_TRUE(control.IsShown());
    EXPECT_TRUE(page.Contains(&control));
    EXPECT_TRUE(owner.repaints.empty());
    EXPECT_TRUE(owner.reports.empty());
}

TEST_F(ControlTest, SetZResortsAndRepaintsOnlyOnAChange) {
    CControl other;
    other.Create(&page, nullptr, {0, 0, 5, 5}, 3, 1);
    page.AddChild(&other);
    // Children are kept in ascending z order: 3 stands before the fixture control's 5, although it
    // was added later.
    ASSERT_EQ(page.children.front(), &other);
    owner.Clear();
    control.SetZ(5);
    EXPECT_TRUE(owner.repaints.empty());
    control.SetZ(1);
    EXPECT_EQ(page.children.front(), &control);
    EXPECT_EQ(owner.repaints, std::vector<gfx::Rect>{kControlOnWindow});
    // A hidden control keeps out of the list whatever its key.
    control.Hide();
    control.SetZ(2);
    EXPECT_FALSE(page.Contains(&control));
}

// The points stay relative to the control, without the page's offset. Right button press and
// release share one word in the log and differ here in their flags, 2 and 0.
TEST_F(ControlTest, ReportsCarryTagAndLocalPointUpThroughThePage) {
    control.NotifyHover(1, 3, 4);
    control.NotifyLButtonDown(1, 5, 6);
    control.NotifyLButtonUp(0, 5, 6);
    control.NotifyDblClk(1, 7, 8);
    control.NotifyRButtonDown(2, 1, 1);
    control.NotifyRButtonUp(0, 1, 1);
    control.NotifyClicked();
    EXPECT_EQ(owner.reports,
              (Reports{"hover 9 1 3,4", "down 9 1 5,6", "up 9 0 5,6", "dblclk 9 1 7,8",
                       "rbutton 9 2 1,1", "rbutton 9 0 1,1", "clicked 9"}));
}

TEST_F(ControlTest, DisabledControlRaisesNoHoverClickOrCommitButStillChanges) {
    control.Disable();
    control.HoverReport(0, 1, 1);
    control.ClickReport();
    // The value still moves to 42 and is reported, but the commit that follows is held back.
    control.UserEdit(42);
    EXPECT_EQ(owner.reports, Reports{"changed 9"});
}

TEST_F(ControlTest, FocusRequestMovesTheWindowFocus) {
    CControl other;
    other.Create(&page, nullptr, {0, 0, 5, 5}, 3, 1);
    other.SetFocus();
    // The owner's focus is set by hand to agree with the control's own state, so the request has
    // to change both.
    owner.focus = &other;
    control.RequestFocus();
    EXPECT_EQ(owner.focus, &control);
    EXPECT_FALSE(other.IsFocused());
}

TEST_F(ControlTest, HostAndClientPointComeThroughPageAndWindow) {
    EXPECT_EQ(control.GetHost(), nullptr);
    test::TestHost host;
    // Set after the control was created, so this also shows that the host is looked up when asked
    // for, not stored at creation.
    owner.host = &host;
    EXPECT_EQ(control.GetHost(), &host);
    // Offsets add up on the way: 1 + 10 + 100 = 111 and 2 + 10 + 50 = 62.
    EXPECT_EQ(control.ClientPoint(1, 2), (gfx::Point{111, 62}));
    CControl loose;
    EXPECT_EQ(loose.GetHost(), nullptr);
    loose.NotifyChanged();  // no owner: nothing to tell, nothing breaks
}

// Fractions are cut towards zero, so 7.9 gives 7 and -7.9 gives -7. The digit count is a minimum
// width that includes the sign: -5 in three places is -05, while 123 in two places is not
// shortened. Values too large for an int end at 2147483647.
TEST(DigitDisplayTest, ValueTextPadsTruncatesAndWidens) {
    struct Case {
        int digits;
        bool spaces;
        float v;
        const char* text;
    } cases[] = {
        {2, true, 7, " 7"},    {2, true, 123, "123"},          {2, false, 7, "07"},
        {2, true, 7.9f, " 7"}, {2, true, -7.9f, "-7"},         {3, false, -5, "-05"},
        {0, true, 4, "4"},     {2, true, 3e10f, "2147483647"},
    };
    for (const Case& c : cases) {
        CDigitDisplay d;
        d.Setup(nullptr, {0, 0, 40, 16}, 1,
                {.face = "KYL13",
                 .pointSize = 13,
                 .digits = c.digits,
                 .spacePad = c.spaces,
                 .textColour = gfx::kWhite},
                22);
        // The wide range keeps Preset from clamping the negative and huge values before ValueText
        // sees them.
        d.Preset(c.v, -1e12f, 1e12f);
        EXPECT_EQ(d.ValueText(), c.text) << c.v;
    }
}

TEST(DigitDisplayTest, GhostEightsUnderTheDigitsInOneRightAlignedBox) {
    constexpr gfx::Colour kGhost = 0x202020, kText = 0x00FF00, kBack = 0x400000;
    const gfx::Rect box{5, 5, 65, 25};
    CDigitDisplay d;
    d.Setup(nullptr, box, 1,
            {.face = "KYL13",
             .pointSize = 13,
             .digits = 3,
             .spacePad = true,
             .background = kBack,
             .textColour = kText,
             .ghostColour = kGhost},
            22);
    d.Preset(1);
    EXPECT_EQ(d.GhostText(), "888");
    gfx::Surface s(80, 30, gfx::kBlack);
    d.Draw(s, box);

    // The same drawing made by hand: fill, eights, then the value on top.
    const gfx::BitmapFont* font = resources::PointFont("KYL13", 13);
    // Stops the test here if the font is missing, as it is dereferenced below.
    ASSERT_NE(font, nullptr);
    gfx::Surface expect(80, 30, gfx::kBlack);
    gfx::FillRect(expect, box, kBack);
    const unsigned fmt = gfx::kTextRight | gfx::kTextVCenter | gfx::kTextSingleLine;
    gfx::DrawText(expect, *font, "888", box, kGhost, fmt);
    gfx::DrawText(expect, *font, "  1", box, kText, fmt);
    EXPECT_TRUE(s == expect);

    // Equal surfaces alone would also pass if neither text had left a pixel. The counts show that
    // the digit was drawn and that parts of the eights remain visible around it.
    int ghost = 0, lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            ghost += s.GetPixel(x, y) == kGhost;
            lit += s.GetPixel(x, y) == kText;
        }
    EXPECT_GT(ghost, 0);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(s.GetPixel(0, 0), gfx::kBlack);  // nothing outside rect
}

// The display is not added to the page; having it as owner is enough for reports to arrive. A
// press sets the pressed state without a report, and the second move is silent because the display
// is disabled by then.
TEST(DigitDisplayTest, ReportsHoverOnlyAndMarksPresses) {
    test::RecordingOwner owner;
    CPanel page;
    page.Create(&owner, nullptr, kPage, 10);
    CDigitDisplay d;
    d.Setup(&page, {0, 0, 20, 14}, 1,
            {.face = "KYL13",
             .pointSize = 13,
             .digits = 2,
             .spacePad = true,
             .textColour = gfx::kWhite},
            22);
    d.OnMouseMove(0, 3, 4);
    d.OnLButtonDown(1, 3, 4);
    EXPECT_TRUE(d.IsPressed());
    d.OnLButtonUp(0, 3, 4);
    d.OnClick();
    d.Disable();
    d.OnMouseMove(0, 3, 4);
    EXPECT_EQ(owner.reports, Reports{"hover 22 0 3,4"});
}

}  // namespace
}  // namespace harmovel
