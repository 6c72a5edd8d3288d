// FormatText keeps printf's output for the formats the organ's texts use: widths, zero-padded
// precision on integers, forced signs, star precision, %zu and upper-case hex.
#include <gtest/gtest.h>

#include <string>

#include "model/format.h"

namespace harmovel {
namespace {

// Each row calls FormatText with its own argument types while the table is built, so the loop
// below only compares finished strings.
struct FormatCase {
    std::string shown;     // FormatText's result
    const char* expected;  // what printf prints for the same format and arguments
};

// Precision means different things by type: on integers it is a minimum of digits (5 gives "05",
// 123 stays "123"), on strings a maximum of characters, so %16.16s both pads and cuts to sixteen.
// A star takes its value from the argument before the string: 4 with "Trompete" gives "Trom". Both
// -3.25 and 12.75 are exact ties in binary and round to the even digit, giving -3.2 and +12.8.
TEST(FormatText, KeepsThePrintfOutputOfTheOrgansFormats) {
    // A std::string is passed straight to %s here, while other rows pass literals; both must work.
    const std::string name = "Bourdon";
    const FormatCase cases[] = {
        {FormatText("%s: %2d", "Volume", 7), "Volume:  7"},
        {FormatText("%s: %2d", name, -12), "Bourdon: -12"},
        {FormatText("Volume: %2d", 127), "Volume: 127"},
        {FormatText("%2.2d", 5), "05"},
        {FormatText("%2.2d", 123), "123"},
        {FormatText("%2.2d - %s", 3, "Principal 8'"), "03 - Principal 8'"},
        {FormatText("%2.2d - %.*s", 9, 4, "Trompete"), "09 - Trom"},
        {FormatText("   %2.2d %10s", 12, "Flute"), "   12      Flute"},
        {FormatText("   %2.2d %10.*s", 12, 3, "Flute"), "   12        Flu"},
        {FormatText("%+2.1f dB", 0.0), "+0.0 dB"},
        {FormatText("%+2.1f dB", -3.25), "-3.2 dB"},
        {FormatText("%+2.1f dB", 12.75), "+12.8 dB"},
        {FormatText("%s       %+5.1f c", "C4 ", -0.5), "C4         -0.5 c"},
        {FormatText("Note: %s Pitch: %+5.1f c", "F#1", 25.0), "Note: F#1 Pitch: +25.0 c"},
        {FormatText("%+d", 0), "+0"},
        {FormatText("%+d", -4), "-4"},
        {FormatText("%4.4X", 0x2a), "002A"},
        {FormatText("%4.4X", 0xBEEF), "BEEF"},
        {FormatText("%d:%2.2d left", 1, 7), "1:07 left"},
        {FormatText("Section:%16.16s", "Great"), "Section:           Great"},
        {FormatText("Section:%16.16s", "A name longer than sixteen"), "Section:A name longer th"},
        {FormatText("Color Freq: %s(%4d Hz)", "C4 ", 262), "Color Freq: C4 ( 262 Hz)"},
        {FormatText("%zu sections not saved", size_t{2}), "2 sections not saved"},
        {FormatText("%d.%d.%d.%d.%d", 3, 2, 44, 6, 1), "3.2.44.6.1"},
        {FormatText("seconds, 0 < t \u2264 %g", 3600.0), "seconds, 0 < t \u2264 3600"},
        {FormatText("%g", 8.0), "8"},
        {FormatText("%g", 0.25), "0.25"},
        {FormatText("\\x%02x", 0x1b), "\\x1b"},
        {FormatText("100%% %s", "done"), "100% done"},
    };
    // The left side is a std::string, so this compares characters, not pointers.
    for (const FormatCase& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// uint8_t is normally a character type, so a formatter working by type could print 7 as a control
// character. The 200 also shows that the value stays unsigned instead of turning into -56.
TEST(FormatText, TakesByteValuesAsNumbers) {
    const uint8_t stop = 7;
    EXPECT_EQ(FormatText("Stop: %2d", stop), "Stop:  7");
    EXPECT_EQ(FormatText("%2.2d", uint8_t{200}), "200");
}

}  // namespace
}  // namespace harmovel
