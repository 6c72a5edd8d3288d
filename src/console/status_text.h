#pragma once
// The two-line status line and the note read-out as pure functions of the values shown.
// The window gathers the values from its controls; these functions only decide the texts.
#include <array>
#include <optional>
#include <string>

namespace harmovel {

struct StatusInput {
    // The reporting control's own value (also the view selector, the Active and Link switches).
    float value = 0;
    std::string voiceName;     // text of the voice name label (tags 22..25)
    std::string sectionLabel;  // text of the section label (tag 24)
    int stopNumber = 0;        // the stop number display (tag 22)
    // Router controls (tags 54..56) read these rather than `value`.
    float windchest = 0;
    float routerWidth = 0;
    float routerCenter = 0;
    // Key range controls (tags 38, 39).
    float keyRangeLow = 30;
    float keyRangeUp = 101;
    // Compensation graphs (tags 28, 29): the selected column and its value (stored byte - 64).
    int graphColumn = 0;
    float graphValue = 0;
    bool curveKnown = true;    // false: the selected voice's curve is the organ's, not known here
    std::string curveOrigin;   // where a known curve came from ("from the library, 2026-11-03"), or empty
    bool hasOrganInfo = false;  // Link switch (tag 32)
    // Stop buttons (tags 203..302): the button's text and the name of its section, and for a
    // button with a voice, the stop number and the voice's whole name (the button cuts it).
    std::string stopButtonText;
    std::string stopSectionName;
    int stopButtonNumber = 0;
    std::string stopVoiceName;
    // Texts of the Setup view's four section row labels (tags 68..75, 92..95).
    std::array<std::string, 4> rowLabels;
};

struct StatusText {
    std::string caption;
    std::string value;
    bool operator==(const StatusText&) const = default;
};

// Caption and value for the control with this tag; nullopt when the status line stays as it is.
std::optional<StatusText> BuildStatusText(int tag, const StatusInput& in);
// A value's status text while a comparison is on and the value differs: the caption of `value`
// (up to its colon) with both values over the two lines, "Volume: +0 now," and
// "-2 in St Mary 2026-11-03".
StatusText ComparedValueText(const std::string& value, const std::string& now, const std::string& other,
                             const std::string& otherName);

struct HoverInput {
    int noteIndex = 0;       // key index or graph column, counted from note 30
    float pointerValue = 0;  // the graph's pointer value (tags 28, 29)
};

// The note read-out text for the keyboards (4, 5) and graphs (28, 29); nullopt for other tags.
std::optional<std::string> BuildHoverText(int tag, const HoverInput& in);

// Cursor resource for a graph tool 0..14; 0 is the standard arrow.
int GraphToolCursor(int tool);

}  // namespace harmovel
