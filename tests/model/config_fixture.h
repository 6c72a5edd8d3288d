/*
 * Builds organ configurations in memory for tests to alter and compare. Organ() returns a new
 * Config by value, so changing one side leaves the other as it was; voice() then finds a record to
 * alter, and side() hands the whole to the comparison.
 */
#pragma once
// A small organ for the comparison tests: one section with a free slot between its voices, and
// two settings.
#include <stdexcept>
#include <vector>

#include "model/config_diff.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::difftest {

// Fields not set here keep what MakeAnnouncedVoice gave them. Noise is 10 for flue voices (type 0)
// too, so changing only the type brings no noise difference.
inline VoiceEntry Voice(const char* name, int stop, int type, int idLow) {
    VoiceEntry v = MakeAnnouncedVoice();
    SetTextField(v.name, name);
    v.stopNumber = static_cast<uint8_t>(stop);
    v.voiceType = static_cast<uint8_t>(type);
    v.voiceIdHigh = 1;
    v.voiceIdLow = static_cast<uint8_t>(idLow);
    v.sectionNumber = 1;
    v.channel = 2;
    v.compass = 61;
    v.active = 1;
    v.volume = 63;
    v.attack = 64;
    v.noise = 10;
    return v;
}

struct Config {
    OrganInfo info{};
    std::vector<Section> sections;
    SetupValueMap setup;
    ConfigurationSide side() const { return {info, sections, setup}; }
    // Returns a reference into the section's own record, found by its present stop number. Free
    // slots are skipped, and the first match wins if two voices share a stop.
    VoiceEntry& voice(int stop) {
        for (Section& s : sections)
            for (VoiceEntry& v : s.voices)
                if (!v.isFree() && v.stopNumber == stop) return v;
        throw std::logic_error("no such stop");
    }
};

inline Config Organ() {
    Config c;
    SetTextField(c.info.model, "Minster 466");
    SetTextField(c.info.notepad, "North aisle");
    c.info.layoutIndex = 3;
    c.info.layoutId = 7;
    c.info.machineId = 12;
    Section s;
    SetTextField(s.entry.name, "Great");
    s.entry.number = 1;
    s.voices = {Voice("Bourdon 16'", 3, 1, 1), Voice("Dulciana 8'", 12, 0, 2), VoiceEntry{},
                Voice("Trumpet 8'", 14, 1, 3)};
    // Counts slots, not voices: four, with the free one.
    s.entry.voiceCount = static_cast<uint8_t>(s.voices.size());
    c.sections.push_back(s);
    c.setup[{SetupMessage::ReverbType}] = 3;
    c.setup[{SetupMessage::Antiphonal}] = 1;
    return c;
}

}  // namespace harmovel::difftest
