/*
 * Answers questions about widget tags from two tables: one row per voice control, built once from
 * the knob table, and one row per run of consecutive Setup tags. A Setup tag becomes a setting
 * through FindGroup and then SettingOf, by its offset in the run. SetupTag goes the other way by
 * trying the tags of each fitting group through the same SettingOf, so both directions follow one
 * rule. Value limits, the existence of settings and their order come from the model, and
 * SetupControls offers the result to the Setup page.
 */
#include "console/parameter_tags.h"

#include <array>

#include "views/main_page.h"
#include "views/param_edit_knobs.h"
#include "views/setup_page.h"

namespace harmovel {

namespace {

using M = SetupMessage;
using K = SetupControlKind;

// The two graphs, then one row per knob of the Param EDIT view's knob table (which knob shows
// which field is said there once), each with its message code from the model's rules.
using VoiceTable = std::array<VoiceControl, 2 + kParamKnobCount>;

// Built on the first call and kept from then on, so pointers and spans into it stay valid. The
// array has room for exactly kParamKnobCount knobs after the two graphs; ParamKnobs must not yield
// more, as the index is not checked.
const VoiceTable& Voices() {
    static const VoiceTable table = [] {
        VoiceTable t{};
        t[0] = {CMainPage::kTagLevelGraph, std::nullopt, CompCurve::kLevel, CompCurveCode(CompCurve::kLevel)};
        t[1] = {CMainPage::kTagPitchGraph, std::nullopt, CompCurve::kPitch, CompCurveCode(CompCurve::kPitch)};
        size_t i = 2;
        for (const ParamKnob& k : ParamKnobs()) t[i++] = {k.tag, k.field, std::nullopt, VoiceFieldCode(k.field)};
        return t;
    }();
    return table;
}

// How a tag's position inside its group turns into the setting it shows.
enum class Index { None, Band, Row, Output, OutputBand, LabelRow };

// A run of tags from first to last, both included, that share a kind and a message.
struct SetupGroup {
    int32_t first;
    int32_t last;
    K kind;
    M message;      // None for the labels
    Index index;
    int outputBase;  // output of the group's first tag (Index::Output)
    bool sentOnClick;
    bool forcedOnReport;
};

using S = CSetupPage;

// The runs must not overlap, since FindGroup takes the first that holds the tag. A message may
// have two rows: ExtOutVolume with base 0 is the single control for output 0, and with base 1 the
// twelve for outputs 1 to 12.
constexpr std::array<SetupGroup, 14> kSetupGroups = {{
    {S::kTagReverbType, S::kTagReverbType, K::SpinButton, M::ReverbType, Index::None, 0, false, true},
    {S::kTagReverbName, S::kTagReverbName, K::TextLabel, M::None, Index::None, 0, false, false},
    {S::kTagAntiphonal, S::kTagAntiphonal, K::SpinButton, M::Antiphonal, Index::None, 0, false, true},
    {S::kTagAntiphonalName, S::kTagAntiphonalName, K::TextLabel, M::None, Index::None, 0, false, false},
    {S::kTagIntAmpBand, S::kTagIntAmpBand + 4, K::LevelBar, M::IntAmpEqBand, Index::Band, 0, false, false},
    {S::kTagTremulantDepth, S::kTagTremulantDepth + 3, K::Knob, M::TremulantDepth, Index::Row, 0, false, false},
    {S::kTagTremulantSpeed, S::kTagTremulantSpeed + 3, K::Knob, M::TremulantSpeed, Index::Row, 0, false, false},
    {S::kTagRanksDistance, S::kTagRanksDistance + 3, K::Knob, M::RanksDistance, Index::Row, 0, false, false},
    {S::kTagSectionLabel, S::kTagSectionLabel + 3, K::TextLabel, M::None, Index::LabelRow, 0, false, false},
    {S::kTagExtOutAllVolume, S::kTagExtOutAllVolume, K::Fader, M::ExtOutVolume, Index::Output, 0, false, false},
    {S::kTagExtOutAllDelay, S::kTagExtOutAllDelay, K::ToggleButton, M::ExtOutDelay, Index::Output, 0, true, false},
    {S::kTagExtOutVolume, S::kTagExtOutVolume + 11, K::Fader, M::ExtOutVolume, Index::Output, 1, false, false},
    {S::kTagExtOutDelay, S::kTagExtOutDelay + 11, K::Knob, M::ExtOutDelay, Index::Output, 1, false, false},
    {S::kTagExtOutBand, S::kTagLast, K::LevelBar, M::ExtOutEqBand, Index::OutputBand, 1, false, false},
}};

const SetupGroup* FindGroup(int32_t tag) {
    for (const SetupGroup& g : kSetupGroups)
        if (tag >= g.first && tag <= g.last) return &g;
    return nullptr;
}

SetupParameter SettingOf(const SetupGroup& g, int32_t tag) {
    SetupParameter p;
    p.message = g.message;
    const int offset = tag - g.first;
    switch (g.index) {
        case Index::None:
        case Index::LabelRow: break;
        case Index::Band: p.band = offset; break;
        case Index::Row: p.section = offset; break;
        case Index::Output: p.output = g.outputBase + offset; break;
        case Index::OutputBand:
            // Five bands per output, one output after another, counted from output 1: offset 7 is
            // output 2, band 2.
            p.output = offset / 5 + 1;
            p.band = offset % 5;
            break;
    }
    return p;
}

}  // namespace

std::span<const VoiceControl> VoiceControls() { return Voices(); }

const VoiceControl* FindVoiceControl(int32_t tag) {
    for (const VoiceControl& c : Voices())
        if (c.tag == tag) return &c;
    return nullptr;
}

int32_t VoiceFieldTag(VoiceField field) {
    // An empty field never equals a given one, so the two graph rows are passed over.
    for (const VoiceControl& c : Voices())
        if (c.field == field) return c.tag;
    return -1;
}

int32_t CompCurveTag(CompCurve curve) {
    for (const VoiceControl& c : Voices())
        if (c.curve == curve) return c.tag;
    return -1;
}

bool VoiceControlShown(int32_t tag, int voiceType) {
    const VoiceControl* c = FindVoiceControl(tag);
    if (!c || voiceType < 0) return false;
    // The graphs show for every voice type from 0 up. A row without a curve is a knob row and has
    // its field set, which the dereference relies on.
    return c->curve || VoiceFieldShown(*c->field, voiceType);
}

std::optional<SetupParam> FindSetupParam(int32_t tag) {
    const SetupGroup* g = FindGroup(tag);
    if (!g) return std::nullopt;
    SetupParam p;
    p.tag = tag;
    p.kind = g->kind;
    p.send = SettingOf(*g, tag);
    // The limits belong to the setting, not the tag, so all the controls of a run need no ranges
    // in the table.
    SetupLimits limits = SetupValueLimits(p.send);
    p.min = limits.min;
    p.max = limits.max;
    p.initial = limits.initial;
    p.sentOnClick = g->sentOnClick;
    p.forcedOnReport = g->forcedOnReport;
    return p;
}

int32_t SetupTag(const SetupParameter& setting) {
    // The label groups carry None as their message, so without this test such a setting would
    // match the first label and return its tag.
    if (setting.message == M::None) return -1;
    for (const SetupGroup& g : kSetupGroups) {
        if (g.message != setting.message) continue;
        // ExtOutVolume for output 3 finds nothing in the row with base 0, then matches at offset 2
        // of the row with base 1.
        for (int32_t tag = g.first; tag <= g.last; ++tag)
            if (SettingOf(g, tag) == setting) return tag;
    }
    return -1;
}

bool SetupControlExists(const LayoutOptions& options, int32_t tag) {
    const SetupGroup* g = FindGroup(tag);
    if (!g) return false;
    // The name labels stand beside their settings; the section labels have option bits of their own.
    if (tag == S::kTagReverbName) return options.reverbType();
    if (tag == S::kTagAntiphonalName) return options.antiphonal();
    // Section labels count from 1 in the options, so the first tag of the run asks for label 1.
    if (g->index == Index::LabelRow) return options.sectionLabel(tag - g->first + 1);
    return SetupParameterExists(options, SettingOf(*g, tag));
}

std::vector<int32_t> SetupValueTags(const LayoutOptions& options) {
    std::vector<int32_t> tags;
    // A setting that no control shows gives -1 and is left out; the rest keep the model's order.
    for (const SetupParameter& p : SetupParameters(options))
        if (int32_t tag = SetupTag(p); tag >= 0) tags.push_back(tag);
    return tags;
}

std::vector<int> TremulantCommitSections(int layoutIndex, int sectionCount, int32_t tag) {
    const SetupGroup* g = FindGroup(tag);
    if (!g || (g->message != M::TremulantDepth && g->message != M::TremulantSpeed)) return {};
    // The tag gives only the row of the knob; which sections that row stands for depends on the
    // layout.
    return TremulantRowSections(layoutIndex, sectionCount, SettingOf(*g, tag).section);
}

int32_t SectionReportTag(int code, int sectionIndex, int layoutIndex) {
    auto setting = SectionReportParameter(code, sectionIndex, layoutIndex);
    return setting ? SetupTag(*setting) : -1;
}

namespace {

class SetupTableForPage final : public SetupControlTable {
  public:
    std::optional<Limits> ControlLimits(int32_t tag) const override {
        const std::optional<SetupParam> p = FindSetupParam(tag);
        if (!p || p->kind == K::TextLabel) return std::nullopt;
        return Limits{p->min, p->max, p->initial};
    }
    bool ControlExists(const LayoutOptions& options, int32_t tag) const override {
        return SetupControlExists(options, tag);
    }
    std::optional<Setting> ControlSetting(int32_t tag) const override {
        const std::optional<SetupParam> p = FindSetupParam(tag);
        // Labels have no setting to commit.
        if (!p || p->send.message == SetupMessage::None) return std::nullopt;
        return Setting{p->send, p->sentOnClick};
    }
};

}  // namespace

const SetupControlTable& SetupControls() {
    static const SetupTableForPage table;
    return table;
}

}  // namespace harmovel
