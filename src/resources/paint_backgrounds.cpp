// Installs the backdrops under their picture numbers.
#include "resources/backgrounds.h"
#include "resources/paint_backgrounds_util.h"
#include "resources/pictures.h"

namespace harmovel::resources {

// Pairs each picture number with a function that paints it. Building the list paints nothing, so a
// caller can choose when to run each job.
std::vector<PictureJob> BackgroundPictureJobs() {
    using namespace backdrop;
    // One painter can serve several numbers: its argument selects the variant, as with 210 and
    // 229, which both come from PaintSetup.
    return {
        {131, [] { return PaintMainConsole(); }},
        // Param EDIT left pictures by voice-type group, then the two right pictures.
        {236, [] { return PaintParamLeft(0); }},
        {239, [] { return PaintParamLeft(1); }},
        {226, [] { return PaintParamLeft(5); }},
        {227, [] { return PaintParamLeft(6); }},
        {228, [] { return PaintParamLeft(7); }},
        {225, [] { return PaintParamLeft(8); }},
        {237, [] { return PaintParamRight(false); }},
        {238, [] { return PaintParamRight(true); }},
        {195, [] { return PaintStopsMap(); }},
        {210, [] { return PaintSetup(false); }},
        {229, [] { return PaintSetup(true); }},
        {203, [] { return PaintAbout(); }},
        {242, [] { return PaintLogo(); }},
    };
}

void InstallBackgroundPictures() {
    // The temporary list lives until the loop ends. Each picture is painted and installed before
    // the next one is started.
    for (auto& [number, paint] : BackgroundPictureJobs()) InstallPicture(number, paint());
}

}  // namespace harmovel::resources
