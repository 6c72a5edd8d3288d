/*
 * Recognises voice file types and builds the type label a voice travels with.
 */
#include "files/voice_file.h"

#include <cctype>

namespace harmovel::files {

bool IsVoiceFileType(std::string_view type4) { return type4 == kVoiceTypeManual || type4 == kVoiceTypePedal; }

std::optional<std::string> VoiceTransferType(std::string_view type4, int stopNumber) {
    if (stopNumber < 0 || stopNumber > 0x7F) return std::nullopt;
    std::string type(type4.substr(0, 4));
    // Padding makes index 3 exist: "KEY" with stop 5 becomes K, E, Y, byte 5.
    type.resize(4, ' ');
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    type[3] = static_cast<char>(stopNumber);
    return type;
}

}  // namespace harmovel::files
