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

// A sheet of the table's size for `picture`, all key colour.
gfx::Surface NewSheet(Picture picture);
// Top-left corner of frame `frame` (from 1) of the picture's sheet.
gfx::Point FrameOrigin(Picture picture, int frame);
// Puts a painted frame into the sheet against the key.
void PutFrame(gfx::Surface& sheet, Picture picture, int frame, const art::Canvas& canvas,
              art::Rgb matte = kPanelMatte);

// Knobs and small mechanical parts (paint_controls_knobs.cpp).
gfx::Surface PaintLargeKnob();     // Picture::kLargeKnob
gfx::Surface PaintSmallKnob();     // Picture::kSmallKnob
gfx::Surface PaintFaderKnob();     // Picture::kFaderKnob
gfx::Surface PaintSpinButton();    // Picture::kSpinButton
gfx::Surface PaintDelaySwitch();   // Picture::kDelaySwitch
gfx::Surface PaintLinkSwitch();    // Picture::kLinkSwitch
gfx::Surface PaintActiveSwitch();  // Picture::kActiveSwitch
gfx::Surface PaintStoreButton();   // Picture::kStoreButton

// Keyboards (paint_controls_keys.cpp).
gfx::Surface PaintManualKeyboard();  // Picture::kManualKeyboard
gfx::Surface PaintPedalKeyboard();   // Picture::kPedalKeyboard

// Tabs, selectors and strips (paint_controls_panels.cpp).
gfx::Surface PaintStopTab();          // Picture::kStopTab
gfx::Surface PaintSectionTab();       // Picture::kSectionTab
gfx::Surface PaintSectionSelector();  // Picture::kSectionSelector
gfx::Surface PaintViewSelector();     // Picture::kViewSelector
gfx::Surface PaintToolStrip();        // Picture::kToolStrip

// The pointer angle of knob frame `frame` (1..64), radians, mathematical sense (y up): from
// 225 degrees at the first frame to -45 degrees at the last, as the knob's drag maps it.
float KnobAngle(int frame);

}  // namespace harmovel::resources::controls
