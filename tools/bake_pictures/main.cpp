// bake-pictures OUT.cpp: paints every picture of the program's picture table with the
// program's own painters and writes them, as PNG files in byte arrays, into a C++ source that
// the build compiles into the program. The build runs it whenever a painter changes, so the
// embedded pictures always are the painters' own; the program only decodes them.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "resources/backgrounds.h"
#include "resources/fonts.h"
#include "resources/picture_table.h"
#include "resources/pictures_install.h"

namespace {

using namespace harmovel;

bool WriteSource(const std::string& path, const std::map<int, std::vector<uint8_t>>& pngs) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "// Generated at build time by bake-pictures from the picture painters; do not edit.\n"
                 "#include \"resources/picture_data.h\"\n\n"
                 "namespace harmovel::resources {\nnamespace {\n\n");
    for (const auto& [number, png] : pngs) {
        std::fprintf(out, "const unsigned char k%d[] = {", number);
        for (size_t i = 0; i < png.size(); ++i)
            std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", unsigned(png[i]));
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(out, "}  // namespace\n\nconst EmbeddedPicture kEmbeddedPictures[] = {\n");
    for (const auto& [number, png] : pngs) std::fprintf(out, "    {%d, k%d, sizeof k%d},\n", number, number, number);
    std::fprintf(out, "};\nconst size_t kEmbeddedPictureCount = %zu;\n\n}  // namespace harmovel::resources\n",
                 pngs.size());
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-pictures OUT.cpp\n");
        return 2;
    }
    // The painters write legends in the program's fonts.
    if (!resources::RegisterFonts()) {
        std::fprintf(stderr, "bake-pictures: the embedded fonts cannot be read\n");
        return 1;
    }
    std::map<int, gfx::Surface> sheets;
    for (auto& [number, paint] : resources::BackgroundPictureJobs()) sheets[number] = paint();
    for (int number : resources::ControlPictureNumbers()) sheets[number] = resources::PaintControlPicture(number);

    std::map<int, std::vector<uint8_t>> pngs;
    bool ok = true;
    for (const resources::PictureSpec& sheet : resources::PictureTable()) {
        auto it = sheets.find(sheet.number);
        if (it == sheets.end() || it->second.width() != sheet.width || it->second.height() != sheet.height) {
            std::fprintf(stderr, "bake-pictures: picture %d is not painted at %d x %d\n", sheet.number, sheet.width,
                         sheet.height);
            ok = false;
            continue;
        }
        pngs[sheet.number] = gfx::EncodePng(it->second);
        // The PNG keeps 8 bits of red, green and blue: a sheet must come back exactly.
        gfx::Surface back;
        if (!gfx::DecodePng(pngs[sheet.number], back) || !(back == it->second)) {
            std::fprintf(stderr, "bake-pictures: picture %d does not survive its PNG\n", sheet.number);
            ok = false;
        }
    }
    if (sheets.size() != pngs.size()) {
        std::fprintf(stderr, "bake-pictures: a painter paints a picture the table does not have\n");
        ok = false;
    }
    if (!ok) return 1;
    if (!WriteSource(argv[1], pngs)) {
        std::fprintf(stderr, "bake-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
