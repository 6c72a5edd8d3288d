#pragma once
// Painting primitives for the program's pictures. Everything is painted at build time, so the
// artwork works on a floating-point canvas with coverage (alpha) per pixel: shapes are filled
// with anti-aliased edges from signed distances, surfaces are textured by small "shaders"
// (wood, metal, gradients), and the result is put into a picture sheet at the end, either
// opaque (backdrops) or against the sheet's transparent key colour (control pictures).
//
// Colours going in and out are gfx colours, 0x00BBGGRR; inside the canvas a colour is an Rgb of
// three floats from 0 to 1.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel::resources::art {

// ---------------------------------------------------------------------------------------------
// Colours

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb ToRgb(gfx::Colour c);
gfx::Colour ToColour(Rgb c);          // clamped and rounded
constexpr Rgb Hex(uint32_t rrggbb) {  // written the way artists write colours: 0xRRGGBB
    return {float((rrggbb >> 16) & 0xFF) / 255.0f, float((rrggbb >> 8) & 0xFF) / 255.0f,
            float(rrggbb & 0xFF) / 255.0f};
}

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb Mix(Rgb a, Rgb b, float t);    // a at t = 0, b at t = 1 (t clamped)
Rgb Lighten(Rgb c, float amount);  // towards white
Rgb Darken(Rgb c, float amount);   // towards black
Rgb Screen(Rgb base, Rgb light);   // 1 - (1 - a)(1 - b): adds light without clipping harshly
float Luma(Rgb c);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);

// ---------------------------------------------------------------------------------------------
// Canvas

// Straight (not premultiplied) colour plus coverage per pixel. A new canvas is fully
// transparent unless given a fill.
class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);
    Canvas(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb colour(int x, int y) const { return px_[Index(x, y)]; }
    float alpha(int x, int y) const { return alpha_[Index(x, y)]; }

    // Source-over: `c` with coverage `a` over what is there. Outside the canvas: nothing.
    void Blend(int x, int y, Rgb c, float a);
    // Replaces colour and coverage.
    void Set(int x, int y, Rgb c, float a = 1.0f);
    // Multiplies the colour by `factor` (shading) where the canvas has coverage, weighted by
    // `amount` (0..1), keeping the coverage.
    void Shade(int x, int y, float factor, float amount = 1.0f);
    // Keeps the existing colour, scales coverage (used to cut shapes out with a mask).
    void ScaleAlpha(int x, int y, float k);

    // Composites another canvas at (x, y) with an overall opacity.
    void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);

    // The opaque picture (coverage ignored: colours as painted over `matte`).
    gfx::Surface ToSurface(Rgb matte = {}) const;
    // Puts the canvas into `sheet` at (x, y). Where the coverage is below `threshold` the sheet
    // gets `key`; elsewhere the colour composited over `matte` (the colour the picture most
    // likely sits on, so that its soft edges blend into it). An opaque pixel that happens to
    // equal the key is nudged by one step so it never turns transparent.
    void PasteKeyed(gfx::Surface& sheet, int x, int y, gfx::Colour key, Rgb matte,
                    float threshold = 0.5f) const;
    // Opaque copy into the sheet (colour over `matte`).
    void PasteOpaque(gfx::Surface& sheet, int x, int y, Rgb matte = {}) const;

  private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> px_;
    std::vector<float> alpha_;
};

// A colour per canvas position (pixel centres are at x + 0.5, y + 0.5).
using Shader = std::function<Rgb(float x, float y)>;
// Signed distance to a shape's edge in pixels: negative inside.
using Distance = std::function<float(float x, float y)>;

Shader Solid(Rgb c);

// ---------------------------------------------------------------------------------------------
// Noise and textures

// Deterministic hash of a lattice point to 0..1.
float Hash(int x, int y, uint32_t seed);
// Smoothly interpolated value noise, 0..1, with features about one unit apart.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of `octaves` noise layers, each twice as fine and half as strong; 0..1.
float Fbm(float x, float y, uint32_t seed, int octaves = 4);

struct WoodStyle {
    Rgb light;        // early wood
    Rgb dark;         // late wood (the grain lines)
    float ringScale;  // pixels between grain lines
    float figure;     // how much the grain waves (0 straight .. 1 strongly figured)
    float pores;      // strength of the fine pore streaks
    float sheen;      // strength of the varnish highlight
    bool vertical;    // grain runs top to bottom (else left to right)
};
WoodStyle Walnut();
WoodStyle Oak();
WoodStyle DarkWalnut();
// Wood surface as a shader; `seed` picks the plank.
Shader Wood(const WoodStyle& style, uint32_t seed);
// The gloss of a varnished surface over `r`: a broad soft highlight falling diagonally from
// the upper left, plus a faint reflection band.
void Varnish(Canvas& canvas, gfx::Rect r, float strength);

// Brushed metal: fine streaks along x (or y when vertical) over `base`.
Shader BrushedMetal(Rgb base, uint32_t seed, float streaks = 0.12f, bool vertical = false);
// Turned (lathe-machined) metal around (cx, cy): concentric fine rings and the anisotropic
// highlight that such a surface shows, strongest along `lightAngle` (radians, screen angle with
// y downwards) and its opposite.
Shader TurnedMetal(Rgb base, float cx, float cy, uint32_t seed, float lightAngle = -2.3f,
                   float strength = 0.35f);

struct Stop {
    float at;  // 0..1
    Rgb colour;
};
// Gradient along the direction from (x0, y0) to (x1, y1), through the stops in order.
Shader LinearGradient(float x0, float y0, float x1, float y1, std::vector<Stop> stops);
Shader VerticalGradient(float top, float bottom, Rgb a, Rgb b);
Shader HorizontalGradient(float left, float right, Rgb a, Rgb b);
Shader RadialGradient(float cx, float cy, float radius, std::vector<Stop> stops);

// ---------------------------------------------------------------------------------------------
// Shapes (signed distances) and filling

Distance DiscShape(float cx, float cy, float radius);
Distance RingShape(float cx, float cy, float inner, float outer);
// Rectangle [left, right) x [top, bottom) in pixel edges with corner radius.
Distance RoundedRectShape(float left, float top, float right, float bottom, float radius);
// A thick line with round ends (a capsule).
Distance CapsuleShape(float x0, float y0, float x1, float y1, float halfWidth);
// Any simple polygon (points in pixel-edge coordinates).
Distance PolygonShape(std::vector<gfx::Point> points);
Distance PolygonShapeF(std::vector<std::pair<float, float>> points);
Distance Intersection(Distance a, Distance b);
Distance Subtraction(Distance a, Distance b);  // a without b

// Coverage of a pixel whose centre has the distance d: a one-pixel soft edge.
inline float Coverage(float d) { return Clamp01(0.5f - d); }

// Fills the shape with the shader at `opacity`, only inside `bounds` (canvas coordinates;
// an empty rectangle means the whole canvas).
void Fill(Canvas& canvas, const Distance& shape, const Shader& shader, float opacity = 1.0f,
          gfx::Rect bounds = {});
// Shades what is already there by `factor` inside the shape (e.g. 0.7 darkens, 1.2 brightens).
void ShadeShape(Canvas& canvas, const Distance& shape, float factor, float amount = 1.0f,
                gfx::Rect bounds = {});
// Strokes the shape's outline: a band of `width` pixels centred `inset` pixels inside the edge.
void Stroke(Canvas& canvas, const Distance& shape, Rgb colour, float width, float inset = 0.5f,
            float opacity = 1.0f, gfx::Rect bounds = {});

void FillRect(Canvas& canvas, gfx::Rect r, const Shader& shader, float opacity = 1.0f);
void FillRoundedRect(Canvas& canvas, gfx::Rect r, float radius, const Shader& shader,
                     float opacity = 1.0f);
void FillDisc(Canvas& canvas, float cx, float cy, float radius, const Shader& shader,
              float opacity = 1.0f);
void DrawLine(Canvas& canvas, float x0, float y0, float x1, float y1, float width, Rgb colour,
              float opacity = 1.0f);

// Raised (light top-left, dark bottom-right) or sunken bevel of `depth` pixels inside `r`.
void Bevel(Canvas& canvas, gfx::Rect r, int depth, Rgb light, Rgb dark, bool raised = true,
           float opacity = 1.0f);
// The same for a rounded shape: highlights the edge band facing the light.
void BevelShape(Canvas& canvas, const Distance& shape, float depth, float strength, bool raised,
                gfx::Rect bounds = {});

// A soft shadow of `shape` offset by (dx, dy), blurred by `blur` pixels, under what is there.
void DropShadow(Canvas& canvas, const Distance& shape, float dx, float dy, float blur,
                float opacity, Rgb colour = {});
// A soft shadow of a whole canvas's coverage (for composite shapes).
void DropShadowOf(Canvas& canvas, const Canvas& shape, int x, int y, float dx, float dy, int blur,
                  float opacity, Rgb colour = {});
// Soft outer glow around a shape (lit lamps, lit tabs).
void Glow(Canvas& canvas, const Distance& shape, float radius, Rgb colour, float opacity);

// ---------------------------------------------------------------------------------------------
// Text

// The font to paint with by face name ("KYL13", "Sans", "EFX812"); nullptr if missing.
const gfx::BitmapFont* ArtFont(std::string_view face);

// Plain text with the gfx format flags (kTextCenter | kTextVCenter | kTextSingleLine ...).
void Text(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
          unsigned format, Rgb colour, float opacity = 1.0f, int extraSpacing = 0);
// Engraved (cut into the surface: dark letters with a light lower-right rim) or embossed
// (standing out: light upper-left rim, dark lower-right shadow) text.
void EngravedText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
                  unsigned format, Rgb ink, Rgb rim, int extraSpacing = 0);
void EmbossedText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, gfx::Rect r,
                  unsigned format, Rgb face, Rgb highlight, Rgb shadow, int extraSpacing = 0);
// Text drawn at twice or more the font's size (each font pixel becomes a smooth blob of
// `scale` pixels), for headings on backdrops.
void ScaledText(Canvas& canvas, const gfx::BitmapFont& font, std::string_view text, float x,
                float y, float scale, Rgb colour, float opacity = 1.0f);
int TextWidth(const gfx::BitmapFont& font, std::string_view text, int extraSpacing = 0);

// ---------------------------------------------------------------------------------------------
// Keyboard keys

// The shade of an ivory natural at (u across 0..1, v along 0..1 from the player's far end),
// pressed keys a little darker and shaded towards the far end.
Rgb IvoryShade(float u, float v, bool pressed, uint32_t seed);
// An ebony sharp: dark with a highlight band along its top face.
Rgb EbonyShade(float u, float v, bool pressed, uint32_t seed);
// Paints a whole key in `r`: naturals with rounded front corners, sharps with a bevelled top.
void IvoryKey(Canvas& canvas, gfx::Rect r, bool pressed, uint32_t seed);
void EbonyKey(Canvas& canvas, gfx::Rect r, bool pressed, uint32_t seed);

}  // namespace harmovel::resources::art
