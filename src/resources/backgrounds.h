#pragma once
// The large backdrops of the editor, painted at build time: the main console (131), the Stops
// MAP jamb (195), the About panel (203) and its logo (242), the Setup panels (210, and 229 for
// the one-manual model), and the Param EDIT pictures (left 225..228, 236, 239 by voice-type
// group; right 237 without and 238 with antiphonal outputs).
#include <functional>
#include <utility>
#include <vector>

#include "gfx/surface.h"

namespace harmovel::resources {

// One backdrop: its number and the painter that makes it. Painters share no state, so they
// may run side by side.
using PictureJob = std::pair<int, std::function<gfx::Surface()>>;
std::vector<PictureJob> BackgroundPictureJobs();


// Paints every backdrop and installs it under its number (InstallPicture). Painting is
// deterministic; calling it again repaints the same pixels into the same sheets.
void InstallBackgroundPictures();

}  // namespace harmovel::resources
