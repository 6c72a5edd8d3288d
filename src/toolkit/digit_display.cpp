/*
 * Draws a control's value as a padded whole number, over a row of dim eights if a ghost colour is
 * set. Setup copies the style into the control, and Draw then paints background, ghost and value
 * in that order. Both texts share one rectangle, face and right-aligned format, so that the digits
 * line up with the eights.
 */
#include "toolkit/digit_display.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

constexpr unsigned kDigitFormat = gfx::kTextRight | gfx::kTextVCenter | gfx::kTextSingleLine;
constexpr char kGhost[] = "888888888";

}  // namespace

void CDigitDisplay::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                          const DigitStyle& style, int32_t controlTag) {
    face = style.face;
    pointSize = style.pointSize;
    digits = style.digits;
    charExtra = style.charExtra;
    spacePad = style.spacePad;
    background = style.background;
    textColour = style.textColour;
    ghostColour = style.ghostColour;
    Create(ownerPage, nullptr, r, stackKey, controlTag);
}

// A negative count is raised to 0 because printf ignores a negative precision and would print the
// whole string. Above nine digits the ghost stays at nine eights.
std::string CDigitDisplay::GhostText() const {
    const int n = digits < 0 ? 0 : digits;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.*s", n, kGhost);
    return buf;
}

// With three digits, 7.9 gives "007", or "  7" with spacePad. The width is a minimum: 1234 is
// still shown in full.
std::string CDigitDisplay::ValueText() const {
    // Truncation towards zero; a value beyond the int range shows as its nearest end.
    const double v = std::trunc(double(value));
    // The range is tested in double because converting an out-of-range value to int is undefined.
    const int n = v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : int(v);
    char buf[48];
    const int width = digits < 0 ? 0 : digits > 32 ? 32 : digits;
    std::snprintf(buf, sizeof buf, spacePad ? "%*d" : "%0*d", width, n);
    return buf;
}

// Ignores the clip: the whole read-out is redrawn each time.
void CDigitDisplay::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    paint::FillIfColour(surface, rect, background);
    if (ghostColour != gfx::kNoColour) {
        paint::DrawWidgetText(surface, face, pointSize, GhostText(), rect, ghostColour,
                              kDigitFormat, charExtra);
    }
    paint::DrawWidgetText(surface, face, pointSize, ValueText(), rect, textColour, kDigitFormat,
                          charExtra);
}

void CDigitDisplay::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

void CDigitDisplay::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { PressMark(); }

}  // namespace harmovel
