#pragma once
// The Param EDIT view: the knobs of the selected voice's parameters, the keyboard-scaling and
// windchest displays and the split line, over the view area of the console. Its widgets report
// by the tags below; which voice parameter each tag shows is the console's parameter table.
#include <cstdint>

#include "gfx/geometry.h"
#include "toolkit/panel.h"

namespace harmovel {

class CParamEditPage : public CPanel {
  public:
    // Where the window creates it: no background picture of its own (its pictures are widgets).
    static constexpr int kPicture = 0;
    static constexpr gfx::Rect kRect{53, 135, 752, 441};
    static constexpr int32_t kZ = 49;

    enum Tag : int32_t {
        kTagLeftPicture = 34,
        kTagRightPicture = 35,
        kTagVolume = 37,
        kTagKeyRangeLow = 38,
        kTagKeyRangeUp = 39,
        kTagAttack = 40,
        kTagRelease = 41,
        kTagColorGain = 42,
        kTagColorCutOff = 43,
        kTagPan = 44,
        kTagNoise = 45,
        kTagDetune = 46,
        kTagHarmonicBase = 47,
        kTagRanks = 48,
        kTagFrequencySkew = 49,
        kTagHighRescale = 50,
        kTagLowRescale = 51,
        kTagScalingCurve = 52,
        kTagWindchestCurve = 53,
        kTagWindchest = 54,
        kTagRouterWidth = 55,
        kTagRouterCenter = 56,
        kTagSplitLine = 57,
    };

    // The voice type whose knob set is shown; the page arranges its knobs for it.
    int voiceType = 0;
    void SetVoiceType(int type) {
        voiceType = type;
        AttachChildren();
    }
};

}  // namespace harmovel
