// desktop-icons DIR NAME SIZE...: paints the program icon at each size, as the program paints
// it, and writes DIR/hicolor/SIZExSIZE/apps/NAME.png with its soft edges as alpha, the layout
// of the desktop's icon themes. The build runs it, so the installed icons always are the
// program's own.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/cursors.h"

namespace {

namespace fs = std::filesystem;

// libpng reports errors by a long jump back here; nothing with a destructor lives in between.
bool Encode(png_structp png, png_infop info, std::FILE* file, int size, const uint8_t* rgba) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, rgba + size_t(y) * size_t(size) * 4);
    png_write_end(png, nullptr);
    return true;
}

bool WriteRgbaPng(const fs::path& path, int size, const std::vector<uint8_t>& rgba) {
    if (rgba.size() != size_t(size) * size_t(size) * 4) return false;
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool ok = info != nullptr && Encode(png, info, file, size, rgba.data());
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop-icons DIR NAME SIZE...\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        errno = 0;
        const long size = std::strtol(argv[i], &end, 10);
        if (errno != 0 || end == argv[i] || *end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "desktop-icons: bad size \"%s\" (1 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path target = dir / "hicolor" / folder / "apps";
        std::error_code error;
        fs::create_directories(target, error);
        const fs::path file = target / (name + ".png");
        if (error || !WriteRgbaPng(file, int(size), harmovel::resources::PaintProgramIconRgba(int(size)))) {
            std::fprintf(stderr, "desktop-icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
