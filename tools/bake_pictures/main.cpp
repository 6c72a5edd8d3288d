// bake-pictures OUT.cpp: paints every picture (and icon) of the program's tables with the
// program's own painters and writes their pixels, as arrays of the surface's own 32-bit pixels,
// into a C++ source that the build compiles into the program. The build runs it whenever a
// painter changes, so the embedded pictures always are the painters' own; the program shows
// them where they are, in its read-only data, without decoding or copying them.
#include <cstdio>
#include <map>
#include <span>
#include <string>

#include "resources/backgrounds.h"
#include "resources/cursors.h"
#include "resources/fonts.h"
#include "resources/picture_table.h"
#include "resources/pictures_install.h"

namespace {

using namespace harmovel;

using Sheets = std::map<int, gfx::Surface>;

// The pixels of each sheet as an array named after `kind` and its number.
void WritePixels(std::FILE* out, const char* kind, const Sheets& sheets) {
    for (const auto& [number, sheet] : sheets) {
        // Page-aligned, so a sheet shares no page with its neighbour and the pages a frame
        // does not show are never read.
        std::fprintf(out, "alignas(4096) const uint32_t k%s%d[] = {", kind, number);
        const std::span<const uint32_t> pixels = sheet.pixels();
        for (size_t i = 0; i < pixels.size(); ++i)
            std::fprintf(out, "%s0x%x,", i % 16 == 0 ? "\n" : "", unsigned(pixels[i]));
        std::fprintf(out, "\n};\n\n");
    }
}

// The table kEmbedded`kind`s of the sheets, with its count kEmbedded`kind`Count.
void WriteTable(std::FILE* out, const char* kind, const Sheets& sheets) {
    std::fprintf(out, "const EmbeddedPicture kEmbedded%ss[] = {\n", kind);
    for (const auto& [number, sheet] : sheets)
        std::fprintf(out, "    {%d, %d, %d, k%s%d},\n", number, sheet.width(), sheet.height(), kind, number);
    std::fprintf(out, "};\nconst size_t kEmbedded%sCount = %zu;\n\n", kind, sheets.size());
}

bool WriteSource(const std::string& path, const Sheets& pictures, const Sheets& icons) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "// Generated at build time by bake-pictures from the picture painters; do not edit.\n"
                 "#include \"resources/picture_data.h\"\n\n"
                 "namespace harmovel::resources {\nnamespace {\n\n");
    WritePixels(out, "Picture", pictures);
    WritePixels(out, "Icon", icons);
    std::fprintf(out, "}  // namespace\n\n");
    WriteTable(out, "Picture", pictures);
    WriteTable(out, "Icon", icons);
    std::fprintf(out, "}  // namespace harmovel::resources\n");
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
    Sheets sheets;
    for (auto& [picture, paint] : resources::BackgroundPictureJobs())
        sheets[resources::Number(picture)] = paint();
    for (int number : resources::ControlPictureNumbers()) sheets[number] = resources::PaintControlPicture(number);

    bool ok = true;
    for (const resources::PictureEntry& sheet : resources::PictureTable()) {
        auto it = sheets.find(sheet.number());
        if (it == sheets.end() || it->second.width() != sheet.width || it->second.height() != sheet.height) {
            std::fprintf(stderr, "bake-pictures: picture %d is not painted at %d x %d\n",
                         sheet.number(), sheet.width, sheet.height);
            ok = false;
        }
    }
    if (sheets.size() != resources::PictureTable().size()) {
        std::fprintf(stderr, "bake-pictures: a painter paints a picture the table does not have\n");
        ok = false;
    }
    Sheets icons;
    for (const resources::IconEntry& icon : resources::IconTable()) icons[icon.number()] = resources::PaintIconPicture(icon.number());
    if (!ok) return 1;
    if (!WriteSource(argv[1], sheets, icons)) {
        std::fprintf(stderr, "bake-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
