#pragma once
// Painting the program's pictures at start-up and putting them under their resource numbers.
#include <vector>

#include "gfx/surface.h"

namespace harmovel::resources {

// Paints every control picture (knobs, keyboards, tabs, switches, strips) and installs it.
void InstallControlPictures();

// Everything: the control pictures and the page backdrops. Called once by the window before
// the pages load their pictures.
void InstallAllPictures();

// One control picture painted afresh (empty for a number that is not a control picture), and
// the numbers of all of them.
gfx::Surface PaintControlPicture(int number);
std::vector<int> ControlPictureNumbers();

}  // namespace harmovel::resources
