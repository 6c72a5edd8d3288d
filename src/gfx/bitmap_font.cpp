/*
 * Reads BDF text into a table of up to 256 glyphs and writes that table back as BDF. LoadBdf walks
 * the text line by line in three states: before STARTFONT, among the font's properties, and inside
 * a character, where the glyph is gathered in a local and stored by SetGlyph at ENDCHAR. A failed
 * load resets the whole font, so callers see a complete font or an empty one. ToBdf derives the
 * bounding box and spacing from the stored glyphs. Metrics are range-checked both when parsed and
 * when set, which keeps later sums small.
 */
#include "gfx/bitmap_font.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace harmovel::gfx {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A trailing CR goes too, so files with CR LF line ends parse the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits "KEYWORD rest" at the first blank.
std::string_view Keyword(std::string_view line, std::string_view& rest) {
    const size_t sp = line.find_first_of(" \t");
    if (sp == std::string_view::npos) {
        rest = {};
        return line;
    }
    rest = Trim(line.substr(sp + 1));
    return line.substr(0, sp);
}

// Reads count blank-separated integers and ignores whatever follows, so a DWIDTH of "8 0" can be
// read for its first number alone. On failure, values read before the bad one stay written.
bool ParseInts(std::string_view s, int* values, int count) {
    for (int i = 0; i < count; ++i) {
        // from_chars does not skip blanks itself.
        s = Trim(s);
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), values[i]);
        if (ec != std::errc()) return false;
        s.remove_prefix(size_t(p - s.data()));
    }
    return true;
}

// Metrics: numbers within `bound` either way, so nothing derived from them can overflow.
bool ParseMetrics(std::string_view s, int* values, int count, int bound = kMaxFontMetric) {
    if (!ParseInts(s, values, count)) return false;
    for (int i = 0; i < count; ++i)
        if (values[i] < -bound || values[i] > bound) return false;
    return true;
}

// The font's box spans the glyphs' boxes: offsets on both sides of the origin plus the ink.
constexpr int kMaxFontBox = 2 * kMaxFontMetric + kMaxGlyphSide;

// BDF strings are quoted, with "" standing for one quote.
std::string Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        // Skips the second quote of a pair: a""b is read as a"b.
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

// The reverse of Unquote: each inner quote is doubled and the whole is wrapped in quotes.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool MetricInRange(int v) { return v >= -kMaxFontMetric && v <= kMaxFontMetric; }

bool GlyphInRange(const Glyph& g) {
    return g.width >= 0 && g.width <= kMaxGlyphSide && g.height >= 0 &&
           g.height <= kMaxGlyphSide && MetricInRange(g.advance) && MetricInRange(g.xOffset) &&
           MetricInRange(g.yOffset);
}

}  // namespace

bool BitmapFont::SetMetrics(int ascent, int descent) {
    if (ascent < 0 || descent < 0 || ascent > kMaxFontMetric || descent > kMaxFontMetric)
        return false;
    ascent_ = ascent;
    descent_ = descent;
    return true;
}

bool BitmapFont::SetGlyph(uint8_t code, Glyph glyph) {
    if (!GlyphInRange(glyph)) return false;
    // Makes bits match width x height whatever the caller passed, because Ink indexes without a
    // bounds check; added pixels are blank and surplus ones are cut.
    glyph.bits.resize(size_t(std::max(glyph.width, 0)) * size_t(std::max(glyph.height, 0)));
    glyphs_[code] = std::move(glyph);
    present_[code] = true;
    return true;
}

const Glyph* BitmapFont::Find(uint8_t code) const {
    if (present_[code]) return &glyphs_[code];
    // defaultChar_ is stored unchecked, from the file or from SetDefaultChar, so its range is
    // tested here before it indexes the arrays.
    if (defaultChar_ >= 0 && defaultChar_ < 256 && present_[size_t(defaultChar_)])
        return &glyphs_[size_t(defaultChar_)];
    return nullptr;
}

bool BitmapFont::LoadBdf(std::string_view text, std::string* error) {
    *this = BitmapFont();
    int lineNo = 0;
    // Clears the font because the name, metrics and glyphs are filled in while parsing and may
    // already be partly set.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        *this = BitmapFont();
        return false;
    };
    bool started = false, ended = false, inChar = false;
    bool haveAscent = false, haveDescent = false;
    int box[4] = {0, 0, 0, 0};
    bool haveBox = false;
    std::string fontName;
    int encoding = -1;
    Glyph g;
    bool haveBbx = false, haveAdvance = false;
    int bitmapRowsLeft = -1;  // >= 0 while reading BITMAP rows
    int row = 0;

    size_t pos = 0;
    while (pos <= text.size() && !ended) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = Trim(text.substr(pos, eol - pos));
        // When the last line has no newline, eol is text.size() and this moves pos past it, which
        // ends the loop.
        pos = eol + 1;
        ++lineNo;
        if (line.empty()) continue;
        std::string_view rest;
        const std::string_view key = Keyword(line, rest);

        if (bitmapRowsLeft > 0) {
            if (key == "ENDCHAR") return fail("bitmap has fewer rows than BBX says");
            // Rows are padded to whole bytes, two digits each: a width of 9 needs (9 + 7) / 8 * 2
            // = 4 digits.
            const size_t need = (size_t(g.width) + 7) / 8 * 2;
            if (line.size() < need) return fail("bitmap row too short");
            for (size_t i = 0; i < need; ++i)
                if (HexDigit(line[i]) < 0) return fail("bad hex digit in bitmap");
            for (int x = 0; x < g.width; ++x) {
                // Each digit holds four pixels, leftmost in its high bit: x = 5 reads digit 1,
                // shifted right by 2.
                const int d = HexDigit(line[size_t(x / 4)]);
                g.bits[size_t(row) * size_t(g.width) + size_t(x)] = (d >> (3 - x % 4)) & 1;
            }
            ++row;
            --bitmapRowsLeft;
            continue;
        }
        if (!started) {
            if (key != "STARTFONT") return fail("not a BDF font");
            started = true;
            continue;
        }
        if (key == "COMMENT") continue;
        if (inChar) {
            if (key == "ENCODING") {
                if (!ParseInts(rest, &encoding, 1)) return fail("bad ENCODING");
            } else if (key == "DWIDTH") {
                if (!ParseMetrics(rest, &g.advance, 1)) return fail("bad DWIDTH");
                haveAdvance = true;
            } else if (key == "BBX") {
                int v[4];
                // The sides are tested again because ParseMetrics allows negatives and values up
                // to 4096, while bits is sized from them.
                if (!ParseMetrics(rest, v, 4) || v[0] < 0 || v[1] < 0 || v[0] > kMaxGlyphSide ||
                    v[1] > kMaxGlyphSide)
                    return fail("bad BBX");
                g.width = v[0];
                g.height = v[1];
                g.xOffset = v[2];
                g.yOffset = v[3];
                haveBbx = true;
            } else if (key == "BITMAP") {
                if (!haveBbx) return fail("BITMAP before BBX");
                g.bits.assign(size_t(g.width) * size_t(g.height), 0);
                // A row of a zero-width glyph has no digits at all: it is written as an empty
                // line, and empty lines are skipped, so there is nothing to wait for.
                bitmapRowsLeft = g.width == 0 ? 0 : g.height;
                row = 0;
            } else if (key == "ENDCHAR") {
                // Zero rows left means the bitmap is complete; -1 means BITMAP was never seen.
                if (!haveBbx || bitmapRowsLeft != 0) return fail("glyph without bitmap");
                // Without DWIDTH the pen moves to the right edge of the ink box: offset 1 and
                // width 7 give 8.
                if (!haveAdvance) g.advance = g.xOffset + g.width;
                // Parsed values are already in range, but the derived advance can reach 4096 + 256
                // = 4352.
                if (!GlyphInRange(g)) return fail("glyph metrics out of range");
                // Codes beyond one byte cannot be drawn from Latin-1 text: skipped.
                if (encoding >= 0 && encoding < 256) SetGlyph(uint8_t(encoding), std::move(g));
                inChar = false;
            }
            continue;
        }
        if (key == "FONT") {
            fontName = std::string(rest);
        } else if (key == "FONTBOUNDINGBOX") {
            if (!ParseMetrics(rest, box, 4, kMaxFontBox)) return fail("bad FONTBOUNDINGBOX");
            haveBox = true;
        } else if (key == "FAMILY_NAME") {
            face_ = Unquote(rest);
        } else if (key == "COPYRIGHT") {
            copyright_ = Unquote(rest);
        } else if (key == "FONT_ASCENT") {
            if (!ParseMetrics(rest, &ascent_, 1)) return fail("bad FONT_ASCENT");
            haveAscent = true;
        } else if (key == "FONT_DESCENT") {
            if (!ParseMetrics(rest, &descent_, 1)) return fail("bad FONT_DESCENT");
            haveDescent = true;
        } else if (key == "DEFAULT_CHAR") {
            if (!ParseInts(rest, &defaultChar_, 1)) return fail("bad DEFAULT_CHAR");
        } else if (key == "STARTCHAR") {
            inChar = true;
            // Starts afresh, so nothing carries over from the previous character, whose glyph may
            // have been moved from.
            g = Glyph();
            encoding = -1;
            haveBbx = haveAdvance = false;
            bitmapRowsLeft = -1;
        } else if (key == "ENDFONT") {
            ended = true;
        }
    }
    if (!ended) return fail("missing ENDFONT");
    // Without explicit values the font box decides. It holds width, height, x offset and y offset,
    // so a height of 16 with y offset -4 gives ascent 12 and descent 4.
    if (!haveAscent && haveBox) ascent_ = box[1] + box[3];
    if (!haveDescent && haveBox) descent_ = -box[3];
    // FAMILY_NAME wins; the FONT line's name is only a fallback.
    if (face_.empty()) face_ = fontName;
    if (face_.empty()) return fail("font has no name");
    // Checked at the end because values derived from the box can be negative or beyond the bound,
    // as a box may be as large as kMaxFontBox. A total height of zero is refused too.
    if (ascent_ < 0 || descent_ < 0 || ascent_ > kMaxFontMetric || descent_ > kMaxFontMetric ||
        pixelHeight() <= 0)
        return fail("bad font height");
    return true;
}

std::string BitmapFont::ToBdf() const {
    // Font bounding box and spacing from the glyphs present.
    int minX = 0, minY = 0, maxX = 0, maxY = 0, count = 0, widthSum = 0;
    bool fixed = true, first = true;
    int firstAdvance = 0;
    for (int c = 0; c < 256; ++c) {
        if (!present_[size_t(c)]) continue;
        const Glyph& g = glyphs_[size_t(c)];
        // Seeds the box from the first glyph; starting from 0 would stretch it to the origin even
        // where no ink box reaches.
        if (first) {
            firstAdvance = g.advance;
            minX = g.xOffset;
            minY = g.yOffset;
            maxX = g.xOffset + g.width;
            maxY = g.yOffset + g.height;
            first = false;
        }
        fixed = fixed && g.advance == firstAdvance;
        minX = std::min(minX, g.xOffset);
        minY = std::min(minY, g.yOffset);
        maxX = std::max(maxX, g.xOffset + g.width);
        maxY = std::max(maxY, g.yOffset + g.height);
        widthSum += g.advance;
        ++count;
    }
    const int px = pixelHeight();
    // Average advance in tenths of a pixel, rounded by adding half the divisor: 7, 8 and 8 give
    // (230 + 1) / 3 = 77.
    const int average = count ? (widthSum * 10 + count / 2) / count : 0;
    std::ostringstream out;
    out << "STARTFONT 2.1\n";
    // Each line of the text gets its own COMMENT keyword, so a line break cannot leave a stray BDF
    // line. LoadBdf skips these lines, so they do not survive a reload.
    std::istringstream comments(comment_);
    for (std::string line; std::getline(comments, line);) out << "COMMENT " << line << "\n";
    out << "FONT -Harmovel-" << face_ << "-Medium-R-Normal--" << px << "-" << px * 10 << "-72-72-"
        << (fixed ? 'C' : 'P') << "-" << average << "-ISO8859-1\n";
    out << "SIZE " << px << " 72 72\n";
    out << "FONTBOUNDINGBOX " << maxX - minX << " " << maxY - minY << " " << minX << " " << minY
        << "\n";
    // Collected first because STARTPROPERTIES must state how many follow.
    std::vector<std::string> props = {
        "FAMILY_NAME " + Quote(face_),
        "FOUNDRY \"Harmovel\"",
        "WEIGHT_NAME \"Medium\"",
        "SLANT \"R\"",
        "PIXEL_SIZE " + std::to_string(px),
        "POINT_SIZE " + std::to_string(px * 10),
        "RESOLUTION_X 72",
        "RESOLUTION_Y 72",
        std::string("SPACING \"") + (fixed ? 'C' : 'P') + "\"",
        "CHARSET_REGISTRY \"ISO8859\"",
        "CHARSET_ENCODING \"1\"",
        "FONT_ASCENT " + std::to_string(ascent_),
        "FONT_DESCENT " + std::to_string(descent_),
    };
    if (defaultChar_ >= 0) props.push_back("DEFAULT_CHAR " + std::to_string(defaultChar_));
    if (!copyright_.empty()) props.push_back("COPYRIGHT " + Quote(copyright_));
    out << "STARTPROPERTIES " << props.size() << "\n";
    for (const std::string& p : props) out << p << "\n";
    out << "ENDPROPERTIES\n";
    const std::string body = out.str();
    std::ostringstream chars;
    chars << "CHARS " << count << "\n";
    for (int c = 0; c < 256; ++c) {
        if (!present_[size_t(c)]) continue;
        const Glyph& g = glyphs_[size_t(c)];
        char name[16];
        std::snprintf(name, sizeof name, "C%02X", c);
        chars << "STARTCHAR " << name << "\nENCODING " << c << "\n";
        // Advance in thousandths of the font's pixel height: 8 at 16 pixels gives 500. The test
        // covers a height of 0, as in a font whose metrics were never set.
        chars << "SWIDTH " << (px ? int(std::lround(g.advance * 1000.0 / px)) : 0) << " 0\n";
        chars << "DWIDTH " << g.advance << " 0\n";
        chars << "BBX " << g.width << " " << g.height << " " << g.xOffset << " " << g.yOffset
              << "\nBITMAP\n";
        const int bytes = (g.width + 7) / 8;
        for (int y = 0; y < g.height; ++y) {
            for (int b = 0; b < bytes; ++b) {
                int v = 0;
                for (int k = 0; k < 8; ++k) {
                    const int x = b * 8 + k;
                    // The leftmost pixel goes into the high bit, as LoadBdf expects, and bits past
                    // the width stay 0: three ink pixels at width 3 give E0.
                    if (x < g.width && g.Ink(x, y)) v |= 0x80 >> k;
                }
                static constexpr char kHex[] = "0123456789ABCDEF";
                chars << kHex[(v >> 4) & 15] << kHex[v & 15];
            }
            chars << "\n";
        }
        chars << "ENDCHAR\n";
    }
    chars << "ENDFONT\n";
    return body + chars.str();
}

}  // namespace harmovel::gfx
