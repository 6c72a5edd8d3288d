// bake-pictures OUT.cpp: paints every picture (and icon) of the program's tables with the
// program's own painters and writes them into a C++ source that the build compiles into the
// program: each picture as a palette of its colours and an array of indices into it (a byte a
// pixel for a sheet of at most 256 colours, two bytes for one of at most 65536), each icon as
// the surface's own 32-bit pixels. The build runs it whenever a painter changes, so the embedded
// pictures always are the painters' own; the program shows them where they are, in its
// read-only data, without decoding or copying them.
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "resources/backgrounds.h"
#include "resources/cursors.h"
#include "resources/fonts.h"
#include "resources/picture_table.h"
#include "resources/pictures_install.h"

namespace {

using namespace harmovel;

using Sheets = std::map<int, gfx::Surface>;

// The most colours one sheet may have: its indices take two bytes at most.
constexpr size_t kMostColours = 65536;

// A sheet as its palette (its colours in the order they first appear, so the top-left pixel,
// the transparent key, is colour 0) and each pixel's index into it.
struct IndexedSheet {
    std::vector<uint32_t> palette;
    std::vector<uint32_t> indices;
};

IndexedSheet Index(const gfx::Surface& sheet) {
    IndexedSheet out;
    std::unordered_map<uint32_t, uint32_t> index;
    for (const uint32_t pixel : sheet.pixels()) {
        const auto [at, added] = index.try_emplace(pixel, uint32_t(out.palette.size()));
        if (added) out.palette.push_back(pixel);
        out.indices.push_back(at->second);
    }
    return out;
}

void WriteArray(std::FILE* out, const char* declaration, const std::vector<uint32_t>& values, const char* format) {
    std::fprintf(out, "%s = {", declaration);
    for (size_t i = 0; i < values.size(); ++i) {
        std::fprintf(out, "%s", i % 16 == 0 ? "\n" : "");
        std::fprintf(out, format, unsigned(values[i]));
    }
    std::fprintf(out, "\n};\n\n");
}

size_t ColourCount(const gfx::Surface& sheet) {
    const std::span<const uint32_t> pixels = sheet.pixels();
    return std::unordered_set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// The palette and indices of each picture (of at most kMostColours colours), named after its
// number, and their table kEmbeddedPictures.
void WritePictures(std::FILE* out, const Sheets& sheets) {
    std::string table;
    for (const auto& [number, sheet] : sheets) {
        const IndexedSheet indexed = Index(sheet);
        const bool bytes = indexed.palette.size() <= 256;
        const std::string name = std::to_string(number);
        WriteArray(out, ("const uint32_t kPalette" + name + "[]").c_str(), indexed.palette, "0x%x,");
        // Page-aligned, so a sheet shares no page with its neighbour and the pages a frame
        // does not show are never read.
        WriteArray(out, ("alignas(4096) const " + std::string(bytes ? "uint8_t" : "uint16_t") + " kIndices" + name + "[]").c_str(),
                   indexed.indices, "%u,");
        table += "    {" + name + ", " + std::to_string(sheet.width()) + ", " + std::to_string(sheet.height()) +
                 ", kPalette" + name + ", " + std::to_string(indexed.palette.size()) + ", " +
                 (bytes ? "kIndices" + name + ", nullptr" : "nullptr, kIndices" + name) + "},\n";
    }
    std::fprintf(out, "}  // namespace\n\nconst EmbeddedPicture kEmbeddedPictures[] = {\n%s};\n", table.c_str());
    std::fprintf(out, "const size_t kEmbeddedPictureCount = %zu;\n\nnamespace {\n\n", sheets.size());
}

// The pixels of each icon, page-aligned like the pictures, and their table kEmbeddedIcons.
void WriteIcons(std::FILE* out, const Sheets& icons) {
    for (const auto& [number, icon] : icons) {
        const std::span<const uint32_t> pixels = icon.pixels();
        WriteArray(out, ("alignas(4096) const uint32_t kIcon" + std::to_string(number) + "[]").c_str(),
                   std::vector<uint32_t>(pixels.begin(), pixels.end()), "0x%x,");
    }
    std::fprintf(out, "}  // namespace\n\nconst EmbeddedIcon kEmbeddedIcons[] = {\n");
    for (const auto& [number, icon] : icons)
        std::fprintf(out, "    {%d, %d, %d, kIcon%d},\n", number, icon.width(), icon.height(), number);
    std::fprintf(out, "};\nconst size_t kEmbeddedIconCount = %zu;\n\n", icons.size());
}

bool WriteSource(const std::string& path, const Sheets& pictures, const Sheets& icons) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "// Generated at build time by bake-pictures from the picture painters; do not edit.\n"
                 "#include \"resources/picture_data.h\"\n\n"
                 "namespace harmovel::resources {\nnamespace {\n\n");
    WritePictures(out, pictures);
    WriteIcons(out, icons);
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
    for (const auto& [number, sheet] : sheets) {
        if (const size_t colours = ColourCount(sheet); colours > kMostColours) {
            std::fprintf(stderr, "bake-pictures: picture %d has %zu colours, more than the %zu a sheet may have\n",
                         number, colours, kMostColours);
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
