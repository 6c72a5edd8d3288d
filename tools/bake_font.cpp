// Bakes the program's three bitmap fonts from a freely licensed outline font into BDF files
// (src/resources/fonts/), which the build embeds. A developer runs it when a face changes:
//
//   cmake -S tools -B build-tools && cmake --build build-tools
//   build-tools/bake_font [--fonts DIR] [--out DIR] [--samples DIR]
//
// DIR for --fonts holds the outline fonts (default /usr/share/fonts/truetype/dejavu, Debian's
// fonts-dejavu-core). Glyphs are rendered with the outline font's own monochrome hinting,
// then fitted into the face's cell: a glyph that reaches above the ascent (the accented
// capitals) or below the descent loses a blank or repeated row, never its shape. Codes
// 0x80..0x9F get the characters Windows-1252 puts there (the organ's texts come from that
// platform); codes without a character, 30, 31 and 0x7F, draw a hollow box.
//
// KYL13 and EFX812 carry the windchest symbols at 0xBA..0xC6 instead of the Latin-1 characters
// there (º » ¼ ½ ¾ ¿ À Á Â Ã Ä Å Æ): KYL13 is the editor's symbol font, and EFX812 draws the status
// line, which names a voice's windchest with them. The symbols are drawn here as small pipe
// silhouettes on a windchest bar.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/draw.h"
#include "gfx/png.h"
#include "gfx/surface.h"
#include "gfx/text.h"

namespace {

using harmovel::gfx::BitmapFont;
using harmovel::gfx::Glyph;

// Windchest symbols: pipes standing on a two-row windchest bar that runs through the glyph, so
// neighbouring glyphs join. A glyph has three places for a pipe; the strings of the eight
// windchest modes pair the glyphs: BA BB peak (pipes rising, then falling: the longest pipes in
// the middle), BB BA valley, BC BD slope rising to the right, BE BF slope falling to the right,
// C0 one pipe alone, C1 C2 two pipes apart, C3 C4 and C5 C6 the two alternating arrangements of
// C- and C#-side pipes. A height of 0 leaves a place empty.
struct ChestGlyph {
    int code;
    int heights[3];   // rows above the baseline the pipe's top reaches
};
struct ChestSet {
    int width;        // of each glyph
    int placeLeft[3]; // first of the three columns of a pipe in each place
    ChestGlyph glyphs[13];
};
// KYL13: glyphs 12 pixels wide with three pipes side by side (columns 0-2, 4-6 and 8-10).
constexpr ChestSet kWideChest = {12,
                                 {0, 4, 8},
                                 {{0xBA, {6, 8, 11}},
                                  {0xBB, {11, 8, 6}},
                                  {0xBC, {6, 7, 8}},
                                  {0xBD, {9, 10, 11}},
                                  {0xBE, {11, 10, 9}},
                                  {0xBF, {8, 7, 6}},
                                  {0xC0, {0, 11, 0}},
                                  {0xC1, {0, 11, 0}},
                                  {0xC2, {0, 9, 0}},
                                  {0xC3, {11, 6, 10}},
                                  {0xC4, {6, 9, 6}},
                                  {0xC5, {6, 9, 6}},
                                  {0xC6, {10, 6, 11}}}};
// EFX812's 8-pixel cells: two pipes side by side (columns 0-2 and 4-6), or one in the middle
// (columns 2-4), a row lower to stay below its ascent.
constexpr ChestSet kNarrowChest = {8,
                                   {0, 2, 4},
                                   {{0xBA, {7, 0, 10}},
                                    {0xBB, {10, 0, 7}},
                                    {0xBC, {6, 0, 7}},
                                    {0xBD, {9, 0, 10}},
                                    {0xBE, {10, 0, 9}},
                                    {0xBF, {7, 0, 6}},
                                    {0xC0, {0, 10, 0}},
                                    {0xC1, {0, 10, 0}},
                                    {0xC2, {0, 8, 0}},
                                    {0xC3, {10, 0, 6}},
                                    {0xC4, {9, 0, 6}},
                                    {0xC5, {6, 0, 9}},
                                    {0xC6, {6, 0, 10}}}};

struct FaceEntry {
    const char* face;
    const char* fileName;  // inside the fonts folder
    int ppem;              // outline size in pixels per em
    int ascent;
    int descent;
    int cellWidth;  // 0: proportional
    const ChestSet* windchest;   // the windchest symbols at 0xBA..0xC6; nullptr: Latin-1 there
    bool bold;           // heavier accents for the composed capitals
    const char* output;  // file name of the BDF
};

// The faces the views ask for (pixel heights 13, 12 and 12).
constexpr FaceEntry kFaces[] = {
    {"KYL13", "DejaVuSans-Bold.ttf", 11, 11, 2, 0, &kWideChest, true, "kyl13.bdf"},
    {"Sans", "DejaVuSans.ttf", 11, 10, 2, 0, nullptr, false, "sans.bdf"},
    {"EFX812", "DejaVuSansMono.ttf", 11, 10, 2, 8, &kNarrowChest, false, "efx812.bdf"},
};

constexpr int kFirstCode = 30;

// Windows-1252 at 0x80..0x9F; 0 where that code page has no character.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CharacterOf(int code) {
    if (code < 32 || code == 0x7F) return 0;
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return char32_t(code);
}

// A glyph while it is being fitted: rows top first, `top` = rows above the baseline.
struct Bits {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> px;
    uint8_t& at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
    bool RowBlank(int y) const {
        for (int x = 0; x < width; ++x)
            if (at(x, y)) return false;
        return true;
    }
    bool RowsEqual(int a, int b) const {
        for (int x = 0; x < width; ++x)
            if (at(x, a) != at(x, b)) return false;
        return true;
    }
    int RowDifference(int a, int b) const {
        int d = 0;
        for (int x = 0; x < width; ++x) d += at(x, a) != at(x, b);
        return d;
    }
    void RemoveRow(int y) {
        px.erase(px.begin() + long(y) * width, px.begin() + long(y + 1) * width);
        --height;
    }
    void RemoveColumn(int x) {
        std::vector<uint8_t> out;
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < width; ++i)
                if (i != x) out.push_back(at(i, y));
        px.swap(out);
        --width;
    }
};

void TrimBlank(Bits& b) {
    while (b.height > 0 && b.RowBlank(0)) {
        b.RemoveRow(0);
        --b.top;
    }
    while (b.height > 0 && b.RowBlank(b.height - 1)) b.RemoveRow(b.height - 1);
    if (b.height == 0) {
        b.width = 0;
        b.px.clear();
        b.top = 0;
        return;
    }
    auto columnBlank = [&](int x) {
        for (int y = 0; y < b.height; ++y)
            if (b.at(x, y)) return false;
        return true;
    };
    while (b.width > 0 && columnBlank(0)) {
        b.RemoveColumn(0);
        ++b.left;
    }
    while (b.width > 0 && columnBlank(b.width - 1)) b.RemoveColumn(b.width - 1);
}

// The row in [from, to) whose loss changes the look least: a blank row between inked rows
// (the gap under an accent), else a row repeating its neighbour (a straight stem) nearest the
// middle of the range, else the row most like its neighbours. -1 when the range is empty.
int RowToDrop(const Bits& b, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, b.height);
    if (to <= from) return -1;
    for (int y = std::max(from, 1); y < std::min(to, b.height - 1); ++y)
        if (b.RowBlank(y)) return y;
    const int middle = (from + to) / 2;
    int best = -1;
    for (int y = from; y < to; ++y) {
        const bool repeats =
            (y + 1 < b.height && b.RowsEqual(y, y + 1)) || (y > 0 && b.RowsEqual(y, y - 1));
        if (repeats && (best < 0 || std::abs(y - middle) < std::abs(best - middle))) best = y;
    }
    if (best >= 0) return best;
    int bestScore = 1 << 30;
    for (int y = from; y < to; ++y) {
        int score = 0;
        if (y > 0) score += b.RowDifference(y, y - 1);
        if (y + 1 < b.height) score += b.RowDifference(y, y + 1);
        if (score < bestScore) {
            bestScore = score;
            best = y;
        }
    }
    return best;
}

void FitVertically(Bits& b, int ascent, int descent) {
    while (b.height > 0 && b.top > ascent) {
        // Only rows above the baseline may go, so the letter keeps standing on it.
        const int y = RowToDrop(b, 0, b.top);
        if (y < 0) break;
        b.RemoveRow(y);
        --b.top;
    }
    while (b.height > 0 && b.top - b.height < -descent) {
        if (b.top - b.height < -descent && b.top <= 0) {
            ++b.top;  // a mark that lies wholly below the baseline (the underscore) moves up
            continue;
        }
        const int y = RowToDrop(b, b.top, b.height);
        if (y < 0 || b.height == 1) {
            ++b.top;
            continue;
        }
        b.RemoveRow(y);
    }
}

// Fixed cells: glyphs wider than the cell lose repeated columns, then sit centred in it.
void FitCell(Bits& b, int cell) {
    while (b.width > cell) {
        int drop = -1;
        for (int x = 1; x < b.width && drop < 0; ++x) {
            bool same = true;
            for (int y = 0; y < b.height && same; ++y) same = b.at(x, y) == b.at(x - 1, y);
            if (same) drop = x;
        }
        b.RemoveColumn(drop >= 0 ? drop : b.width / 2);
    }
    const int inkCentre2 = 2 * b.left + b.width;  // twice the ink's centre
    b.left += (cell - inkCentre2) / 2;
    b.left = std::clamp(b.left, 0, cell - b.width);
    b.advance = cell;
}

Bits Render(FT_Face face, char32_t ch) {
    Bits b;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return b;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    b.width = int(bm.width);
    b.height = int(bm.rows);
    b.left = g->bitmap_left;
    b.top = g->bitmap_top;
    b.advance = int((g->advance.x + 32) >> 6);
    b.px.assign(size_t(b.width) * size_t(b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.at(x, y) = (bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1;
    TrimBlank(b);
    return b;
}

// The stand-in for codes without a character: a hollow box of cap height.
Bits MissingBox(int capHeight, int advance) {
    Bits b;
    b.width = std::max(3, advance - 3);
    b.height = capHeight;
    b.left = 1;
    b.top = capHeight;
    b.advance = advance;
    b.px.assign(size_t(b.width) * size_t(b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.at(x, y) = y == 0 || y == b.height - 1 || x == 0 || x == b.width - 1;
    return b;
}

// Accented capitals. At these sizes the outline font's hinting leaves their accents as
// vertical strokes (Ì and Í read as a tall I), so they are composed here: the capital as
// rendered, and above it a hand-drawn accent with one clear row between. Where the ascent
// leaves no room for that, the capital gives up one repeated row.
enum class Accent { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCaron };

struct AccentedCapital {
    int code;
    char32_t base;
    Accent accent;
};
constexpr AccentedCapital kAccentedCapitals[] = {
    {0xC0, U'A', Accent::kGrave},      {0xC1, U'A', Accent::kAcute},
    {0xC2, U'A', Accent::kCircumflex}, {0xC3, U'A', Accent::kTilde},
    {0xC4, U'A', Accent::kDiaeresis},  {0xC5, U'A', Accent::kRing},
    {0xC8, U'E', Accent::kGrave},      {0xC9, U'E', Accent::kAcute},
    {0xCA, U'E', Accent::kCircumflex}, {0xCB, U'E', Accent::kDiaeresis},
    {0xCC, U'I', Accent::kGrave},      {0xCD, U'I', Accent::kAcute},
    {0xCE, U'I', Accent::kCircumflex}, {0xCF, U'I', Accent::kDiaeresis},
    {0xD1, U'N', Accent::kTilde},      {0xD2, U'O', Accent::kGrave},
    {0xD3, U'O', Accent::kAcute},      {0xD4, U'O', Accent::kCircumflex},
    {0xD5, U'O', Accent::kTilde},      {0xD6, U'O', Accent::kDiaeresis},
    {0xD9, U'U', Accent::kGrave},      {0xDA, U'U', Accent::kAcute},
    {0xDB, U'U', Accent::kCircumflex}, {0xDC, U'U', Accent::kDiaeresis},
    {0xDD, U'Y', Accent::kAcute},      {0x8A, U'S', Accent::kCaron},
    {0x8E, U'Z', Accent::kCaron},      {0x9F, U'Y', Accent::kDiaeresis},
};

// Accent pictures, top row first; `anchor` is the column that sits over the letter's middle.
struct AccentArt {
    const char* rows[3];
    int anchor;
};

AccentArt ArtOf(Accent a, bool bold) {
    switch (a) {
        case Accent::kGrave:
            return bold ? AccentArt{{"##.", ".##"}, 1} : AccentArt{{"#.", ".#"}, 1};
        case Accent::kAcute:
            return bold ? AccentArt{{".##", "##."}, 1} : AccentArt{{".#", "#."}, 0};
        case Accent::kCircumflex:
            return bold ? AccentArt{{".##.", "##.##"}, 2} : AccentArt{{".#.", "#.#"}, 1};
        case Accent::kCaron:
            return bold ? AccentArt{{"##.##", ".###."}, 2} : AccentArt{{"#.#", ".#."}, 1};
        case Accent::kTilde:
            return bold ? AccentArt{{".##.#", "#.##."}, 2} : AccentArt{{".#.#", "#.#."}, 2};
        case Accent::kDiaeresis:
            return bold ? AccentArt{{"##.##"}, 2} : AccentArt{{"#.#"}, 1};
        case Accent::kRing:
            return bold ? AccentArt{{".##.", "#..#", ".##."}, 2}
                        : AccentArt{{".#.", "#.#", ".#."}, 1};
    }
    return {};
}

Bits ComposeCapital(FT_Face face, const AccentedCapital& ac, int ascent, bool bold) {
    Bits base = Render(face, ac.base);
    const AccentArt art = ArtOf(ac.accent, bold);
    int artHeight = 0, artWidth = 0;
    for (const char* row : art.rows)
        if (row) {
            ++artHeight;
            artWidth = std::max(artWidth, int(std::strlen(row)));
        }
    // The ring sits on the apex of the A; every other accent keeps one clear row.
    const int gap = ac.accent == Accent::kRing ? 0 : 1;
    while (base.top + gap + artHeight > ascent) {
        const int y = RowToDrop(base, 0, base.top);
        if (y < 0) break;
        base.RemoveRow(y);
        --base.top;
    }
    const int middle = base.left + (base.width - 1) / 2;
    const int artLeft = middle - art.anchor;
    Bits b;
    b.left = std::min(base.left, artLeft);
    const int right = std::max(base.left + base.width, artLeft + artWidth);
    b.width = right - b.left;
    b.top = base.top + gap + artHeight;
    b.height = b.top - (base.top - base.height);
    b.advance = base.advance;
    b.px.assign(size_t(b.width) * size_t(b.height), 0);
    for (int r = 0; r < artHeight; ++r)
        for (int x = 0; art.rows[r][x]; ++x)
            if (art.rows[r][x] == '#') b.at(artLeft - b.left + x, r) = 1;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x)
            if (base.at(x, y)) b.at(base.left - b.left + x, b.top - base.top + y) = 1;
    return b;
}

// Each pipe of a glyph: a one-pixel foot of two rows, a body three pixels wide with the mouth
// cut into its lowest but one row, up to its height.
Bits ChestSymbol(const ChestSet& chest, const ChestGlyph& cg, int ascent) {
    Bits b;
    b.width = chest.width;
    b.left = 0;
    b.advance = chest.width;
    b.top = ascent;
    b.height = b.top + 1;  // down to one row below the baseline
    b.px.assign(size_t(b.width) * size_t(b.height), 0);
    auto set = [&](int x, int h) { b.at(x, b.top - h) = 1; };  // h = rows above baseline, 1-based
    for (int x = 0; x < b.width; ++x) {
        set(x, 1);
        set(x, 0);
    }
    for (int p = 0; p < 3; ++p) {
        const int h = std::min(cg.heights[p], ascent);
        if (h == 0) continue;
        const int x0 = chest.placeLeft[p];
        set(x0 + 1, 2);
        set(x0 + 1, 3);
        for (int r = 4; r <= h; ++r)
            for (int dx = 0; dx < 3; ++dx)
                if (!(r == 5 && dx == 1)) set(x0 + dx, r);
    }
    return b;
}

Glyph ToGlyph(const Bits& b) {
    Glyph g;
    g.advance = b.advance;
    g.width = b.width;
    g.height = b.height;
    g.xOffset = b.left;
    g.yOffset = b.top - b.height;
    g.bits = b.px;
    return g;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    return bool(f);
}

// A zoomed sheet of the face for a developer to look at: all codes 30..255 in rows of 16
// and a few organ texts.
void WriteSampleSheet(const BitmapFont& font, bool windchest, const std::string& path) {
    using namespace harmovel::gfx;
    const int cellW = 18, cellH = font.pixelHeight() + 6;
    std::vector<std::string> lines = {"Principal 8' Flûte harmonique 4'",
                                      "Voix céleste Quintatön 16'",
                                      "Façade ÀÉÖÇÅÑ àéöçåñ ûüúù ß Øø", "0123456789 ©®°± Ææ ÿ"};
    std::vector<std::string> latin1Lines;
    if (windchest) {
        // The eight windchest strings, as the status line shows them.
        latin1Lines.push_back("0\x20\xBA\xBB 1\x20\xBB\xBA 2\x20\xBE\xBF 3\x20\xBC\xBD");
        latin1Lines.push_back("4\x20\xC0\x20 5\x20\xC1\xC2 6\x20\xC3\xC4 7\x20\xC5\xC6");
    }
    const int lineCount = int(lines.size() + latin1Lines.size());
    Surface s(16 * cellW + 8, 15 * cellH + lineCount * (font.pixelHeight() + 2) + 16, kWhite);
    for (int code = kFirstCode; code < 256; ++code) {
        const int col = code % 16, row = code / 16 - 1;
        const Rect cell = RectOfSize(4 + col * cellW, 4 + row * cellH, cellW, cellH);
        FillRect(s,
                 {cell.left + 1, cell.top + 3, cell.right - 1, cell.top + 3 + font.pixelHeight()},
                 0xF0E0D0);
        const char text[2] = {char(code), 0};
        DrawText(s, font, text, {cell.left, cell.top + 3, cell.right, cell.bottom - 3}, kBlack,
                 kTextCenter | kTextSingleLine);
    }
    int y = 4 + 15 * cellH + 4;
    for (const std::string& utf8 : lines) {
        std::string latin1;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.c_str()); *p;
             ++p) {
            if (*p < 0x80 || (*p & 0xE0) != 0xC0) {
                latin1 += char(*p);
            } else if ((*p & 0xE0) == 0xC0 && p[1]) {
                latin1 += char(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
                ++p;
            }
        }
        latin1Lines.insert(latin1Lines.end() - long(windchest ? 2 : 0), latin1);
    }
    for (const std::string& line : latin1Lines) {
        DrawText(s, font, line, RectOfSize(4, y, s.width() - 8, font.pixelHeight()), kBlack,
                 kTextSingleLine);
        y += font.pixelHeight() + 2;
    }
    const int zoom = 3;
    Surface big(s.width() * zoom, s.height() * zoom, kWhite);
    for (int yy = 0; yy < big.height(); ++yy)
        for (int xx = 0; xx < big.width(); ++xx)
            big.SetPixel(xx, yy, s.GetPixel(xx / zoom, yy / zoom));
    WritePng(big, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontsDir = "/usr/share/fonts/truetype/dejavu";
    std::string outDir = "src/resources/fonts";
    std::string sampleDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--fonts"))
            fontsDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            outDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--samples"))
            sampleDir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bake_font [--fonts DIR] [--out DIR] [--samples DIR]\n");
            return 2;
        }
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "FreeType does not start\n");
        return 1;
    }
    for (const FaceEntry& sheetEntry : kFaces) {
        const std::string file = fontsDir + "/" + sheetEntry.fileName;
        FT_Face face;
        if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(sheetEntry.ppem)) != 0) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 1;
        }
        BitmapFont font;
        font.SetFace(sheetEntry.face);
        font.SetMetrics(sheetEntry.ascent, sheetEntry.descent);
        font.SetDefaultChar(0x7F);
        font.SetCopyright(
            "Glyphs rendered from DejaVu fonts; Bitstream Vera licence, see LICENSE-DejaVu.txt");
        std::string comment = std::string("Face ") + sheetEntry.face + ", " +
                              std::to_string(sheetEntry.ascent + sheetEntry.descent) +
                              " pixels high, baked by tools/bake_font.cpp from " + sheetEntry.fileName +
                              " at " + std::to_string(sheetEntry.ppem) + " pixels per em.";
        if (sheetEntry.windchest)
            comment += "\nCodes 0xBA..0xC6 are the windchest symbols, not the Latin-1 characters.";
        font.SetComment(comment);

        const Bits capH = Render(face, U'H');
        for (int code = kFirstCode; code < 256; ++code) {
            Bits b;
            const ChestGlyph* chest = nullptr;
            if (sheetEntry.windchest)
                for (const ChestGlyph& cg : sheetEntry.windchest->glyphs)
                    if (cg.code == code) chest = &cg;
            const AccentedCapital* capital = nullptr;
            for (const AccentedCapital& ac : kAccentedCapitals)
                if (ac.code == code) capital = &ac;
            const char32_t ch = CharacterOf(code);
            if (chest) {
                b = ChestSymbol(*sheetEntry.windchest, *chest, sheetEntry.ascent);
            } else if (capital) {
                b = ComposeCapital(face, *capital, sheetEntry.ascent, sheetEntry.bold);
            } else if (ch == 0) {
                b = MissingBox(capH.height, sheetEntry.cellWidth ? sheetEntry.cellWidth : capH.advance);
            } else {
                b = Render(face, ch == 0xA0 ? U' ' : ch);
                if (b.advance == 0) {
                    std::fprintf(stderr, "%s: no glyph for U+%04X\n", sheetEntry.face, unsigned(ch));
                    return 1;
                }
            }
            FitVertically(b, sheetEntry.ascent, sheetEntry.descent);
            if (sheetEntry.cellWidth) FitCell(b, sheetEntry.cellWidth);
            font.SetGlyph(uint8_t(code), ToGlyph(b));
        }
        FT_Done_Face(face);

        const std::string path = outDir + "/" + sheetEntry.output;
        if (!WriteFile(path, font.ToBdf())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
        if (!sampleDir.empty())
            WriteSampleSheet(font, sheetEntry.windchest != nullptr, sampleDir + "/" + sheetEntry.face + "_sample.png");
    }
    FT_Done_FreeType(lib);
    return 0;
}
