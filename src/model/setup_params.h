#pragma once
// The organ's global settings as the Setup view edits them: one entry per tag, which option
// bit of the model makes it exist, and which message carries it to the organ.
#include <optional>
#include <vector>

#include "model/layouts.h"

namespace harmovel {

enum class SetupControlKind { SpinButton, TextLabel, LevelBar, Knob, Fader, ToggleButton };

// The sender each setup control commits through.
enum class SetupMessage {
    None,
    ReverbType,      // SendReverbType(value)
    Antiphonal,      // SendAntiphonal(value)
    IntAmpEqBand,    // SendIntAmpEqBand(band, value)
    TremulantDepth,  // SendTremulantDepth(section, value)
    TremulantSpeed,  // SendTremulantSpeed(section, value)
    RanksDistance,   // SendRanksDistance(section, value)
    ExtOutVolume,    // SendExtOutVolume(output, value), output 0 = all
    ExtOutDelay,     // SendExtOutDelay(output, value), output 0 = the master switch
    ExtOutEqBand,    // SendExtOutEqBand(output, band, value)
};

struct SetupSend {
    SetupMessage message = SetupMessage::None;
    int output = 0;   // 0..12
    int band = 0;     // band index 0..4
    int section = 0;  // section index 0..3
    bool operator==(const SetupSend&) const = default;
};

struct SetupParam {
    int tag = 0;
    SetupControlKind kind = SetupControlKind::TextLabel;
    int min = 0;
    int max = 0;
    int initial = 0;
    SetupSend send;            // message None for the name labels
    bool sentOnClick = false;  // the master delay switch sends when clicked, not on commit
};

// Tags 59..186 that the Setup view has (labels included); nullopt for a tag it does not use.
std::optional<SetupParam> FindSetupParam(int tag);

// Whether the control with this tag exists for a model with these options.
bool SetupControlExists(const LayoutOptions& options, int tag);

// Value controls that exist for these options, in the order the configuration file keeps them.
std::vector<int> SetupValueTags(const LayoutOptions& options);

struct ValueRange {
    int min = 0;
    int max = 0;
    bool operator==(const ValueRange&) const = default;
};

// The antiphonal control's range after the organ reported setting v: the hardware group of v.
ValueRange AntiphonalRange(int v);

// Layouts 0 and 1 have one tremulant depth and one speed control, in the third row.
bool HasSharedTremulant(int layoutIndex);
constexpr int kSharedTremulantRow = 2;
// Section indexes that a commit of tremulant tag 68..75 is sent for: in layouts 0 and 1 the
// value of the shared control goes to every section but the first; otherwise to the tag's own.
std::vector<int> TremulantCommitSections(int layoutIndex, int sectionCount, int tag);

// Section report codes carried by section messages.
constexpr int kSectionRanksDistance = 0x40;
constexpr int kSectionTremulantSpeed = 0x5A;
constexpr int kSectionTremulantDepth = 0x5C;
// The control a section report (code 40, 5A or 5C) for section index k sets; -1 for none.
int SectionReportTag(int code, int sectionIndex, int layoutIndex);

}  // namespace harmovel
