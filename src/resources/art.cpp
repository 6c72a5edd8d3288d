/*
 * Draws textures, shapes, lettering and keyboard keys in software on a floating-point canvas that
 * keeps a colour and an opacity per pixel. A shader gives the colour at a point and a shape gives
 * a signed distance, negative inside; Fill samples both at pixel centres and blends the colour by
 * the coverage it gets from the distance. Bevels, shadows and glows work from such distances too,
 * while text goes through a mask of glyph pixels. Noise depends on coordinates and a seed alone,
 * so equal input paints an equal picture. ToSurface and the paste methods finally lay the canvas
 * over a matte colour.
 */
#include "resources/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gfx/text.h"
#include "resources/fonts.h"

namespace harmovel::resources::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Frac(float v) { return v - std::floor(v); }

// An empty rectangle stands for the whole canvas, and any other is clipped to it. Callers for whom
// empty should mean "draw nothing" have to test for that themselves, as FillRect does.
gfx::Rect Whole(const Canvas& c, gfx::Rect bounds) {
    const gfx::Rect all{0, 0, c.width(), c.height()};
    return bounds.empty() ? all : gfx::Intersect(bounds, all);
}

// The stops must be in ascending order of position. Below the first and above the last the end
// colours carry on. Two stops at one position make a hard edge: with stops at 0, 0.5, 0.5 and 1, a
// t of 0.5 gives the second colour and anything just above it starts from the third.
Rgb AtStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            const float k = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
            return Mix(stops[i - 1].colour, stops[i].colour, k);
        }
    }
    return stops.back().colour;
}

// Renders a line of text as a coverage mask the size of `r` (1 where a glyph has ink).
std::vector<float> TextMask(const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
                            unsigned format, int extraSpacing) {
    // The text is drawn white on black at the origin of a scratch surface, so only the size of `r`
    // matters here; BlendMask adds its position later. The test below relies on black reading back
    // as zero.
    gfx::Surface mask(r.width(), r.height(), gfx::kBlack);
    gfx::DrawText(mask, font, text, gfx::Rect{0, 0, r.width(), r.height()}, gfx::kWhite, format,
                  extraSpacing);
    std::vector<float> out(size_t(r.width()) * size_t(r.height()));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            out[size_t(y) * size_t(r.width()) + size_t(x)] = mask.GetPixel(x, y) ? 1.0f : 0.0f;
    return out;
}

// The mask must have been made for a rectangle of the same size as `r`, since its rows are found
// by that width. dx and dy shift the whole print, which lets one mask serve for shadow, rim and
// face. Pixels that land off the canvas are dropped by Blend.
void BlendMask(Canvas& canvas, const std::vector<float>& mask, gfx::Rect r, int dx, int dy,
               Rgb colour, float opacity) {
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const float m = mask[size_t(y) * size_t(r.width()) + size_t(x)];
            if (m > 0) canvas.Blend(r.left + x + dx, r.top + y + dy, colour, m * opacity);
        }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colours

Rgb ToRgb(gfx::Colour c) {
    return {float(gfx::RedOf(c)) / 255.0f, float(gfx::GreenOf(c)) / 255.0f,
            float(gfx::BlueOf(c)) / 255.0f};
}

gfx::Colour ToColour(Rgb c) {
    // Clamping comes first because shading can push a channel past 1, which would wrap in eight
    // bits. Rounding to nearest takes 0.5 to 128, not 127.
    auto channel = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); };
    return gfx::Rgb(channel(c.r), channel(c.g), channel(c.b));
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The two edges must differ, as their distance is the divisor. The curve is flat at both ends:
// from 0.3 to 0.6, an x of 0.375 gives t = 0.25 and a result of about 0.156, while the midpoint
// 0.45 gives 0.5.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Rgb Mix(Rgb a, Rgb b, float t) {
    // Clamped so that callers may pass a sum that overshoots, as Wood does with its darkness,
    // without leaving the range between the two colours.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighten(Rgb c, float amount) { return Mix(c, {1, 1, 1}, amount); }
Rgb Darken(Rgb c, float amount) { return Mix(c, {0, 0, 0}, amount); }
// Multiplies what each colour lacks to full brightness, so the result lightens but cannot pass 1
// for inputs from 0 to 1: 0.5 over 0.5 gives 0.75. Black leaves the other colour unchanged, which
// is why highlights are faded by scaling white towards black.
Rgb Screen(Rgb a, Rgb b) {
    return {1 - (1 - a.r) * (1 - b.r), 1 - (1 - a.g) * (1 - b.g), 1 - (1 - a.b) * (1 - b.b)};
}
// The Rec. 601 weights, which add up to 1, so a grey keeps its own value.
float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// ---------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      px_(size_t(width_) * size_t(height_)),
      alpha_(size_t(width_) * size_t(height_), 0.0f) {}

// The delegated constructor leaves the canvas fully transparent; this one makes it opaque as well
// as coloured.
Canvas::Canvas(int width, int height, Rgb fill) : Canvas(width, height) {
    std::fill(px_.begin(), px_.end(), fill);
    std::fill(alpha_.begin(), alpha_.end(), 1.0f);
}

// Source-over blending with colours that are not premultiplied by their opacity, hence the
// division by the combined opacity. Painting at 0.5 over a pixel of opacity 0.5 gives 0.75 in all,
// made of two thirds new colour and one third old. Over a fully transparent pixel the old colour
// has no weight, so whatever was stored there cannot bleed in.
void Canvas::Blend(int x, int y, Rgb c, float a) {
    if (!Inside(x, y) || a <= 0) return;
    a = std::min(a, 1.0f);
    const size_t i = Index(x, y);
    const float da = alpha_[i];
    const float out = a + da * (1 - a);
    if (out <= 0) return;
    const Rgb d = px_[i];
    const float wd = da * (1 - a);
    px_[i] = {(c.r * a + d.r * wd) / out, (c.g * a + d.g * wd) / out, (c.b * a + d.b * wd) / out};
    alpha_[i] = out;
}

// Replaces colour and opacity without blending. Effects that have worked out the final pixel
// themselves use it, passing the old opacity back when that should stay.
void Canvas::Set(int x, int y, Rgb c, float a) {
    if (!Inside(x, y)) return;
    px_[Index(x, y)] = c;
    alpha_[Index(x, y)] = Clamp01(a);
}

void Canvas::Shade(int x, int y, float factor, float amount) {
    if (!Inside(x, y) || amount <= 0) return;
    Rgb& c = px_[Index(x, y)];
    // The amount fades the factor towards 1: a factor of 0.8 at amount 0.5 multiplies by 0.9.
    // Opacity is untouched, so shading a transparent pixel does not make it appear.
    const float k = 1 + (factor - 1) * Clamp01(amount);
    c = c * k;
}

void Canvas::ScaleAlpha(int x, int y, float k) {
    if (!Inside(x, y)) return;
    alpha_[Index(x, y)] = Clamp01(alpha_[Index(x, y)] * k);
}

// The source's own opacity is multiplied by `opacity`, and Blend clips at the edges, so x and y
// may be negative or place part of the source outside.
void Canvas::Draw(const Canvas& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const float a = src.alpha(sx, sy) * opacity;
            if (a > 0) Blend(x + sx, y + sy, src.colour(sx, sy), a);
        }
}

gfx::Surface Canvas::ToSurface(Rgb matte) const {
    gfx::Surface out(width_, height_);
    PasteOpaque(out, 0, 0, matte);
    return out;
}

void Canvas::PasteKeyed(gfx::Surface& sheet, int x, int y, gfx::Colour key, Rgb matte,
                        float threshold) const {
    // Reduced to the pixel bits first, so that the comparison with a converted colour below is not
    // upset by extra high bits in the caller's value.
    key &= gfx::kPixelMask;
    for (int sy = 0; sy < height_; ++sy)
        for (int sx = 0; sx < width_; ++sx) {
            const size_t i = Index(sx, sy);
            // A keyed sheet has no partial opacity, so each pixel becomes either key or solid. One
            // exactly at the threshold is kept, and soft edges above it are mixed with the matte,
            // which should therefore resemble the background the picture will stand on.
            if (alpha_[i] < threshold) {
                sheet.SetPixel(x + sx, y + sy, key);
                continue;
            }
            // A painted pixel that happens to equal the key would be taken for background, so it
            // is nudged below. Flipping the lowest green bit cannot carry into the next channel,
            // as adding one to a green of 255 would.
            gfx::Colour c = ToColour(Mix(matte, px_[i], alpha_[i]));
            if (c == key) c ^= 0x000100;  // one step of green off the key
            sheet.SetPixel(x + sx, y + sy, c);
        }
}

void Canvas::PasteOpaque(gfx::Surface& sheet, int x, int y, Rgb matte) const {
    for (int sy = 0; sy < height_; ++sy)
        for (int sx = 0; sx < width_; ++sx) {
            const size_t i = Index(sx, sy);
            sheet.SetPixel(x + sx, y + sy, ToColour(Mix(matte, px_[i], alpha_[i])));
        }
}

Shader Solid(Rgb c) {
    return [c](float, float) { return c; };
}

// ---------------------------------------------------------------------------------------------
// Noise and textures

float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
    // defined. Changing the constants or shifts changes every texture built on this.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Hashes the four lattice points around the position and interpolates between them. Floor, rather
// than a cast, keeps the cells equal in size on both sides of zero.
float ValueNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Easing the fractions makes the slope zero at each lattice point; with plain linear fractions
    // the cell borders would show as creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        // A step slightly off 2 keeps the lattices of successive octaves from lining up, which
        // would leave a visible grid.
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    return total > 0 ? sum / total : 0;
}

WoodStyle Walnut() { return {Hex(0x7a4a2a), Hex(0x3e2212), 9.0f, 0.55f, 0.35f, 0.25f, true}; }
WoodStyle DarkWalnut() { return {Hex(0x5a341c), Hex(0x26140a), 8.0f, 0.6f, 0.3f, 0.22f, true}; }
WoodStyle Oak() { return {Hex(0xc09058), Hex(0x8a5a2e), 6.5f, 0.35f, 0.55f, 0.2f, true}; }

// The style and seed are copied into the shader, so it may outlive the caller's objects. Each
// noise layer adds its own offset to the seed; with a shared seed the layers would repeat one
// another's pattern. Layers sampled with a smaller scale along than across come out stretched with
// the grain.
Shader Wood(const WoodStyle& style, uint32_t seed) {
    return [style, seed](float x, float y) {
        // Along and across the grain.
        const float along = style.vertical ? y : x;
        const float across = style.vertical ? x : y;
        // The figure: the grain lines wander across slowly along the board.
        const float wander = (Fbm(across / 90.0f, along / 260.0f, seed, 3) - 0.5f) * 2.0f;
        const float burl = (Fbm(across / 23.0f, along / 60.0f, seed + 7, 2) - 0.5f);
        // At a figure of 1 the wander moves the grain by up to 38 units sideways and the burl by
        // up to 4.5; at 0 only the small ring noise below still bends it.
        const float t = across + style.figure * (wander * 38.0f + burl * 9.0f);
        const float ringPos = t / style.ringScale + Fbm(across / 40.0f, along / 30.0f, seed + 3, 2);
        // The fraction is the place within one ring, and a ring is ringScale units wide before
        // distortion. The late wood below is zero at both 0 and 1 and peaks at 0.92, so
        // neighbouring rings meet without a jump.
        const float f = Frac(ringPos);
        // Late wood: a sharp dark line with a soft lead-in.
        const float late = SmoothStep(0.55f, 0.92f, f) * (1 - SmoothStep(0.92f, 1.0f, f));
        const float band = Fbm(across / 14.0f, along / 120.0f, seed + 11, 3);
        // Plain wood sits at 0.25 of the way to the dark colour. With a neutral band of 0.5, full
        // late wood brings it to 0.80; pores can add more, and Mix caps the total at 1.
        float dark = 0.55f * late + 0.35f * (band - 0.5f) + 0.25f;
        // Pores: fine dark streaks running with the grain.
        const float pore = ValueNoise(across * 0.9f, along * 0.045f, seed + 17);
        // Only noise above 0.72 leaves a mark, so the streaks stay sparse.
        dark += style.pores * SmoothStep(0.72f, 0.95f, pore) * 0.6f;
        Rgb c = Mix(style.light, style.dark, dark);
        // Broad variation in tone between parts of the board.
        const float tone = Fbm(across / 160.0f, along / 160.0f, seed + 29, 2);
        // A neutral tone of 0.5 multiplies by exactly 1; the extremes are 0.88 and 1.12.
        c = c * (0.88f + 0.24f * tone);
        // Flecks of light in the early wood, as varnish catches it.
        const float fleck = ValueNoise(across * 0.6f, along * 0.12f, seed + 31);
        c = c * (1 + style.sheen * 0.25f * SmoothStep(0.8f, 1.0f, fleck));
        return c;
    };
}

// Lightens what is already painted and leaves opacity as it was, so it has to run after the
// surface has been filled.
void Varnish(Canvas& canvas, gfx::Rect r, float strength) {
    const gfx::Rect box = Whole(canvas, r);
    const float w = float(r.width()), h = float(r.height());
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            // Measured from `r` and not from the clipped box, so the light stays in place when
            // part of the rectangle lies off the canvas.
            const float u = (float(x - r.left) + 0.5f) / w, v = (float(y - r.top) + 0.5f) / h;
            // Diagonal light from the upper left, falling off smoothly.
            const float broad = std::exp(-std::pow((u + v - 0.55f) / 0.45f, 2.0f));
            const float band = std::exp(-std::pow((u * 0.8f + v - 0.35f) / 0.05f, 2.0f));
            // The sum of a wide glow and a narrow streak. In the middle of the rectangle, u = v =
            // 0.5, the glow is exp(-1), about 0.37, and the streak practically nothing, so full
            // strength screens with about 0.08.
            const float k = strength * (0.22f * broad + 0.10f * band);
            if (canvas.alpha(x, y) > 0)
                canvas.Set(x, y, Screen(canvas.colour(x, y), Rgb{k, k, k * 0.95f}),
                           canvas.alpha(x, y));
        }
}

Shader BrushedMetal(Rgb base, uint32_t seed, float streaks, bool vertical) {
    return [=](float x, float y) {
        const float along = vertical ? y : x;
        const float across = vertical ? x : y;
        // The along coordinate is scaled far more weakly than the across one, which draws the
        // noise out into long streaks. Each layer is centred on zero below, so `streaks` changes
        // the contrast without shifting the average much, and 0 gives the flat base colour.
        const float fine = ValueNoise(along * 0.04f, across * 1.7f, seed);
        const float coarse = ValueNoise(along * 0.01f, across * 0.35f, seed + 5);
        const float grit = Hash(int(along * 0.5f), int(across), seed + 9);
        const float k =
            1 + streaks * ((fine - 0.5f) * 1.6f + (coarse - 0.5f) * 0.8f + (grit - 0.5f) * 0.3f);
        return base * k;
    };
}

Shader TurnedMetal(Rgb base, float cx, float cy, uint32_t seed, float lightAngle, float strength) {
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        // Fine lathe rings.
        const float rings =
            ValueNoise(r * 1.6f, 0.5f, seed) * 0.6f + ValueNoise(r * 4.1f, 3.5f, seed + 1) * 0.4f;
        // Anisotropic highlight: a bow tie along the light direction.
        const float c = std::cos(2 * (a - lightAngle));
        // The doubled angle gives two opposite lobes: 1 along the light direction and straight
        // across the centre from it, -1 at right angles, where the clamp cuts it to 0. The fourth
        // power narrows the lobes. The ring noise above varies with radius alone, so the rings
        // close without a seam.
        const float specular = std::pow(std::max(0.0f, c), 4.0f);
        // At strength 1, and leaving the rings aside, the lobes multiply the base by 1.75 and the
        // rest by 0.65.
        const float k = 1 + strength * (specular * 1.1f - 0.35f) + 0.10f * (rings - 0.5f);
        return Screen(base * k, Rgb{1, 1, 1} * (specular * strength * 0.35f));
    };
}

Shader LinearGradient(float x0, float y0, float x1, float y1, std::vector<Stop> stops) {
    const float dx = x1 - x0, dy = y1 - y0;
    // Keeps a gradient whose two points coincide from dividing by zero; t is then 0 throughout and
    // the first stop fills everything.
    const float len2 = std::max(1e-6f, dx * dx + dy * dy);
    return [=, stops = std::move(stops)](float x, float y) {
        // Projects the point onto the gradient line. From (0, 10) to (0, 30), a point at y = 15
        // gives 5 * 20 / 400 = 0.25, whatever its x.
        const float t = ((x - x0) * dx + (y - y0) * dy) / len2;
        return AtStops(stops, Clamp01(t));
    };
}

Shader VerticalGradient(float top, float bottom, Rgb a, Rgb b) {
    return LinearGradient(0, top, 0, bottom, {{0, a}, {1, b}});
}

Shader HorizontalGradient(float left, float right, Rgb a, Rgb b) {
    return LinearGradient(left, 0, right, 0, {{0, a}, {1, b}});
}

// The radius must be above zero, as it divides the distance. Beyond it the last stop continues.
Shader RadialGradient(float cx, float cy, float radius, std::vector<Stop> stops) {
    return [=, stops = std::move(stops)](float x, float y) {
        const float t = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        return AtStops(stops, Clamp01(t));
    };
}

// ---------------------------------------------------------------------------------------------
// Shapes

Distance DiscShape(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// The larger of the two edge distances wins. For radii 6 and 10, a point 8 from the centre gives
// -2, one at 3 gives 3 because it lies in the hole, and one at 12 gives 2.
Distance RingShape(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        return std::max(r - outer, inner - r);
    };
}

Distance RoundedRectShape(float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2, hy = (bottom - top) / 2;
    // A radius larger than half the shorter side would turn the inner rectangle inside out;
    // limited like this, the shape becomes a pill or a disc at most.
    radius = std::min({radius, hx, hy});
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (hx - radius);
        const float qy = std::abs(y - cy) - (hy - radius);
        // Measures to a rectangle shrunk by the radius, then takes the radius off again, which
        // rounds the corners. For 0, 0, 20, 10 with radius 3, the centre gives min(-2, 0) - 3 =
        // -5, the true distance to the long sides, and the corner point (20, 10) gives about 4.24
        // - 3 = 1.24, outside.
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Distance CapsuleShape(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float px = x - x0, py = y - y0, bx = x1 - x0, by = y1 - y0;
        const float len2 = bx * bx + by * by;
        // The nearest point on the segment, held between its ends, which makes the ends round. A
        // segment of no length uses its start point and so becomes a disc.
        const float h = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.0f;
        return std::hypot(px - bx * h, py - by * h) - halfWidth;
    };
}

Distance PolygonShapeF(std::vector<std::pair<float, float>> v) {
    return [v = std::move(v)](float x, float y) {
        // Fewer than three points enclose nothing; the huge distance puts every pixel outside.
        if (v.size() < 3) return 1e9f;
        float d = 1e30f;
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
            const float wx = x - v[i].first, wy = y - v[i].second;
            const float h = Clamp01((wx * ex + wy * ey) / std::max(1e-9f, ex * ex + ey * ey));
            const float bx = wx - ex * h, by = wy - ey * h;
            // Kept squared in the loop, so a single square root at the end is enough.
            d = std::min(d, bx * bx + by * by);
            // Flips the sign for each edge crossed level with the point on one side of it; an odd
            // number of crossings means inside. The points may run either way round, and a region
            // enclosed twice counts as outside. Using >= on one end and < on the other counts a
            // shared corner once.
            const bool c1 = y >= v[i].second, c2 = y<v[j].second, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Distance PolygonShape(std::vector<gfx::Point> points) {
    std::vector<std::pair<float, float>> v;
    v.reserve(points.size());
    for (const auto& p : points) v.emplace_back(float(p.x), float(p.y));
    return PolygonShapeF(std::move(v));
}

// The larger distance is negative only where both are. Outside near a corner it can be less than
// the true distance, so wide glows or shadows of a combined shape may look squarer than expected
// there.
Distance Intersection(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), b(x, y));
    };
}

Distance Subtraction(Distance a, Distance b) {
    // Negating b swaps its inside and outside, which leaves a minus b as an intersection.
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), -b(x, y));
    };
}

void Fill(Canvas& canvas, const Distance& shape, const Shader& shader, float opacity,
          gfx::Rect bounds) {
    // The bounds only limit the pixels visited. They have to enclose the shape and its soft edge,
    // or the drawing is cut off; left empty, the shape is evaluated over the whole canvas.
    const gfx::Rect box = Whole(canvas, bounds);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float cov = Coverage(shape(px, py));
            // The shader runs only where the shape has coverage, so costly textures are not
            // computed for pixels that would stay unpainted.
            if (cov > 0) canvas.Blend(x, y, shader(px, py), cov * opacity);
        }
}

void ShadeShape(Canvas& canvas, const Distance& shape, float factor, float amount,
                gfx::Rect bounds) {
    const gfx::Rect box = Whole(canvas, bounds);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const float cov = Coverage(shape(float(x) + 0.5f, float(y) + 0.5f));
            if (cov > 0) canvas.Shade(x, y, factor, cov * amount);
        }
}

void Stroke(Canvas& canvas, const Distance& shape, Rgb colour, float width, float inset,
            float opacity, gfx::Rect bounds) {
    const gfx::Rect box = Whole(canvas, bounds);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            // The line is centred `inset` inside the outline. A width of 2 and an inset of 3 cover
            // distances from -4 to -2; a negative inset puts the line outside.
            const float cov = Coverage(std::abs(d + inset) - width / 2);
            if (cov > 0) canvas.Blend(x, y, colour, cov * opacity);
        }
}

void FillRect(Canvas& canvas, gfx::Rect r, const Shader& shader, float opacity) {
    const gfx::Rect box = Whole(canvas, r);
    // Whole has already widened an empty rectangle to the full canvas, so without this test it
    // would flood everything.
    if (r.empty()) return;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            canvas.Blend(x, y, shader(float(x) + 0.5f, float(y) + 0.5f), opacity);
}

void FillRoundedRect(Canvas& canvas, gfx::Rect r, float radius, const Shader& shader,
                     float opacity) {
    if (r.empty()) return;
    Fill(canvas,
         RoundedRectShape(float(r.left), float(r.top), float(r.right), float(r.bottom), radius),
         shader, opacity, r);
}

void FillDisc(Canvas& canvas, float cx, float cy, float radius, const Shader& shader,
              float opacity) {
    // One pixel more than the radius on each side leaves room for the soft edge.
    const gfx::Rect r{int(std::floor(cx - radius - 1)), int(std::floor(cy - radius - 1)),
                      int(std::ceil(cx + radius + 1)), int(std::ceil(cy + radius + 1))};
    Fill(canvas, DiscShape(cx, cy, radius), shader, opacity, r);
}

void DrawLine(Canvas& canvas, float x0, float y0, float x1, float y1, float width, Rgb colour,
              float opacity) {
    // Half the width plus one pixel for the soft edge, added around both ends in whichever order
    // they come.
    const float m = width / 2 + 1;
    const gfx::Rect r{int(std::floor(std::min(x0, x1) - m)), int(std::floor(std::min(y0, y1) - m)),
                      int(std::ceil(std::max(x0, x1) + m)), int(std::ceil(std::max(y0, y1) + m))};
    Fill(canvas, CapsuleShape(x0, y0, x1, y1, width / 2), Solid(colour), opacity, r);
}

void Bevel(Canvas& canvas, gfx::Rect r, int depth, Rgb light, Rgb dark, bool raised,
           float opacity) {
    if (!raised) std::swap(light, dark);
    for (int i = 0; i < depth; ++i) {
        // Rings fade inwards without reaching zero: a depth of 3 at full opacity gives 1, 0.75 and
        // 0.5.
        const float a = opacity * (1.0f - float(i) / float(depth + 1));
        const int l = r.left + i, t = r.top + i, rr = r.right - 1 - i, b = r.bottom - 1 - i;
        // Stops once the rings have met in the middle of a rectangle too small for the depth.
        if (rr < l || b < t) break;
        for (int x = l; x <= rr; ++x) {
            canvas.Blend(x, t, light, a);
            canvas.Blend(x, b, dark, a);
        }
        // Starts below the top row and ends above the bottom one, so that the corner pixels are
        // not blended twice.
        for (int y = t + 1; y < b; ++y) {
            canvas.Blend(l, y, light, a);
            canvas.Blend(rr, y, dark, a);
        }
    }
}

void BevelShape(Canvas& canvas, const Distance& shape, float depth, float strength, bool raised,
                gfx::Rect bounds) {
    const gfx::Rect box = Whole(canvas, bounds);
    const float e = 0.75f;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float d = shape(px, py);
            // Leaves out pixels beyond the soft edge and those deeper inside than the bevel, which
            // also saves the four further shape samples.
            if (d > 0.5f || d < -depth) continue;
            // Outward normal from the distance gradient; light from the upper left.
            const float nx = shape(px + e, py) - shape(px - e, py);
            const float ny = shape(px, py + e) - shape(px, py - e);
            const float len = std::hypot(nx, ny);
            // Where the distance has no slope, as at the centre of a disc, there is no direction
            // to light.
            if (len <= 0) continue;
            // The top edge of a raised shape has the normal (0, -1), which gives -0.707, so k is
            // negative and the edge is lightened below; the bottom edge gives +0.707 and is
            // darkened.
            float facing = -(nx * -0.707f + ny * -0.707f) / len;  // +1 facing away from light
            if (!raised) facing = -facing;
            // Full at the outline and falling evenly to 0 at `depth` inside it.
            const float band = 1 - Clamp01(-d / depth);
            const float cov = Coverage(d);
            const float k = facing * strength * band * cov;
            if (k > 0)
                canvas.Shade(x, y, 1 - k, 1.0f);
            else
                canvas.Set(x, y, Screen(canvas.colour(x, y), Rgb{1, 1, 1} * (-k)),
                           canvas.alpha(x, y));
        }
}

void DropShadow(Canvas& canvas, const Distance& shape, float dx, float dy, float blur,
                float opacity, Rgb colour) {
    // Keeps the two edges given to SmoothStep apart; a blur of 0 would otherwise divide by zero.
    blur = std::max(blur, 0.5f);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = shape(float(x) + 0.5f - dx, float(y) + 0.5f - dy);
            // Half strength lies on the shifted outline, fading to none at `blur` outside it and
            // full at `blur` inside.
            const float s = opacity * (1 - SmoothStep(-blur, blur, d));
            if (s <= 0.002f) continue;
            // Under what is there: the existing pixel stays on top.
            const float a = canvas.alpha(x, y);
            const Rgb c = canvas.colour(x, y);
            // Blending with the roles swapped: the shadow gets only the share the existing pixel
            // leaves open, so opaque pixels do not change. Hence it can be called after the object
            // has been drawn. The skip above keeps `out` above zero for the division.
            const float out = a + s * (1 - a);
            const float ws = s * (1 - a);
            canvas.Set(x, y, (c * a + colour * ws) * (1 / out), out);
        }
}

void DropShadowOf(Canvas& canvas, const Canvas& shape, int x, int y, float dx, float dy, int blur,
                  float opacity, Rgb colour) {
    // Box blur of the coverage, twice, which is close enough to a Gaussian for a shadow.
    const int w = shape.width(), h = shape.height(), m = blur * 2 + 2;
    // Each of the two passes spreads the shape by `blur`, and the margin holds both with two cells
    // to spare. A 10 by 10 shape with blur 3 gets a margin of 8 and a 26 by 26 buffer. The clamps
    // at the border therefore read only zeros.
    const int bw = w + 2 * m, bh = h + 2 * m;
    std::vector<float> a(size_t(bw) * size_t(bh), 0.0f), t(a.size());
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            a[size_t(sy + m) * bw + size_t(sx + m)] = shape.alpha(sx, sy);
    // Each pass averages along rows into t and then along columns back into a, which costs far
    // less than a square window. With blur 0 the coverage is used as copied.
    for (int pass = 0; pass < 2 && blur > 0; ++pass) {
        for (int yy = 0; yy < bh; ++yy)
            for (int xx = 0; xx < bw; ++xx) {
                float s = 0;
                for (int k = -blur; k <= blur; ++k) {
                    const int xk = std::clamp(xx + k, 0, bw - 1);
                    s += a[size_t(yy) * bw + size_t(xk)];
                }
                t[size_t(yy) * bw + size_t(xx)] = s / float(2 * blur + 1);
            }
        for (int yy = 0; yy < bh; ++yy)
            for (int xx = 0; xx < bw; ++xx) {
                float s = 0;
                for (int k = -blur; k <= blur; ++k) {
                    const int yk = std::clamp(yy + k, 0, bh - 1);
                    s += t[size_t(yk) * bw + size_t(xx)];
                }
                a[size_t(yy) * bw + size_t(xx)] = s / float(2 * blur + 1);
            }
    }
    // The margin is taken off again so the shadow lines up with the shape at x, y. The offset is
    // rounded to whole pixels.
    const int ox = x + int(std::lround(dx)) - m, oy = y + int(std::lround(dy)) - m;
    for (int yy = 0; yy < bh; ++yy)
        for (int xx = 0; xx < bw; ++xx) {
            const float s = a[size_t(yy) * bw + size_t(xx)] * opacity;
            const int cx = ox + xx, cy = oy + yy;
            if (s <= 0.002f || !canvas.Inside(cx, cy)) continue;
            const float ca = canvas.alpha(cx, cy);
            const Rgb c = canvas.colour(cx, cy);
            const float out = ca + s * (1 - ca);
            const float ws = s * (1 - ca);
            canvas.Set(cx, cy, (c * ca + colour * ws) * (1 / out), out);
        }
}

void Glow(Canvas& canvas, const Distance& shape, float radius, Rgb colour, float opacity) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            // Only the outside is lit, so the shape itself is not tinted. A radius of 0 lets no
            // pixel through and so never reaches the division.
            if (d <= 0 || d > radius) continue;
            // Squared below, so the glow fades out gently: halfway to the radius a quarter of the
            // opacity is left.
            const float k = 1 - d / radius;
            canvas.Blend(x, y, colour, opacity * k * k);
        }
}

// ---------------------------------------------------------------------------------------------
// Text

const gfx::BitmapFont* ArtFont(std::string_view face) { return FindFont(face); }

int TextWidth(const gfx::BitmapFont& font, std::string_view text, int extraSpacing) {
    return gfx::MeasureText(font, text, extraSpacing);
}

void Text(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
          unsigned format, Rgb colour, float opacity, int extraSpacing) {
    if (r.empty()) return;
    BlendMask(canvas, TextMask(font, text, r, format, extraSpacing), r, 0, 0, colour, opacity);
}

void EngravedText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
                  unsigned format, Rgb ink, Rgb rim, int extraSpacing) {
    if (r.empty()) return;
    const auto mask = TextMask(font, text, r, format, extraSpacing);
    // The rim goes down first, one pixel to the lower right, and the ink then covers all but the
    // sliver that shows as the lit edge of the cut. Drawn the other way round, the rim would wash
    // over the letters.
    BlendMask(canvas, mask, r, 1, 1, rim, 0.55f);
    BlendMask(canvas, mask, r, 0, 0, ink, 1.0f);
}

void EmbossedText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
                  unsigned format, Rgb face, Rgb highlight, Rgb shadow, int extraSpacing) {
    if (r.empty()) return;
    const auto mask = TextMask(font, text, r, format, extraSpacing);
    // Order matters here: shadow to the lower right, highlight to the upper left, and the face
    // last so that both show only around its edges.
    BlendMask(canvas, mask, r, 1, 1, shadow, 0.7f);
    BlendMask(canvas, mask, r, -1, -1, highlight, 0.45f);
    BlendMask(canvas, mask, r, 0, 0, face, 1.0f);
}

void ScaledText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, float x,
                float y, float scale, Rgb colour, float opacity) {
    const int w = TextWidth(font, text) + 2, h = font.pixelHeight() + 2;
    const gfx::Rect r{0, 0, w, h};
    // Exactly the measured text width by the font height; the two pixels added above are taken off
    // again. Only the size counts, as TextMask draws from its own origin.
    const auto mask = TextMask(font, text, gfx::Rect{1, 1, w - 1, h - 1}, gfx::kTextLeft, 0);
    const int mw = w - 2, mh = h - 2;
    auto at = [&](int mx, int my) {
        // Points outside the mask count as empty, so sampling past the border fades the glyphs out
        // and does not read beyond the buffer.
        if (mx < 0 || my < 0 || mx >= mw || my >= mh) return 0.0f;
        return mask[size_t(my) * size_t(mw) + size_t(mx)];
    };
    (void)r;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const int x1 = int(std::ceil(x + float(mw) * scale)),
              y1 = int(std::ceil(y + float(mh) * scale));
    for (int cy = y0; cy < y1; ++cy)
        for (int cx = x0; cx < x1; ++cx) {
            // Goes from canvas pixel back to mask position, so enlarging leaves no gaps; the scale
            // must be above zero. The halves align pixel centres: at scale 2 and x = 0, canvas
            // column 3 gives u = 1.25, three parts of mask column 1 to one of column 2.
            const float u = (float(cx) + 0.5f - x) / scale - 0.5f;
            const float v = (float(cy) + 0.5f - y) / scale - 0.5f;
            const int iu = int(std::floor(u)), iv = int(std::floor(v));
            const float fu = u - float(iu), fv = v - float(iv);
            const float m = (at(iu, iv) * (1 - fu) + at(iu + 1, iv) * fu) * (1 - fv) +
                            (at(iu, iv + 1) * (1 - fu) + at(iu + 1, iv + 1) * fu) * fv;
            // Tightens the blurred edge that interpolation leaves: below 0.3 nothing is drawn,
            // above 0.6 the colour is full, and 0.45 gives half.
            const float cov = SmoothStep(0.3f, 0.6f, m);
            if (cov > 0) canvas.Blend(cx, cy, colour, cov * opacity);
        }
}

// ---------------------------------------------------------------------------------------------
// Keys

Rgb IvoryShade(float u, float v, bool pressed, uint32_t seed) {
    // Aged ivory: warm white with faint grain running along the key.
    Rgb c = Hex(0xf4ecd8);
    const float grain = ValueNoise(u * 6.0f, v * 40.0f, seed) - 0.5f;
    c = c * (1 + 0.035f * grain);
    // Rounded top: edges fall off into shadow, a soft highlight near the left third.
    const float edge = std::pow(std::abs(u - 0.5f) * 2, 6.0f);
    // The sixth power keeps the middle flat and drops only near the sides: a tenth of the way in,
    // 0.8 to the sixth is about 0.26, or 4 percent darker, against 16 percent at the very edge.
    c = c * (1 - 0.16f * edge);
    c = Screen(c, Rgb{1, 1, 1} * (0.08f * std::exp(-std::pow((u - 0.35f) / 0.2f, 2.0f))));
    // The far end lies in the shade of the key cheek.
    c = c * (0.90f + 0.10f * SmoothStep(0.0f, 0.25f, v));
    // Applied after the ageing and lighting above, so that grain and highlight still show through
    // the amber.
    if (pressed) {
        // A key held down sinks and glows amber from the lamp under the keyboard.
        c = Mix(c, Hex(0xf2b85a), 0.38f);
        c = c * (0.84f + 0.12f * SmoothStep(0.0f, 0.8f, v));
    }
    return c;
}

// Here u runs across the key and v along it, from 0 at the far end to 1 at the player's end, as in
// IvoryShade.
Rgb EbonyShade(float u, float v, bool pressed, uint32_t seed) {
    Rgb c = Hex(0x1b1714);
    const float grain = ValueNoise(u * 5.0f, v * 30.0f, seed) - 0.5f;
    c = c * (1 + 0.25f * grain);
    // A polished top catches a band of light along the key.
    const float band = std::exp(-std::pow((u - 0.42f) / 0.16f, 2.0f));
    c = Screen(c, Rgb{1, 1, 1} * (0.22f * band * (0.6f + 0.4f * v)));
    // Multiplying would hardly show on a colour this close to black, so the glow is mixed in and
    // then screened on top.
    if (pressed) c = Screen(Mix(c, Hex(0x8a5010), 0.45f), Hex(0x201408));
    return c;
}

void IvoryKey(Canvas& canvas, gfx::Rect r, bool pressed, uint32_t seed) {
    const float w = float(r.width()), h = float(r.height());
    // Captures the locals by reference, so it must not be kept beyond this call.
    const Shader shade = [&](float x, float y) {
        return IvoryShade((x - float(r.left)) / w, (y - float(r.top)) / h, pressed, seed);
    };
    // The body starts 4 pixels above the rectangle while Fill is clipped to it. The upper rounded
    // corners, of radius 2.5, are cut away, leaving a square far end and a rounded front.
    const Distance body =
        RoundedRectShape(float(r.left), float(r.top) - 4, float(r.right), float(r.bottom), 2.5f);
    Fill(canvas, body, shade, 1.0f, r);
    // The front lip: a slightly darker rounded edge where the key turns down.
    for (int x = r.left; x < r.right; ++x)
        for (int k = 1; k <= 3; ++k) canvas.Shade(x, r.bottom - k, 0.78f + 0.06f * float(k), 1.0f);
}

void EbonyKey(Canvas& canvas, gfx::Rect r, bool pressed, uint32_t seed) {
    const float w = float(r.width()), h = float(r.height());
    const Shader shade = [&](float x, float y) {
        return EbonyShade((x - float(r.left)) / w, (y - float(r.top)) / h, pressed, seed);
    };
    // As with the ivory key, the 3 extra pixels push the upper corners, of radius 1.5, out of the
    // clipped area.
    const Distance body =
        RoundedRectShape(float(r.left), float(r.top) - 3, float(r.right), float(r.bottom), 1.5f);
    Fill(canvas, body, shade, 1.0f, r);
    // Sloped front: the last rows of the sharp face the player and catch light.
    const int front = pressed ? 3 : 5;
    // The outermost columns are left dark, so the front looks narrower than the key.
    for (int x = r.left + 1; x < r.right - 1; ++x)
        for (int k = 1; k <= front; ++k) {
            // Brightest at the bottom row and fading upwards: over five rows the opacity runs from
            // 0.59 to 0.15, and over the three rows of a pressed key from about 0.52 to 0.15.
            const float t = float(k) / float(front);
            canvas.Blend(x, r.bottom - k, Hex(0x4a423c), 0.55f * (1 - t) + 0.15f);
        }
}

}  // namespace harmovel::resources::art
