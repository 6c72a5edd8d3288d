// export-resources DIR: writes every picture as the program shows it (painted at build time),
// with the cursors, the icon and a sample sheet of each font, as PNG files into DIR, so the
// artwork can be looked at and checked outside the program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "gfx/draw.h"
#include "gfx/png.h"
#include "gfx/text.h"
#include "resources/cursors.h"
#include "resources/fonts.h"
#include "resources/picture_table.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"

namespace {

using namespace harmovel;

// Codes 30..255 as the fonts cover them; the sample line is in the fonts' own code page
// (0xFB u-circumflex, 0xF6 o-umlaut, 0x97 the long dash).
constexpr std::string_view kSample = "Fl\xFBte harmonique 8' \x97 Prinzipal \x97 Quintat\xF6n";
// The range is inclusive at both ends: 226 codes, which at 16 to a row fill 14 rows and leave two
// codes for a fifteenth.
constexpr int kFirstCode = 30, kLastCode = 255, kColumns = 16;

// Measures first, then draws: the widest glyph sets one cell size for the whole grid, the grid and
// the sample line set the surface size, and only then is anything painted. A code without a glyph
// still gets its cell, so gaps in a font show.
gfx::Surface FontSampleSheet(const gfx::BitmapFont& font) {
    int cellWidth = 0;
    // The counter is an int because a uint8_t could never exceed 255 and the loop would not end. A
    // glyph's ink may reach past its advance, so both extents count.
    for (int code = kFirstCode; code <= kLastCode; ++code)
        if (const gfx::Glyph* g = font.Find(uint8_t(code)))
            cellWidth = std::max({cellWidth, g->advance, g->xOffset + g->width});
    // The row labels are optional: without this font the label column shrinks to nothing and the
    // grid moves left.
    const gfx::BitmapFont* label = resources::FindFont(resources::kFaceEfx812);
    const int labelWidth = label ? 3 * 8 + 6 : 0;
    // Three pixels of padding on each side, matching the offset at which the glyph is drawn in its
    // cell.
    cellWidth += 6;
    const int cellHeight = font.pixelHeight() + 6;
    // Rounds up: (255 - 30 + 16) / 16 = 241 / 16 = 15 rows.
    const int rows = (kLastCode - kFirstCode + kColumns) / kColumns;
    const int gridTop = 6;
    // The wider of the grid with 6 pixels either side and the sample line with 12 either side.
    const int width =
        std::max(labelWidth + kColumns * cellWidth + 12, gfx::MeasureText(font, kSample) + 24);
    const int height = gridTop + rows * cellHeight + 2 * font.pixelHeight() + 24;
    gfx::Surface out(width, height, gfx::Rgb(250, 248, 240));
    const gfx::Colour grid = gfx::Rgb(200, 196, 186), ink = gfx::kBlack;
    for (int i = 0; i < rows; ++i) {
        const int y = gridTop + i * cellHeight;
        const int rowStart = kFirstCode + i * kColumns;
        if (label) {
            // Row starts run from 30 to 254, so three characters and the terminator fit.
            char text[8];
            std::snprintf(text, sizeof text, "%3d", rowStart);
            gfx::DrawText(out, *label, text, {4, y, labelWidth, y + cellHeight},
                          gfx::Rgb(120, 110, 100),
                          gfx::kTextRight | gfx::kTextVCenter | gfx::kTextSingleLine);
        }
        for (int j = 0; j < kColumns; ++j) {
            const int code = rowStart + j;
            // The last row starts at 254 and stops after 255, leaving its other 14 cells undrawn.
            if (code > kLastCode) break;
            // One pixel larger than the step between cells, so neighbours overlap by a pixel and
            // share a single grid line.
            const gfx::Rect cell =
                gfx::RectOfSize(labelWidth + 6 + j * cellWidth, y, cellWidth + 1, cellHeight + 1);
            gfx::Rectangle(out, cell, {grid, 1}, gfx::kNoColour);
            const char ch = char(code);
            gfx::DrawTextAt(out, font, std::string_view(&ch, 1), {cell.left + 3, cell.top + 3}, ink,
                            0, cell);
        }
    }
    const int sampleTop = gridTop + rows * cellHeight + 10;
    gfx::DrawTextAt(out, font, kSample, {12, sampleTop}, ink, 0, out.bounds());
    return out;
}

// Reports its own outcome, failures to stderr and a listing line to stdout, so callers need only
// fold the result into their status.
bool Write(const gfx::Surface& surface, const std::filesystem::path& path,
           const std::string& what) {
    if (!gfx::WritePng(surface, path.string())) {
        std::fprintf(stderr, "export-resources: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%s  %d x %d  %s\n", path.filename().string().c_str(), surface.width(),
                surface.height(), what.c_str());
    return true;
}

}  // namespace

// Returns 2 for wrong usage and 1 for any failure. Setup failures end the run at once; a missing
// or unwritable item is reported and the rest are still exported.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: export-resources DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The error code is tested rather than the return value of create_directories, which is also
    // false when the directory already exists.
    if (error || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "export-resources: cannot create %s\n", dir.string().c_str());
        return 1;
    }
    if (!resources::RegisterFonts()) {
        std::fprintf(stderr, "export-resources: the embedded fonts cannot be read\n");
        return 1;
    }
    resources::InstallAllPictures();

    bool ok = true;
    char name[64];
    for (const resources::PictureEntry& sheetEntry : resources::PictureTable()) {
        const gfx::Surface* sheet = resources::FindPicture(sheetEntry.number());
        // The null test comes first, so the size is read only from a picture that was found. A
        // picture of the wrong size is not written at all.
        if (!sheet || sheet->width() != sheetEntry.width || sheet->height() != sheetEntry.height) {
            std::fprintf(stderr, "export-resources: picture %d is missing or not %d x %d\n",
                         sheetEntry.number(), sheetEntry.width, sheetEntry.height);
            ok = false;
            continue;
        }
        std::snprintf(name, sizeof name, "%03d.png", sheetEntry.number());
        char what[64];
        std::snprintf(what, sizeof what, "%d frame%s of %d x %d, ", sheetEntry.frameCount,
                      sheetEntry.frameCount == 1 ? "" : "s", sheetEntry.frameWidth, sheetEntry.frameHeight);
        // Write stands before ok, since the other order would skip every write after the first
        // failure. The role is appended as a string, so the buffer's 64 bytes do not limit it.
        ok = Write(*sheet, dir / name, what + std::string(sheetEntry.role)) && ok;
    }
    for (const resources::CursorEntry& sheetEntry : resources::CursorTable()) {
        const resources::CursorPicture* cursor = resources::FindCursor(sheetEntry.number());
        if (!cursor) {
            std::fprintf(stderr, "export-resources: cursor %d is missing\n", sheetEntry.number());
            ok = false;
            continue;
        }
        // The prefix keeps a cursor from overwriting a picture or icon of the same number.
        std::snprintf(name, sizeof name, "cursor-%03d.png", sheetEntry.number());
        char what[64];
        std::snprintf(what, sizeof what, "hot spot %d, %d, ", sheetEntry.hotX, sheetEntry.hotY);
        ok = Write(cursor->image, dir / name, what + std::string(sheetEntry.role)) && ok;
    }
    for (const resources::IconEntry& sheetEntry : resources::IconTable()) {
        const gfx::Surface* icon = resources::FindIcon(sheetEntry.number());
        if (!icon) {
            std::fprintf(stderr, "export-resources: icon %d is missing\n", sheetEntry.number());
            ok = false;
            continue;
        }
        std::snprintf(name, sizeof name, "icon-%03d.png", sheetEntry.number());
        ok = Write(*icon, dir / name, std::string(sheetEntry.role)) && ok;
    }
    for (std::string_view face :
         {resources::kFaceKyl13, resources::kFaceSans, resources::kFaceEfx812}) {
        const gfx::BitmapFont* font = resources::FindFont(face);
        if (!font) {
            // A string_view need not end in a null, so the length is passed explicitly.
            std::fprintf(stderr, "export-resources: font %.*s is missing\n", int(face.size()),
                         face.data());
            ok = false;
            continue;
        }
        const std::string file = "font-" + std::string(face) + ".png";
        ok = Write(FontSampleSheet(*font), dir / file, "sample sheet of codes 30..255") && ok;
    }
    return ok ? 0 : 1;
}
