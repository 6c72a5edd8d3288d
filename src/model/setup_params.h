#pragma once
// The organ's global settings, in the organ's terms: which settings a model has (by the option
// bits of its layout), their value ranges, the order the configuration file keeps them in, and
// the rules that tie a setting to the organ's sections. Which control shows a setting is the
// screen's business.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/layouts.h"

namespace harmovel {

// The message that carries a setting to the organ (and back, when the organ reports it).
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

// One setting of the global setup: its message and the indexes the message carries.
struct SetupParameter {
    SetupMessage message = SetupMessage::None;
    int output = 0;   // 0..12
    int band = 0;     // band index 0..4
    int section = 0;  // section row 0..3
    bool operator==(const SetupParameter&) const = default;
    bool operator<(const SetupParameter& o) const {
        return std::tie(message, output, band, section) < std::tie(o.message, o.output, o.band, o.section);
    }
};
// What a commit sends is the parameter itself.
using SetupSend = SetupParameter;
// The values of a model's settings (a configuration, a model in memory).
using SetupValueMap = std::map<SetupParameter, int>;

struct SetupLimits {
    int min = 0;
    int max = 0;
    int initial = 0;
    bool operator==(const SetupLimits&) const = default;
};
// Range and start value of a setting (all zero for None). The master delay (ExtOutDelay of
// output 0) is a switch: 0 or 1.
SetupLimits SetupValueLimits(const SetupParameter& p);

// Whether a model with these options has the setting.
bool SetupParameterExists(const LayoutOptions& options, const SetupParameter& p);
// The settings a model with these options has, in the order the configuration file keeps them.
std::vector<SetupParameter> SetupParameters(const LayoutOptions& options);

struct ValueRange {
    int min = 0;
    int max = 0;
    bool operator==(const ValueRange&) const = default;
};

// The setting's name for scripts and records, the same for every model: "reverbType",
// "antiphonal", "intAmpEqBand1".."5", "tremulantDepth1".."4", "tremulantSpeed1".."4",
// "ranksDistance1".."4", "extOutAllVolume", "extOutAllDelay", and per output k = 1..12
// "extOut<k>Volume", "extOut<k>Delay", "extOut<k>EqBand1".."5". Rows and bands count from 1,
// as the user sees them. Empty for None.
std::string SetupParameterName(const SetupParameter& p);

// What the status line says of a setting at value v. `rowLabels` are the names of the four
// section rows (the tremulant and ranks-distance settings name their row). None for None.
struct SetupStatusLine {
    std::string caption;
    std::string value;
    bool operator==(const SetupStatusLine&) const = default;
};
std::optional<SetupStatusLine> SetupStatusText(const SetupParameter& p, int value,
                                               const std::array<std::string, 4>& rowLabels);

// The antiphonal setting's range after the organ reported setting v: the hardware group of v.
ValueRange AntiphonalRange(int v);

// Layouts 0 and 1 have one tremulant depth and one speed setting, in the third row.
bool HasSharedTremulant(int layoutIndex);
constexpr int kSharedTremulantRow = 2;
constexpr int kSetupSectionRows = 4;
// Section indexes a tremulant setting of row 0..3 is sent for: in layouts 0 and 1 the shared
// setting goes to every section but the first; otherwise to the row's own section.
std::vector<int> TremulantRowSections(int layoutIndex, int sectionCount, int row);

// Section report codes carried by section messages.
constexpr int kSectionRanksDistance = 0x40;
constexpr int kSectionTremulantSpeed = 0x5A;
constexpr int kSectionTremulantDepth = 0x5C;
// The setting a section report (code 40, 5A or 5C) for section index k changes; none for other
// codes and sections beyond the setup's rows.
std::optional<SetupParameter> SectionReportParameter(int code, int sectionIndex, int layoutIndex);

}  // namespace harmovel
