#pragma once
// One line of text that a periodic timer moves right to left through the widget, one pixel a
// tick: it enters at the right edge, leaves at the left and starts again from the right.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "toolkit/control.h"

namespace harmovel {

// The look and pace of a scrolling line, given once at set-up by name.
struct ScrollingTextStyle {
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t charExtra = 0;
    int32_t period = 0;                       // milliseconds per one-pixel step
    gfx::Colour background = gfx::kNoColour;  // kNoColour: no fill
    gfx::Colour textColour = gfx::kWhite;
    gfx::Colour secondColour = gfx::kNoColour;
};

class CScrollingText : public CControl {
  public:
    platform::TimerId repeatTimer = 0;  // 0 while stopped
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t charExtra = 0;
    gfx::Colour background = gfx::kNoColour;
    gfx::Colour textColour = gfx::kWhite;
    gfx::Colour secondColour = gfx::kNoColour;  // kept as given; the drawing does not use it
    int32_t scrollOffset = 0;
    int32_t lineOffset = 0;
    // Widget width plus text width: the offset at which the text has left on the left.
    // 0: not measured since the text changed.
    int32_t scrollLength = 0;

    CScrollingText() = default;
    ~CScrollingText() override;

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;

    virtual void Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                       const ScrollingTextStyle& style, int32_t controlTag);
    virtual void SetText(std::string_view s);
    virtual std::string GetText() const;
    virtual void SetPeriod(int32_t ms);
    virtual int32_t GetPeriod() const;
    virtual void SetRunning(bool on);

    bool IsRunning() const { return repeatTimer != 0; }
    // One timer step: advance a pixel, wrap after the text has left, repaint.
    void Tick();

  protected:
    int32_t period = 0;  // milliseconds per one-pixel step
    std::string text;

  private:
    void MeasureIfNeeded();
    void StopTimer();
    platform::Host* timerHost_ = nullptr;  // the host the running timer belongs to
};

}  // namespace harmovel
