// The common parts of the backdrops. Everything here is deterministic: noise comes from the
// seeds the callers pass, so two start-ups paint identical pixels.
#include "resources/paint_backgrounds_util.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/blit.h"
#include "gfx/text.h"

namespace harmovel::resources::backdrop {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

gfx::Rect Grow(gfx::Rect r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

gfx::Rect Clip(const Canvas& c, gfx::Rect r) {
    return gfx::Intersect(r, {0, 0, c.width(), c.height()});
}

// Distance from a point to a rectangle's outside (0 inside).
float OutsideDistance(gfx::Rect r, float x, float y) {
    const float dx = std::max({float(r.left) - x, 0.0f, x - float(r.right)});
    const float dy = std::max({float(r.top) - y, 0.0f, y - float(r.bottom)});
    return std::hypot(dx, dy);
}

}  // namespace

art::Shader WalnutBoard(uint32_t seed, bool vertical, Grain grain) {
    return [=](float x, float y) {
        const float along = vertical ? y : x;
        const float across = vertical ? x : y;
        // The lines drift slowly; the same offset for a whole line keeps it coherent.
        const float drift =
            (art::Fbm(along / 420.0f, across / 150.0f, seed, 3) - 0.5f) * grain.drift +
            (art::Fbm(along / 95.0f, across / 40.0f, seed + 1, 2) - 0.5f) * 2.5f;
        const float g = across + drift;
        const float ring = g / grain.spacing + 1.8f * art::Fbm(g / 21.0f, 0.37f, seed + 2, 2);
        const float f = ring - std::floor(ring);
        const float late = art::SmoothStep(0.55f, 0.88f, f) * (1 - art::SmoothStep(0.88f, 1.0f, f));
        // Some lines stand out, others are barely there; now and then a broad dark band.
        const float strength =
            0.35f + 0.9f * art::ValueNoise(std::floor(ring) * 0.71f, along / 300.0f, seed + 6);
        const float band =
            art::SmoothStep(0.58f, 0.85f, art::Fbm(g / 26.0f, along / 500.0f, seed + 7, 2));
        // Pores: short dark streaks with the grain.
        const float pore = art::ValueNoise(along * 0.035f, g * 0.85f, seed + 3);
        const float pores = art::SmoothStep(0.68f, 0.95f, pore);
        const float tone = art::Fbm(along / 230.0f, g / 55.0f, seed + 4, 2);
        float dark =
            0.12f + 0.45f * late * strength + 0.25f * band + 0.35f * (tone - 0.5f) + 0.18f * pores;
        // Figure: a faint shimmer across the grain, as quartered walnut shows under varnish.
        const float shimmer =
            std::sin(along / 7.0f + 6.0f * art::Fbm(along / 60.0f, g / 9.0f, seed + 5, 2));
        dark -= 0.04f * shimmer;
        return art::Mix(grain.light, grain.dark, dark);
    };
}

void CabinetWood(Canvas& canvas, gfx::Rect r, uint32_t seed, bool vertical, float varnish,
                 Grain grain) {
    CabinetWoodParts(canvas, r, {r}, seed, vertical, varnish, grain);
}

void CabinetWoodParts(Canvas& canvas, gfx::Rect board, std::initializer_list<gfx::Rect> parts,
                      uint32_t seed, bool vertical, float varnish, Grain grain) {
    const art::Shader wood = WalnutBoard(seed, vertical, grain);
    const float w = float(std::max(1, board.width())), h = float(std::max(1, board.height()));
    for (gfx::Rect part : parts) {
        const gfx::Rect box = Clip(canvas, gfx::Intersect(part, board));
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // The varnish: a broad soft gloss falling diagonally from the upper left and a
                // faint reflected band.
                const float u = (px - float(board.left)) / w, v = (py - float(board.top)) / h;
                const float broad = std::exp(-std::pow((u + v - 0.55f) / 0.45f, 2.0f));
                const float band = std::exp(-std::pow((u * 0.8f + v - 0.35f) / 0.05f, 2.0f));
                const float k = varnish * (0.22f * broad + 0.10f * band);
                canvas.Blend(x, y, art::Screen(wood(px, py), Rgb{k, k, k * 0.95f}), 1.0f);
            }
    }
}

void LacquerPanel(Canvas& canvas, gfx::Rect r, uint32_t seed, int inlay) {
    const auto metal = art::BrushedMetal(colours::kPanel, seed, 0.10f);
    const float top = float(r.top), height = float(std::max(1, r.height()));
    art::FillRect(canvas, r, [&](float x, float y) {
        // A little lighter at the top, as the room light falls on the sloped panel.
        const float k = 1.10f - 0.18f * (y - top) / height;
        return metal(x, y) * k;
    });
    art::Bevel(canvas, r, 2, colours::kHighlight, colours::kShadow, true, 0.35f);
    if (inlay > 0) InlayFrame(canvas, Grow(r, -inlay));
}

void ContactShadow(Canvas& canvas, gfx::Rect r, float blur, float opacity) {
    const int m = int(std::ceil(blur)) + 2;
    const gfx::Rect box = Clip(canvas, {r.left, r.top, r.right + m, r.bottom + m});
    const gfx::Rect shifted = r.Offset(int(blur / 2), int(blur / 2));
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (r.Contains(x, y)) continue;
            const float d = OutsideDistance(shifted, float(x) + 0.5f, float(y) + 0.5f);
            const float s = opacity * (1 - art::SmoothStep(0, blur, d));
            if (s > 0) canvas.Shade(x, y, 1 - s);
        }
}

void Recess(Canvas& canvas, gfx::Rect r, int depth, float radius, Rgb floor) {
    art::FillRoundedRect(canvas, r, radius, art::Solid(floor));
    // The lip of the cut: dark on the upper left (in its own shadow), lit on the lower right.
    const auto shape =
        art::RoundedRectShape(float(r.left), float(r.top), float(r.right), float(r.bottom), radius);
    art::BevelShape(canvas, shape, float(depth), 0.55f, false, Grow(r, 1));
    // The inner shadow falling onto the floor from the top edge.
    const gfx::Rect box = Clip(canvas, r);
    for (int y = box.top; y < box.bottom; ++y) {
        const float t = float(y - r.top) / float(std::max(1, depth * 2));
        const float s = 0.45f * (1 - art::SmoothStep(0, 1, t));
        for (int x = box.left; x < box.right; ++x)
            if (s > 0 && shape(float(x) + 0.5f, float(y) + 0.5f) < 0) canvas.Shade(x, y, 1 - s);
    }
}

void DisplayWindow(Canvas& canvas, gfx::Rect inner, int margin, Rgb glass, float glassGlow) {
    const gfx::Rect outer = Grow(inner, margin);
    // The bezel: a black anodised frame sunk into the panel.
    art::FillRoundedRect(canvas, Grow(outer, 1), 2.5f, art::Solid(art::Hex(0x050506)));
    art::FillRoundedRect(canvas, outer, 2.0f,
                         art::VerticalGradient(float(outer.top), float(outer.bottom),
                                               art::Hex(0x101114), art::Hex(0x2a2c31)));
    // The glass, sunk one pixel deeper than the bezel.
    const gfx::Rect g = Grow(inner, std::max(0, margin - 2));
    art::FillRect(canvas, g, art::Solid(glass));
    if (glassGlow > 0) {
        const float cx = float(g.left + g.right) / 2, cy = float(g.top + g.bottom) / 2;
        const float rx = float(g.width()) / 2, ry = float(g.height()) / 2;
        art::FillRect(canvas, g, [&](float x, float y) {
            const float u = (x - cx) / rx, v = (y - cy) / ry;
            const float k = std::max(0.0f, 1 - 0.5f * (u * u + v * v));
            return art::Lighten(glass, glassGlow * k);
        });
    }
    art::Bevel(canvas, g, 1, colours::kShadow, colours::kHighlight, true, 0.5f);
    GlassSheen(canvas, g, 0.05f);
    // Lit lower-right lip of the cut in the panel.
    art::Bevel(canvas, Grow(outer, 1), 1, colours::kShadow, colours::kHighlight, true, 0.25f);
}

void BacklitWindow(Canvas& canvas, gfx::Rect inner, int margin) {
    DisplayWindow(canvas, inner, margin, art::Hex(0x9fb54a), 0.0f);
    const gfx::Rect g = Grow(inner, std::max(0, margin - 2));
    const float cx = float(g.left + g.right) / 2;
    const float half = float(g.width()) / 2;
    art::FillRect(canvas, g, [&](float x, float y) {
        // The backlight is brightest in the middle and fades to the ends of the glass.
        const float u = (x - cx) / half;
        const float v = (y - float(g.top)) / float(std::max(1, g.height()));
        const float k = 1 - 0.25f * u * u - 0.10f * v;
        return art::Mix(art::Hex(0x6f8a2c), art::Hex(0xc4d66a), k);
    });
    // A faint grid of pixel cells, as on a real liquid-crystal glass.
    const gfx::Rect box = Clip(canvas, g);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if ((x - g.left) % 3 == 2 || (y - g.top) % 3 == 2) canvas.Shade(x, y, 0.96f);
    art::Bevel(canvas, g, 2, colours::kShadow, colours::kHighlight, true, 0.35f);
    GlassSheen(canvas, g, 0.08f);
}

void GlassSheen(Canvas& canvas, gfx::Rect r, float strength) {
    const gfx::Rect box = Clip(canvas, r);
    const float h = float(std::max(1, r.height()));
    for (int y = box.top; y < box.bottom; ++y) {
        const float v = (float(y - r.top) + 0.5f) / h;
        const float k = strength * (v < 0.45f ? 1.0f - v / 0.45f * 0.6f : 0.15f);
        for (int x = box.left; x < box.right; ++x)
            canvas.Set(x, y, art::Screen(canvas.colour(x, y), Rgb{k, k, k}), canvas.alpha(x, y));
    }
}

void Legend(Canvas& canvas, std::string_view face, std::string_view text, gfx::Rect r,
            unsigned format, Rgb ink) {
    const gfx::BitmapFont* font = art::ArtFont(face);
    if (!font) return;
    // Paint-filled engraving: the letters sit in a cut whose lower edge catches a dark line.
    art::EmbossedText(canvas, *font, text, r, format, ink, art::Darken(ink, 0.75f),
                      colours::kShadow);
}

float DialAngle(int i, int positions) {
    if (positions < 2) return -kPi / 2;
    // Screen angles: y grows downwards, so the minimum (225 degrees in mathematical terms,
    // lower left) is at +135 degrees and the maximum (lower right) at +45 degrees.
    const float t = float(i) / float(positions - 1);
    const float maths = (225.0f - 270.0f * t) * kPi / 180.0f;
    return -maths;
}

void KnobDial(Canvas& canvas, float cx, float cy, float r0, float r1, int positions, Rgb ink) {
    const int marks = positions > 17 ? 11 : std::max(2, positions);
    for (int i = 0; i < marks; ++i) {
        const float a = DialAngle(i, marks);
        const bool end = i == 0 || i == marks - 1;
        const float inner = end ? r0 - 1.5f : r0;
        const float c = std::cos(a), s = std::sin(a);
        // Cut shadow first, then the filled mark.
        art::DrawLine(canvas, cx + c * inner + 0.6f, cy + s * inner + 0.6f, cx + c * r1 + 0.6f,
                      cy + s * r1 + 0.6f, end ? 1.5f : 1.1f, colours::kShadow, 0.6f);
        art::DrawLine(canvas, cx + c * inner, cy + s * inner, cx + c * r1, cy + s * r1,
                      end ? 1.5f : 1.1f, ink, end ? 0.95f : 0.8f);
    }
    // The arc the marks stand on.
    const gfx::Rect box =
        Clip(canvas, {int(cx - r1 - 2), int(cy - r1 - 2), int(cx + r1 + 3), int(cy + r1 + 3)});
    const float rr = r1 + 1.2f;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::abs(std::hypot(dx, dy) - rr) - 0.35f;
            const float cov = art::Coverage(d);
            if (cov <= 0) continue;
            // Only along the 270 degrees the knob turns through (not in the gap at the bottom).
            const float a = std::atan2(dy, dx);  // screen angle
            if (a > kPi / 4 && a < 3 * kPi / 4) continue;
            canvas.Blend(x, y, ink, cov * 0.45f);
        }
}

void Screw(Canvas& canvas, float cx, float cy, float radius, uint32_t seed) {
    art::FillDisc(canvas, cx + 0.7f, cy + 0.9f, radius + 0.4f, art::Solid(colours::kShadow), 0.5f);
    art::FillDisc(
        canvas, cx, cy, radius,
        art::RadialGradient(
            cx - radius * 0.35f, cy - radius * 0.35f, radius * 1.6f,
            {{0, art::Hex(0xf4dc9a)}, {0.55f, art::Hex(0xb08a3e)}, {1, art::Hex(0x5e4416)}}));
    const float a = art::Hash(int(cx), int(cy), seed) * kPi;
    const float c = std::cos(a) * radius * 0.8f, s = std::sin(a) * radius * 0.8f;
    art::DrawLine(canvas, cx - c, cy - s, cx + c, cy + s, std::max(0.8f, radius * 0.3f),
                  art::Hex(0x2a1c08), 0.9f);
}

void InlayFrame(Canvas& canvas, gfx::Rect r, Rgb colour, float opacity) {
    art::Bevel(canvas, Grow(r, 1), 1, colours::kShadow, colours::kShadow, true, 0.5f * opacity);
    art::Bevel(canvas, r, 1, art::Lighten(colour, 0.25f), art::Darken(colour, 0.2f), true, opacity);
}

namespace {

// The glyphs' pixels enlarged into smooth shapes: each output pixel weighs the font pixels
// round it with a Gaussian and cuts at one half, which rounds the staircases of the bitmap
// font into curves while keeping its strokes.
void SmoothLetters(Canvas& out, const gfx::BitmapFont& font, std::string_view text, float x,
                   float y, float scale) {
    const int mw = art::TextWidth(font, text) + 4, mh = font.pixelHeight() + 4;
    gfx::Surface mask(mw, mh, gfx::kBlack);
    gfx::DrawText(mask, font, text, {2, 2, mw - 2, mh - 2}, gfx::kWhite,
                  gfx::kTextLeft | gfx::kTextTop | gfx::kTextSingleLine);
    auto ink = [&](int mx, int my) {
        return (mx >= 0 && my >= 0 && mx < mw && my < mh && mask.GetPixel(mx, my)) ? 1.0f : 0.0f;
    };
    const float sigma = 0.48f;
    for (int oy = 0; oy < out.height(); ++oy)
        for (int ox = 0; ox < out.width(); ++ox) {
            // Position in font pixels (pixel centres at +0.5).
            const float u = (float(ox) + 0.5f - x) / scale + 2.0f;
            const float v = (float(oy) + 0.5f - y) / scale + 2.0f;
            if (u < 0 || v < 0 || u > float(mw) || v > float(mh)) continue;
            float sum = 0, weight = 0;
            const int iu = int(std::floor(u)), iv = int(std::floor(v));
            for (int my = iv - 2; my <= iv + 2; ++my)
                for (int mx = iu - 2; mx <= iu + 2; ++mx) {
                    const float dx = float(mx) + 0.5f - u, dy = float(my) + 0.5f - v;
                    const float g = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
                    sum += g * ink(mx, my);
                    weight += g;
                }
            const float m = sum / weight;
            // The edge is about one output pixel wide whatever the scale.
            const float edge = 0.5f / scale;
            const float cov = art::SmoothStep(0.5f - edge, 0.5f + edge, m);
            if (cov > 0) out.Blend(ox, oy, {1, 1, 1}, cov);
        }
}

}  // namespace

float HeadingWidth(std::string_view face, std::string_view text, float scale) {
    const gfx::BitmapFont* font = art::ArtFont(face);
    return font ? float(art::TextWidth(*font, text)) * scale : 0.0f;
}

float Heading(Canvas& canvas, std::string_view face, std::string_view text, float x, float y,
              float scale, Rgb top, Rgb bottom, float shadow) {
    const gfx::BitmapFont* font = art::ArtFont(face);
    if (!font) return 0;
    const int w = int(std::ceil(float(art::TextWidth(*font, text) + 4) * scale)) + 4;
    const int h = int(std::ceil(float(font->pixelHeight() + 4) * scale)) + 4;
    Canvas letters(w, h);
    SmoothLetters(letters, *font, text, 2, 2, scale);
    const int ox = int(std::floor(x)) - 2, oy = int(std::floor(y)) - 2;
    if (shadow > 0)
        art::DropShadowOf(canvas, letters, ox, oy, scale * 0.5f, scale * 0.7f,
                          std::max(1, int(scale * 0.6f)), shadow);
    // Find the ink's vertical extent so the gradient spans the letters, not the cell.
    int inkTop = h, inkBottom = 0;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (letters.alpha(xx, yy) > 0.5f) {
                inkTop = std::min(inkTop, yy);
                inkBottom = std::max(inkBottom, yy);
            }
    const float span = float(std::max(1, inkBottom - inkTop));
    for (int yy = 0; yy < h; ++yy) {
        const float t = float(yy - inkTop) / span;
        // Gilding: a bright band just above the middle, like light on a rounded letter.
        Rgb c = art::Mix(top, bottom, t);
        const float band = std::exp(-std::pow((t - 0.38f) / 0.12f, 2.0f));
        c = art::Screen(c, Rgb{0.35f, 0.33f, 0.28f} * band);
        for (int xx = 0; xx < w; ++xx) {
            const float a = letters.alpha(xx, yy);
            if (a > 0) canvas.Blend(ox + xx, oy + yy, c, a);
        }
    }
    // A dark rim on the lower right edge of each letter gives it some depth.
    for (int yy = 1; yy < h; ++yy)
        for (int xx = 1; xx < w; ++xx) {
            const float edge = letters.alpha(xx - 1, yy - 1) - letters.alpha(xx, yy);
            if (edge > 0) canvas.Blend(ox + xx, oy + yy, art::Darken(bottom, 0.6f), edge * 0.5f);
        }
    return float(art::TextWidth(*font, text)) * scale;
}

void GraphScreen(Canvas& canvas, gfx::Rect r, int columnWidth, int zeroRow,
                 std::initializer_list<int> rows, std::initializer_list<int> majorColumns) {
    // One flat colour under the bars: the graph combines its bars with the screen by
    // exclusive-or, so any shading here would show as stripes in the bars.
    art::FillRect(canvas, r, art::Solid(colours::kScreen));
    if (columnWidth < 2) return;
    for (int x = r.left + columnWidth - 1; x < r.right; x += columnWidth) {
        for (int row : rows) canvas.Blend(x, r.top + row, colours::kGraticule, 0.9f);
        canvas.Blend(x, r.top + zeroRow, art::Hex(0x3a5878), 1.0f);
    }
    for (int col : majorColumns) {
        const int x = r.left + col * columnWidth - 1;
        if (x < r.left || x >= r.right) continue;
        for (int y = r.top + 1; y < r.bottom - 1; y += 2)
            canvas.Blend(x, y, colours::kGraticule, 0.8f);
    }
}

gfx::Surface FinishOpaque(const Canvas& canvas) {
    gfx::Surface sheet = canvas.ToSurface(colours::kShadow);
    if (sheet.empty()) return sheet;
    const gfx::Colour key = gfx::KeyColour(sheet);
    for (int y = 0; y < sheet.height(); ++y) {
        uint32_t* row = sheet.Row(y);
        for (int x = 0; x < sheet.width(); ++x)
            if ((x || y) && (row[x] & gfx::kPixelMask) == key) row[x] ^= 0x000100;
    }
    return sheet;
}

}  // namespace harmovel::resources::backdrop
