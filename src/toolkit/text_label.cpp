/*
 * Keeps a text with its style and paints it inside a rectangle, background first. SetFittedText
 * picks the spacing from the measured width, then leaves the repaint to SetText.
 */
#include "toolkit/text_label.h"

#include <utility>

#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {

void CTextLabel::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                       const TextStyle& style, int32_t controlTag) {
    TakeTextStyle(*this, style);
    Create(ownerPage, nullptr, r, stackKey, controlTag);
}

void CTextLabel::SetText(std::string newText) {
    text = std::move(newText);
    Invalidate();
}

std::string CTextLabel::GetText() const { return text; }

void CTextLabel::SetFittedText(std::string_view newText, int32_t tighterSpacing, int margin) {
    // A label 100 wide with margin 4 has room for 92 pixels: a text of 92 keeps spacing 0, one of
    // 93 gets `tighterSpacing`. Without a font nothing is measured and the spacing is 0.
    int32_t extra = 0;
    if (const gfx::BitmapFont* font = paint::WidgetFont(face, pointSize))
        if (gfx::MeasureText(*font, newText) > GetWidth() - 2 * margin) extra = tighterSpacing;
    if (text == newText && charExtra == extra) return;
    charExtra = extra;
    SetText(std::string(newText));
}

void CTextLabel::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    paint::FillIfColour(surface, rect, background);
    paint::DrawWidgetText(surface, face, pointSize, text, rect, textColour, format, charExtra);
}

void CTextLabel::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

}  // namespace harmovel
