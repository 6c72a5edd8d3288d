#pragma once
// The painters of the control pictures, one per resource number, and what they share.
#include "gfx/surface.h"
#include "resources/art.h"
#include "resources/picture_table.h"

namespace harmovel::resources::controls {

// The transparent key of every control sheet: a magenta the artwork never paints opaque.
inline constexpr gfx::Colour kKey = 0x00FF00FF;

// What the controls mostly sit on: the soft edges of a shape are blended towards it.
inline constexpr art::Rgb kPanelMatte = art::Hex(0x1c1612);

// A sheet of the table's size for `number`, all key colour.
gfx::Surface NewSheet(int number);
// Top-left corner of frame `frame` (from 1) of picture `number`'s sheet.
gfx::Point FrameOrigin(int number, int frame);
// Puts a painted frame into the sheet against the key.
void PutFrame(gfx::Surface& sheet, int number, int frame, const art::Canvas& canvas,
              art::Rgb matte = kPanelMatte);

// Knobs and small mechanical parts (paint_controls_knobs.cpp).
gfx::Surface PaintLargeKnob();     // 193
gfx::Surface PaintSmallKnob();     // 213
gfx::Surface PaintFaderKnob();     // 211
gfx::Surface PaintSpinButton();    // 219
gfx::Surface PaintDelaySwitch();   // 217
gfx::Surface PaintLinkSwitch();    // 154
gfx::Surface PaintActiveSwitch();  // 153
gfx::Surface PaintStoreButton();   // 207

// Keyboards (paint_controls_keys.cpp).
gfx::Surface PaintManualKeyboard();  // 130
gfx::Surface PaintPedalKeyboard();   // 212

// Tabs, selectors and strips (paint_controls_panels.cpp).
gfx::Surface PaintStopTab();          // 197
gfx::Surface PaintSectionTab();       // 200
gfx::Surface PaintSectionSelector();  // 151
gfx::Surface PaintViewSelector();     // 196
gfx::Surface PaintToolStrip();        // 150

// The pointer angle of knob frame `frame` (1..64), radians, mathematical sense (y up): from
// 225 degrees at the first frame to -45 degrees at the last, as the knob's drag maps it.
float KnobAngle(int frame);

}  // namespace harmovel::resources::controls
