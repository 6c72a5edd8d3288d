#include "toolkit/text_label.h"

#include <utility>

#include "toolkit/paint.h"

namespace harmovel {

void CTextLabel::Setup(CPanel* ownerPage, const gfx::Rect& r, int32_t stackKey,
                       std::string fontFace, int32_t size, int32_t extra, uint32_t textFormat,
                       gfx::Colour fill, gfx::Colour colour, int32_t controlTag) {
    face = std::move(fontFace);
    pointSize = size;
    charExtra = extra;
    format = textFormat;
    background = fill;
    textColour = colour;
    Create(ownerPage, nullptr, r, stackKey, controlTag);
}

void CTextLabel::SetText(std::string newText) {
    text = std::move(newText);
    Invalidate();
}

std::string CTextLabel::GetText() const { return text; }

void CTextLabel::Draw(gfx::Surface& surface, const gfx::Rect& /*clip*/) {
    paint::FillIfColour(surface, rect, background);
    paint::DrawWidgetText(surface, face, pointSize, text, rect, textColour, format, charExtra);
}

void CTextLabel::OnMouseMove(unsigned flags, int x, int y) { HoverReport(flags, x, y); }

}  // namespace harmovel
