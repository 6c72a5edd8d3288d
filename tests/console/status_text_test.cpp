/*
 * Checks the texts built for the console's status line, the texts shown over keyboards and graphs,
 * and the cursor given to a graph tool. Most status tests fill a StatusInput, pair it with a
 * control's tag and the expected caption and value, and pass the list to ExpectCases, which calls
 * BuildStatusText for each entry. An empty result means the line is left as it was, so those cases
 * are checked directly. Blanks in the expected strings count, because numbers and note names are
 * padded to fixed widths.
 */
#include "console/status_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/picture_table.h"

namespace harmovel {
namespace {

// Sets the value and leaves the other inputs at their defaults, enough for a tag whose text
// depends on one number.
StatusInput WithValue(float v) {
    StatusInput in;
    in.value = v;
    return in;
}

struct Case {
    int tag;
    StatusInput in;
    std::string caption;
    std::string value;
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        auto text = BuildStatusText(c.tag, c.in);
        // Keeps the lines below from reading an empty optional. A failed ASSERT_TRUE returns from
        // this helper alone: the rest of the list is skipped, but the calling test carries on.
        ASSERT_TRUE(text.has_value()) << "tag " << c.tag;
        EXPECT_EQ(text->caption, c.caption) << "tag " << c.tag;
        EXPECT_EQ(text->value, c.value) << "tag " << c.tag;
    }
}

TEST(StatusText, VoiceParameters) {
    // Several values are shown relative to 64, so 56 gives -8 and 72 gives 8; 64.9 must give 0, so
    // the fraction is dropped. Tag 43 takes a note number: 45 is A2 at 110 Hz, and 85, sixteen
    // semitones above A4, is 440 * 2^(16/12), about 1109 Hz.
    ExpectCases({
        {37, WithValue(56), "VOICE Parameters", "Volume: -8"},
        {37, WithValue(70), "VOICE Parameters", "Volume:  6"},
        {37, WithValue(64.9f), "VOICE Parameters", "Volume:  0"},
        {40, WithValue(3), "VOICE Parameters", "Attack:  3"},
        {41, WithValue(8), "VOICE Parameters", "Release Detune:  8"},
        {42, WithValue(60), "VOICE Parameters", "Color Gain: -4"},
        {43, WithValue(45), "VOICE Parameters", "Color Freq: A2 ( 110 Hz)"},
        {43, WithValue(85), "VOICE Parameters", "Color Freq: C#6(1109 Hz)"},
        {44, WithValue(7), "VOICE Parameters", "Panning: C->L C#->R"},
        {45, WithValue(68), "VOICE Parameters", "Noise:  4"},
        {46, WithValue(56), "VOICE Parameters", "Detune: -8"},
        {47, WithValue(1), "VOICE Parameters", "Harmonic Base:     2'"},
        {48, WithValue(5), "VOICE Parameters", "Ranks:  5"},
        {49, WithValue(0), "VOICE Parameters", "Frequence Skew:  0"},
        {50, WithValue(72), "VOICE Keyb.Scaling", "High:  8"},
        {51, WithValue(57), "VOICE Keyb.Scaling", "Low: -7"},
    });
}

TEST(StatusText, KeyRangeShowsBothBounds) {
    StatusInput in;
    in.keyRangeLow = 36;
    in.keyRangeUp = 96;
    // Both tags print both bounds, whichever one is being set. 36 is C2 and 96, five octaves
    // higher, is C7.
    ExpectCases({{38, in, "VOICE Parameters", "Key Range Low:C2   Up:C7 "},
                 {39, in, "VOICE Parameters", "Key Range Low:C2   Up:C7 "}});
}

TEST(StatusText, HeaderAndSwitches) {
    StatusInput in;
    in.voiceName = "Bourdon 16'";
    in.sectionLabel = "Great";
    in.stopNumber = 7;
    StatusInput active = in;
    active.value = 1;
    StatusInput linkOn = WithValue(1);
    StatusInput linkOnDescribed = linkOn;
    // A link switched on before the organ has described itself shows the waiting text; with
    // hasOrganInfo set it reads On.
    linkOnDescribed.hasOrganInfo = true;
    ExpectCases({
        {21, WithValue(2), "View:", "L/P EDIT"},
        {21, WithValue(4), "View:", "Setup"},
        {22, in, "Bourdon 16'", "Stop:  7"},
        {23, in, "Bourdon 16'", ""},
        {24, in, "Bourdon 16'", "Section: Great"},
        {25, in, "Bourdon 16'", "Active: Off"},
        {25, active, "Bourdon 16'", "Active:  On"},
        {32, WithValue(0), "Link To Organ", "Active: Off"},
        {32, linkOn, "Link To Organ", "Please,Wait..."},
        {32, linkOnDescribed, "Link To Organ", "Active:  On"},
        {33, in, "Store To Organ", ""},
    });
}

TEST(StatusText, CompensationGraphs) {
    // Column 0 is F#1 and a column is one semitone, so column 30 is C4 and column 71 is F7. A
    // pitch step is half a cent: -64 gives -32.0 c and 5 gives +2.5 c.
    auto graph = [](int column, float value) {
        StatusInput in;
        in.graphColumn = column;
        in.graphValue = value;
        return in;
    };
    ExpectCases({
        // Stored 0 and 127 are -64 and +63 steps of 0.1 dB.
        {28, graph(0, -64), "VOICE Level Compensation", "Note: F#1 Level: -6.4 dB"},
        {28, graph(71, 63), "VOICE Level Compensation", "Note: F7  Level: +6.3 dB"},
        {28, graph(30, 0), "VOICE Level Compensation", "Note: C4  Level: +0.0 dB"},
        {29, graph(0, -64), "VOICE Pitch Compensation", "Note: F#1 Pitch: -32.0 c"},
        {29, graph(10, 5), "VOICE Pitch Compensation", "Note: E2  Pitch:  +2.5 c"},
    });
    // A curve the editor does not know (the organ's own): its value is not shown as neutral.
    auto unknown = [&graph](int column) {
        // A known curve with value 0 prints +0.0 dB, so the flag alone has to produce the other
        // text.
        StatusInput in = graph(column, 0);
        in.curveKnown = false;
        return in;
    };
    ExpectCases({
        {28, unknown(30), "VOICE Level Compensation", "Note: C4  not known"},
        {29, unknown(0), "VOICE Pitch Compensation", "Note: F#1 not known"},
    });
}

TEST(StatusText, RouterDependsOnWindchest) {
    // The windchest decides what tags 55 and 56 show. With 0 they are width and centre, with 4 tag
    // 55 is a position, and with 5 both tags print the same C and C# pair.
    auto router = [](int mode, int width, int center) {
        StatusInput in;
        in.windchest = static_cast<float>(mode);
        in.routerWidth = static_cast<float>(width);
        in.routerCenter = static_cast<float>(center);
        return in;
    };
    ExpectCases({
        {54, router(4, 1, 1), "VOICE Ext.Outs Router", "Windchest: \x20\xC0\x20"},
        {55, router(0, 5, 8), "VOICE Ext.Outs Router", "Width:  5"},
        {55, router(4, 9, 1), "VOICE Ext.Outs Router", "Position:  9"},
        {55, router(5, 3, 12), "VOICE Ext.Outs Router", "C:  3    C#: 12"},
        {55, router(7, 15, 8), "VOICE Ext.Outs Router", "Width: 15"},
        {56, router(0, 5, 8), "VOICE Ext.Outs Router", "Center:  8"},
        {56, router(5, 3, 12), "VOICE Ext.Outs Router", "C:  3    C#: 12"},
    });
    // Windchest 6 leaves the line alone for both; 4 for the centre.
    EXPECT_FALSE(BuildStatusText(55, router(6, 5, 8)));
    EXPECT_FALSE(BuildStatusText(56, router(6, 5, 8)));
    EXPECT_FALSE(BuildStatusText(56, router(4, 5, 1)));
}

// The section pads and cuts to sixteen; the stop is named in full, as its tab cannot.
TEST(StatusText, StopButtonsNameTheStopInFull) {
    StatusInput in;
    in.stopSectionName = "Swell";
    in.stopButtonText = "   15  Swell to Pd";
    // Swell has five letters, so eleven blanks fill the sixteen. With no voice name the value is
    // the button's text without its leading blanks; the two inside it stay.
    ExpectCases({{203, in, "Section:" + std::string(11, ' ') + "Swell", "15  Swell to Pd"}});
    in.stopSectionName.clear();
    in.stopButtonText = "   02";
    ExpectCases({{302, in, "Section:" + std::string(16, ' '), "02"}});
    // A voice's name of the longest kind, which its tab cuts after ten characters.
    in.stopSectionName = "Hauptwerk12";
    in.stopButtonText = "   32 Grosse Tierce 3 1/5";
    in.stopButtonNumber = 32;
    in.stopVoiceName = "Grosse Tierce 3 1/5";
    ExpectCases({{210, in, "Section:     Hauptwerk12", "32 Grosse Tierce 3 1/5"}});
    in.stopButtonNumber = 7;
    in.stopVoiceName = "Oboe";
    // Trimming this text would leave the run of blanks before Oboe. The expected "07 Oboe" shows
    // that, given a voice name, the value is put together from the two-digit number and that name.
    in.stopButtonText = "   07       Oboe";
    ExpectCases({{204, in, "Section:     Hauptwerk12", "07 Oboe"}});
    in.stopButtonText = "      ";
    // The number is still 7, but with no voice name the blank button text decides and the value is
    // empty.
    in.stopVoiceName.clear();
    ExpectCases({{205, in, "Section:     Hauptwerk12", ""}});
}

TEST(StatusText, SetupControls) {
    StatusInput rows;
    // A tag's distance from the start of its group picks the label: 68 is the first row, Pedal,
    // and 70 the third, Great.
    rows.rowLabels = {"Pedal", "Swell", "Great", "Choir"};
    auto row = [&](float v) {
        StatusInput in = rows;
        in.value = v;
        return in;
    };
    // From 127 on, an output takes five tags, one for each band. 141 is 14 past 127, and 14 / 5 =
    // 2 remainder 4, hence the third output and its fifth band; 186 is 59 past, the last band of
    // output 12.
    ExpectCases({
        {59, WithValue(3), "Reverberation Type:", "Baroque Church"},
        {61, WithValue(9), "Antiphonal Outs Setting:", "Reserved"},
        {63, WithValue(72), "Int.Ampl.Equalizer", "  60 Hz:  8"},
        {65, WithValue(60), "Int.Ampl.Equalizer", " 600 Hz: -4"},
        {67, WithValue(64), "Int.Ampl.Equalizer", "  6 KHz:  0"},
        {68, row(1), "Tremulant Depth", "Pedal:  1"},
        {70, row(32), "Tremulant Depth", "Great: 32"},
        {75, row(12), "Tremulant Speed", "Choir: 12"},
        {93, row(0), "Ranks Distance", "Swell:  0"},
        {101, WithValue(20), "Ext.Out ALL", "Volume: 20"},
        {102, WithValue(1), "Ext.Out ALL", "Delay: on"},
        {102, WithValue(0), "Ext.Out ALL", "Delay:off"},
        {103, WithValue(1), "External Output   1", "Volume:  1"},
        {114, WithValue(32), "External Output  12", "Volume: 32"},
        {115, WithValue(7), "External Output   1", "Delay:  7"},
        {126, WithValue(31), "External Output  12", "Delay: 31"},
        {127, WithValue(64), "External Output   1", "Band   60 Hz:  0"},
        // Fifth band of output 3.
        {141, WithValue(70), "External Output   3", "Band   6 KHz:  6"},
        {186, WithValue(56), "External Output  12", "Band   6 KHz: -8"},
    });
}

TEST(StatusText, UnlistedTagsLeaveTheLineAlone) {
    // These lie in the gaps between groups or just past an end, such as 187 after the last band,
    // or 202 and 303 around the stop buttons.
    for (int tag : {0,  1,  4,  5,  6,  20, 26, 27, 30, 31,  34,  35,  36, 52,
                    53, 57, 58, 60, 62, 76, 91, 96, 97, 100, 187, 202, 303})
        EXPECT_FALSE(BuildStatusText(tag, WithValue(1))) << tag;
}

TEST(HoverText, KeyboardsAndGraphs) {
    const std::string blanks21(21, ' ');
    EXPECT_EQ(BuildHoverText(4, {30, 0}), "C4 " + blanks21);
    EXPECT_EQ(BuildHoverText(5, {0, 0}), "F#1" + blanks21);
    EXPECT_EQ(BuildHoverText(28, {0, -64}), "F#1" + std::string(6, ' ') + "-6.4 dB");
    EXPECT_EQ(BuildHoverText(28, {39, 12}), "A4 " + std::string(6, ' ') + "+1.2 dB");
    EXPECT_EQ(BuildHoverText(29, {71, 60}), "F7 " + std::string(7, ' ') + "+30.0 c");
    // The number keeps five places with its sign, so -3.5 gets a leading blank and the unit stays
    // in the column it has after +30.0.
    EXPECT_EQ(BuildHoverText(29, {0, -7}), "F#1" + std::string(7, ' ') + " -3.5 c");
    EXPECT_FALSE(BuildHoverText(37, {0, 0}));
}

TEST(GraphToolCursor, ResourcePerTool) {
    using C = resources::Cursor;
    constexpr int kArrow = 0;
    // Indexed by tool number. Tools 0, 6 and 12 have no cursor resource and give 0, and tools 3 to
    // 5 share the cross hair.
    const int expected[15] = {kArrow,
                              Number(C::kColumnArrow),
                              Number(C::kPencil),
                              Number(C::kCrossHair),
                              Number(C::kCrossHair),
                              Number(C::kCrossHair),
                              kArrow,
                              Number(C::kShift),
                              Number(C::kScale),
                              Number(C::kMirror),
                              Number(C::kNegate),
                              Number(C::kEraser),
                              kArrow,
                              Number(C::kCopy),
                              Number(C::kPaste)};
    for (int tool = 0; tool < 15; ++tool) EXPECT_EQ(GraphToolCursor(tool), expected[tool]) << tool;
    // One past either end of the table must give the plain arrow as well.
    EXPECT_EQ(GraphToolCursor(15), 0);
    EXPECT_EQ(GraphToolCursor(-1), 0);
}

}  // namespace
}  // namespace harmovel
