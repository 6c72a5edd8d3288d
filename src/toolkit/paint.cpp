/*
 * Draws text, bevels and lit bars straight onto the caller's surface and keeps nothing between
 * calls. The text helpers look their font up through WidgetFont on each call and return height 0
 * when there is none or the text colour is kNoColour. DrawWidgetTextCut reads the surface back to
 * blend its fade, so whatever lies under a caption must be painted first.
 */
#include "toolkit/paint.h"

#include <algorithm>
#include <array>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "resources/fonts.h"

namespace harmovel::paint {

// The fallback can fail too, so callers test the result for nullptr before they dereference it.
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

namespace {

constexpr int kFadeColumns = 8;
constexpr int kFadeRows = 64;  // captions are one line of a small face

// Integer blend per channel, rounded down. With below 0 and ink 255, weight 8 of 9 gives 2040 / 9
// = 226 and weight 1 gives 28. Equal inputs give the same value back, so pixels the text did not
// touch come through the fade unchanged.
gfx::Colour Mix(gfx::Colour below, gfx::Colour ink, int weight, int of) {
    auto channel = [&](uint8_t b, uint8_t i) { return uint8_t((b * (of - weight) + i * weight) / of); };
    return gfx::Rgb(channel(gfx::RedOf(below), gfx::RedOf(ink)), channel(gfx::GreenOf(below), gfx::GreenOf(ink)),
                    channel(gfx::BlueOf(below), gfx::BlueOf(ink)));
}

}  // namespace

int DrawWidgetTextCut(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                      std::string_view text, const gfx::Rect& r, gfx::Colour colour, unsigned format,
                      int charExtra, int endInset) {
    const gfx::BitmapFont* font = WidgetFont(face, tenthsOfPoint);
    if (font == nullptr || colour == gfx::kNoColour) return 0;
    const int width = gfx::MeasureText(*font, text, charExtra);
    // A centred line wider than r overhangs both sides: width 120 in a rectangle from 0 to 100
    // ends at 0 - 10 + 120 = 110. With endInset 4 the cut is at 96, so columns 88 to 95 fade. A
    // right-aligned line ends at r.right whatever its width.
    const int lineEnd = (format & gfx::kTextRight)    ? r.right
                        : (format & gfx::kTextCenter) ? r.left + (r.width() - width) / 2 + width
                                                      : r.left + width;
    const int cut = r.right - endInset;
    if (!(format & gfx::kTextSingleLine) || lineEnd <= cut)
        return gfx::DrawText(surface, *font, text, r, colour, format, charExtra);

    // What lies below the fading columns, to blend the ink into (no allocation per repaint).
    const gfx::Rect band = gfx::Intersect({cut - kFadeColumns, r.top, cut, std::min(r.bottom, r.top + kFadeRows)},
                                          surface.clip());
    // The band's limits keep the row within 0 to 63 and the column within 0 to 7, so the index
    // stays inside the array.
    std::array<gfx::Colour, kFadeColumns * kFadeRows> below{};
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            below[size_t((y - r.top) * kFadeColumns + (x - cut + kFadeColumns))] = surface.GetPixel(x, y);
    const gfx::Rect clip = surface.clip();
    surface.SetClip(gfx::Intersect(clip, {r.left, r.top, cut, r.bottom}));
    const int height = gfx::DrawText(surface, *font, text, r, colour, format, charExtra);
    surface.SetClip(clip);
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            const int column = x - cut + kFadeColumns;  // 0 .. kFadeColumns - 1, towards the cut
            const gfx::Colour under = below[size_t((y - r.top) * kFadeColumns + column)];
            // The ink's share falls from 8/9 in the first fading column to 1/9 in the last one
            // before the cut.
            surface.SetPixel(x, y, Mix(under, surface.GetPixel(x, y), kFadeColumns - column, kFadeColumns + 1));
        }
    return height;
}

void DrawBevel(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour light, gfx::Colour dark) {
    // A rectangle of zero width would otherwise still get one-pixel strips.
    if (r.empty()) return;
    gfx::FillRect(surface, {r.left, r.top, r.right, r.top + 1}, light);
    gfx::FillRect(surface, {r.left, r.top, r.left + 1, r.bottom}, light);
    // Dark is painted last and so takes the two shared corners, top right and bottom left.
    gfx::FillRect(surface, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    gfx::FillRect(surface, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

int DrawEngravedText(gfx::Surface& surface, std::string_view face, int tenthsOfPoint,
                     std::string_view text, const gfx::Rect& r, gfx::Colour colour,
                     gfx::Colour shadow, unsigned format, int charExtra) {
    // The shadow goes first so that the text covers it where the two overlap.
    DrawWidgetText(surface, face, tenthsOfPoint, text, r.Offset(1, 1), shadow, format, charExtra);
    return DrawWidgetText(surface, face, tenthsOfPoint, text, r, colour, format, charExtra);
}

void DrawLitSegment(gfx::Surface& surface, const gfx::Rect& r, gfx::Colour colour,
                    gfx::Colour core) {
    if (r.empty()) return;
    gfx::FillRect(surface, r, colour);
    // Top 10 and height 4 put the core on row 12; a bar one pixel high is all core.
    const int mid = r.top + r.height() / 2;
    gfx::FillRect(surface, {r.left, mid, r.right, mid + 1}, core);
}

}  // namespace harmovel::paint
