#pragma once
// Every picture, cursor and icon resource of the program with its size and frame layout, as
// the views load them. The painters make each sheet exactly this size; the frames of a sheet
// are numbered from 1, left to right, then top to bottom.
#include <span>
#include <string_view>

namespace harmovel::resources {

// The program's pictures by role; the value is the picture's resource number.
enum class Picture : int {
    kManualKeyboard = 130,
    kMainConsole = 131,
    kToolStrip = 150,
    kSectionSelector = 151,
    kActiveSwitch = 153,
    kLinkSwitch = 154,
    kLargeKnob = 193,
    kStopsMap = 195,
    kViewSelector = 196,
    kStopTab = 197,
    kSectionTab = 200,
    kAbout = 203,
    kStoreButton = 207,
    kSetup = 210,
    kFaderKnob = 211,
    kPedalKeyboard = 212,
    kSmallKnob = 213,
    kDelaySwitch = 217,
    kSpinButton = 219,
    kParamLeftType8 = 225,  // Param EDIT left pictures, named by the voice types they show
    kParamLeftType5 = 226,
    kParamLeftType6 = 227,
    kParamLeftType7 = 228,
    kSetupAlternative = 229,
    kParamLeftType0 = 236,
    kParamRightPlain = 237,
    kParamRightAntiphonal = 238,
    kParamLeftTypes1To4 = 239,
    kLogo = 242,
};

// The note-graph tools' cursor shapes by what they show; the value is the resource number.
enum class Cursor : int {
    kCrossHair = 172,    // line and curve tools
    kPencil = 173,       // freehand tool
    kColumnArrow = 174,  // single-column tool
    kScale = 178,
    kShift = 179,
    kMirror = 180,
    kNegate = 181,
    kEraser = 182,  // clear tool
    kCopy = 243,
    kPaste = 244,
};

enum class Icon : int {
    kProgram = 128,
};

constexpr int Number(Picture picture) { return static_cast<int>(picture); }
constexpr int Number(Cursor cursor) { return static_cast<int>(cursor); }
constexpr int Number(Icon icon) { return static_cast<int>(icon); }

enum class PictureKind {
    kControl,     // a control's frames, drawn transparently with the top-left pixel as key
    kBackground,  // a page backdrop or a picture drawn opaque as one frame
};

struct PictureEntry {
    Picture id;
    int width;  // of the whole sheet
    int height;
    int frameWidth;
    int frameHeight;
    int frameCount;  // (width / frameWidth) x (height / frameHeight)
    PictureKind kind;
    std::string_view role;

    int number() const { return Number(id); }
    int columns() const { return width / frameWidth; }
    int rows() const { return height / frameHeight; }
};

struct CursorEntry {
    Cursor id;
    int width;
    int height;
    int hotX;
    int hotY;
    std::string_view role;

    int number() const { return Number(id); }
};

struct IconEntry {
    Icon id;
    int size;  // square
    std::string_view role;

    int number() const { return Number(id); }
};

std::span<const PictureEntry> PictureTable();
std::span<const CursorEntry> CursorTable();
std::span<const IconEntry> IconTable();

// nullptr when the number is not a picture (cursor, icon) of the program.
const PictureEntry* FindPictureEntry(int number);
// The entry of a picture of the program (every Picture has one).
const PictureEntry& EntryOf(Picture picture);
const CursorEntry* FindCursorEntry(int number);
const IconEntry* FindIconEntry(int number);

}  // namespace harmovel::resources
