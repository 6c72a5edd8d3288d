#pragma once
// The large backdrops of the editor, painted at build time: the main console, the Stops MAP
// jamb, the About panel and its logo, the Setup panels (and the alternative for the one-manual
// model), and the Param EDIT pictures (left by voice-type group; right without and with
// antiphonal outputs); each is a Picture of the table.
#include <functional>
#include <utility>
#include <vector>

#include "gfx/surface.h"
#include "resources/picture_table.h"

namespace harmovel::resources {

// One backdrop: its picture and the painter that makes it. Painters share no state, so they
// may run side by side.
using PictureJob = std::pair<Picture, std::function<gfx::Surface()>>;
std::vector<PictureJob> BackgroundPictureJobs();


// Paints every backdrop and installs it under its number (InstallPicture). Painting is
// deterministic; calling it again repaints the same pixels into the same sheets.
void InstallBackgroundPictures();

}  // namespace harmovel::resources
