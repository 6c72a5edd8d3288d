#pragma once
// What differs between two configurations of an organ, A and B: per voice (found by its stop
// number and name) each field with both values, the curve columns, the key range, a voice that
// moved to another stop, one that is only in A (removed) or only in B (added); the setup values
// by parameter; the organ's texts and IDs. Values are the records' raw bytes: a listing shows them
// in the status line's units (ShownVoiceValue), a push sends them as they are.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/edit.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel {

// One side's value: nothing (the side has no such voice or setting, or does not know the value),
// a number, or a text.
using DiffValue = std::variant<std::monostate, int, std::string>;

struct FieldDiff {
    std::string_view field;              // "name", or a VoiceByteFields() name ("volume")
    std::optional<VoiceField> parameter;  // for the fields a voice report carries
    DiffValue a, b;
    bool operator==(const FieldDiff&) const = default;
};

// A compensation column that differs; a side that does not know its curve has no value.
struct CurveColumnDiff {
    int note = 0;  // MIDI note: column note - kFirstCompNote
    std::optional<int> a, b;
    bool operator==(const CurveColumnDiff&) const = default;
};

struct VoiceDiff {
    // The voice's stop in each configuration: only stopB for an added voice, only stopA for a
    // removed one, two different stops for a voice that moved.
    std::optional<int> stopA, stopB;
    std::optional<VoiceAddress> addressA, addressB;  // the voice's address on each side that has it
    std::string name;  // A's name, B's for an added voice
    std::vector<FieldDiff> fields;
    std::vector<CurveColumnDiff> levelCurve, pitchCurve;

    int stop() const { return stopA ? *stopA : *stopB; }
    bool added() const { return !stopA; }
    bool removed() const { return !stopB; }
    bool moved() const { return stopA && stopB && *stopA != *stopB; }
    bool operator==(const VoiceDiff&) const = default;
};

struct SetupDiff {
    SetupParameter parameter;
    std::optional<int> a, b;  // nothing where a model does not have the setting
    bool operator==(const SetupDiff&) const = default;
};

// The organ record's fields ("model", "notepad", "code" as "3.2.41.4.3", "layoutId",
// "machineId", "sectionCount") and the sections' ("section2Name", "section2Number"; sections
// count from 1).
inline constexpr char kNotepadField[] = "notepad";
inline constexpr char kLayoutIdField[] = "layoutId";
inline constexpr char kMachineIdField[] = "machineId";
struct OrganFieldDiff {
    std::string field;
    DiffValue a, b;
    bool operator==(const OrganFieldDiff&) const = default;
};

struct ConfigDiff {
    std::vector<VoiceDiff> voices;  // by stop: A's, or B's for an added voice
    std::vector<SetupDiff> setup;   // in SetupParameter order
    std::vector<OrganFieldDiff> organ;
    bool equal() const { return voices.empty() && setup.empty() && organ.empty(); }
    bool operator==(const ConfigDiff&) const = default;
};

// What a comparison reads of one configuration: a model in memory, a file, a snapshot.
struct ConfigurationSide {
    const OrganInfo& info;
    const std::vector<Section>& sections;
    const SetupValueMap& setup;
};

// The differences that turn A into B. A voice's curve or key range that one side does not know
// (UnknownValuesOf) is not compared; where the other side knows it, the known columns (or ends)
// are listed with nothing on the unknown side. Only the parameter fields a voice's type carries
// are compared (both types' where the type differs).
ConfigDiff DiffConfigurations(const ConfigurationSide& a, const ConfigurationSide& b);

}  // namespace harmovel
