// Installs the backdrops under their picture numbers.
#include "resources/backgrounds.h"
#include "resources/paint_backgrounds_util.h"
#include "resources/pictures.h"

namespace harmovel::resources {

// Pairs each backdrop's picture number with a deferred painter, so building the list draws
// nothing; the installing loop then runs the painters one by one in list order.
std::vector<PictureJob> BackgroundPictureJobs() {
    using namespace backdrop;
    using P = Picture;
    // The argument 1 stands for voice types 1 to 4: GroupOf has no case for them, so its default
    // branch gives all four the same knobs.
    return {
        {P::kMainConsole, [] { return PaintMainConsole(); }},
        // Param EDIT left pictures by voice-type group, then the two right pictures.
        {P::kParamLeftType0, [] { return PaintParamLeft(0); }},
        {P::kParamLeftTypes1To4, [] { return PaintParamLeft(1); }},
        {P::kParamLeftType5, [] { return PaintParamLeft(5); }},
        {P::kParamLeftType6, [] { return PaintParamLeft(6); }},
        {P::kParamLeftType7, [] { return PaintParamLeft(7); }},
        {P::kParamLeftType8, [] { return PaintParamLeft(8); }},
        {P::kParamRightPlain, [] { return PaintParamRight(false); }},
        {P::kParamRightAntiphonal, [] { return PaintParamRight(true); }},
        {P::kStopsMap, [] { return PaintStopsMap(); }},
        {P::kSetup, [] { return PaintSetup(false); }},
        {P::kSetupAlternative, [] { return PaintSetup(true); }},
        {P::kAbout, [] { return PaintAbout(); }},
        {P::kLogo, [] { return PaintLogo(); }},
    };
}

// The range-for keeps the returned temporary vector alive until the loop ends, so the references
// stay valid.
void InstallBackgroundPictures() {
    for (auto& [picture, paint] : BackgroundPictureJobs()) InstallPicture(Number(picture), paint());
}

}  // namespace harmovel::resources
