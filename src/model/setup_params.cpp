#include "model/setup_params.h"

#include <algorithm>
#include <array>

namespace harmovel {

namespace {

// How a tag's position inside its group turns into the message arguments.
enum class Args { None, Band, Section, Output, OutputBand };

struct SetupGroup {
    int first;
    int last;
    SetupControlKind kind;
    int min;
    int max;
    int initial;
    SetupMessage message;
    Args args;
    int outputBase;  // output of the group's first tag (Args::Output)
    bool sentOnClick;
};

using K = SetupControlKind;
using M = SetupMessage;

constexpr std::array<SetupGroup, 14> kSetupGroups = {{
    {59, 59, K::SpinButton, 0, 7, 0, M::ReverbType, Args::None, 0, false},
    {60, 60, K::TextLabel, 0, 0, 0, M::None, Args::None, 0, false},
    {61, 61, K::SpinButton, 0, 9, 0, M::Antiphonal, Args::None, 0, false},
    {62, 62, K::TextLabel, 0, 0, 0, M::None, Args::None, 0, false},
    {63, 67, K::LevelBar, 56, 72, 64, M::IntAmpEqBand, Args::Band, 0, false},
    {68, 71, K::Knob, 1, 32, 1, M::TremulantDepth, Args::Section, 0, false},
    {72, 75, K::Knob, 1, 32, 1, M::TremulantSpeed, Args::Section, 0, false},
    {92, 95, K::Knob, 0, 31, 0, M::RanksDistance, Args::Section, 0, false},
    {97, 100, K::TextLabel, 0, 0, 0, M::None, Args::None, 0, false},
    {101, 101, K::Fader, 1, 32, 1, M::ExtOutVolume, Args::Output, 0, false},
    {102, 102, K::ToggleButton, 0, 1, 0, M::ExtOutDelay, Args::Output, 0, true},
    {103, 114, K::Fader, 1, 32, 1, M::ExtOutVolume, Args::Output, 1, false},
    {115, 126, K::Knob, 0, 31, 0, M::ExtOutDelay, Args::Output, 1, false},
    {127, 186, K::LevelBar, 56, 72, 64, M::ExtOutEqBand, Args::OutputBand, 1, false},
}};

const SetupGroup* FindGroup(int tag) {
    for (const SetupGroup& g : kSetupGroups)
        if (tag >= g.first && tag <= g.last) return &g;
    return nullptr;
}

// Tag 127 + 5*(k-1) + (b-1) is band b of output k.
int EqOutput(int tag) { return (tag - 127) / 5 + 1; }
int EqBandIndex(int tag) { return (tag - 127) % 5; }

}  // namespace

std::optional<SetupParam> FindSetupParam(int tag) {
    const SetupGroup* g = FindGroup(tag);
    if (!g) return std::nullopt;
    SetupParam p;
    p.tag = tag;
    p.kind = g->kind;
    p.min = g->min;
    p.max = g->max;
    p.initial = g->initial;
    p.sentOnClick = g->sentOnClick;
    p.send.message = g->message;
    const int offset = tag - g->first;
    switch (g->args) {
        case Args::None:
            break;
        case Args::Band:
            p.send.band = offset;
            break;
        case Args::Section:
            p.send.section = offset;
            break;
        case Args::Output:
            p.send.output = g->outputBase + offset;
            break;
        case Args::OutputBand:
            p.send.output = EqOutput(tag);
            p.send.band = EqBandIndex(tag);
            break;
    }
    return p;
}

bool SetupControlExists(const LayoutOptions& o, int tag) {
    if (tag == 59 || tag == 60) return o.reverbType();
    if (tag == 61 || tag == 62) return o.antiphonal();
    if (tag >= 63 && tag <= 67) return o.intAmpBand(tag - 62);
    if (tag >= 68 && tag <= 71) return o.tremulantDepth(tag - 67);
    if (tag >= 72 && tag <= 75) return o.tremulantSpeed(tag - 71);
    if (tag >= 92 && tag <= 95) return o.ranksDistance(tag - 91);
    if (tag >= 97 && tag <= 100) return o.sectionLabel(tag - 96);
    if (tag == 101) return o.extOutAllVolume();
    if (tag == 102) return o.extOutAllDelay();
    if (tag >= 103 && tag <= 114) return o.outputVolume(tag - 102);
    if (tag >= 115 && tag <= 126) return o.outputDelay(tag - 114);
    if (tag >= 127 && tag <= 186) return o.outputEqualizer(EqOutput(tag));
    return false;
}

std::vector<int> SetupValueTags(const LayoutOptions& o) {
    std::vector<int> order = {101, 102};
    for (int k = 1; k <= 12; ++k) {
        order.push_back(102 + k);
        order.push_back(114 + k);
        for (int b = 0; b < 5; ++b) order.push_back(127 + 5 * (k - 1) + b);
    }
    for (int first : {68, 72, 92})
        for (int j = 0; j < 4; ++j) order.push_back(first + j);
    for (int b = 0; b < 5; ++b) order.push_back(63 + b);
    order.push_back(59);
    order.push_back(61);

    std::vector<int> tags;
    for (int tag : order)
        if (SetupControlExists(o, tag)) tags.push_back(tag);
    return tags;
}

ValueRange AntiphonalRange(int v) {
    // Settings above the table cannot be chosen; such a report pins the control to "Reserved".
    v = std::clamp(v, 0, 9);
    const int min = 3 * (v / 3);
    return {min, v == 9 ? 9 : min + 2};
}

bool HasSharedTremulant(int layoutIndex) { return layoutIndex == 0 || layoutIndex == 1; }

std::vector<int> TremulantCommitSections(int layoutIndex, int sectionCount, int tag) {
    std::vector<int> sections;
    int row = -1;
    if (tag >= 68 && tag <= 71) row = tag - 68;
    if (tag >= 72 && tag <= 75) row = tag - 72;
    if (row < 0) return sections;
    if (HasSharedTremulant(layoutIndex)) {
        // The first section has no tremulant of its own on these models.
        for (int k = 1; k < sectionCount; ++k) sections.push_back(k);
    } else if (row < sectionCount) {
        sections.push_back(row);
    }
    return sections;
}

int SectionReportTag(int code, int sectionIndex, int layoutIndex) {
    int first;
    switch (code) {
        case kSectionRanksDistance:
            first = 92;
            break;
        case kSectionTremulantSpeed:
            first = 72;
            break;
        case kSectionTremulantDepth:
            first = 68;
            break;
        default:
            return -1;
    }
    // 255 is the section map's "not seen"; such reports are dropped before any control.
    if (sectionIndex < 0 || sectionIndex >= 15) return -1;
    // Any section's tremulant report lands on the one shared control of these models.
    if (first != 92 && HasSharedTremulant(layoutIndex)) return first + kSharedTremulantRow;
    return sectionIndex <= 3 ? first + sectionIndex : -1;
}

}  // namespace harmovel
