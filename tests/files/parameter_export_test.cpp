/*
 * Checks the tab-separated voice table built from an organ model: which voices get a row, how
 * stored values are turned into shown ones, and how names are cleaned and encoded. Voice and
 * TwoSections supply small models with known numbers, and one test uses the simulated organ for a
 * larger table. Expected text is compared byte for byte, line ends included, and the save tests
 * read the file back to compare it with the same text.
 */
#include "files/parameter_export.h"

#include <gtest/gtest.h>

#include "model/format.h"
#include "organ_fixture.h"

namespace harmovel::files {
namespace {

// Eleven column titles separated by ten tabs; the row test below relies on that count for the
// header line too.
constexpr char kHeader[] =
    "#Stop\tName\tID(HEX)\tVolume\tAttack\tRelease\tColorGain\tColorCutOff\tPan\tLowRescale\tHighRescale\r\n";

// The fixed values give the same row tail in the exact comparisons. Volume, colorGain and both
// rescales are shown less 64, so 56, 70, 72 and 64 become -8, 6, 8 and 0; the others appear as
// stored. The two ID bytes are joined as hex, so 1 and 10 give 010A.
VoiceEntry Voice(const char* name, int stop, int idH, int idL) {
    VoiceEntry v = MakeAnnouncedVoice();
    SetTextField(v.name, name);
    v.stopNumber = static_cast<uint8_t>(stop);
    v.voiceIdHigh = static_cast<uint8_t>(idH);
    v.voiceIdLow = static_cast<uint8_t>(idL);
    v.volume = 56;
    v.attack = 3;
    v.release = 4;
    v.colorGain = 70;
    v.colorCutOff = 60;
    v.pan = 8;
    v.lowRescale = 72;
    v.highRescale = 64;
    return v;
}

OrganModel TwoSections() {
    OrganModel m;
    m.sections.resize(2);
    // A free record follows the named voice here and precedes it in the next section, so skipping
    // is tested in both positions.
    m.sections[0].voices = {Voice("Bourdon 16'", 1, 1, 10), VoiceEntry{}};
    m.sections[1].voices = {VoiceEntry{}, Voice("Tab\tCR\rLF\n", 12, 0x7F, 0x7F)};
    return m;
}

TEST(ParameterExport, OneRowPerNamedVoiceInSectionAndArrayOrder) {
    const OrganModel m = TwoSections();
    EXPECT_EQ(BuildParameterExport(&m), std::string(kHeader) +
                                            "1\tBourdon 16'\t010A\t-8\t3\t4\t6\t60\t8\t8\t0\r\n"
                                            "12\tTab CR LF \t7F7F\t-8\t3\t4\t6\t60\t8\t8\t0\r\n");
}

TEST(ParameterExport, EveryRowHasElevenCellsWhateverTheNames) {
    OrganModel m = filetest::SixtySixStops().model;
    // Puts the table's own separators into a name; copied unchanged, they would add cells and
    // split the row.
    SetTextField(m.sections[0].voices[0].name, "a\tb\r\n\tc");
    const std::string text = BuildParameterExport(&m);
    size_t rows = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        // Must end the test on failure: npos + 2 wraps round to 1, and the loop would start over.
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 10) << line;
        start = end + 2;
        ++rows;
    }
    size_t named = 0;
    for (const auto& s : m.sections)
        for (const auto& v : s.voices) named += !v.isFree();
    // The extra line is the header.
    EXPECT_EQ(rows, named + 1);
}

// An organ's name may carry terminal commands (ESC, BEL, CSI); printing the table runs none.
TEST(ParameterExport, ControlCharactersOfNamesBecomeBlanks) {
    OrganModel m;
    m.sections.resize(1);
    // The literal is split before the 8 because a hex escape takes in all hex digits that follow.
    // The second name probes the edges: 01, 1F, 80 and 9F become blanks, while A0 stays.
    m.sections[0].voices = {Voice("\x1b[2J\x07Prinzipal\x7f\x9b" "8", 3, 1, 2), Voice("\x01\x1f\x80\x9f\xa0", 4, 1, 3)};
    const std::string text = BuildParameterExport(&m);
    EXPECT_EQ(text, std::string(kHeader) +
                        "3\t [2J Prinzipal  8\t0102\t-8\t3\t4\t6\t60\t8\t8\t0\r\n"
                        "4\t    \xa0\t0103\t-8\t3\t4\t6\t60\t8\t8\t0\r\n");
}

TEST(ParameterExport, NamesAreLatin1UnlessUtf8IsAsked) {
    OrganModel m;
    m.sections.resize(1);
    m.sections[0].voices = {Voice("Choralba\xdf 4'", 1, 1, 10)};
    // A format string whose %s stands for the one character that differs: DF in Latin-1, C3 9F in
    // UTF-8.
    const std::string row = "1\tChoralba%s 4'\t010A\t-8\t3\t4\t6\t60\t8\t8\t0\r\n";
    EXPECT_EQ(BuildParameterExport(&m), kHeader + FormatText(row.c_str(), "\xdf"));
    EXPECT_EQ(BuildParameterExport(&m, ExportEncoding::kLatin1), kHeader + FormatText(row.c_str(), "\xdf"));
    EXPECT_EQ(BuildParameterExport(&m, ExportEncoding::kUtf8), kHeader + FormatText(row.c_str(), "\xc3\x9f"));
    filetest::TempFolder dir;
    ASSERT_TRUE(SaveParameterExport(dir / "u.txt", &m, ExportEncoding::kUtf8));
    Bytes b;
    ASSERT_EQ(ReadWholeFile(dir / "u.txt", &b), ReadStatus::kOk);
    EXPECT_EQ(std::string(b.begin(), b.end()), BuildParameterExport(&m, ExportEncoding::kUtf8));
}

TEST(ParameterExport, WithoutAnOrganOnlyTheHeaderIsWritten) {
    // A null model is valid input and still yields the header line.
    EXPECT_EQ(BuildParameterExport(nullptr), kHeader);
    filetest::TempFolder dir;
    ASSERT_TRUE(SaveParameterExport(dir / "p.txt", nullptr));
    Bytes b;
    ASSERT_EQ(ReadWholeFile(dir / "p.txt", &b), ReadStatus::kOk);
    EXPECT_EQ(std::string(b.begin(), b.end()), kHeader);
}

}  // namespace
}  // namespace harmovel::files
