/*
 * Pins the exact texts and numbers the formatting functions return: note names, rounded
 * frequencies, fixed-width labels, voice values and menu lines. The larger tests walk a table of
 * cases and stream the input into the failure message, so a failing row can be found. Bad input is
 * expected to give a defined result: empty text for the lookup tables, 0 from ColorFrequency,
 * "Unknown" from LanguageName and the bare number from VoiceValueText. The tests share no state
 * and can run in any order.
 */
#include "model/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harmovel {
namespace {

// Naturals carry a trailing blank so that they are as wide as sharps. The octave is note / 12 - 1,
// so it changes between B and C: 35 gives 2 - 1 = 1 (B1), 36 gives 3 - 1 = 2 (C2).
TEST(NoteName, NamesWithPaddingAcrossTheRange) {
    struct Case {
        int note;
        const char* name;
    } cases[] = {{30, "F#1"}, {35, "B1 "}, {36, "C2 "}, {45, "A2 "},  {60, "C4 "},
                 {61, "C#4"}, {69, "A4 "}, {85, "C#6"}, {101, "F7 "}, {108, "C8 "}};
    for (const Case& c : cases) EXPECT_EQ(NoteName(c.note), c.name) << c.note;
}

// The loop follows the constants, but 29 and 109 are written out, so widening the named range at
// either end fails here.
TEST(NoteName, EveryNameIsThreeCharactersAndOutsideIsEmpty) {
    for (int n = kFirstNamedNote; n <= kLastNamedNote; ++n) EXPECT_EQ(NoteName(n).size(), 3u) << n;
    EXPECT_TRUE(NoteName(29).empty());
    EXPECT_TRUE(NoteName(109).empty());
    EXPECT_TRUE(NoteName(-1).empty());
}

// The values are 440 * 2^((note - 69) / 12), rounded to nearest: note 60 is 261.63 Hz and must
// give 262, where truncation would give 261. Notes 42 and 121, just outside the range, give 0.
TEST(ColorFrequency, RoundedEqualTemperedHz) {
    struct Case {
        int note;
        int hz;
    } cases[] = {{43, 98},   {45, 110},   {57, 220},   {60, 262}, {69, 440},
                 {85, 1109}, {108, 4186}, {120, 8372}, {42, 0},   {121, 0}};
    for (const Case& c : cases) EXPECT_EQ(ColorFrequency(c.note), c.hz) << c.note;
}

TEST(LabelTables, EntriesAndBounds) {
    EXPECT_EQ(PanLabel(0), "  SoloLeft");
    EXPECT_EQ(PanLabel(2), "Left&Right");
    EXPECT_EQ(PanLabel(8), "C->R C#->L");
    EXPECT_TRUE(PanLabel(9).empty());
    // Shorter pan labels are padded on the left, so all nine fill the same ten columns.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(PanLabel(i).size(), 10u) << i;

    EXPECT_EQ(FootageLabel(0), "2' 2/3");
    EXPECT_EQ(FootageLabel(3), "    1'");
    EXPECT_TRUE(FootageLabel(4).empty());

    EXPECT_EQ(ReverbName(0), "Cathedral");
    EXPECT_EQ(ReverbName(7), "Cappella");
    EXPECT_TRUE(ReverbName(8).empty());

    EXPECT_EQ(AntiphonalName(0), "Antiphonal 9-10-11-12");
    EXPECT_EQ(AntiphonalName(2), "Rev 9-10 + Gen 11-12");
    EXPECT_EQ(AntiphonalName(9), "Reserved");
    EXPECT_TRUE(AntiphonalName(10).empty());

    EXPECT_EQ(EqBandName(1), "  60 Hz");
    EXPECT_EQ(EqBandName(3), " 600 Hz");
    EXPECT_EQ(EqBandName(4), "1.9 KHz");
    EXPECT_EQ(EqBandName(5), "  6 KHz");
    // Bands and views count from 1, so here 0 is out of range, unlike in the tables above.
    EXPECT_TRUE(EqBandName(0).empty());
    EXPECT_TRUE(EqBandName(6).empty());

    EXPECT_EQ(ViewName(1), "Param EDIT");
    EXPECT_EQ(ViewName(4), "Setup");
    EXPECT_TRUE(ViewName(0).empty());
}

TEST(OutputName, RightAlignedInThree) {
    EXPECT_EQ(OutputName(1), "  1");
    EXPECT_EQ(OutputName(9), "  9");
    EXPECT_EQ(OutputName(10), " 10");
    EXPECT_EQ(OutputName(12), " 12");
    EXPECT_TRUE(OutputName(0).empty());
    EXPECT_TRUE(OutputName(13).empty());
}

// Both 255 and -1 are tried, so a code byte gets the fallback whether it was widened as unsigned
// or signed.
TEST(LanguageName, FromCodeByteWithUnknownFallback) {
    EXPECT_EQ(LanguageName(0), "Unknown");
    EXPECT_EQ(LanguageName(1), "English");
    EXPECT_EQ(LanguageName(3), "Dutch");
    EXPECT_EQ(LanguageName(6), "Spanish");
    EXPECT_EQ(LanguageName(7), "Unknown");
    EXPECT_EQ(LanguageName(255), "Unknown");
    EXPECT_EQ(LanguageName(-1), "Unknown");
}

TEST(WindchestGlyphs, ThreeSymbolCodesEach) {
    const std::vector<std::vector<unsigned char>> expected = {
        {0x20, 0xBA, 0xBB}, {0x20, 0xBB, 0xBA}, {0x20, 0xBE, 0xBF}, {0x20, 0xBC, 0xBD},
        {0x20, 0xC0, 0x20}, {0x20, 0xC1, 0xC2}, {0x20, 0xC3, 0xC4}, {0x20, 0xC5, 0xC6}};
    for (int i = 0; i < 8; ++i) {
        std::string_view g = WindchestGlyphs(i);
        // This has to be an ASSERT: the inner loop indexes three characters and would read past a
        // shorter view.
        ASSERT_EQ(g.size(), 3u) << i;
        // Where char is signed, 0xBA reads as -70 and would not equal the expected 186, hence the
        // cast to unsigned char.
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(static_cast<unsigned char>(g[j]), expected[static_cast<size_t>(i)][j]) << i;
    }
    EXPECT_TRUE(WindchestGlyphs(8).empty());
}

// Positions of the zone numbers in each row: every row is 43 characters, digits 1..n in order.
std::vector<size_t> DigitPositions(std::string_view row) {
    // Anything but a blank is collected, so a stray character shows up as an extra position.
    std::vector<size_t> at;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] != ' ') at.push_back(i);
    return at;
}

// The flag changes the spacing as well as the highest count: five zones sit at 0, 9, 21, 33, 42
// without it and at 0, 12, 21, 30, 42 with it. Eight zones are accepted without the flag, six with
// it.
TEST(ZoneLabelRow, WidthAndDigitPlacement) {
    struct Case {
        int n;
        bool layout23;
        std::vector<size_t> digits;
    } cases[] = {
        {0, false, {}},
        {1, false, {0}},
        {2, false, {0, 42}},
        {3, false, {0, 21, 42}},
        {4, false, {0, 12, 30, 42}},
        {5, false, {0, 9, 21, 33, 42}},
        {6, false, {0, 6, 18, 24, 36, 42}},
        {7, false, {0, 6, 12, 21, 30, 36, 42}},
        {8, false, {0, 6, 12, 18, 24, 30, 36, 42}},
        {3, true, {0, 21, 42}},
        {4, true, {0, 15, 27, 42}},
        {5, true, {0, 12, 21, 30, 42}},
        {6, true, {0, 9, 18, 24, 33, 42}},
    };
    for (const Case& c : cases) {
        std::string_view row = ZoneLabelRow(c.n, c.layout23);
        EXPECT_EQ(row.size(), static_cast<size_t>(kZoneLabelWidth)) << c.n << c.layout23;
        EXPECT_EQ(DigitPositions(row), c.digits) << c.n << c.layout23;
        for (size_t i = 0; i < c.digits.size(); ++i)
            EXPECT_EQ(row[c.digits[i]], static_cast<char>('1' + i)) << c.n;
    }
    // No zones is a valid count and gives a full-width blank row; only counts outside the layout
    // give empty text.
    EXPECT_EQ(ZoneLabelRow(0, true), std::string(43, ' '));
    EXPECT_TRUE(ZoneLabelRow(9, false).empty());
    EXPECT_TRUE(ZoneLabelRow(7, true).empty());
    EXPECT_TRUE(ZoneLabelRow(-1, false).empty());
}

// A voice value as the status line gives it, without the caption.
TEST(VoiceValueText, TheStatusLinesUnits) {
    // Centred fields show raw - 64 with a sign, so 68 is "+4", 58 is "-6" and 64 is a plain "0".
    // Table texts lose their padding ("C8 " becomes "C8"), and a raw value without a table entry,
    // such as pan 99, is shown as its number.
    struct Case {
        VoiceField field;
        int raw;
        const char* text;
    } cases[] = {
        {kVolume, 68, "+4"},        {kVolume, 64, "0"},          {kVolume, 58, "-6"},
        {kColorGain, 0, "-64"},     {kNoise, 127, "+63"},        {kDetune, 65, "+1"},
        {kHighRescale, 61, "-3"},   {kLowRescale, 66, "+2"},     {kAttack, 3, "3"},
        {kRelease, 6, "6"},         {kRouterWidth, 11, "11"},    {kRanks, 2, "2"},
        {kPan, 0, "SoloLeft"},      {kPan, 2, "Left&Right"},     {kPan, 99, "99"},
        {kHarmonicBase, 1, "2'"},   {kHarmonicBase, 0, "2' 2/3"}, {kKeyRangeLow, 30, "F#1"},
        {kKeyRangeUp, 108, "C8"},   {kColorCutOff, 45, "A2"},    {kKeyRangeLow, 10, "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoiceValueText(c.field, c.raw), c.text) << c.field << " " << c.raw;
    }
    // The same raw 68 is 4 for volume and 68 for attack, because the offset depends on the field.
    EXPECT_EQ(ShownVoiceValue(kVolume, 68), 4);
    EXPECT_EQ(ShownVoiceValue(kAttack, 68), 68);
}

TEST(VoiceTexts, IdMenuItemAndStopTab) {
    EXPECT_EQ(VoiceIdText(0x01, 0x2A), "012A");
    EXPECT_EQ(VoiceIdText(0x7F, 0x7F), "7F7F");
    EXPECT_EQ(VoiceIdText(0, 0), "0000");
    EXPECT_EQ(VoiceMenuItemText(5, "Principal 8'"), "05 - Principal 8'");
    EXPECT_EQ(VoiceMenuItemText(42, ""), "42 - ");
    // Ten columns is a minimum for the name: "Flute" gets five blanks in front, while the twelve
    // characters of "Trompete 8'x" are kept whole.
    EXPECT_EQ(StopTabText(3, "Flute"), "   03      Flute");
    EXPECT_EQ(StopTabText(12, "Trompete 8'x"), "   12 Trompete 8'x");
}

}  // namespace
}  // namespace harmovel
