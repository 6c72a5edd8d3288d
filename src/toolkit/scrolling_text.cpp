/*
 * Scrolls one line of text by counting pixels: the host timer calls Tick, which advances
 * `scrollOffset` and asks for a repaint, and Draw places the text that far left of the right edge.
 * Tick and Draw share `scrollLength`, which is measured on first need and set to 0 by SetText to
 * force a new measurement.
 */
#include "toolkit/scrolling_text.h"

#include <utility>

#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {

// The timer callback captures `this`, so the timer must not outlive the object.
CScrollingText::~CScrollingText() { StopTimer(); }

void CScrollingText::MeasureIfNeeded() {
    if (scrollLength != 0) return;
    const gfx::BitmapFont* font = paint::WidgetFont(face, pointSize);
    const int textWidth = font ? gfx::MeasureText(*font, text, charExtra) : 0;
    scrollLength = GetWidth() + textWidth;
}

void CScrollingText::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    paint::FillIfColour(surface, rect, background);
    MeasureIfNeeded();
    const gfx::BitmapFont* font = paint::WidgetFont(face, pointSize);
    if (font == nullptr || textColour == gfx::kNoColour) return;
    gfx::DrawTextAt(surface, *font, text, {rect.right - scrollOffset, rect.top + lineOffset},
                    textColour, charExtra, rect);
}

void CScrollingText::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

void CScrollingText::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                           const ScrollingTextStyle& style, int32_t controlTag) {
    face = style.face;
    pointSize = style.pointSize;
    charExtra = style.charExtra;
    period = style.period;
    background = style.background;
    textColour = style.textColour;
    secondColour = style.secondColour;
    scrollOffset = 0;
    lineOffset = 0;
    Create(ownerPage, nullptr, r, stackKey, controlTag);
}

void CScrollingText::SetText(std::string_view s) {
    text = s;
    scrollLength = 0;
    Invalidate();
}

std::string CScrollingText::GetText() const { return text; }
void CScrollingText::SetPeriod(int32_t ms) { period = ms; }
int32_t CScrollingText::GetPeriod() const { return period; }

void CScrollingText::StopTimer() {
    // The id came from this host, so it goes back there and not to whatever GetHost returns now.
    if (repeatTimer != 0 && timerHost_ != nullptr) timerHost_->StopTimer(repeatTimer);
    repeatTimer = 0;
    timerHost_ = nullptr;
}

void CScrollingText::SetRunning(bool on) {
    // Stopping first keeps a second start from leaving two timers running. A period given to
    // SetPeriod takes effect at the next start, further down.
    StopTimer();
    scrollOffset = 0;
    if (!on) return;
    platform::Host* host = GetHost();
    if (host == nullptr || period <= 0) return;
    timerHost_ = host;
    repeatTimer = host->StartTimer(period, platform::TimerKind::kPeriodic, [this] { Tick(); });
}

void CScrollingText::Tick() {
    // Measured here too, so the wrap point does not depend on a paint having happened first.
    MeasureIfNeeded();
    ++scrollOffset;
    // With a widget 100 wide and a text 60 wide the length is 160: at offset 160 the text starts
    // 60 pixels left of the widget, and 161 wraps to 0.
    if (scrollOffset > scrollLength) scrollOffset = 0;
    Invalidate();
}

}  // namespace harmovel
