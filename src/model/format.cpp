/*
 * Turns raw parameter values, notes, IDs and names into text for display. Fixed labels are read
 * through Pick, which answers an index outside its table with an empty view; VoiceValueText then
 * falls back to the plain number and LanguageName to its first entry. Note names, frequencies and
 * zone rows are computed on the first call and kept in function-local statics, so the views handed
 * out do not dangle when the function returns. Texts that combine several values are built as
 * strings the caller owns.
 */
#include "model/format.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace harmovel {

namespace {

// Here first is the number that the table's first entry answers to: with first = 1, i = 1 reads
// table[0] and i = 0 gives an empty view.
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int first, int i) {
    if (i < first || i - first >= static_cast<int>(N)) return {};
    return table[static_cast<size_t>(i - first)];
}

constexpr std::array<std::string_view, 12> kLetters = {"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "A#", "B"};

// The leading blanks belong to the labels and reach callers of PanLabel; VoiceValueText strips
// them.
constexpr std::array<std::string_view, 9> kPanLabels = {"  SoloLeft", " SoloRight", "Left&Right",
                                                        "   L->R->L", "   R->L->R", "      L->R",
                                                        "      R->L", "C->L C#->R", "C->R C#->L"};

constexpr std::array<std::string_view, 4> kFootageLabels = {"2' 2/3", "    2'", "1' 1/3", "    1'"};

// Codes of the symbol font; each glyph pair draws one router mode.
constexpr std::array<std::string_view, 8> kWindchestGlyphs = {
    "\x20\xBA\xBB", "\x20\xBB\xBA", "\x20\xBE\xBF", "\x20\xBC\xBD",
    "\x20\xC0\x20", "\x20\xC1\xC2", "\x20\xC3\xC4", "\x20\xC5\xC6"};

constexpr std::array<std::string_view, 8> kReverbNames = {
    "Cathedral",      "Basilica",      "Gothic Church", "Baroque Church",
    "Romanic Church", "Modern Church", "Parish",        "Cappella"};

constexpr std::array<std::string_view, 10> kAntiphonalNames = {
    "Antiphonal 9-10-11-12", "Reverb Out 9-10-11-12",
    "Rev 9-10 + Gen 11-12",  "Antiphonal 11-12",
    "Reverb Out 11-12",      "General Out 11-12",
    "Antiphonal 9-10",       "Reverb Out 9-10",
    "General Out 9-10",      "Reserved"};

constexpr std::array<std::string_view, 5> kEqBandNames = {"  60 Hz", " 190 Hz", " 600 Hz",
                                                          "1.9 KHz", "  6 KHz"};

constexpr std::array<std::string_view, 12> kOutputNames = {
    "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9", " 10", " 11", " 12"};

// Entry 0 is also what LanguageName returns for a code outside the table, so it has to stay first.
constexpr std::array<std::string_view, 7> kLanguageNames = {"Unknown", "English", "German", "Dutch",
                                                            "French",  "Italian", "Spanish"};

constexpr std::array<std::string_view, 4> kViewNames = {"Param EDIT", "L/P EDIT", "Stops MAP",
                                                        "Setup"};

// Zone rows as the blank runs between the zone numbers 1..n; the digits follow from the count.
using Gaps = std::initializer_list<int>;
// The index is the number of zones, and a row of n zones has n - 1 gaps. From two zones on, digits
// and blanks add up to 43 characters: four zones give 4 + 11 + 17 + 11. A changed gap needs
// another to make up for it, or the rows no longer match in width.
const std::array<Gaps, 9> kZoneGaps = {{
    {},
    {},
    {41},
    {20, 20},
    {11, 17, 11},
    {8, 11, 11, 8},
    {5, 11, 5, 11, 5},
    {5, 5, 8, 8, 5, 5},
    {5, 5, 5, 5, 5, 5, 5},
}};
// These rows also come to 43 characters but space four or more zones differently. The table ends
// at six zones, so ZoneLabelRow returns an empty view for seven or eight in this layout.
const std::array<Gaps, 7> kZoneGapsLayout23 = {{
    {},
    {},
    {41},
    {20, 20},
    {14, 11, 14},
    {11, 8, 8, 11},
    {8, 8, 5, 8, 8},
}};

std::string BuildZoneRow(int n, const Gaps& gaps) {
    std::string row;
    if (n > 0) {
        row += '1';
        int digit = 2;
        for (int gap : gaps) {
            row.append(static_cast<size_t>(gap), ' ');
            // One character per zone number works up to nine zones; the tables stop at eight.
            row += static_cast<char>('0' + digit++);
        }
    }
    // The single-zone and empty rows are filled out with blanks to the label's width.
    if (row.size() < static_cast<size_t>(kZoneLabelWidth)) row.resize(kZoneLabelWidth, ' ');
    return row;
}

template <size_t N>
std::array<std::string, N> BuildZoneRows(const std::array<Gaps, N>& gaps) {
    std::array<std::string, N> rows;
    for (size_t n = 0; n < N; ++n) rows[n] = BuildZoneRow(static_cast<int>(n), gaps[n]);
    return rows;
}

}  // namespace

namespace {
// The parameters stored centred on 64 and shown as signed numbers.
bool CentredOn64(VoiceField field) {
    switch (field) {
        case kVolume:
        case kColorGain:
        case kNoise:
        case kDetune:
        case kHighRescale:
        case kLowRescale:
            return true;
        default:
            return false;
    }
}
}  // namespace

// For a centred field 70 becomes 6 and 60 becomes -4; other fields pass through unchanged.
int ShownVoiceValue(VoiceField field, int raw) { return CentredOn64(field) ? raw - 64 : raw; }

std::string VoiceValueText(VoiceField field, int raw) {
    auto trimmed = [raw](std::string_view label) {
        const size_t start = label.find_first_not_of(' ');
        // An empty label, which is what a value outside its table yields, has no non-blank
        // character, so the raw number is shown instead.
        return start == std::string_view::npos ? std::to_string(raw) : std::string(label.substr(start));
    };
    // The centre is handled apart because %+d would print it as +0; 70 gives +6 and 60 gives -4.
    if (CentredOn64(field)) return raw == 64 ? std::string("0") : FormatText("%+d", ShownVoiceValue(field, raw));
    switch (field) {
        case kPan:
            return trimmed(PanLabel(raw));
        case kHarmonicBase:
            return trimmed(FootageLabel(raw));
        case kColorCutOff:
        case kKeyRangeLow:
        case kKeyRangeUp: {
            // NoteName pads natural notes with a blank at the end, which trimmed leaves in place,
            // so the loop below removes it.
            std::string note = trimmed(NoteName(raw));
            while (!note.empty() && note.back() == ' ') note.pop_back();
            return note;
        }
        default:
            return std::to_string(raw);
    }
}

// The sign is printed for zero as well, giving +0.0 dB. The width of 2 has no effect, since sign,
// digit, point and decimal already take four characters.
std::string LevelCompText(double graphValue) { return FormatText("%+2.1f dB", graphValue * kLevelCompStepDb); }

// Width 5 puts a blank before a one-digit value, so +1.5 lines up with +12.5.
std::string PitchCompText(double graphValue) { return FormatText("%+5.1f c", graphValue * kPitchCompStepCent); }

// In Latin-1 the controls include 0x7F and the block 0x80 to 0x9F, not just the codes below the
// space.
bool IsLatin1Control(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    // Each byte from 0x80 up grows to two, so the spare eight cover eight such characters before
    // the string has to reallocate.
    out.reserve(latin1.size() + 8);
    for (char ch : latin1) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass the test below as
        // ASCII.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Two bytes are enough because Latin-1 ends at U+00FF. For 0xE9 the shift gives 3 and
            // the mask 0x29, so the output is 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string_view NoteName(int note) {
    static const auto names = [] {
        std::array<std::string, kLastNamedNote - kFirstNamedNote + 1> t;
        for (int n = kFirstNamedNote; n <= kLastNamedNote; ++n) {
            std::string name(kLetters[static_cast<size_t>(n % 12)]);
            // Note 60 gives 60 / 12 - 1 = 4, hence C4. A single octave digit is right only for
            // notes 12 to 131, so the named range must stay within them.
            name += static_cast<char>('0' + n / 12 - 1);
            // Naturals are padded to the three characters of a sharp, so "A4 " and "A#4" take the
            // same width.
            if (name.size() < 3) name += ' ';
            t[static_cast<size_t>(n - kFirstNamedNote)] = name;
        }
        return t;
    }();
    if (note < kFirstNamedNote || note > kLastNamedNote) return {};
    return names[static_cast<size_t>(note - kFirstNamedNote)];
}

int ColorFrequency(int note) {
    static const auto hz = [] {
        std::array<int, kLastFrequencyNote - kFirstFrequencyNote + 1> t{};
        // Equal temperament from A4: note 69 gives 440 Hz, 57 gives 220, and 60 gives 261.63,
        // rounded to 262. The divisor must stay floating point, or the steps within an octave
        // would be lost.
        for (int n = kFirstFrequencyNote; n <= kLastFrequencyNote; ++n)
            t[static_cast<size_t>(n - kFirstFrequencyNote)] =
                static_cast<int>(std::lround(440.0 * std::pow(2.0, (n - 69) / 12.0)));
        return t;
    }();
    if (note < kFirstFrequencyNote || note > kLastFrequencyNote) return 0;
    return hz[static_cast<size_t>(note - kFirstFrequencyNote)];
}

std::string_view PanLabel(int pan) { return Pick(kPanLabels, 0, pan); }
std::string_view FootageLabel(int harmonicBase) { return Pick(kFootageLabels, 0, harmonicBase); }
std::string_view WindchestGlyphs(int windchest) { return Pick(kWindchestGlyphs, 0, windchest); }

std::string_view ZoneLabelRow(int n, bool layout23) {
    static const auto rows = BuildZoneRows(kZoneGaps);
    static const auto rows23 = BuildZoneRows(kZoneGapsLayout23);
    // The two tables are arrays of different lengths and so of different types; a plain pointer
    // with its own count lets one bounds test serve both.
    const std::string* set = layout23 ? rows23.data() : rows.data();
    const int count = static_cast<int>(layout23 ? rows23.size() : rows.size());
    if (n < 0 || n >= count) return {};
    return set[n];
}

std::string_view ReverbName(int type) { return Pick(kReverbNames, 0, type); }
std::string_view AntiphonalName(int setting) { return Pick(kAntiphonalNames, 0, setting); }
// Bands, outputs and views are numbered from 1, unlike the codes above, so 0 gives an empty view.
std::string_view EqBandName(int band) { return Pick(kEqBandNames, 1, band); }
std::string_view OutputName(int output) { return Pick(kOutputNames, 1, output); }
std::string_view ViewName(int view) { return Pick(kViewNames, 1, view); }

std::string_view LanguageName(int code3) {
    std::string_view name = Pick(kLanguageNames, 0, code3);
    return name.empty() ? kLanguageNames[0] : name;
}

std::string OrganCodeText(const OrganInfo& info) {
    const uint8_t* c = info.code;
    return FormatText("%d.%d.%d.%d.%d", c[0], c[1], c[2], c[3], c[4]);
}

std::string VoiceIdText(int idHigh, int idLow) {
    // The precision pads with zeros: high 0x01 and low 0x2C make 300, shown as 012C. The mask
    // holds the text to four digits even if a part exceeds a byte.
    return FormatText("%4.4X", static_cast<unsigned>(idHigh * 256 + idLow) & 0xFFFFu);
}

std::string VoiceMenuItemText(int stopNumber, std::string_view name) {
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // has to be an int.
    return FormatText("%2.2d - %.*s", stopNumber, static_cast<int>(name.size()), name.data());
}

std::string StopTabText(int stopNumber, std::string_view name) {
    // The name is right-aligned in ten places; a longer one is not cut, because the precision is
    // its full length.
    return FormatText("   %2.2d %10.*s", stopNumber, static_cast<int>(name.size()), name.data());
}

std::string OrganOnLineText(std::string_view organ, std::string_view lineName) {
    std::string text(organ);
    // The separator appears only between two non-empty parts, so without an organ name the line
    // name stands alone.
    if (!lineName.empty()) text += (text.empty() ? "" : " - ") + std::string(lineName);
    return text;
}

}  // namespace harmovel
