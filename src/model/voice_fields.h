#pragma once
// The byte fields of a voice record by the names scripts and records know them by
// ("voiceIdHigh", "volume", "keyRangeUp"): one table for every listing, comparison and JSON.
#include <optional>
#include <span>
#include <string_view>

#include "model/records.h"

namespace harmovel {

struct VoiceByteField {
    std::string_view name;
    uint8_t VoiceEntry::*member;
    std::optional<VoiceField> parameter;  // for the fields a voice report carries
};

// The record's byte fields in record order: its identity (voiceIdHigh .. compass), then the
// parameter fields in VoiceField's order. The name, the curves and the reserved bytes are not
// among them.
std::span<const VoiceByteField> VoiceByteFields();
// The stop switch's field, which travels as a switch of its own.
inline constexpr std::string_view kActiveField = "active";
// The entry of a parameter field.
const VoiceByteField& VoiceParameterField(VoiceField field);
// The name of a parameter field ("volume", "keyRangeUp").
std::string_view VoiceFieldName(VoiceField field);
// The caption over a parameter field's column in a table of voices ("Volume", "ScaleHigh").
std::string_view VoiceFieldCaption(VoiceField field);

}  // namespace harmovel
