#pragma once
// Shared pieces of the large backdrops (console, view pages, About): the cabinet wood, the
// lacquered instrument panels, recessed display windows, engraved legends and knob dials.
// The backdrops are painted on an art::Canvas and turned into opaque sheets at the end.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "resources/art.h"
#include "resources/fonts.h"

namespace harmovel::resources::backdrop {

using art::Canvas;
using art::Rgb;

// The palette every backdrop shares, so the views read as parts of one console.
namespace colours {
inline constexpr Rgb kPanel = art::Hex(0x23242a);      // graphite lacquer
inline constexpr Rgb kPanelDeep = art::Hex(0x17181c);  // recessed panel floor
inline constexpr Rgb kLegend = art::Hex(0xf0e6cf);     // paint-filled engraving, warm white
inline constexpr Rgb kGold = art::Hex(0xd8b46a);       // gilded legends and inlay
inline constexpr Rgb kGoldDark = art::Hex(0x7a5a22);
inline constexpr Rgb kShadow = art::Hex(0x000000);
inline constexpr Rgb kHighlight = art::Hex(0xffffff);
inline constexpr Rgb kScreen = art::Hex(0x070b12);  // display glass, nearly black
inline constexpr Rgb kGraticule = art::Hex(0x1c2a3a);
}  // namespace colours

// Long-grained walnut as a shader: straight, coherent grain lines that drift slowly along the
// board, fine pore streaks and a broad variation of tone (for large boards; the grain runs
// along y when `vertical`).
struct Grain {
    Rgb light = art::Hex(0x81502a);
    Rgb dark = art::Hex(0x2a1407);
    float spacing = 6.5f;  // pixels between grain lines
    float drift = 22.0f;   // how far the lines wander across the board
};
art::Shader WalnutBoard(uint32_t seed, bool vertical, Grain grain = {});

// Varnished walnut over `r`, grain along the board (vertical for stiles, horizontal for rails).
void CabinetWood(Canvas& canvas, gfx::Rect r, uint32_t seed, bool vertical, float varnish = 0.8f,
                 Grain grain = {});
// The same board, painted only where it will be seen (the parts lie inside `board`); the
// grain and the gloss are those of the whole board.
void CabinetWoodParts(Canvas& canvas, gfx::Rect board, std::initializer_list<gfx::Rect> parts,
                      uint32_t seed, bool vertical, float varnish = 0.8f, Grain grain = {});

// A lacquered graphite panel with a faint brushed texture, a bevelled edge and an optional
// gilded inlay line `inlay` pixels inside the edge (0: none).
void LacquerPanel(Canvas& canvas, gfx::Rect r, uint32_t seed, int inlay = 0);

// The soft shadow a raised part throws onto what lies below and to its right.
void ContactShadow(Canvas& canvas, gfx::Rect r, float blur, float opacity);

// A window cut into the panel around `inner` (the control's own rectangle): a dark bezel
// `margin` pixels wide, sunk into the surface, and the glass filled with `glass`.
void DisplayWindow(Canvas& canvas, gfx::Rect inner, int margin, Rgb glass, float glassGlow = 0.0f);

// The same cut with a backlit liquid-crystal glass (yellow-green), for dark text.
void BacklitWindow(Canvas& canvas, gfx::Rect inner, int margin);

// A slot the control stands in, sunk `depth` pixels: darker floor, shadow at the top and left.
void Recess(Canvas& canvas, gfx::Rect r, int depth, float radius, Rgb floor);

// An engraved, paint-filled legend in one of the program's faces.
void Legend(Canvas& canvas, std::string_view face, std::string_view text, gfx::Rect r,
            unsigned format, Rgb ink = colours::kLegend);

// The printed scale round a knob centred at (cx, cy): `positions` marks from 225 degrees
// (the minimum) clockwise through 270 degrees to -45 degrees (the maximum), between radii
// r0 and r1; the two end marks are longer. Positions above 17 draw 11 marks.
void KnobDial(Canvas& canvas, float cx, float cy, float r0, float r1, int positions,
              Rgb ink = colours::kLegend);

// The angle in radians (screen angle, y down) of mark `i` of `positions` on a knob dial.
float DialAngle(int i, int positions);

// A slotted brass screw head.
void Screw(Canvas& canvas, float cx, float cy, float radius, uint32_t seed);

// A thin gilded line round `r` with a dark cut under it.
void InlayFrame(Canvas& canvas, gfx::Rect r, Rgb colour = colours::kGold, float opacity = 0.8f);

// A large heading: the face scaled by `scale`, filled with a vertical gradient from `top` to
// `bottom`, with a dark drop shadow. Returns the width painted.
float Heading(Canvas& canvas, std::string_view face, std::string_view text, float x, float y,
              float scale, Rgb top, Rgb bottom, float shadow = 0.6f);
float HeadingWidth(std::string_view face, std::string_view text, float scale);

// The opaque sheet: whatever is not covered shows black, and no pixel other than the top-left
// one has the sheet's key colour, so even a keyed copy of a backdrop shows all of it.
gfx::Surface FinishOpaque(const Canvas& canvas);

// Tints the part of the canvas under `r` with a vertical sheen of glass (top brighter).
void GlassSheen(Canvas& canvas, gfx::Rect r, float strength);

// A display screen for a note graph inside `r`: glass nearly black, with a graticule drawn only
// in the one-pixel gaps between the bars (every `columnWidth` pixels, the last pixel of each
// column) so the bars, which the graph combines with the screen by exclusive-or, keep their
// colour. Rows of dots at the given heights (graph-local y); `zeroRow` is drawn brighter.
// Columns listed in `majorColumns` get a dotted vertical line in the gap before them.
void GraphScreen(Canvas& canvas, gfx::Rect r, int columnWidth, int zeroRow,
                 std::initializer_list<int> rows, std::initializer_list<int> majorColumns);

// The painters of the single pictures, each at exactly its size.
gfx::Surface PaintMainConsole();
void PaintLevelPitchPanel(Canvas& console);  // the L/P EDIT part of the console's view area
gfx::Surface PaintStopsMap();
gfx::Surface PaintSetup(bool alternative);
// Left picture of Param EDIT for a voice-type group: 0 for type 0, 1 for types 1..4, then the
// single types 5, 6, 7 and 8.
gfx::Surface PaintParamLeft(int voiceType);
gfx::Surface PaintParamRight(bool antiphonal);
gfx::Surface PaintAbout();
gfx::Surface PaintLogo();

}  // namespace harmovel::resources::backdrop
