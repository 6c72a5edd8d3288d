#pragma once
// The BDF texts of the program's fonts, embedded at build time (fonts/embed_bdf.cmake).
#include <cstddef>

namespace harmovel::resources {

struct EmbeddedFont {
    const char* name;           // file name without extension, e.g. "kyl13"
    const unsigned char* data;  // the BDF text, NUL-terminated
    size_t size;                // without the NUL
};

extern const EmbeddedFont kEmbeddedFonts[];
extern const size_t kEmbeddedFontCount;

}  // namespace harmovel::resources
