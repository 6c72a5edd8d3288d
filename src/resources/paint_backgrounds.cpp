// Installs the backdrops under their picture numbers.
#include "resources/backgrounds.h"
#include "resources/paint_backgrounds_util.h"
#include "resources/pictures.h"

namespace harmovel::resources {

void InstallBackgroundPictures() {
    using namespace backdrop;
    InstallPicture(131, PaintMainConsole());
    // Param EDIT left pictures by voice-type group, then the two right pictures.
    InstallPicture(236, PaintParamLeft(0));
    InstallPicture(239, PaintParamLeft(1));
    InstallPicture(226, PaintParamLeft(5));
    InstallPicture(227, PaintParamLeft(6));
    InstallPicture(228, PaintParamLeft(7));
    InstallPicture(225, PaintParamLeft(8));
    InstallPicture(237, PaintParamRight(false));
    InstallPicture(238, PaintParamRight(true));
    InstallPicture(195, PaintStopsMap());
    InstallPicture(210, PaintSetup(false));
    InstallPicture(229, PaintSetup(true));
    InstallPicture(203, PaintAbout());
    InstallPicture(242, PaintLogo());
}

}  // namespace harmovel::resources
