#pragma once
// The one table that maps organ parameters to widget tags. The link reports what changed in
// the organ's terms (a voice field, a curve, a setup setting); the views know only their own
// widgets' tags; this table is where the two meet, both ways: an organ report finds the control
// that shows it, and the Setup page learns which setting each of its controls commits.
//
// Adding a voice parameter: a VoiceField in model/records.h with its rule in model/rules.cpp,
// a tag and a row in the Param EDIT view's knob table (views/param_edit_knobs.h); the voice
// rows here are made from that table. Adding a setup setting: its message in
// model/setup_params.h, a tag group in the Setup view, one row in kSetupGroups.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/layouts.h"
#include "model/records.h"
#include "model/rules.h"
#include "model/setup_params.h"

namespace harmovel {

class SetupControlTable;

// ---- Voice parameters

struct VoiceControl {
    int32_t tag;
    std::optional<VoiceField> field;  // none for the two compensation graphs
    std::optional<CompCurve> curve;   // the graphs only
    char code;                        // code character of the voice message
};

std::span<const VoiceControl> VoiceControls();
const VoiceControl* FindVoiceControl(int32_t tag);
// The control that shows a field or a curve; -1 when none does.
int32_t VoiceFieldTag(VoiceField field);
int32_t CompCurveTag(CompCurve curve);
// Whether the control is shown for a voice of this type.
bool VoiceControlShown(int32_t tag, int voiceType);

// ---- Setup settings

enum class SetupControlKind { SpinButton, TextLabel, LevelBar, Knob, Fader, ToggleButton };

struct SetupParam {
    int32_t tag = 0;
    SetupControlKind kind = SetupControlKind::TextLabel;
    int min = 0;
    int max = 0;
    int initial = 0;
    SetupSend send;            // message None for the name labels
    bool sentOnClick = false;  // the master delay switch sends when clicked, not on commit
    bool forcedOnReport = false;  // set with the forcing setter when the organ reports it
};

// Tags 59..186 that the Setup view has (labels included); none for a tag it does not use.
std::optional<SetupParam> FindSetupParam(int32_t tag);
// The control that shows a setting; -1 when none does.
int32_t SetupTag(const SetupParameter& setting);
// Whether the control with this tag exists for a model with these options.
bool SetupControlExists(const LayoutOptions& options, int32_t tag);
// Value controls that exist for these options, in the order the configuration file keeps them.
std::vector<int32_t> SetupValueTags(const LayoutOptions& options);
// Section indexes a commit of tremulant tag 68..75 is sent for.
std::vector<int> TremulantCommitSections(int layoutIndex, int sectionCount, int32_t tag);
// The control a section report (code 40, 5A or 5C) for section index k sets; -1 for none.
int32_t SectionReportTag(int code, int sectionIndex, int layoutIndex);
// This table as the Setup page asks it: ranges and existence of its controls.
const SetupControlTable& SetupControls();

}  // namespace harmovel
