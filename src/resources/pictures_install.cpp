// The program's pictures, as the build painted them, shown where they lie in the program.
#include "resources/pictures_install.h"

#include <span>

#include "resources/cursors.h"
#include "resources/picture_data.h"
#include "resources/pictures.h"

namespace harmovel::resources {

gfx::Surface EmbeddedSheet(const EmbeddedPicture& e) {
    const std::span<const gfx::Colour> palette(e.palette, e.colours);
    return e.indices8 != nullptr ? gfx::Surface::Indexed(e.width, e.height, e.indices8, palette)
                                 : gfx::Surface::Indexed(e.width, e.height, e.indices16, palette);
}

// Each sheet reads its embedded indices in place, through its palette, as it is drawn: nothing
// is decoded or copied, the pages are shared with every other run of the program and read only
// where a frame shows them. A sheet already there (painted afresh, or a test's own) is replaced
// in place, so pointers handed out stay valid.
void InstallAllPictures() {
    for (const EmbeddedPicture& e : std::span(kEmbeddedPictures, kEmbeddedPictureCount))
        InstallPicture(e.number, EmbeddedSheet(e));
    for (const EmbeddedIcon& e : std::span(kEmbeddedIcons, kEmbeddedIconCount))
        InstallIcon(e.number, gfx::Surface::View(e.width, e.height, e.pixels));
}

}  // namespace harmovel::resources
