/*
 * Switches and one table, both keyed by the setting's message, turn a SetupParameter into a name,
 * a status line, a value range or a yes or no for a given layout. SetupParameters lists every
 * candidate in a fixed order and keeps those that SetupParameterExists admits, so presence is
 * decided in one place. The last functions map between settings and section indexes, in both
 * directions. Nothing here keeps state. Bands and rows count from 0 in a SetupParameter but from 1
 * in names and option queries; outputs already count from 1, with 0 for all.
 */
#include "model/setup_params.h"

#include <algorithm>

#include "model/format.h"

namespace harmovel {

namespace {

using M = SetupMessage;

// Indexes a message does not use must stay 0: SetupParameter compares all four fields, so a stray
// index would make a different key in a SetupValueMap.
SetupParameter Param(M m, int output = 0, int band = 0, int section = 0) { return {m, output, band, section}; }

// Which index a setting's name carries after its stem, numbered from 1.
enum class NameIndex { None, Band, Row };

// A setting's name: "extOut" and the output ("All" for output 0) for the output settings, then
// the stem, then the band or row.
struct NameRule {
    M message;
    bool output;
    const char* stem;
    NameIndex index;
};
// Looked up by message, so the order of the rows is free, but each message needs its own row to
// get a name.
constexpr NameRule kNameRules[] = {
    {M::ReverbType, false, "reverbType", NameIndex::None},
    {M::Antiphonal, false, "antiphonal", NameIndex::None},
    {M::IntAmpEqBand, false, "intAmpEqBand", NameIndex::Band},
    {M::TremulantDepth, false, "tremulantDepth", NameIndex::Row},
    {M::TremulantSpeed, false, "tremulantSpeed", NameIndex::Row},
    {M::RanksDistance, false, "ranksDistance", NameIndex::Row},
    {M::ExtOutVolume, true, "Volume", NameIndex::None},
    {M::ExtOutDelay, true, "Delay", NameIndex::None},
    {M::ExtOutEqBand, true, "EqBand", NameIndex::Band},
};

std::string OutputCaption(int output) { return "External Output " + std::string(OutputName(output)); }

}  // namespace

std::string SetupParameterName(const SetupParameter& p) {
    for (const NameRule& r : kNameRules) {
        if (r.message != p.message) continue;
        std::string name;
        // Output 3, band 1 of ExtOutEqBand builds "extOut" + "3" + "EqBand" + "2", giving
        // "extOut3EqBand2".
        if (r.output) name = "extOut" + (p.output == 0 ? std::string("All") : std::to_string(p.output));
        name += r.stem;
        if (r.index == NameIndex::Band) name += std::to_string(p.band + 1);
        if (r.index == NameIndex::Row) name += std::to_string(p.section + 1);
        return name;
    }
    return {};
}

std::optional<SetupStatusLine> SetupStatusText(const SetupParameter& p, int v,
                                               const std::array<std::string, 4>& rowLabels) {
    auto line = [](std::string caption, std::string value) {
        return SetupStatusLine{std::move(caption), std::move(value)};
    };
    auto row = [&](const char* caption) -> std::optional<SetupStatusLine> {
        // Guards the index into rowLabels, whose size must stay equal to kSetupSectionRows.
        if (p.section < 0 || p.section >= kSetupSectionRows) return std::nullopt;
        return line(caption, FormatText("%s: %2d", rowLabels[static_cast<size_t>(p.section)].c_str(), v));
    };
    const std::string band(EqBandName(p.band + 1));
    switch (p.message) {
        case M::ReverbType: return line("Reverberation Type:", std::string(ReverbName(v)));
        case M::Antiphonal: return line("Antiphonal Outs Setting:", std::string(AntiphonalName(v)));
        // Equalizer values are stored around 64 and shown as signed steps: 56 reads -8, 64 reads 0
        // and 72 reads 8.
        case M::IntAmpEqBand: return line("Int.Ampl.Equalizer", FormatText("%s: %2d", band.c_str(), v - 64));
        case M::TremulantDepth: return row("Tremulant Depth");
        case M::TremulantSpeed: return row("Tremulant Speed");
        case M::RanksDistance: return row("Ranks Distance");
        case M::ExtOutVolume:
            return line(p.output == 0 ? "Ext.Out ALL" : OutputCaption(p.output), FormatText("Volume: %2d", v));
        case M::ExtOutDelay:
            // The off state of the master switch reads "Delay:off": the blank belongs to " on" only.
            if (p.output == 0) return line("Ext.Out ALL", v != 0 ? "Delay: on" : "Delay:off");
            return line(OutputCaption(p.output), FormatText("Delay: %2d", v));
        case M::ExtOutEqBand:
            return line(OutputCaption(p.output), FormatText("Band %s: %2d", band.c_str(), v - 64));
        case M::None: break;
    }
    return std::nullopt;
}

// Limits are in stored values, not displayed ones, and apart from the delay of output 0 they
// depend on the message alone. Band, row and output are not checked here.
SetupLimits SetupValueLimits(const SetupParameter& p) {
    switch (p.message) {
        case M::ReverbType: return {0, 7, 0};
        case M::Antiphonal: return {0, 9, 0};
        case M::IntAmpEqBand:
        case M::ExtOutEqBand: return {56, 72, 64};
        case M::TremulantDepth:
        case M::TremulantSpeed: return {1, 32, 1};
        case M::RanksDistance: return {0, 31, 0};
        case M::ExtOutVolume: return {1, 32, 1};
        case M::ExtOutDelay: return p.output == 0 ? SetupLimits{0, 1, 0} : SetupLimits{0, 31, 0};
        case M::None: break;
    }
    return {};
}

bool SetupParameterExists(const LayoutOptions& o, const SetupParameter& p) {
    // These checks stand before the option queries in each && below, so a query sees only rows
    // 1..4, outputs 1..12 and bands 1..5.
    const bool row = p.section >= 0 && p.section < kSetupSectionRows;
    const bool output = p.output >= 1 && p.output <= 12;
    const bool band = p.band >= 0 && p.band <= 4;
    switch (p.message) {
        case M::ReverbType: return o.reverbType();
        case M::Antiphonal: return o.antiphonal();
        case M::IntAmpEqBand: return band && o.intAmpBand(p.band + 1);
        case M::TremulantDepth: return row && o.tremulantDepth(p.section + 1);
        case M::TremulantSpeed: return row && o.tremulantSpeed(p.section + 1);
        case M::RanksDistance: return row && o.ranksDistance(p.section + 1);
        case M::ExtOutVolume: return p.output == 0 ? o.extOutAllVolume() : output && o.outputVolume(p.output);
        case M::ExtOutDelay:
            // Output 0 is the master switch: on or off for all outputs.
            if (p.output == 0) return o.extOutAllDelay();
            return output && o.outputDelay(p.output);
        // Output 0 fails the output check, so there is no equalizer setting for all outputs
        // together.
        case M::ExtOutEqBand: return output && band && o.outputEqualizer(p.output);
        case M::None: break;
    }
    return false;
}

std::vector<SetupParameter> SetupParameters(const LayoutOptions& o) {
    // The order of these pushes is the order of the result, since the filter at the end only drops
    // entries. Moving one changes the configuration file's order.
    std::vector<SetupParameter> order = {Param(M::ExtOutVolume, 0), Param(M::ExtOutDelay, 0)};
    for (int k = 1; k <= 12; ++k) {
        order.push_back(Param(M::ExtOutVolume, k));
        order.push_back(Param(M::ExtOutDelay, k));
        for (int b = 0; b < 5; ++b) order.push_back(Param(M::ExtOutEqBand, k, b));
    }
    // Grouped by message, not by row: all four depths, then all four speeds, then all four
    // distances.
    for (M m : {M::TremulantDepth, M::TremulantSpeed, M::RanksDistance})
        for (int row = 0; row < kSetupSectionRows; ++row) order.push_back(Param(m, 0, 0, row));
    for (int b = 0; b < 5; ++b) order.push_back(Param(M::IntAmpEqBand, 0, b));
    order.push_back(Param(M::ReverbType));
    order.push_back(Param(M::Antiphonal));

    std::vector<SetupParameter> present;
    for (const SetupParameter& p : order)
        if (SetupParameterExists(o, p)) present.push_back(p);
    return present;
}

ValueRange AntiphonalRange(int v) {
    // Settings above the table cannot be chosen; such a report pins the setting to "Reserved".
    v = std::clamp(v, 0, 9);
    // Integer division finds the group of three: 7 / 3 is 2, so 7 gives 6..8. Setting 9 forms a
    // group alone, because 9..11 would pass the upper limit of 9.
    const int min = 3 * (v / 3);
    return {min, v == 9 ? 9 : min + 2};
}

// Both the sending side (TremulantRowSections) and the reporting side (SectionReportParameter) ask
// this, so they agree on which layouts share the setting.
bool HasSharedTremulant(int layoutIndex) { return layoutIndex == 0 || layoutIndex == 1; }

// With four sections, a shared layout gives {1, 2, 3} for any valid row, while other layouts give
// {2} for row 2. The result is empty for an invalid row, for a row without a section, or when a
// shared layout has only one section.
std::vector<int> TremulantRowSections(int layoutIndex, int sectionCount, int row) {
    std::vector<int> sections;
    if (row < 0 || row >= kSetupSectionRows) return sections;
    if (HasSharedTremulant(layoutIndex)) {
        // The first section has no tremulant of its own on these models.
        for (int k = 1; k < sectionCount; ++k) sections.push_back(k);
    } else if (row < sectionCount) {
        sections.push_back(row);
    }
    return sections;
}

std::optional<SetupParameter> SectionReportParameter(int code, int sectionIndex, int layoutIndex) {
    // Left unset here: each case assigns it and the default returns, so it has a value after the
    // switch.
    M m;
    switch (code) {
        case kSectionRanksDistance: m = M::RanksDistance; break;
        case kSectionTremulantSpeed: m = M::TremulantSpeed; break;
        case kSectionTremulantDepth: m = M::TremulantDepth; break;
        default: return std::nullopt;
    }
    // 255 is the section map's "not seen"; such reports are dropped before any setting.
    if (sectionIndex < 0 || sectionIndex >= 15) return std::nullopt;
    // Any section's tremulant report lands on the one shared setting of these models.
    if (m != M::RanksDistance && HasSharedTremulant(layoutIndex)) return Param(m, 0, 0, kSharedTremulantRow);
    // Must follow the shared case: in layout 0 a tremulant report from section 9 still reaches the
    // shared row, while a ranks-distance report from section 9 has no row and is dropped.
    if (sectionIndex >= kSetupSectionRows) return std::nullopt;
    return Param(m, 0, 0, sectionIndex);
}

}  // namespace harmovel
