#pragma once
// An edit of the organ as a value: what it changes, in the organ's terms, with the values before
// and after. Whoever makes a change (a control, an undo, a comparison, a push, an upload) makes
// one of these; the edit session applies it to the model and sends its messages
// (comm/edit_message.h), so the same edit always makes the same bytes.
//
// A voice is named by its address on the organ (section number, channel and voice ID), never by
// a pointer into a model: an edit outlives a model's arrays and can name the voice of another
// model (a file, a comparison). One edit is one step of the user's: a knob that carries other
// values with it (the windchest its router set) makes one edit of several changes, in the order
// the organ gets them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "model/records.h"
#include "model/rules.h"
#include "model/setup_params.h"

namespace harmovel {

struct VoiceAddress {
    uint8_t sectionNumber = 0;
    uint8_t channel = 0;
    uint8_t voiceIdHigh = 0;
    uint8_t voiceIdLow = 0;
    bool operator==(const VoiceAddress&) const = default;
};
VoiceAddress AddressOf(const VoiceEntry& v);
// The voice at this address; the section number must match as well as the channel and ID.
VoiceEntry* FindVoice(OrganModel& organ, const VoiceAddress& address);
const VoiceEntry* FindVoice(const OrganModel& organ, const VoiceAddress& address);
const VoiceEntry* FindVoice(const std::vector<Section>& sections, const VoiceAddress& address);

// One value of a voice that travels on its own (not the key range bounds).
struct VoiceValueChange {
    VoiceAddress voice;
    VoiceField field = kVolume;
    uint8_t before = 0;
    uint8_t after = 0;
    bool operator==(const VoiceValueChange&) const = default;
};

// Both key range bounds: they travel together.
struct KeyRangeChange {
    VoiceAddress voice;
    KeyRange before;
    KeyRange after;
    bool operator==(const KeyRangeChange&) const = default;
};

// Columns firstColumn .. firstColumn + size - 1 of a curve; only the columns the step touched.
struct CurveChange {
    VoiceAddress voice;
    CompCurve curve = CompCurve::kLevel;
    int firstColumn = 0;
    std::vector<uint8_t> before;  // the stored bytes, as VoiceEntry keeps them
    std::vector<uint8_t> after;
    bool operator==(const CurveChange&) const = default;
};

// A stop drawn (on) or pushed in.
struct StopSwitchChange {
    VoiceAddress voice;
    bool before = false;
    bool after = false;
    bool operator==(const StopSwitchChange&) const = default;
};

// A setting of the global setup.
struct SetupValueChange {
    SetupParameter parameter;
    int before = 0;
    int after = 0;
    bool operator==(const SetupValueChange&) const = default;
};

// The organ's notepad text (at most 40 characters).
struct NotepadChange {
    std::string before;
    std::string after;
    bool operator==(const NotepadChange&) const = default;
};

// The layout and machine IDs (255 = none), which travel together.
struct IdsChange {
    uint8_t layoutIdBefore = 255;
    uint8_t machineIdBefore = 255;
    uint8_t layoutIdAfter = 255;
    uint8_t machineIdAfter = 255;
    bool operator==(const IdsChange&) const = default;
};

using EditChange = std::variant<VoiceValueChange, KeyRangeChange, CurveChange, StopSwitchChange,
                                SetupValueChange, NotepadChange, IdsChange>;

struct Edit {
    std::vector<EditChange> changes;  // in the order the organ gets them
    bool empty() const { return changes.empty(); }
    bool operator==(const Edit&) const = default;
};

// The edit that takes this one back: every change with its before and after swapped, in the
// same order (the order the organ takes the values in does not depend on their direction).
Edit Reversed(const Edit& edit);
// Whether a change leaves everything as it was.
bool ChangesNothing(const EditChange& change);

}  // namespace harmovel
