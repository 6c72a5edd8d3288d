#pragma once
// The program's pictures as the picture painters painted them at build time, embedded in the
// program's read-only data as the surface's own pixels (bake-pictures, tools/bake_pictures).
#include <cstddef>
#include <cstdint>

namespace harmovel::resources {

struct EmbeddedPicture {
    int number;               // resource number
    int width;                // of the sheet
    int height;
    const uint32_t* pixels;   // width x height, rows top first
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const size_t kEmbeddedPictureCount;
// The icons (the icon table), likewise.
extern const EmbeddedPicture kEmbeddedIcons[];
extern const size_t kEmbeddedIconCount;

}  // namespace harmovel::resources
