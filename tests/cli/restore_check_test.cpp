// After a restore: what the organ, linked again, holds differently from the file.
#include "cli/restore_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "cli/describe.h"
#include "cli/text_out.h"
#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "model/format.h"
#include "model/setup_params.h"

namespace harmovel::cli {
namespace {

using M = SetupMessage;

// The three inputs of CheckRestoredOrgan. Tests take a matching set from Exact() and then alter
// the organ or its reported setup, never the file, which stays the reference for the expected
// lines.
struct Restored {
    files::ConfigurationFile file;
    OrganModel organ;
    SetupValueMap setup;
};

// A file and an organ that holds it exactly, as the organ reports itself: every voice's report
// fields, no curves and key ranges of its own, every setting but the master delay switch. The
// model has the master outputs and its first voice is a flue voice.
Restored Exact() {
    const filetest::OrganFixture f = filetest::FixtureFor(0x61, 0x00);
    Restored r;
    r.file = files::ConfigurationOf(f.model, f.options, f.setup);
    // The organ's model is built from the file itself, so both start with the same voices in the
    // same order and FirstVoice finds matching entries in each.
    r.organ = files::ModelOf(r.file);
    for (Section& s : r.organ.sections)
        for (VoiceEntry& v : s.voices) {
            // Fixed values replace whatever the file holds in the fields that the organ does not
            // report. A check that compared them could then find differences in an organ that
            // matches.
            std::fill(std::begin(v.levelComp), std::end(v.levelComp), uint8_t{64});
            v.keyRangeLow = 30;
            v.keyRangeUp = 101;
        }
    r.setup = r.file.setup;
    // The organ's report lacks this one setting, so the check has to pass over it rather than call
    // it missing.
    r.setup.erase(SetupParameter{M::ExtOutDelay, 0});
    return r;
}

// Skips free slots and returns a reference into the caller's vector, so a test can change the
// voice in place. The reference holds as long as the vectors are not resized.
VoiceEntry& FirstVoice(std::vector<Section>& sections) {
    for (Section& s : sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) return v;
    // There is no empty reference to return, so a fixture without voices ends the test with an
    // exception.
    throw std::logic_error("no voice");
}

TEST(RestoreCheck, AnOrganThatHoldsTheFileDiffersNowhere) {
    const Restored r = Exact();
    const RestoreCheck c = CheckRestoredOrgan(r.file, r.organ, r.setup);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(c.differences.empty()) << c.differences.front();
    size_t named = 0;
    // Adds 1 for each occupied slot; free slots are not counted as checked voices.
    for (const Section& s : r.file.sections)
        for (const VoiceEntry& v : s.voices) named += !v.isFree();
    EXPECT_EQ(c.voicesChecked, named);
    // The "- 1" below is right only if this layout has the master delay at all, so that is made
    // certain first.
    ASSERT_TRUE(SetupParameterExists(r.file.options, {M::ExtOutDelay, 0}));
    EXPECT_EQ(c.settingsChecked, SetupParameters(r.file.options).size() - 1) << "all but the master delay";
}

// How a voice is named in a difference: its organ text as the terminal gets it.
std::string Stop(const VoiceEntry& v) {
    // The name goes through the same escaping as the printed output, so the expected lines also
    // match for names with control characters.
    return FormatText("stop %d \"%s\"", v.stopNumber, TerminalText(FieldText(v.name)).c_str());
}

TEST(RestoreCheck, EachDifferenceIsOneLineNamingTheStopOrSetting) {
    // Each row changes one thing and builds its expected lines from the voices after the change,
    // so the table need not repeat the fixture's names and values. Flipping the lowest bit with ^=
    // 1 gives a different value whatever was there: 100 becomes 101, and 101 becomes 100.
    struct Case {
        const char* what;
        std::function<void(Restored&)> change;
        // The lines expected, from the file's first voice and the organ's after the change.
        std::function<std::vector<std::string>(const VoiceEntry& file, const VoiceEntry& organ)> lines;
    } cases[] = {
        {"a volume", [](Restored& r) { FirstVoice(r.organ.sections).volume ^= 1; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             return std::vector<std::string>{
                 Stop(f) + FormatText(": volume %d in the file, %d in the organ", f.volume, o.volume)};
         }},
        {"the last field of the voice's report",
         [](Restored& r) {
             VoiceEntry& v = FirstVoice(r.organ.sections);
             // Taking the last field shows that the comparison runs to the end of the voice type's
             // list.
             VoiceFieldRef(v, VoiceReportFields(v.voiceType).back()) ^= 1;
         },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             const VoiceField last = VoiceReportFields(f.voiceType).back();
             // Copies, because VoiceFieldRef gives access that can write and the parameters are
             // const.
             VoiceEntry a = f, b = o;
             return std::vector<std::string>{Stop(f) + FormatText(": %s %d in the file, %d in the organ",
                                                                  VoiceFieldName(last), VoiceFieldRef(a, last),
                                                                  VoiceFieldRef(b, last))};
         }},
        {"a field the organ does not report", [](Restored& r) { FirstVoice(r.organ.sections).keyRangeUp = 90; },
         [](const VoiceEntry&, const VoiceEntry&) { return std::vector<std::string>{}; }},
        {"a voice gone", [](Restored& r) { FirstVoice(r.organ.sections).voiceIdLow ^= 0x7F; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // With another ID the two voices no longer pair up, so both are listed, the file's
             // first, and none of their fields are compared.
             return std::vector<std::string>{
                 Stop(f) + FormatText(": not in the organ (channel %d, ID %s)", f.channel,
                                      VoiceIdText(f.voiceIdHigh, f.voiceIdLow).c_str()),
                 Stop(o) + FormatText(": in the organ, not in the file (channel %d, ID %s)", o.channel,
                                      VoiceIdText(o.voiceIdHigh, o.voiceIdLow).c_str())};
         }},
        {"a name", [](Restored& r) { SetTextField(FirstVoice(r.organ.sections).name, "Gamba\x1b"); },
         [](const VoiceEntry& f, const VoiceEntry&) {
             // A different name does not break the pairing. The organ's name is escaped too.
             return std::vector<std::string>{Stop(f) + ": the organ names it \"Gamba\\x1b\""};
         }},
        {"a voice type", [](Restored& r) { FirstVoice(r.organ.sections).voiceType ^= 1; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // One line is expected although the type decides which fields are reported: a changed
             // type must not bring further lines with it.
             return std::vector<std::string>{
                 Stop(f) + FormatText(": voice type %d in the file, %d in the organ", f.voiceType, o.voiceType)};
         }},
        {"the master delay switch", [](Restored& r) { r.setup[{M::ExtOutDelay, 0}] = 1; },
         [](const VoiceEntry&, const VoiceEntry&) { return std::vector<std::string>{}; }},
        {"the layout", [](Restored& r) { r.organ.info.layoutIndex = 22; },
         [](const VoiceEntry&, const VoiceEntry&) {
             // A different layout gives this single line while everything else still matches.
             return std::vector<std::string>{"the organ has layout 22, the file layout 3"};
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new matching set for each row keeps the changes from adding up.
        Restored r = Exact();
        c.change(r);
        const RestoreCheck check = CheckRestoredOrgan(r.file, r.organ, r.setup);
        // Compares number, order and wording; an empty list means that the change must go
        // unnoticed.
        EXPECT_EQ(check.differences, c.lines(FirstVoice(r.file.sections), FirstVoice(r.organ.sections)));
    }
}

TEST(RestoreCheck, SetupDifferencesShowBothValuesAsTheStatusLineDoes) {
    Restored r = Exact();
    // Operator [] would quietly add a missing setting, so its presence is required before it is
    // changed.
    ASSERT_TRUE(r.setup.count({M::ReverbType}));
    // Steps to the next value and stays within 0 to 7: 3 becomes 4, and 7 goes round to 0.
    r.setup[{M::ReverbType}] = (r.file.setup.at({M::ReverbType}) + 1) % 8;
    // Unlike the master delay switch, a setting missing from the organ's report is itself a
    // difference.
    r.setup.erase({M::ExtOutVolume, 0});
    const RestoreCheck check = CheckRestoredOrgan(r.file, r.organ, r.setup);
    // In the configuration file's order: the master outputs first, the reverberation last.
    ASSERT_EQ(check.differences.size(), 2u);
    // Tests how the line starts; the value after the colon is left open.
    EXPECT_EQ(check.differences[0].rfind("setup \"Ext.Out ALL  Volume:", 0), 0u) << check.differences[0];
    EXPECT_NE(check.differences[0].find("\": the organ did not report it"), std::string::npos);
    EXPECT_EQ(check.differences[1],
              "setup \"" + SetupLine({M::ReverbType}, r.file.setup.at({M::ReverbType}), r.organ) +
                  "\" in the file, \"" + SetupLine({M::ReverbType}, r.setup.at({M::ReverbType}), r.organ) +
                  "\" in the organ");
    // Shows that the text depends on the value, without which the two halves of the line above
    // could read alike.
    EXPECT_NE(SetupLine({M::ReverbType}, 0, r.organ), SetupLine({M::ReverbType}, 1, r.organ));
}

}  // namespace
}  // namespace harmovel::cli
