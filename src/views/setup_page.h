#pragma once
// The Setup view: the organ's global settings (reverberation, antiphonal outputs, equalisers,
// tremulants, ranks distance, external outputs), over the view area of the console. Its widgets
// report by the tags below; which setting each tag shows is the console's parameter table.
#include <cstdint>

#include "gfx/geometry.h"
#include "toolkit/panel.h"

namespace harmovel {

class CSetupPage : public CPanel {
  public:
    // Where the window creates it: over picture 210 (699 x 306).
    static constexpr int kPicture = 210;
    static constexpr gfx::Rect kRect{53, 135, 752, 441};
    static constexpr int32_t kZ = 48;

    // First tags of each group; the group's index (band, row, output - 1) is added.
    enum Tag : int32_t {
        kTagReverbType = 59,
        kTagReverbName = 60,
        kTagAntiphonal = 61,
        kTagAntiphonalName = 62,
        kTagIntAmpBand = 63,        // + band 0..4
        kTagTremulantDepth = 68,    // + row 0..3
        kTagTremulantSpeed = 72,    // + row 0..3
        kTagRanksDistance = 92,     // + row 0..3
        kTagSectionLabel = 97,      // + row 0..3
        kTagExtOutAllVolume = 101,
        kTagExtOutAllDelay = 102,
        kTagExtOutVolume = 103,     // + output 1..12 - 1
        kTagExtOutDelay = 115,      // + output 1..12 - 1
        kTagExtOutBand = 127,       // + 5 * (output - 1) + band 0..4
        kTagLast = 186,
    };
};

}  // namespace harmovel
