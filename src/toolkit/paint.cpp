#include "toolkit/paint.h"

#include "gfx/draw.h"
#include "gfx/text.h"
#include "resources/fonts.h"

namespace harmovel::paint {

const gfx::BitmapFont* WidgetFont(std::string_view face, int tenthsOfPoint) {
    const gfx::BitmapFont* font = resources::PointFont(face, tenthsOfPoint);
    // The platform substitutes a font for an unknown face rather than drawing nothing.
    if (font == nullptr) font = resources::PointFont(resources::kFaceSans, tenthsOfPoint);
    return font;
}

bool FillIfColour(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour colour) {
    if (colour == gfx::kNoColour) return false;
    return gfx::FillRect(surface, r, colour);
}

int DrawWidgetText(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                   std::string_view text, const gfx::Rect& r, gfx::Colour colour, unsigned format,
                   int charExtra) {
    const gfx::BitmapFont* font = WidgetFont(face, tenthsOfPoint);
    if (font == nullptr || colour == gfx::kNoColour) return 0;
    return gfx::DrawText(surface, *font, text, r, colour, format, charExtra);
}

void DrawBevel(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour light, gfx::Colour dark) {
    if (r.empty()) return;
    gfx::FillRect(surface, {r.left, r.top, r.right, r.top + 1}, light);
    gfx::FillRect(surface, {r.left, r.top, r.left + 1, r.bottom}, light);
    gfx::FillRect(surface, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    gfx::FillRect(surface, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

int DrawEngravedText(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                     std::string_view text, const gfx::Rect& r, gfx::Colour colour,
                     gfx::Colour shadow, unsigned format, int charExtra) {
    DrawWidgetText(surface, face, tenthsOfPoint, text, r.Offset(1, 1), shadow, format, charExtra);
    return DrawWidgetText(surface, face, tenthsOfPoint, text, r, colour, format, charExtra);
}

void DrawLitSegment(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour colour,
                    gfx::Colour core) {
    if (r.empty()) return;
    gfx::FillRect(surface, r, colour);
    const int mid = r.top + r.height() / 2;
    gfx::FillRect(surface, {r.left, mid, r.right, mid + 1}, core);
}

}  // namespace harmovel::paint
