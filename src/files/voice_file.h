#pragma once
// Voice files (.key for a manual voice, .ped for a pedal voice) are sent to the organ unchanged;
// the editor only labels them. The label is the file's type with its fourth character replaced
// by the stop that receives the voice.
#include <optional>
#include <string>
#include <string_view>

namespace harmovel::files {

inline constexpr char kVoiceTypeManual[] = "KEY ";
inline constexpr char kVoiceTypePedal[] = "PED ";

// Whether a file's type (FileTypeOf) is one of a voice file.
bool IsVoiceFileType(std::string_view type4);
// The four-character type a voice travels with: type4 upper-cased, its fourth character the stop
// number as one byte. Nothing for a stop number that is no MIDI data byte (0..127).
std::optional<std::string> VoiceTransferType(std::string_view type4, int stopNumber);

}  // namespace harmovel::files
