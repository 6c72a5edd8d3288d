#pragma once
// What the simulated organ knows about itself: which console each model code has, the names it
// gives its instruments and sections, and its voice library. Texts are Latin-1.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/layouts.h"

namespace harmovel::sim {

struct ModelCode {
    uint8_t high;
    uint8_t low;
    uint8_t layout;
    const char* name;  // the model text the organ reports
};

// The 24 model codes the organ family has; an unsupported code is none of these.
const std::vector<ModelCode>& ModelCodes();
// Layout index for a model code; -1 when the code is not one of the family.
int LayoutForModelCode(uint8_t high, uint8_t low);

// The organ's own number for a section it calls by this name (pedal 0, manuals from 1).
// -1 for a name it does not know.
int SectionNumberForName(std::string_view name);

// One submenu of the voice library; the submenu's position is the voice type its voices get.
struct VoiceFamily {
    const char* title;
    std::vector<const char*> manualNames;
    std::vector<const char*> pedalNames;  // empty when the family has no pedal voices
};
const std::vector<VoiceFamily>& VoiceLibrary();

// What the organ builds its description from: sections in reporting order, the voice stops in
// console order and the setup controls present.
struct ConsolePlan {
    struct Sec {
        const char* name;
        uint8_t number;
        bool pedal;
    };
    struct Stop {
        uint8_t number;
        uint8_t section;  // index into sections
    };
    std::vector<Sec> sections;
    std::vector<Stop> voiceStops;
    LayoutOptions options{};
    const char* modelName = "";
};

// The plan of one of the 24 consoles.
ConsolePlan PlanForLayout(int layoutIndex);
// A plausible instrument for a model code outside the family.
ConsolePlan GenericPlan();

}  // namespace harmovel::sim
