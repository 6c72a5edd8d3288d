#pragma once
// One step of loading a group of voices into the organ, as the group file plans it and the
// transfer runs it: an erase, a voice with the type it travels with, or a voice left out.
#include <cstdint>
#include <string>

namespace harmovel {

struct GroupUploadStep {
    enum class Kind : uint8_t { kErase, kVoice, kLeaveOut };
    Kind kind = Kind::kVoice;
    int eraseArgument = 0;    // kErase: 3, 2, 1 or 0
    std::string fileName;     // kVoice, kLeaveOut: as the group names it
    std::string type;         // kVoice: the type it travels with (fourth character: the stop)
    std::string displayName;  // kVoice: "name (k/T)"
    std::string note;         // kLeaveOut: why it is not sent, as the user is told
};

}  // namespace harmovel
