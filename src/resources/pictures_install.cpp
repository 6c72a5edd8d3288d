// The program's pictures, as the build painted them: each is decoded when it is first looked up.
#include "resources/pictures_install.h"

#include <span>

#include "gfx/png.h"
#include "resources/picture_data.h"
#include "resources/pictures.h"

namespace harmovel::resources {
namespace {

gfx::Surface Decode(const EmbeddedPicture& e) {
    gfx::Surface sheet;
    gfx::DecodePng({e.png, e.size}, sheet);  // checked at build time and by the tests
    return sheet;
}

}  // namespace

// Painting every picture takes about a second of work; decoding one takes a few milliseconds,
// so start-up decodes only what its first frame shows, and the first look at a view costs no
// more than a frame. A sheet already there (painted afresh, or a test's own) is replaced in
// place, so pointers handed out stay valid.
void InstallAllPictures() {
    for (const EmbeddedPicture& e : std::span(kEmbeddedPictures, kEmbeddedPictureCount)) {
        if (PaintedPicture(e.number) != nullptr)
            InstallPicture(e.number, Decode(e));
        else
            InstallPicturePainter(e.number, [&e] { return Decode(e); });
    }
}

}  // namespace harmovel::resources
