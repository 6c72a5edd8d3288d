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
#include "model/voice_fields.h"

namespace harmovel::cli {
namespace {

using M = SetupMessage;

// The check takes these three apart: the settings are held outside the organ's model, so a test
// can change one side alone and leave the other as the reference.
struct Restored {
    files::ConfigurationFile file;
    OrganModel organ;
    SetupValueMap setup;
};

// A file and an organ that holds it exactly, as the organ reports itself: every voice's report
// fields, no curves and key ranges of its own, every setting, the master delay switch too. The
// model has the master outputs and its first voice is a flue voice.
Restored Exact() {
    const filetest::OrganFixture f = filetest::FixtureFor(0x61, 0x00);
    Restored r;
    r.file = files::ConfigurationOf(f.model, f.options, f.setup);
    // The organ is built from the file, not from the fixture, so whatever ConfigurationOf leaves
    // out is missing on both sides and gives no difference.
    r.organ = files::ModelOf(r.file);
    for (Section& s : r.organ.sections)
        for (VoiceEntry& v : s.voices) {
            // These values overwrite what came from the file. The check has to pass over curves
            // and key ranges, or the test of an exact organ would report them.
            std::fill(std::begin(v.levelComp), std::end(v.levelComp), uint8_t{64});
            v.keyRangeLow = 30;
            v.keyRangeUp = 101;
        }
    r.setup = r.file.setup;
    return r;
}

// Takes the first slot in use, in section and slot order. File and organ have the same order of
// sections and slots, so the same call on either yields the same voice, even after a case has
// altered its ID. The reference points into the given sections, which lets a case change the voice
// in place.
VoiceEntry& FirstVoice(std::vector<Section>& sections) {
    for (Section& s : sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) return v;
    throw std::logic_error("no voice");
}

TEST(RestoreCheck, AnOrganThatHoldsTheFileDiffersNowhere) {
    const Restored r = Exact();
    const RestoreCheck c = CheckRestoredOrgan(r.file, r.organ, r.setup);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(c.differences.empty()) << c.differences.front();
    // Free slots are not counted. Comparing this count with the check's own shows that the lists
    // are empty because the voices agree, not because they were skipped.
    size_t named = 0;
    for (const Section& s : r.file.sections)
        for (const VoiceEntry& v : s.voices) named += !v.isFree();
    EXPECT_EQ(c.voicesChecked, named);
    EXPECT_TRUE(c.notRestored.empty()) << c.notRestored.front();
    EXPECT_TRUE(c.holds());
    // Without this the count below could match on a model that has no master delay switch, and
    // would prove nothing about it.
    ASSERT_TRUE(SetupParameterExists(r.file.options, {M::ExtOutDelay, 0}));
    EXPECT_EQ(c.settingsChecked, SetupParameters(r.file.options).size()) << "the master delay switch too";
}

// How a voice is named in a difference: its organ text as the terminal gets it.
std::string Stop(const VoiceEntry& v) {
    // The stop number comes first, then the escaped name: stop 7 named Gamba gives stop 7 "Gamba".
    // The cases pass the file's voice, except for a voice that is in the organ alone.
    return FormatText("stop %d \"%s\"", v.stopNumber, TerminalText(FieldText(v.name)).c_str());
}

// Free slots do not count, and the second voice may lie in a later section than the first.
VoiceEntry& SecondVoice(std::vector<Section>& sections) {
    bool first = true;
    for (Section& s : sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) {
                if (!first) return v;
                first = false;
            }
    throw std::logic_error("no second voice");
}

// What the check says: the lines of what was sent and differs, and those of what no message
// restores.
struct Lines {
    // Both lists are compared whole, so the order of the lines matters as well as their text.
    std::vector<std::string> differences, notRestored;
};

TEST(RestoreCheck, EachDifferenceIsOneLineNamingTheStopOrSettingAndWhetherARestoreCanSetIt) {
    struct Case {
        const char* what;
        std::function<void(Restored&)> change;
        // The lines expected, from the file's first voice and the organ's after the change.
        std::function<Lines(const VoiceEntry& file, const VoiceEntry& organ)> lines;
    } cases[] = {
        {"a volume", [](Restored& r) { FirstVoice(r.organ.sections).volume ^= 1; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // Flipping the lowest bit changes the volume whatever the fixture holds: 100 becomes
             // 101, and 101 becomes 100.
             return Lines{{Stop(f) + FormatText(": volume %d in the file, %d in the organ", f.volume, o.volume)}, {}};
         }},
        {"the last field of the voice's report",
         [](Restored& r) {
             VoiceEntry& v = FirstVoice(r.organ.sections);
             // Taking the last field of the list catches a comparison that stops one field early.
             VoiceFieldRef(v, VoiceReportFields(v.voiceType).back()) ^= 1;
         },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             const VoiceField last = VoiceReportFields(f.voiceType).back();
             // VoiceFieldRef is used on copies because f and o are const here.
             VoiceEntry a = f, b = o;
             return Lines{{Stop(f) + FormatText(": %s %d in the file, %d in the organ", VoiceFieldName(last),
                                                VoiceFieldRef(a, last), VoiceFieldRef(b, last))},
                          {}};
         }},
        {"a field the organ does not report", [](Restored& r) { FirstVoice(r.organ.sections).keyRangeUp = 90; },
         [](const VoiceEntry&, const VoiceEntry&) { return Lines{}; }},
        {"a voice gone", [](Restored& r) { FirstVoice(r.organ.sections).voiceIdLow ^= 0x7F; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // Voices are paired by channel and ID, not by their place in the section. With all
             // seven low bits flipped, 0x05 becomes 0x7A, the pair is broken, and the voice shows
             // up twice: once as missing from the organ, once as unknown to the file. Its fields
             // are not compared.
             return Lines{{},
                          {Stop(f) + FormatText(": not in the organ (channel %d, ID %s)", f.channel,
                                                VoiceIdText(f.voiceIdHigh, f.voiceIdLow).c_str()),
                           Stop(o) + FormatText(": in the organ, not in the file (channel %d, ID %s)", o.channel,
                                                VoiceIdText(o.voiceIdHigh, o.voiceIdLow).c_str())}};
         }},
        {"a name", [](Restored& r) { SetTextField(FirstVoice(r.organ.sections).name, "Gamba\x1b"); },
         [](const VoiceEntry& f, const VoiceEntry&) {
             // The pairing survives a new name, so one line is enough. The escape character must
             // appear as text, and the stop is still named as in the file.
             return Lines{{}, {Stop(f) + ": the organ names it \"Gamba\\x1b\""}};
         }},
        {"a voice type", [](Restored& r) { FirstVoice(r.organ.sections).voiceType ^= 1; },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // The type decides which fields a voice reports, yet a changed type gives this one
             // line and no field differences beside it.
             return Lines{
                 {}, {Stop(f) + FormatText(": voice type %d in the file, %d in the organ", f.voiceType, o.voiceType)}};
         }},
        {"two voices' stops swapped",
         [](Restored& r) { std::swap(FirstVoice(r.organ.sections).stopNumber, SecondVoice(r.organ.sections).stopNumber); },
         [](const VoiceEntry& f, const VoiceEntry& o) {
             // Only the first voices are handed in, so the second comes from a fresh copy, kept in
             // a local because the reference points into it. With stops 1 and 2, the lines read 1
             // in the file, 2 in the organ, then 2 and 1. The fixture's two numbers must differ
             // for the swap to show.
             Restored exact = Exact();
             const VoiceEntry& second = SecondVoice(exact.file.sections);
             return Lines{{Stop(f) + FormatText(": stop %d in the file, %d in the organ", f.stopNumber, o.stopNumber),
                           Stop(second) + FormatText(": stop %d in the file, %d in the organ", second.stopNumber,
                                                     f.stopNumber)},
                          {}};
         }},
        {"a stop drawn", [](Restored& r) { FirstVoice(r.organ.sections).active ^= 1; },
         [](const VoiceEntry& f, const VoiceEntry&) {
             // The organ's state is the opposite of the file's here, so the file's value alone
             // picks the wording.
             return Lines{{Stop(f) + (f.active ? ": drawn in the file, not drawn in the organ"
                                               : ": not drawn in the file, drawn in the organ")},
                          {}};
         }},
        {"the master delay switch",
         [](Restored& r) { r.setup[{M::ExtOutDelay, 0}] = 1 - r.file.setup.at({M::ExtOutDelay, 0}); },
         [](const VoiceEntry&, const VoiceEntry&) {
             Restored r = Exact();
             const SetupParameter p{M::ExtOutDelay, 0};
             // The switch holds 0 or 1, so 1 minus the file's value is what the change put in the
             // organ.
             return Lines{{"setup \"" + SetupLine(p, r.file.setup.at(p), r.organ) + "\" in the file, \"" +
                           SetupLine(p, 1 - r.file.setup.at(p), r.organ) + "\" in the organ"},
                          {}};
         }},
        {"the notepad and the IDs",
         [](Restored& r) {
             SetTextField(r.organ.info.notepad, "Kept");
             r.organ.info.layoutId = 12;
             r.organ.info.machineId = 34;
         },
         [](const VoiceEntry&, const VoiceEntry&) {
             // Binding the reference to a member of the temporary keeps the whole temporary alive
             // until the lambda returns.
             const OrganInfo& f = Exact().file.info;
             return Lines{{"notepad: \"" + FieldText(f.notepad) + "\" in the file, \"Kept\" in the organ",
                           FormatText("layout ID: %d in the file, 12 in the organ", f.layoutId),
                           FormatText("machine ID: %d in the file, 34 in the organ", f.machineId)},
                          {}};
         }},
        {"no IDs in the file, sent as 127 and reported so",
         [](Restored& r) {
             // This case changes the file as well as the organ. A MIDI data byte has seven bits,
             // and the low seven of 255 are 127, so the two values must count as equal.
             r.file.info.layoutId = r.file.info.machineId = 255;
             r.organ.info.layoutId = r.organ.info.machineId = 127;
         },
         [](const VoiceEntry&, const VoiceEntry&) { return Lines{}; }},
        {"the model", [](Restored& r) { r.organ.info.layoutIndex = 22; },
         [](const VoiceEntry&, const VoiceEntry&) {
             // Only the layout index was changed, so the model number in the text has to come from
             // the layout.
             return Lines{{}, {"model: 6100 (layout 3) in the file, 7200 (layout 22) in the organ"}};
         }},
        {"the version text", [](Restored& r) { SetTextField(r.organ.info.version, "V9"); },
         [](const VoiceEntry&, const VoiceEntry&) {
             return Lines{{}, {"version: \"" + FieldText(Exact().file.info.version) + "\" in the file, \"V9\" in the organ"}};
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pair for each case keeps one change from showing up in the next case's lines.
        Restored r = Exact();
        c.change(r);
        const RestoreCheck check = CheckRestoredOrgan(r.file, r.organ, r.setup);
        // The expected lines are worked out after the change, since several quote the organ's new
        // value.
        const Lines want = c.lines(FirstVoice(r.file.sections), FirstVoice(r.organ.sections));
        EXPECT_EQ(check.differences, want.differences);
        EXPECT_EQ(check.notRestored, want.notRestored);
        // One line in either list is enough for holds() to be false.
        EXPECT_EQ(check.holds(), want.differences.empty() && want.notRestored.empty());
    }
}

TEST(RestoreCheck, AFileForAnotherModelOrOtherSectionsIsNamedWithBothOrgans) {
    Restored r = Exact();
    EXPECT_EQ(OtherOrganReason(r.file, r.organ), "");
    // The organ's model text stays the same, so the two organs are told apart by model number and
    // layout.
    r.organ.info.layoutIndex = 23;
    const std::string reason = OtherOrganReason(r.file, r.organ);
    EXPECT_NE(reason.find("the file is for \"" + FieldText(r.file.info.model)), std::string::npos) << reason;
    EXPECT_NE(reason.find("(model 6100, layout 3, "), std::string::npos) << reason;
    EXPECT_NE(reason.find("the organ is \""), std::string::npos) << reason;
    EXPECT_NE(reason.find("(model 6B00, layout 23, "), std::string::npos) << reason;
    // Starting afresh matters: layout 23 left in place would be a reason by itself and hide the
    // effect of the sections.
    r = Exact();
    r.organ.sections.resize(1);
    const std::string one = OtherOrganReason(r.file, r.organ);
    EXPECT_NE(one.find(", 4 sections), the organ is"), std::string::npos) << one;
    // The organ is described last, and a count of one takes the singular.
    EXPECT_TRUE(one.ends_with(", 1 section)")) << one;
    r = Exact();
    r.organ.sections.pop_back();
    EXPECT_NE(OtherOrganReason(r.file, r.organ), "") << "a section less";
    r = Exact();
    // The count of sections stays equal, so this passes only if their numbers are compared too.
    r.organ.sections[0].entry.number ^= 1;
    EXPECT_NE(OtherOrganReason(r.file, r.organ), "") << "another section number";
}

TEST(RestoreCheck, SetupDifferencesShowBothValuesAsTheStatusLineDoes) {
    Restored r = Exact();
    ASSERT_TRUE(r.setup.count({M::ReverbType}));
    // The remainder keeps the value within 0 to 7: 2 becomes 3, and 7 wraps to 0.
    r.setup[{M::ReverbType}] = (r.file.setup.at({M::ReverbType}) + 1) % 8;
    // A setting missing from the organ's map must be reported as a difference, not skipped.
    r.setup.erase({M::ExtOutVolume, 0});
    const RestoreCheck check = CheckRestoredOrgan(r.file, r.organ, r.setup);
    // In the configuration file's order: the master outputs first, the reverberation last.
    ASSERT_EQ(check.differences.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(check.differences[0].rfind("setup \"Ext.Out ALL  Volume:", 0), 0u) << check.differences[0];
    EXPECT_NE(check.differences[0].find("\": the organ did not report it"), std::string::npos);
    EXPECT_EQ(check.differences[1],
              "setup \"" + SetupLine({M::ReverbType}, r.file.setup.at({M::ReverbType}), r.organ) +
                  "\" in the file, \"" + SetupLine({M::ReverbType}, r.setup.at({M::ReverbType}), r.organ) +
                  "\" in the organ");
    // If SetupLine gave the same text for different values, the comparison above would pass
    // without showing either value.
    EXPECT_NE(SetupLine({M::ReverbType}, 0, r.organ), SetupLine({M::ReverbType}, 1, r.organ));
}

}  // namespace
}  // namespace harmovel::cli
