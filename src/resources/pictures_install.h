#pragma once
// The program's pictures under their resource numbers: painted afresh, or as the build painted
// them into the program.
#include <vector>

#include "gfx/surface.h"

namespace harmovel::resources {

// Paints every control picture (knobs, keyboards, tabs, switches, strips) and installs it.
void InstallControlPictures();

// Everything, as embedded at build time: the control pictures, the page backdrops and the
// icons, each shown in place from the program's read-only data (the pictures through their
// palettes). Called by the program before
// its window takes its icon and by the window before the pages load their pictures; calling
// it again puts the embedded pixels back into sheets handed out.
void InstallAllPictures();

// The sheet of an embedded picture, reading its indices where they lie.
struct EmbeddedPicture;
gfx::Surface EmbeddedSheet(const EmbeddedPicture& picture);

// One control picture painted afresh (empty for a number that is not a control picture), and
// the numbers of all of them.
gfx::Surface PaintControlPicture(int number);
std::vector<int> ControlPictureNumbers();

}  // namespace harmovel::resources
