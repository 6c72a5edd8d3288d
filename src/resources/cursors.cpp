/*
 * Paints the tool cursors and the program icon from vector shapes and keeps the results for lookup
 * by number. A cursor goes from its table entry through GlyphOf, which supplies the drawing, to
 * PaintCursor, which runs that drawing twice and flattens it onto a colour-keyed surface. One icon
 * drawing, PaintIconCanvas, feeds both the keyed surface and the RGBA bytes, so the two stay
 * alike. Icons share one map, filled by InstallIcon or by the first FindIcon that needs a painted
 * one.
 */
#include "resources/cursors.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "resources/art.h"
#include "resources/paint_controls.h"
#include "resources/picture_table.h"

namespace harmovel::resources {
namespace {

using art::Canvas;
using art::Hex;
using art::Rgb;

// A cursor is drawn as black ink with a white outline so it shows on any background.
struct Ink {
    Canvas& c;
    // Pixels added on each side of a shape; 0 draws the bare ink.
    float outline;
    Rgb colour;

    void Line(float x0, float y0, float x1, float y1, float w) const {
        // The width grows on both sides: a 1.2 line with outline 1 is drawn 3.2 wide.
        art::DrawLine(c, x0, y0, x1, y1, w + 2 * outline, colour);
    }
    void Poly(std::vector<std::pair<float, float>> pts) const {
        const art::Distance d = art::PolygonShapeF(std::move(pts));
        // A local copy lets the lambda hold the value itself rather than a pointer to this Ink.
        // Subtracting it from the signed distance moves the polygon's edge outward by that much.
        const float o = outline;
        art::Fill(
            c, [d, o](float x, float y) { return d(x, y) - o; }, art::Solid(colour));
    }
    void Box(float l, float t, float r, float b) const {
        // The corner radius grows with the box, so the rim keeps an even width round the corners.
        art::Fill(c,
                  art::RoundedRectShape(l - outline, t - outline, r + outline, b + outline,
                                        0.5f + outline),
                  art::Solid(colour));
    }
    void Ring(float l, float t, float r, float b, float w) const {
        const art::Distance d = art::RoundedRectShape(l, t, r, b, 0.5f);
        art::Stroke(c, d, colour, w + 2 * outline, w / 2);
    }
};

using Glyph = std::function<void(const Ink&)>;

// Arrow heads pointing in four directions, tip at (x, y).
void Up(const Ink& k, float x, float y) { k.Poly({{x, y}, {x + 4.5f, y + 5}, {x - 4.5f, y + 5}}); }
void Down(const Ink& k, float x, float y) {
    k.Poly({{x, y}, {x - 4.5f, y - 5}, {x + 4.5f, y - 5}});
}
void Left(const Ink& k, float x, float y) {
    k.Poly({{x, y}, {x + 5, y - 4.5f}, {x + 5, y + 4.5f}});
}
void Right(const Ink& k, float x, float y) {
    k.Poly({{x, y}, {x - 5, y + 4.5f}, {x - 5, y - 4.5f}});
}

// The standard arrow with its tip at (1, 1), for the copy and paste shapes.
void Arrow(const Ink& k) {
    k.Poly({{1.5f, 1.5f},
            {1.5f, 17},
            {5.5f, 13.2f},
            {8.5f, 19.5f},
            {11, 18.3f},
            {8.2f, 12.2f},
            {13.5f, 12.2f}});
}

// Returns the drawing for a cursor as a function, so that PaintCursor can run the same shape once
// per Ink. Coordinates are fixed pixels centred on 15.5 and reaching up to 31; they do not scale
// with the size in the table entry.
Glyph GlyphOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::kCrossHair:  // cross-hair
            return [](const Ink& k) {
                // The four arms stop at 12 and resume at 19, leaving a gap round the centre dot so
                // the target pixel stays easy to see.
                k.Line(15.5f, 3, 15.5f, 12, 1.2f);
                k.Line(15.5f, 19, 15.5f, 28, 1.2f);
                k.Line(3, 15.5f, 12, 15.5f, 1.2f);
                k.Line(19, 15.5f, 28, 15.5f, 1.2f);
                k.Box(15, 15, 16, 16);
            };
        case Cursor::kPencil:  // pencil, tip at the lower left
            return [](const Ink& k) {
                // Body, ferrule and sharpened point.
                k.Poly({{2.5f, 29.5f}, {4.0f, 23.0f}, {22.5f, 4.5f}, {27.5f, 9.5f}, {9.0f, 28.0f}});
                // White details belong to the ink pass alone; drawn in the outline pass, they
                // would be covered by the black body that follows.
                if (k.outline == 0) {
                    art::DrawLine(k.c, 7.0f, 22.5f, 9.5f, 25.0f, 1.2f, Hex(0xffffff));
                    art::DrawLine(k.c, 19.0f, 8.0f, 24.0f, 13.0f, 1.2f, Hex(0xffffff));
                }
            };
        case Cursor::kColumnArrow:  // a bar with an up-down arrow
            return [](const Ink& k) {
                // The shaft runs from 6 to 25 while the heads' bases lie at 7.5 and 23.5, so they
                // overlap by 1.5 pixels and no gap shows.
                k.Line(15.5f, 6, 15.5f, 25, 1.5f);
                Up(k, 15.5f, 2.5f);
                Down(k, 15.5f, 28.5f);
                k.Line(10, 15.5f, 21, 15.5f, 2.0f);
            };
        case Cursor::kScale:  // arrows apart from a line
            return [](const Ink& k) {
                k.Line(5, 15.5f, 26, 15.5f, 1.5f);
                k.Line(15.5f, 6, 15.5f, 12, 1.5f);
                k.Line(15.5f, 19, 15.5f, 25, 1.5f);
                Up(k, 15.5f, 2.5f);
                Down(k, 15.5f, 28.5f);
            };
        case Cursor::kShift:  // four-way move
            return [](const Ink& k) {
                k.Line(15.5f, 6, 15.5f, 25, 1.5f);
                k.Line(6, 15.5f, 25, 15.5f, 1.5f);
                Up(k, 15.5f, 2.5f);
                Down(k, 15.5f, 28.5f);
                Left(k, 2.5f, 15.5f);
                Right(k, 28.5f, 15.5f);
            };
        case Cursor::kMirror:  // mirror about a line
            return [](const Ink& k) {
                // Six dashes, starting at 4, 8 and so on to 24, each 2 pixels long, form the
                // mirror axis.
                for (float y = 4; y < 28; y += 4) k.Line(15.5f, y, 15.5f, y + 2, 1.2f);
                k.Line(6, 15.5f, 12, 15.5f, 1.5f);
                k.Line(19, 15.5f, 25, 15.5f, 1.5f);
                Left(k, 2.5f, 15.5f);
                Right(k, 28.5f, 15.5f);
            };
        case Cursor::kNegate:  // plus over minus
            return [](const Ink& k) {
                k.Line(9, 10, 22, 10, 2.0f);
                k.Line(15.5f, 3.5f, 15.5f, 16.5f, 2.0f);
                k.Line(9, 23, 22, 23, 2.0f);
            };
        case Cursor::kEraser:  // eraser, working corner at the lower left
            return [](const Ink& k) {
                // A block eraser: a white rubber end on a black sleeve.
                k.Poly({{5.5f, 26.5f}, {19, 6}, {28, 12}, {14.5f, 31}});
                if (k.outline == 0)
                    art::Fill(k.c,
                              art::PolygonShapeF(
                                  {{6.8f, 26.3f}, {11.6f, 19.0f}, {19.6f, 24.4f}, {14.8f, 29.6f}}),
                              art::Solid(Hex(0xffffff)));
            };
        case Cursor::kCopy:  // arrow with a sheet
            return [](const Ink& k) {
                Arrow(k);
                // The two sheets are the same 13 by 13 square, this one shifted by 4 pixels both
                // ways.
                k.Box(16, 17, 29, 30);
                k.Ring(12, 13, 25, 26, 1.2f);
            };
        case Cursor::kPaste:  // arrow with a clipboard
            return [](const Ink& k) {
                Arrow(k);
                k.Ring(14, 15, 29, 31, 1.4f);
                k.Box(18, 13, 25, 17);
                k.Line(17.5f, 21, 25.5f, 21, 1.0f);
                k.Line(17.5f, 24.5f, 25.5f, 24.5f, 1.0f);
                k.Line(17.5f, 28, 23, 28, 1.0f);
            };
    }
    // A value without a case yields an empty function, which PaintCursor tests before calling.
    return {};
}

CursorPicture PaintCursor(const CursorEntry& sheetEntry) {
    CursorPicture out;
    out.number = sheetEntry.number();
    out.hotSpot = {sheetEntry.hotX, sheetEntry.hotY};
    out.key = controls::kKey;
    out.image = gfx::Surface(sheetEntry.width, sheetEntry.height, out.key);
    const Glyph glyph = GlyphOf(sheetEntry.id);
    // Without a drawing the entry still has its number, hot spot and key, with nothing painted on
    // its image.
    if (!glyph) return out;
    Canvas c(sheetEntry.width, sheetEntry.height);
    // The order matters: the wide white pass goes down first and the black one covers its middle,
    // leaving a rim one pixel wide. Swapped, the white would hide the ink.
    glyph(Ink{c, 1.0f, Hex(0xffffff)});  // outline
    glyph(Ink{c, 0.0f, Hex(0x000000)});  // ink
    // Cursors are drawn hard-edged: half-covered pixels go either way.
    c.Set(0, 0, {}, 0);
    // The corner pixel was cleared just before so that it keeps the key colour, as the header
    // promises for the top-left pixel.
    c.PasteKeyed(out.image, 0, 0, out.key, Hex(0xffffff), 0.5f);
    return out;
}

// The program icon: a rank of gilded pipes standing on a walnut case. Drawn on a 32-pixel grid
// and scaled, so every size the desktop asks for is painted rather than resampled; lines keep
// at least the width they have at 32 pixels.
Canvas PaintIconCanvas(int size) {
    Canvas c(size, size);
    // Grid units to pixels: 0.5 at size 16, 2 at size 64. The line scale below stops at 1, so at
    // size 16 strokes keep their width while the shapes halve.
    const float s = float(size) / 32.0f;
    const float line = std::max(1.0f, s);
    const art::Distance caseShape =
        art::RoundedRectShape(1.5f * s, 21 * s, 30.5f * s, 31 * s, 2 * s);
    art::Fill(c, caseShape, art::Wood(art::Walnut(), 128));
    art::BevelShape(c, caseShape, 1.5f * line, 0.5f, true);
    art::Stroke(c, caseShape, Hex(0x1a0e06), 1.0f * line);
    const float heights[7] = {11, 15, 19, 23, 19, 15, 11};
    for (int i = 0; i < 7; ++i) {
        // Centres run from 4.5 to 27.6 grid units. A pitch of 3.85 against a pipe width of 3.1
        // leaves 0.75 between neighbours.
        const float cx = (4.5f + 3.85f * float(i)) * s, w = 1.55f * s;
        // Height is measured up from 22.5, so an 11-unit pipe starts at 11.5. The mouths share one
        // level whatever the height.
        const float top = (22.5f - heights[i]) * s, mouth = 18.0f * s;
        // Pipes end at 22, one unit below the top of the case at 21; being painted after it, they
        // overlap its edge and appear to stand on it.
        const art::Distance pipe = art::RoundedRectShape(cx - w, top, cx + w, 22 * s, w);
        art::Fill(c, pipe, art::HorizontalGradient(cx - w, cx + w, Hex(0xfff1b8), Hex(0x8a6418)));
        art::Fill(c, art::RoundedRectShape(cx - w * 0.9f, top, cx - w * 0.2f, 22 * s, w),
                  art::Solid(Hex(0xffffff)), 0.35f);
        // The mouth of the pipe.
        art::Fill(c,
                  art::PolygonShapeF(
                      {{cx - w * 0.7f, mouth}, {cx + w * 0.7f, mouth}, {cx, mouth - 2.0f * s}}),
                  art::Solid(Hex(0x3a2606)), 0.9f);
        // Stroked last so the outline lies over the gradient, highlight and mouth.
        art::Stroke(c, pipe, Hex(0x3a2606), 0.8f * line, 0.3f, 0.8f);
    }
    return c;
}

gfx::Surface PaintIcon(int size) {
    Canvas c = PaintIconCanvas(size);
    // Keeps the top-left pixel in the key colour, where users of the icon look for it.
    c.Set(0, 0, {}, 0);
    gfx::Surface out(size, size, controls::kKey);
    c.PasteKeyed(out, 0, 0, controls::kKey, Hex(0x202020));
    return out;
}

}  // namespace

const CursorPicture* FindCursor(int number) {
    // The first call paints the whole table; later calls just look up. The map is constant from
    // then on, so returned pointers stay valid while the program runs.
    static const std::map<int, CursorPicture> cursors = [] {
        std::map<int, CursorPicture> m;
        for (const CursorEntry& sheetEntry : CursorTable()) m.emplace(sheetEntry.number(), PaintCursor(sheetEntry));
        return m;
    }();
    auto it = cursors.find(number);
    return it == cursors.end() ? nullptr : &it->second;
}

std::vector<uint8_t> PaintProgramIconRgba(int size) {
    std::vector<uint8_t> rgba;
    // Must come before the reserve below, where a negative size would convert to a huge unsigned
    // count.
    if (size <= 0) return rgba;
    const Canvas c = PaintIconCanvas(size);
    rgba.reserve(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const gfx::Colour colour = art::ToColour(c.colour(x, y));
            // Red sits in the lowest byte of a Colour, so shifts of 0, 8 and 16 give R, G, B order
            // on any machine.
            rgba.push_back(uint8_t(colour & 0xFF));
            rgba.push_back(uint8_t((colour >> 8) & 0xFF));
            rgba.push_back(uint8_t((colour >> 16) & 0xFF));
            // Coverage becomes a rounded byte: 0.5 gives 127.5, stored as 128. No corner is
            // cleared here, since alpha carries the transparency instead of a key.
            rgba.push_back(uint8_t(std::lround(art::Clamp01(c.alpha(x, y)) * 255.0f)));
        }
    return rgba;
}

// Ignores any installed icon and leaves the map untouched; the pixel size comes from the table
// entry.
gfx::Surface PaintIconPicture(int number) {
    const IconEntry* entry = FindIconEntry(number);
    return entry == nullptr ? gfx::Surface() : PaintIcon(entry->size);
}

namespace {
// A local static exists from its first use, so an icon can be installed even during static
// initialisation elsewhere.
std::map<int, gfx::Surface>& InstalledIcons() {
    static std::map<int, gfx::Surface> icons;
    return icons;
}
}  // namespace

// Replacing assigns into the existing map node, so a pointer FindIcon gave out earlier stays valid
// and sees the new picture.
void InstallIcon(int number, gfx::Surface icon) { InstalledIcons()[number] = std::move(icon); }

const gfx::Surface* FindIcon(int number) {
    // Installed icons come first, so one is found even under a number the icon table does not
    // list.
    if (auto it = InstalledIcons().find(number); it != InstalledIcons().end()) return &it->second;
    if (FindIconEntry(number) == nullptr) return nullptr;
    // Stores the painted icon as if installed, so it is painted once and a later InstallIcon can
    // still replace it.
    InstallIcon(number, PaintIconPicture(number));
    return &InstalledIcons().at(number);
}

}  // namespace harmovel::resources
