// Picture 131: the main console, the whole window's backdrop (754 x 531, page coordinates).
// A walnut cabinet: the name board with the rail of section selectors, the graphite control
// panel (view selector, Store and Link, status display, the selected stop's read-outs), the
// view area framed like a music desk, and the keybed with its cheeks under the keyboards.
// The view area itself is the L/P EDIT panel, since that view is the main page showing through.
#include <cmath>

#include "gfx/text.h"
#include "resources/paint_backgrounds_util.h"

namespace harmovel::resources::backdrop {
namespace {

using gfx::Rect;
namespace c = colours;

constexpr int kWidth = 754;
constexpr int kHeight = 531;

// Where the controls of the main page stand (page coordinates), so the artwork frames them.
constexpr Rect kSelectorRail{32, 1, 722, 25};   // section selectors at (38 + 86i, 4), 81 x 17
constexpr Rect kPanel{26, 27, 728, 111};        // the control panel
constexpr Rect kViewSelector{53, 34, 213, 70};  // 160 x 36
constexpr Rect kStore{373, 29, 427, 73};        // 54 x 44
constexpr Rect kLink{429, 29, 483, 73};         // 54 x 44
constexpr Rect kStatus{494, 39, 693, 65};       // caption (494,39)-(693,51), value below
constexpr Rect kActive{109, 86, 145, 105};      // 36 x 19
constexpr Rect kVoiceName{211, 88, 411, 101};
constexpr Rect kSectionName{496, 88, 588, 101};
constexpr Rect kStopNumber{674, 88, 693, 101};
constexpr Rect kViewArea{27, 118, 726, 424};  // where the view pages are laid
constexpr Rect kKeyboard{28, 441, 726, 527};  // manual 698 x 86; the pedal is (45,441)-(443,531)

Rect Grow(Rect r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void Cabinet(Canvas& k) {
    // The rails run across, the stiles and cheeks stand upright.
    // Only the rails between the panels are seen; the panels cover the rest of the board.
    CabinetWoodParts(k, {0, 0, kWidth, kHeight},
                     {{21, 0, 733, 30},
                      {21, 108, 733, 117},
                      {21, 110, 26, 433},
                      {727, 110, 733, 433},
                      {21, 426, 733, 441}},
                     1311, false, 0.7f);
    CabinetWood(k, {0, 0, 21, 433}, 1312, true, 0.45f);
    CabinetWood(k, {733, 0, kWidth, 433}, 1313, true, 0.45f);
    // The joints between stiles and rails: a dark hairline and a lit edge.
    for (int x : {21, 733}) {
        art::FillRect(k, {x - 1, 0, x, 433}, art::Solid(c::kShadow), 0.55f);
        art::FillRect(k, {x, 0, x + 1, 433}, art::Solid(c::kHighlight), 0.12f);
    }
    // A moulding along the top edge of the cabinet.
    art::FillRect(k, {0, 0, kWidth, 1}, art::Solid(c::kHighlight), 0.18f);
    art::Bevel(k, {0, 0, kWidth, kHeight}, 2, c::kHighlight, c::kShadow, true, 0.25f);
}

void NameBoard(Canvas& k) {
    // A felt-lined channel in the name board where the section selectors sit side by side.
    Recess(k, kSelectorRail, 3, 3.0f, art::Hex(0x1a1210));
    const Rect floor = Grow(kSelectorRail, -2);
    art::FillRect(
        k, floor,
        [](float x, float y) {
            const float n = art::Fbm(x * 0.6f, y * 0.6f, 1317, 2);
            return art::Mix(art::Hex(0x2a0f0c), art::Hex(0x451913), n);
        },
        0.8f);
    art::Bevel(k, floor, 2, c::kShadow, c::kHighlight, true, 0.35f);
    // Brass end caps of the rail.
    Screw(k, 28.0f, 13.0f, 2.6f, 1);
    Screw(k, 726.0f, 13.0f, 2.6f, 2);
}

void ControlPanel(Canvas& k) {
    ContactShadow(k, kPanel, 3.0f, 0.45f);
    LacquerPanel(k, kPanel, 1314);
    for (float x : {31.5f, 722.5f})
        for (float y : {32.0f, 106.0f}) Screw(k, x, y, 2.4f, uint32_t(x + y));

    // The view selector stands in a slot of its own; its four views are named in the strip.
    Recess(k, Grow(kViewSelector, 3), 2, 4.0f, art::Hex(0x101114));

    // A gilt maker's plate between the selector and the buttons.
    const Rect plate{222, 36, 364, 68};
    ContactShadow(k, plate, 2.0f, 0.5f);
    art::FillRoundedRect(k, plate, 3.0f,
                         art::LinearGradient(0, float(plate.top), 0, float(plate.bottom),
                                             {{0, art::Hex(0x2e2418)}, {1, art::Hex(0x17110b)}}));
    InlayFrame(k, Grow(plate, -2), c::kGold, 0.7f);
    const float w = HeadingWidth(kFaceKyl13, "Harmovel", 1.6f);
    Heading(k, kFaceKyl13, "Harmovel", float(plate.left + plate.right) / 2 - w / 2, 40.5f, 1.6f,
            art::Hex(0xf6e0a0), art::Hex(0x9c7430), 0.7f);

    // Store and Link share a bay (their caps carry their names).
    Recess(k, {kStore.left - 3, kStore.top - 1, kLink.right + 3, kStore.bottom + 1}, 2, 4.0f,
           art::Hex(0x121317));

    // The status display: a backlit liquid-crystal window for the dark status text.
    BacklitWindow(k, kStatus, 6);

    // The selected stop: Active switch, voice name, section and stop number.
    Recess(k, Grow(kActive, 2), 2, 3.0f, art::Hex(0x101114));
    const unsigned right = gfx::kTextRight | gfx::kTextVCenter | gfx::kTextSingleLine;
    Legend(k, kFaceSans, "Active", {56, 86, 104, 105}, right);
    Legend(k, kFaceSans, "Voice", {150, 86, 205, 105}, right);
    Legend(k, kFaceSans, "Section", {428, 86, 489, 105}, right);
    Legend(k, kFaceSans, "Stop", {612, 86, 667, 105}, right);
    DisplayWindow(k, kVoiceName, 3, c::kScreen, 0.05f);
    DisplayWindow(k, kSectionName, 3, c::kScreen, 0.05f);
    DisplayWindow(k, kStopNumber, 3, c::kScreen, 0.05f);
}

void MusicDesk(Canvas& k) {
    // A dark bezel round the view area, cut into the wood with a gilded edge.
    const Rect frame = Grow(kViewArea, 5);
    ContactShadow(k, frame, 3.0f, 0.4f);
    art::FillRect(k, frame,
                  art::VerticalGradient(float(frame.top), float(frame.bottom), art::Hex(0x141416),
                                        art::Hex(0x0b0b0c)));
    art::Bevel(k, frame, 2, c::kShadow, c::kHighlight, true, 0.4f);
    InlayFrame(k, Grow(kViewArea, 3), c::kGold, 0.55f);
    PaintLevelPitchPanel(k);
}

void Keybed(Canvas& k) {
    // The key slip behind the keys with its strip of red felt.
    const Rect slip{21, 432, 733, 441};
    CabinetWood(k, slip, 1315, false, 0.5f);
    art::FillRect(k, {21, 432, 733, 433}, art::Solid(c::kHighlight), 0.15f);
    art::FillRect(k, {kKeyboard.left, 437, kKeyboard.right, 441}, [](float x, float y) {
        const float n = art::Fbm(x * 0.7f, y * 0.9f, 1316, 2);
        return art::Mix(art::Hex(0x5e0f12), art::Hex(0x8c1d1f), n);
    });
    art::FillRect(k, {kKeyboard.left, 436, kKeyboard.right, 437}, art::Solid(c::kShadow), 0.6f);

    // The keybed: the floor the keys lie on, seen round the pedal board and in front.
    const Rect bed{kKeyboard.left, kKeyboard.top, kKeyboard.right, kHeight};
    art::FillRect(k, bed, [](float x, float y) {
        const float n = art::Fbm(x * 0.05f, y * 0.4f, 1318, 3);
        const float v = (y - 441.0f) / 90.0f;
        return art::Mix(art::Hex(0x1b100a), art::Hex(0x2c1a10), n) * (0.75f + 0.35f * v);
    });
    art::FillRect(
        k, {bed.left, bed.top, bed.right, bed.top + 6},
        art::VerticalGradient(float(bed.top), float(bed.top + 6), c::kShadow, art::Hex(0x1b100a)),
        0.7f);

    // Cheek blocks left and right of the keys, standing proud of the keybed.
    for (Rect cheek :
         {Rect{0, 433, kKeyboard.left, kHeight}, Rect{kKeyboard.right, 433, kWidth, kHeight}}) {
        CabinetWood(k, cheek, uint32_t(1320 + cheek.left), true, 0.35f);
        art::Bevel(k, cheek, 2, c::kHighlight, c::kShadow, true, 0.35f);
    }
    art::FillRect(k, {kKeyboard.left, 441, kKeyboard.left + 3, kHeight},
                  art::HorizontalGradient(float(kKeyboard.left), float(kKeyboard.left + 3),
                                          c::kShadow, art::Hex(0x1b100a)),
                  0.6f);
    art::FillRect(k, {kKeyboard.right - 3, 441, kKeyboard.right, kHeight},
                  art::HorizontalGradient(float(kKeyboard.right - 3), float(kKeyboard.right),
                                          art::Hex(0x1b100a), c::kShadow),
                  0.6f);
}

}  // namespace

void PaintLevelPitchPanel(Canvas& k) {
    // The graphs and their strip belong to the main page (page coordinates).
    constexpr Rect kLevel{47, 143, 695, 264};
    constexpr Rect kPitch{47, 294, 695, 415};
    constexpr Rect kReadOut{572, 274, 682, 284};   // the read-out label's place, as wide as its texts
    art::FillRect(k, kViewArea, art::BrushedMetal(c::kPanelDeep, 1319, 0.08f));
    art::Bevel(k, kViewArea, 2, c::kShadow, c::kHighlight, true, 0.3f);

    // 72 columns of 9 pixels; one value unit is one pixel and the zero line lies at row 60.
    // Octave lines before each C (notes 36, 48, ... are columns 6, 18, ...).
    for (Rect g : {kLevel, kPitch}) {
        DisplayWindow(k, g, 2, c::kScreen);
        GraphScreen(k, g, 9, 60, {20, 40, 80, 100}, {6, 18, 30, 42, 54, 66});
    }
    DisplayWindow(k, kReadOut, 3, c::kScreen, 0.05f);

    const unsigned left = gfx::kTextLeft | gfx::kTextVCenter | gfx::kTextSingleLine;
    Legend(k, kFaceSans, "Level Compensation", {kLevel.left, 122, 400, 139}, left);
    Legend(k, kFaceSans, "Pitch Compensation", {kPitch.left, 268, 236, 291}, left);
    struct Mark {
        int y;
        const char* text;
    };
    const Mark level[] = {
        {kLevel.top + 6, "+6"}, {kLevel.top + 60, "0"}, {kLevel.bottom - 6, "-6"}};
    const Mark pitch[] = {
        {kPitch.top + 6, "+30"}, {kPitch.top + 60, "0"}, {kPitch.bottom - 6, "-30"}};
    for (const auto* marks : {level, pitch})
        for (int i = 0; i < 3; ++i) {
            const int y = marks[i].y;
            art::DrawLine(k, 698.5f, float(y) + 0.5f, 702.0f, float(y) + 0.5f, 1.0f, c::kLegend,
                          0.7f);
            Legend(k, kFaceSans, marks[i].text, {703, y - 6, 725, y + 7}, left);
        }
}

gfx::Surface PaintMainConsole() {
    Canvas k(kWidth, kHeight, art::Hex(0x000000));
    Cabinet(k);
    NameBoard(k);
    ControlPanel(k);
    MusicDesk(k);
    Keybed(k);
    return FinishOpaque(k);
}

}  // namespace harmovel::resources::backdrop
