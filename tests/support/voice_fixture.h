#pragma once
// A named voice record for the tests that need an organ model to name voices by.
#include "model/records.h"

namespace harmovel::test {

inline VoiceEntry NamedVoice(const char* name, uint8_t channel, uint8_t idHigh, uint8_t idLow, uint8_t stop,
                             uint8_t sectionNumber = 0) {
    VoiceEntry v = MakeAnnouncedVoice();
    SetTextField(v.name, name);
    v.channel = channel;
    v.voiceIdHigh = idHigh;
    v.voiceIdLow = idLow;
    v.stopNumber = stop;
    v.sectionNumber = sectionNumber;
    return v;
}

}  // namespace harmovel::test
