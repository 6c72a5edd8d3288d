// All of the program's pictures, painted once at start-up.
#include "resources/pictures_install.h"

#include "resources/backgrounds.h"

namespace harmovel::resources {

void InstallAllPictures() {
    InstallBackgroundPictures();
    InstallControlPictures();
}

}  // namespace harmovel::resources
