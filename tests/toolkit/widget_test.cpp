#include "toolkit/widget.h"

#include <gtest/gtest.h>

#include "toolkit/note_graph.h"
#include "toolkit/panel.h"
#include "toolkit/popup_selector.h"
#include "toolkit/scrolling_text.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_button.h"
#include "toolkit/text_label.h"

namespace harmovel {
namespace {

// Whether code outside the widget classes can reach a field by name.
#define HV_REACHES(field)                       \
    template <class W>                          \
    concept Reaches_##field = requires(W & w) { \
        w.field;                                \
    }
HV_REACHES(rect);
HV_REACHES(z);
HV_REACHES(pressed);
HV_REACHES(focused);
HV_REACHES(shown);
HV_REACHES(enabled);
HV_REACHES(owner);
HV_REACHES(image);
HV_REACHES(value);
HV_REACHES(min);
HV_REACHES(max);
HV_REACHES(step);
HV_REACHES(tag);
HV_REACHES(text);
HV_REACHES(frame);
HV_REACHES(period);
HV_REACHES(tool);
#undef HV_REACHES

// One way to each piece of state: the getters read it, the operations change it, so no
// caller can read or write a copy beside them (the spin button's step, for one, is its
// increment, which a public field of the base would not show).
TEST(WidgetTest, StateIsReachedOnlyThroughTheOperations) {
    EXPECT_FALSE(Reaches_rect<CWidget>);
    EXPECT_FALSE(Reaches_z<CWidget>);
    EXPECT_FALSE(Reaches_pressed<CWidget>);
    EXPECT_FALSE(Reaches_focused<CWidget>);
    EXPECT_FALSE(Reaches_shown<CWidget>);
    EXPECT_FALSE(Reaches_enabled<CWidget>);
    EXPECT_FALSE(Reaches_rect<CPanel>);
    EXPECT_FALSE(Reaches_owner<CControl>);
    EXPECT_FALSE(Reaches_image<CControl>);
    EXPECT_FALSE(Reaches_value<CControl>);
    EXPECT_FALSE(Reaches_min<CControl>);
    EXPECT_FALSE(Reaches_max<CControl>);
    EXPECT_FALSE(Reaches_step<CSpinButton>);
    EXPECT_FALSE(Reaches_tag<CControl>);
    EXPECT_FALSE(Reaches_text<CTextLabel>);
    EXPECT_FALSE(Reaches_text<CTabButton>);
    EXPECT_FALSE(Reaches_frame<CTabButton>);
    EXPECT_FALSE(Reaches_text<CScrollingText>);
    EXPECT_FALSE(Reaches_period<CScrollingText>);
    EXPECT_FALSE(Reaches_text<CPopupSelector>);
    EXPECT_FALSE(Reaches_tool<CNoteGraph>);
    // The check does see a public field.
    struct Open {
        gfx::Rect rect;
    };
    EXPECT_TRUE(Reaches_rect<Open>);
}

TEST(WidgetTest, HitTestIncludesLeftTopAndExcludesRightBottom) {
    CWidget w;
    // The rectangle is half-open: 29,39 is the last point that hits, while x = 30 and y = 40 are
    // already outside.
    w.Create({10, 20, 30, 40}, 0);
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {10, 20, true},  {29, 39, true}, {20, 30, true},  {30, 20, false},
        {10, 40, false}, {9, 20, false}, {10, 19, false}, {30, 40, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(WidgetTest, EmptyOrInvertedRectangleNeverHits) {
    CWidget w;
    EXPECT_FALSE(w.HitTest(0, 0));  // freshly constructed: all zero
    // No width, no height, and both edges swapped. Scanning 0 to 11 covers the corners of all
    // three and the points between them.
    for (gfx::Rect r : {gfx::Rect{5, 5, 5, 10}, gfx::Rect{5, 5, 10, 5}, gfx::Rect{10, 10, 5, 5}}) {
        w.Create(r, 0);
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) EXPECT_FALSE(w.HitTest(x, y)) << x << "," << y;
    }
}

TEST(WidgetTest, ConstructionAndCreate) {
    CWidget w;
    EXPECT_EQ(w.GetRect(), gfx::Rect{});
    EXPECT_EQ(w.GetZ(), 0);
    EXPECT_FALSE(w.IsPressed());
    EXPECT_FALSE(w.IsFocused());
    EXPECT_FALSE(w.IsShown());
    EXPECT_TRUE(w.IsEnabled());
    w.Create({3, 4, 13, 24}, 7);
    EXPECT_EQ(w.GetLeft(), 3);
    EXPECT_EQ(w.GetTop(), 4);
    EXPECT_EQ(w.GetWidth(), 10);
    EXPECT_EQ(w.GetHeight(), 20);
    EXPECT_EQ(w.GetZ(), 7);
}

// The flags set directly, as a subclass may.
struct FlagWidget : CWidget {
    using CWidget::enabled;
    using CWidget::shown;
};

TEST(WidgetTest, MoveToKeepsSizeStackKeyAndFlags) {
    FlagWidget w;
    w.Create({3, 4, 13, 24}, 7);
    w.OnLButtonDown(1, 0, 0);
    w.SetFocus();
    w.shown = true;
    w.enabled = false;   // the flag alone: Disable would also end the press
    w.MoveTo(-5, 100);
    EXPECT_EQ(w.GetRect(), (gfx::Rect{-5, 100, 5, 120}));
    EXPECT_EQ(w.GetZ(), 7);
    EXPECT_TRUE(w.IsPressed() && w.IsFocused() && w.IsShown());
    EXPECT_FALSE(w.IsEnabled());
}

TEST(WidgetTest, BaseHandlersOnlyTouchTheirOwnFlags) {
    CWidget w;
    w.Create({0, 0, 10, 10}, 0);
    w.OnLButtonDown(1, 2, 2);
    EXPECT_TRUE(w.IsPressed());
    w.OnLButtonUp(0, 2, 2);
    EXPECT_FALSE(w.IsPressed());
    w.SetFocus();
    EXPECT_TRUE(w.IsFocused());
    w.KillFocus();
    EXPECT_FALSE(w.IsFocused());
    w.Disable();
    EXPECT_FALSE(w.IsEnabled());
    w.Enable();
    EXPECT_TRUE(w.IsEnabled());
    w.SetZ(-3);
    EXPECT_EQ(w.GetZ(), -3);
}

}  // namespace
}  // namespace harmovel
