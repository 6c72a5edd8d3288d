/*
 * Holds the fixed lists of pictures, cursors and icons and looks entries up in them by resource
 * number. The rows are compile-time constants, so nothing has to be set up before a lookup and the
 * entries handed out last for the whole run. The table functions expose each list as a span, and
 * the Find functions pass that span to one shared linear search. The registry takes the size of a
 * not yet painted picture from here.
 */
#include "resources/picture_table.h"

#include <algorithm>

namespace harmovel::resources {
namespace {

// The kind does not follow from the frame count: the fader knob and both keyboards are controls
// with a single frame. In each row the frame count has to equal columns times rows, as for the
// large knob: 296 / 37 = 8 each way, so 64 frames, with frame 10 starting at pixel (37, 37).
constexpr PictureKind C = PictureKind::kControl;
constexpr PictureKind B = PictureKind::kBackground;
using P = Picture;

// Sheets of several frames lie in one row, except the knobs' 8 x 8.
constexpr PictureEntry kPictures[] = {
    // picture, sheet w x h, frame w x h, frames, kind, role
    {P::kManualKeyboard, 698, 172, 698, 172, 1, C,
     "manual keyboard: keys up (rows 0-85), keys down (86-171)"},
    {P::kMainConsole, 754, 531, 754, 531, 1, B, "main console"},
    {P::kToolStrip, 972, 23, 324, 23, 3, C, "L/P tool strip, 14 tools: plain, (unused), all lit"},
    {P::kSectionSelector, 162, 17, 81, 17, 2, C, "section selector: released, pressed"},
    {P::kActiveSwitch, 108, 19, 36, 19, 3, C, "Active switch: off, on, pressed"},
    {P::kLinkSwitch, 162, 44, 54, 44, 3, C, "Link switch: off, on, pressed"},
    {P::kLargeKnob, 296, 296, 37, 37, 64, C, "large knob, 64 positions over 270 degrees"},
    {P::kStopsMap, 699, 306, 699, 306, 1, B, "Stops MAP background"},
    {P::kViewSelector, 480, 36, 160, 36, 3, C, "view selector, 4 views: plain, (unused), all lit"},
    {P::kStopTab, 312, 19, 78, 19, 4, C, "stop tab: off, off selected, on, on selected"},
    {P::kSectionTab, 312, 19, 78, 19, 4, C, "section tab: plain, selected, lit, lit selected"},
    {P::kAbout, 457, 261, 457, 261, 1, B, "About panel"},
    {P::kStoreButton, 162, 44, 54, 44, 3, C, "Store button: released, pressed, lit"},
    {P::kSetup, 699, 306, 699, 306, 1, B, "Setup background"},
    {P::kFaderKnob, 22, 29, 22, 29, 1, C, "fader knob"},
    {P::kPedalKeyboard, 398, 180, 398, 180, 1, C,
     "pedal keyboard: keys up (rows 0-89), keys down (90-179)"},
    {P::kSmallKnob, 216, 224, 27, 28, 64, C, "small knob, 64 positions over 270 degrees"},
    {P::kDelaySwitch, 66, 16, 22, 16, 3, C, "delay switch: off, on, pressed"},
    {P::kSpinButton, 105, 36, 21, 36, 5, C,
     "spin button: normal, lower pressed, upper pressed, lower at minimum, upper at maximum"},
    {P::kParamLeftType8, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kParamLeftType5, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kParamLeftType6, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kParamLeftType7, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kSetupAlternative, 699, 306, 699, 306, 1, B, "Setup background, alternative"},
    {P::kParamLeftType0, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kParamRightPlain, 411, 306, 411, 306, 1, B,
     "Param EDIT right picture, without antiphonal outputs"},
    {P::kParamRightAntiphonal, 411, 306, 411, 306, 1, B,
     "Param EDIT right picture, with antiphonal outputs"},
    {P::kParamLeftTypes1To4, 288, 306, 288, 306, 1, B, "Param EDIT left picture, voice-type group"},
    {P::kLogo, 196, 48, 196, 48, 1, B, "About logo"},
};

// Cursor shapes of the note-graph tools.
constexpr CursorEntry kCursors[] = {
    {Cursor::kCrossHair, 32, 32, 15, 15, "line and curve tools: cross-hair"},
    {Cursor::kPencil, 32, 32, 2, 29, "freehand tool: pencil"},
    {Cursor::kColumnArrow, 32, 32, 15, 15, "single-column tool: up-down arrow on a bar"},
    {Cursor::kScale, 32, 32, 15, 15, "scale tool: arrows apart from the zero line"},
    {Cursor::kShift, 32, 32, 15, 15, "shift tool: four-way move"},
    {Cursor::kMirror, 32, 32, 15, 15, "mirror tool: left-right arrows about a line"},
    {Cursor::kNegate, 32, 32, 15, 15, "negate tool: plus-minus flip"},
    {Cursor::kEraser, 32, 32, 5, 26, "clear tool: eraser"},
    {Cursor::kCopy, 32, 32, 1, 1, "copy tool: arrow with a sheet"},
    {Cursor::kPaste, 32, 32, 1, 1, "paste tool: arrow with a clipboard"},
};

// One size serves for both sides, so this row means 32 x 32 pixels.
constexpr IconEntry kIcons[] = {
    {Icon::kProgram, 32, "program icon"},
};

// T is deduced from the span, so callers pass the result of a table function; a bare array such as
// kPictures would not match the parameter.
template <typename T>
const T* FindIn(std::span<const T> table, int number) {
    auto it = std::find_if(table.begin(), table.end(),
                           [number](const T& e) { return e.number() == number; });
    // Points into the constant array itself, not at a copy. With a duplicate number the first row
    // would win.
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::span<const PictureEntry> PictureTable() { return kPictures; }
std::span<const CursorEntry> CursorTable() { return kCursors; }
std::span<const IconEntry> IconTable() { return kIcons; }

// The three kinds are searched apart: 197 gives the stop tab's row, while 172, a cursor's number,
// gives nullptr here.
const PictureEntry* FindPictureEntry(int number) { return FindIn(PictureTable(), number); }
// Dereferences without a check, so it relies on kPictures having a row for every Picture value;
// add the row together with a new enumerator.
const PictureEntry& EntryOf(Picture picture) { return *FindPictureEntry(Number(picture)); }
const CursorEntry* FindCursorEntry(int number) { return FindIn(CursorTable(), number); }
const IconEntry* FindIconEntry(int number) { return FindIn(IconTable(), number); }

}  // namespace harmovel::resources
