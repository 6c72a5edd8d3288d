#pragma once
// The program's pictures as the picture painters painted them at build time, embedded in the
// program's read-only data (bake-pictures, tools/bake_pictures): each sheet as indices into a
// palette of its own colours, one byte a pixel for a sheet of at most 256 colours and two for
// one of more; the icons as the surface's own pixels.
#include <cstddef>
#include <cstdint>

namespace harmovel::resources {

struct EmbeddedPicture {
    int number;  // resource number
    int width;   // of the sheet
    int height;
    const uint32_t* palette;  // the sheet's colours
    size_t colours;           // in the palette
    // width x height indices into the palette, rows top first: one of the two.
    const uint8_t* indices8;
    const uint16_t* indices16;
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const size_t kEmbeddedPictureCount;

struct EmbeddedIcon {
    int number;               // resource number
    int width;
    int height;
    const uint32_t* pixels;   // width x height, rows top first
};

extern const EmbeddedIcon kEmbeddedIcons[];
extern const size_t kEmbeddedIconCount;

}  // namespace harmovel::resources
