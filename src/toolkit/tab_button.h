#pragma once
// A picture frame with a caption that acts on the press itself: it reports presses, double
// clicks and right clicks, and never takes the pressed state, so its page sends it no release
// or click. Its value is free for its user (the stop tabs keep their stop number there).
//
// The stop tabs' pictures hold four frames whose index carries two bits: bit 0 selected,
// bit 1 stop on. Index 0 off, 1 off and selected, 2 on, 3 on and selected.
#include <cstdint>
#include <string>

#include "toolkit/control.h"
#include "toolkit/text_style.h"

namespace harmovel {

class CTabButton : public CControl {
  public:
    static constexpr uint8_t kSelectedBit = 0x01;
    static constexpr uint8_t kOnBit = 0x02;
    // The tab pictures' rounded end and rim: a caption too long for the tab ends inside them.
    static constexpr int kCaptionEndInset = 5;

    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    int32_t charExtra = 0;
    uint32_t format = 0;  // the platform's text format flags (0x24, 0x25, ...)
    gfx::Colour background = gfx::kNoColour;
    gfx::Colour textColour = gfx::kBlack;

    // Repaints the whole rectangle, whatever the clip.
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnClick() override;

    // The rectangle is one frame of the picture at (x, y).
    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       const TextStyle& style, int32_t controlTag);
    virtual void SetText(std::string newText);
    virtual std::string GetText() const;
    // Cut to the picture's last frame; repaints and reports a change.
    virtual void SetFrame(uint8_t n);
    virtual uint8_t GetFrame() const;

    bool IsSelected() const { return (frame & kSelectedBit) != 0; }
    bool IsOn() const { return (frame & kOnBit) != 0; }
    // Each changes one bit of the frame and keeps the other.
    void SetSelected(bool selected);
    void SetOn(bool on);

  protected:
    std::string text;
    uint8_t frame = 0;  // 0-based: picture frame `frame` + 1 is shown
};

// Makes `tab` the selected one of a group whose selection is `selected` (null for none). Refused,
// with nothing changed, for a disabled tab or the tab already selected; otherwise the previous
// tab loses its selected bit, `tab` gains it, `selected` points to it and the result is true.
bool SelectTab(CTabButton*& selected, CTabButton& tab);

}  // namespace harmovel
