#pragma once
// The program's pictures as PNG files, painted by the picture painters at build time and
// embedded in the program (bake-pictures, tools/bake_pictures).
#include <cstddef>

namespace harmovel::resources {

struct EmbeddedPicture {
    int number;                // resource number
    const unsigned char* png;  // the whole PNG file
    size_t size;
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const size_t kEmbeddedPictureCount;

}  // namespace harmovel::resources
