// File, Open, Save and Export through the window, with and without a linked organ.
#include <gtest/gtest.h>

#include <cstring>

#include "comm/maintenance.h"
#include "console/file_commands.h"
#include "console/parameter_tags.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "files/parameter_export.h"
#include "file_rig.h"
#include "model/format.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
using platform::MessageAnswer;

// A configuration of the 66-stop organ as a link reads it, written to `path`.
files::ConfigurationFile SavedFromLink(FileRig& rig, const std::string& path) {
    // Linking fills the model, and the copy has to be taken while it is there: the switch back to
    // 0 below drops the organ, after which there would be nothing to serialize.
    rig.Link();
    EXPECT_TRUE(rig.link().linked());
    files::ConfigurationFile config = rig.Current();
    EXPECT_TRUE(files::SaveConfigurationFile(path, config));
    // Callers get a rig that is unlinked and has no model, so whatever they see after an Open
    // comes from the file and not from this link.
    rig.main().LinkSwitch().SetValue(0);
    EXPECT_FALSE(rig.link().hasOrgan());
    // The result is dropped on purpose. It takes the link's own traffic out of the record, so a
    // caller's later Sent().empty() speaks of what happened since.
    rig.Sent();
    return config;
}

// The voices shown on the stop tabs, by stop number.
std::map<int, std::string> TabTexts(FileRig& rig) {
    // Keying by stop number makes two snapshots comparable with == whatever the tab order. Two
    // tabs with the same number would share one entry, and the later tab would win.
    std::map<int, std::string> out;
    CStopsMapPage& map = rig.c().stopsMapPage();
    for (int i = 0; i < map.GetStopTabCount(); ++i)
        out[static_cast<int>(map.GetStopTab(i)->GetValue())] = map.GetStopTab(i)->GetText();
    return out;
}

// Availability follows the model through three states: no organ, linked, and unlinked again. The
// command itself is also run while the item is disabled, because the menu state alone does not
// stop a caller from issuing it.
TEST(ConsoleConfigFiles, SaveIsOfferedOnlyWithAnOrganModel) {
    FileRig rig;
    ASSERT_NE(rig.MenuItemOf(cmd::kSave), nullptr);
    EXPECT_FALSE(rig.MenuItemOf(cmd::kSave)->enabled);
    // Chosen anyway (an accelerator, a host without a real menu bar): nothing is asked or written.
    rig.Command(cmd::kSave);
    EXPECT_TRUE(rig.host.fileDialogs.empty());
    rig.Link();
    EXPECT_TRUE(rig.MenuItemOf(cmd::kSave)->enabled);
    // Unlinking discards a model that came from the organ, so Save has nothing to write and goes
    // back to disabled.
    rig.main().LinkSwitch().SetValue(0);
    EXPECT_FALSE(rig.MenuItemOf(cmd::kSave)->enabled);
}

// The edit is made on the control and then has to travel through the selected voice's record into
// the file. The test checks both stations: the record's volume after the command, and the bytes on
// disk against a serialization of the current model.
TEST(ConsoleConfigFiles, SaveWritesTheModelWithTheSelectedVoicesEdits) {
    FileRig rig;
    rig.Link();
    VoiceEntry* v = rig.link().selectedVoice();
    ASSERT_NE(v, nullptr);
    // The new volume has to differ from the record's, otherwise the later comparison with the
    // record would hold even if the control's value had not been stored.
    const int edited = OtherValue(v->volume);
    EditVolume(rig, edited);
    const std::string path = rig.folder / "organ.kyl";
    rig.host.ScriptFile(path);
    rig.Command(cmd::kSave);
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_TRUE(rig.host.fileDialogs[0].save);
    EXPECT_EQ(rig.host.fileDialogs[0].options.filter, "organ (*.kyl)|*.kyl||");
    EXPECT_EQ(rig.host.fileDialogs[0].options.defaultExtension, "*.kyl");
    EXPECT_TRUE(rig.host.fileDialogs[0].options.confirmOverwrite);
    EXPECT_EQ(v->volume, edited) << "the controls went back into the record first";
    // Comparing whole files means that any byte the save adds, drops or reorders against
    // SerializeConfiguration fails here, not just a wrong volume.
    EXPECT_EQ(ReadBytes(path), files::SerializeConfiguration(rig.Current()));
    EXPECT_TRUE(rig.host.messages.empty());

    // Cancelled: nothing written. A folder that is not there: the failure says so. Save As
    // proposes the file saved to.
    rig.host.ScriptFile(std::nullopt);
    rig.Command(cmd::kSaveAs);
    ASSERT_EQ(rig.host.fileDialogs.size(), 2u);
    // This dialog was the cancelled one. It still proposes the path of the earlier successful
    // save, so that path has to be remembered when a save succeeds.
    EXPECT_EQ(rig.host.fileDialogs[1].options.initialName, path);
    rig.host.ScriptFile(rig.folder / "no/such/folder/organ.kyl");
    rig.Command(cmd::kSaveAs);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kNotice);
    // rfind with position 0 is a starts-with test: only the first line of the message is fixed,
    // and what follows it may vary.
    EXPECT_EQ(rig.host.messages[0].text.rfind("File could not be saved!\n", 0), 0u) << rig.host.messages[0].text;
    // A failed save must not create the missing folders on its way.
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "no"));
}

// An organ that announces four sections and reports two is saved with the two, and the status
// line says that the others were left out; the file opens again.
TEST(ConsoleConfigFiles, SectionsNeverReportedAreLeftOutOfTheSavedFile) {
    FileRig rig;
    // The organ is cut to two sections while its info block still announces four. Both changes
    // must precede Link(), which reads them.
    rig.organ().sections.resize(2);
    rig.organ().info.setSectionCount(4);
    rig.Link();
    ASSERT_TRUE(rig.link().hasOrgan());
    // The model keeps a place for each announced section, reported or not. This proves that the
    // two sections missing from the file were left out by the save and were not already absent
    // from the model.
    ASSERT_EQ(rig.model()->sections.size(), 4u);
    const std::string path = rig.folder / "half.kyl";
    rig.host.ScriptFile(path);
    rig.Command(cmd::kSave);
    // Leaving sections out counts as a successful save, so it is told in the status line (4
    // announced - 2 reported = 2) and not in a message box.
    EXPECT_TRUE(rig.host.messages.empty());
    auto back = files::OpenConfigurationFile(path);
    ASSERT_TRUE(back.config) << back.why;
    EXPECT_EQ(back.config->sections.size(), 2u);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "2 sections not saved");
    EXPECT_EQ(rig.main().StatusValue().GetText(), "never reported by organ");
}

// The file written from a link is opened again without one, and the pages are compared with that
// saved configuration: stop tabs, section names, the selected voice and its volume. Two checks on
// Sent() frame this, one after opening and one after an edit.
TEST(ConsoleConfigFiles, OpenedOfflineTheFileIsShownAndNothingIsAskedOrSent) {
    FileRig rig;
    const std::string path = rig.folder / "St Mary.kyl";
    const files::ConfigurationFile saved = SavedFromLink(rig, path);
    rig.host.ScriptFile(path);
    rig.Command(cmd::kOpen);
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_FALSE(rig.host.fileDialogs[0].save);
    EXPECT_TRUE(rig.host.fileDialogs[0].options.mustExist);
    EXPECT_TRUE(rig.host.messages.empty());
    // Meaningful because SavedFromLink emptied the record of sent traffic before returning;
    // otherwise the messages of the first link would still be in it.
    EXPECT_TRUE(rig.Sent().empty());
    ASSERT_TRUE(rig.link().hasOrgan());
    EXPECT_TRUE(rig.link().modelFromFile());
    EXPECT_FALSE(rig.link().linked());
    EXPECT_EQ(rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(rig.MenuItemOf(cmd::kSave)->enabled);

    // What a link to that organ showed, the file shows.
    EXPECT_EQ(files::SerializeConfiguration(rig.Current()), files::SerializeConfiguration(saved));
    for (const Section& s : saved.sections)
        for (const VoiceEntry& v : s.voices) {
            // Free records hold no voice, so no tab is expected for them. The lookup below
            // dereferences its result, so each record that is in use must have a tab.
            if (v.isFree()) continue;
            EXPECT_EQ(rig.c().stopsMapPage().FindStopTab(v.stopNumber)->GetText(),
                      StopTabText(v.stopNumber, FieldText(v.name)));
        }
    ASSERT_EQ(rig.main().SectionSelectorCount(), static_cast<int>(saved.sections.size()));
    // The setup page has a fixed number of rows, so the loop ends at the smaller of the row count
    // and the section count.
    for (int k = 0; k < CSetupPage::kRows && k < static_cast<int>(saved.sections.size()); ++k)
        EXPECT_EQ(rig.c().setupPage().GetSectionName(k), FieldText(saved.sections[size_t(k)].entry.name)) << k;
    // The first named voice of the last section that has one is selected and shown.
    auto first = files::InitialVoiceAfterOpen(saved);
    // InitialVoiceAfterOpen may find no voice. The section and index pair must be present before
    // it is used to address the saved records.
    ASSERT_TRUE(first);
    const VoiceEntry& expected = saved.sections[first->section].voices[first->index];
    ASSERT_NE(rig.link().selectedVoice(), nullptr);
    EXPECT_EQ(rig.link().selectedVoice()->stopNumber, expected.stopNumber);
    EXPECT_EQ(rig.main().VoiceName().GetText(), FieldText(expected.name));
    EXPECT_EQ(ShownVolume(rig), expected.volume);

    // Edits change the model only.
    EditVolume(rig, OtherValue(expected.volume));
    // Committing the volume field ends the edit as a user would. On a linked editor this is a
    // point where a value could go out, so the silence afterwards is worth checking.
    rig.c().paramEditPage().OnChildCommit(VoiceFieldTag(kVolume));
    EXPECT_TRUE(rig.Sent().empty());
}

// A file has to be judged completely before anything of the present model is replaced. The test
// opens a good file, leaves an edit on screen, then tries five files that must be refused and
// compares model, selection, shown volume and tabs after each one.
TEST(ConsoleConfigFiles, ARefusedFileLeavesTheModelAndItsUnsavedEditsAlone) {
    FileRig rig;
    const std::string good = rig.folder / "good.kyl";
    const files::ConfigurationFile saved = SavedFromLink(rig, good);
    const Bytes bytes = files::SerializeConfiguration(saved);
    // One byte less than a complete file: every byte present is valid, so the length alone must
    // lead to the refusal.
    Bytes shortFile(bytes.begin(), bytes.end() - 1);
    Bytes badLayout = bytes;
    // offsetof can be used as a file position because the serialized configuration begins with the
    // OrganInfo record. The length stays right, so this file must be refused for its content.
    badLayout[offsetof(OrganInfo, layoutIndex)] = 30;
    WriteBytes(rig.folder / "short.kyl", shortFile);
    WriteBytes(rig.folder / "layout.kyl", badLayout);
    // This file and the next hold perfectly valid bytes, so only their names can be at fault.
    // "organ.kylx" merely begins its extension with .kyl, and "organ.kyl.bak" has it in the
    // middle: the name must end in exactly .kyl.
    WriteBytes(rig.folder / "organ.kylx", bytes);
    WriteBytes(rig.folder / "organ.kyl.bak", bytes);
    struct Case {
        std::string path;
        std::string message;
    };
    // A missing file has a message of its own; the four files that exist but are not acceptable
    // share the other one.
    const Case cases[] = {
        {rig.folder / "missing.kyl", "File not found! "}, {rig.folder / "short.kyl", "Wrong file format! "},
        {rig.folder / "layout.kyl", "Wrong file format! "}, {rig.folder / "organ.kylx", "Wrong file format! "},
        {rig.folder / "organ.kyl.bak", "Wrong file format! "},
    };
    rig.host.ScriptFile(good);
    rig.Command(cmd::kOpen);
    VoiceEntry* selected = rig.link().selectedVoice();
    ASSERT_NE(selected, nullptr);
    const int edited = OtherValue(selected->volume);
    EditVolume(rig, edited);
    // The address is kept, not a copy. A refused file must leave the very same model object in
    // place, since replacing it even with equal content would leave the selected voice pointer
    // below dangling.
    const OrganModel* model = rig.model();
    const auto tabs = TabTexts(rig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so that the comparison below demands exactly one message and
        // index 0 is the message of this case.
        rig.host.messages.clear();
        rig.host.ScriptFile(c.path);
        rig.Command(cmd::kOpen);
        ASSERT_EQ(rig.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rig.host.messages[0].kind, platform::MessageKind::kNotice);
        EXPECT_EQ(rig.model(), model);
        EXPECT_EQ(rig.link().selectedVoice(), selected);
        EXPECT_EQ(ShownVolume(rig), edited) << "the unsaved edit is still on screen";
        EXPECT_EQ(TabTexts(rig), tabs);
    }
    // And it reaches the file at the next save.
    rig.host.ScriptFile(rig.folder / "again.kyl");
    rig.Command(cmd::kSaveAs);
    auto again = files::OpenConfigurationFile(rig.folder / "again.kyl");
    ASSERT_TRUE(again.config);
    EXPECT_EQ(again.config->sections[0].voices.size(), saved.sections[0].voices.size());
    // Stays false both when the stop is missing from the saved file and when its volume is not the
    // edited one, so one check covers both failures.
    bool found = false;
    for (const Section& s : again.config->sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == selected->stopNumber) found = v.volume == edited;
    EXPECT_TRUE(found);
}

// An options block decides which setup controls exist. The test gives a file a block that differs
// from its model's built-in one, expects the view and the saved copy to follow the file, and then
// expects a link to the organ to bring the built-in block back.
TEST(ConsoleConfigFiles, TheFilesOptionsBlockBuildsTheSetupViewOfThatModelOnly) {
    FileRig rig;
    files::ConfigurationFile config = SavedFromLink(rig, rig.folder / "plain.kyl");
    const LayoutOptions builtIn = GetModelLayout(config.info.layoutIndex).options;
    // The file gives output 1 a volume and no equaliser of its own, and drops the reverberation.
    LayoutOptions options = builtIn;
    // Bit 0 is set and bit 2 is cleared while the other bits stay as the model has them: 0x06
    // becomes 0x03. The checks on the volume and band controls further down depend on these two
    // bits.
    options.bytes[2] = static_cast<uint8_t>((options.bytes[2] | 1) & ~4);
    options.bytes[21] = 0;
    // Guards the premise: if the model's block already looked like this, the later comparisons
    // could not tell which of the two blocks built the view.
    ASSERT_NE(std::memcmp(&options, &builtIn, sizeof options), 0);
    config.options = options;
    // The set of parameters depends on the options, so values kept from the built-in block could
    // belong to parameters that this block does not have.
    config.setup.clear();
    int n = 0;
    for (const SetupParameter& p : SetupParameters(options)) {
        const SetupLimits l = SetupValueLimits(p);
        // The remainder keeps each value within its own limits while varying it from one parameter
        // to the next. With limits 0 to 3, the sixth parameter has n = 5 and gets 0 + 5 % 4 = 1.
        config.setup[p] = l.min + (n++ % (l.max - l.min + 1));
    }
    const std::string path = rig.folder / "own options.kyl";
    WriteBytes(path, files::SerializeConfiguration(config));

    rig.host.ScriptFile(path);
    rig.Command(cmd::kOpen);
    CSetupPage& setup = rig.c().setupPage();
    ASSERT_NE(setup.GetOptions(), nullptr);
    EXPECT_EQ(std::memcmp(setup.GetOptions(), &options, sizeof options), 0);
    EXPECT_TRUE(setup.IsShown(CSetupPage::kTagExtOutVolume));
    EXPECT_FALSE(setup.IsShown(CSetupPage::kTagExtOutBand));
    EXPECT_FALSE(setup.IsShown(CSetupPage::kTagReverbType));
    // Maps are compared whole, so a parameter too many, one too few or one wrong value fails.
    EXPECT_EQ(rig.c().SetupValues(), config.setup);
    for (int k = 0; k < CSetupPage::kRows; ++k)
        EXPECT_EQ(setup.GetSectionName(k), FieldText(config.sections[size_t(k)].entry.name));
    // Saved again, the file's block and values go back as they came.
    rig.host.ScriptFile(rig.folder / "saved again.kyl");
    rig.Command(cmd::kSaveAs);
    EXPECT_EQ(ReadBytes(rig.folder / "saved again.kyl"), ReadBytes(path));

    // A link to an organ of that model builds the view from the model's own block again.
    rig.Link();
    ASSERT_TRUE(rig.link().linked());
    // The block belongs to the opened file, not to the model number: although the organ is of the
    // same model, the link must not keep the file's block.
    EXPECT_EQ(std::memcmp(setup.GetOptions(), &builtIn, sizeof builtIn), 0);
    EXPECT_TRUE(setup.IsShown(CSetupPage::kTagReverbType));
    rig.host.ScriptFile(rig.folder / "after link.kyl");
    rig.Command(cmd::kSave);
    auto after = files::OpenConfigurationFile(rig.folder / "after link.kyl");
    ASSERT_TRUE(after.config);
    // The saved block is checked as well as the view, because the file's options could be gone
    // from the screen and still be written out.
    EXPECT_EQ(std::memcmp(&after.config->options, &builtIn, sizeof builtIn), 0);
}

// ---- Opening while linked ------------------------------------------------------------------------

struct LinkedOpen {
    // Declared first, so it exists before the constructor body uses its folder and link to fill
    // the other members.
    FileRig rig;
    files::ConfigurationFile file;
    std::string path;
    // Points into file.sections of this same object. Changing those vectors or copying the struct
    // would leave it aimed at the wrong storage, which is why tests that need further changes work
    // on a copy of the file.
    const VoiceEntry* fileVoice = nullptr;  // a voice of the file whose volume differs from the organ's

    explicit LinkedOpen(const sim::SimConfig& organ = Model(0x61, 0x00)) : rig(organ) {
        path = rig.folder / "edited.kyl";
        file = SavedFromLink(rig, path);
        // The file holds an edit the organ does not have.
        for (Section& s : file.sections)
            for (VoiceEntry& v : s.voices)
                if (!fileVoice && !v.isFree() && v.voiceType == 0) {
                    // Guarantees a difference whatever the organ holds: 70 becomes 71, anything
                    // else becomes 70. Only the first matching voice is changed, so the file and
                    // the organ differ in exactly one value, the number expected in the
                    // differences question.
                    v.volume = static_cast<uint8_t>(v.volume == 70 ? 71 : 70);
                    fileVoice = &v;
                }
        // Replaces the file that SavedFromLink wrote with the edited configuration. The organ
        // still has the old volume when it is linked next.
        WriteBytes(path, files::SerializeConfiguration(file));
        rig.Link();
        EXPECT_TRUE(rig.link().linked());
        // Drops the traffic of the new link, so that a test's first look at Sent() covers only
        // what Open() caused.
        rig.Sent();
    }
    // Answers are queued in the order in which the questions will come. The last line fails the
    // test if one is left over, so the length of the list also states how many questions must be
    // asked.
    void Open(std::vector<MessageAnswer> answers) {
        for (MessageAnswer a : answers) rig.host.ScriptAnswer(a);
        rig.host.ScriptFile(path);
        rig.Command(cmd::kOpen);
        rig.host.ExpectScriptsUsed();
    }
    // Reads the simulated organ's own record, not the editor's model. This is what tells a value
    // that was really sent from one that is merely shown.
    int OrganVolume() { return rig.organ().findByStop(fileVoice->stopNumber)->entry.volume; }
};

// Named voices of the file that know neither curve nor key range: all of them, as a link saw them.
int NamedVoices(const files::ConfigurationFile& file) {
    int n = 0;
    for (const Section& s : file.sections)
        for (const VoiceEntry& v : s.voices) n += !v.isFree();
    return n;
}

std::string CurvesQuestion(int voices) {
    return FormatText("The file does not know the compensation curves or key ranges of %d voices: the organ has its "
                      "own. \nKeep the organ's curves, or send neutral curves and the whole compass to those voices? ",
                      voices);
}

std::string DifferencesQuestion(size_t n) {
    return FormatText("The organ differs from the file in %zu values, which can be sent one by one. \n"
                      "Send only the differences, or upload the whole configuration? ",
                      n);
}

// The third answer, Yes, picks the differences, so the question about curves is not asked and no
// progress box appears. The volume is then followed to the organ and back into the model that the
// new link reads.
TEST(ConsoleConfigFiles, OpenWhileLinkedCanSendOnlyTheDifferencesAndLinksAgain) {
    LinkedOpen t;
    const int before = t.OrganVolume();
    t.Open({MessageAnswer::kYes, MessageAnswer::kYes, MessageAnswer::kYes});
    EXPECT_EQ(t.rig.MessageTexts(), (std::vector<std::string>{
                                        "Do you want to upload the new configuration to the organ? \n",
                                        "The configuration of the organ will be lost. \nDo you want to proceed? ",
                                        DifferencesQuestion(1)}));
    EXPECT_TRUE(t.rig.dialogs.progressTitles.empty()) << "no upload";
    // Without this, the later equality could hold although nothing was sent.
    EXPECT_NE(before, t.fileVoice->volume);
    // The single value travels through the normal message exchange, so the organ is looked at only
    // after that has run. In the full upload, the transfer is already over when Open() returns.
    t.rig.Pump();
    EXPECT_EQ(t.OrganVolume(), t.fileVoice->volume) << "the organ took the one difference";
    // Linked again: the editor shows what the organ now holds.
    EXPECT_TRUE(t.rig.link().linked());
    EXPECT_FALSE(t.rig.link().modelFromFile());
    EXPECT_EQ(t.rig.model()->findByStop(t.fileVoice->stopNumber)->volume, t.fileVoice->volume);
}

TEST(ConsoleConfigFiles, OpenWhileLinkedAsksTwiceThenUploadsAndLinksAgain) {
    LinkedOpen t;
    const int before = t.OrganVolume();
    // The one difference could go alone; the whole upload is asked for.
    t.Open({MessageAnswer::kYes, MessageAnswer::kYes, MessageAnswer::kNo, MessageAnswer::kYes});
    // With No to the differences, a fourth question about the curves follows. The list is compared
    // whole, so the order of the questions is fixed as well as their wording.
    EXPECT_EQ(t.rig.MessageTexts(), (std::vector<std::string>{
                                        "Do you want to upload the new configuration to the organ? \n",
                                        "The configuration of the organ will be lost. \nDo you want to proceed? ",
                                        DifferencesQuestion(1), CurvesQuestion(NamedVoices(t.file))}));
    EXPECT_NE(before, t.fileVoice->volume);
    EXPECT_EQ(t.OrganVolume(), t.fileVoice->volume) << "the organ took the file's voices";
    // The progress box counted the voices down with the time they still take.
    ASSERT_FALSE(t.rig.dialogs.progressTitles.empty());
    EXPECT_EQ(t.rig.dialogs.progressTitles[0], " Uploading configuration...");
    ASSERT_GE(t.rig.dialogs.progressTimeLeft.size(), 3u);
    EXPECT_EQ(t.rig.dialogs.progressTimeLeft.back(), "0:01 left");
    // Each progress box that was shown must also have been closed, or the window would stay
    // blocked behind it.
    EXPECT_EQ(t.rig.dialogs.progressCloses, t.rig.dialogs.progressShows);
    // Linked again: the editor shows what the organ now holds.
    t.rig.Pump();
    EXPECT_TRUE(t.rig.link().linked());
    EXPECT_FALSE(t.rig.link().modelFromFile());
    EXPECT_EQ(t.rig.model()->findByStop(t.fileVoice->stopNumber)->volume, t.fileVoice->volume);
}

// Both answers are run against a fresh organ. The voices then fall into three groups: the one with
// a drawn curve, which gets the file's curve either way; the others after Yes, which must equal
// the earlier snapshot; and the others after No, whose curves must read as unknown.
TEST(ConsoleConfigFiles, TheUploadLeavesTheOrganItsCurvesUnlessTheUserSendsNeutralOnes) {
    for (MessageAnswer answer : {MessageAnswer::kYes, MessageAnswer::kNo}) {
        SCOPED_TRACE(answer == MessageAnswer::kYes ? "keep" : "send neutral ones");
        LinkedOpen t;
        // One voice of the file has a curve of its own: it goes out whatever the answer.
        files::ConfigurationFile file = t.file;
        VoiceEntry* drawn = nullptr;
        for (Section& s : file.sections)
            for (VoiceEntry& v : s.voices)
                if (!drawn && !v.isFree()) drawn = &v;
        ASSERT_NE(drawn, nullptr);
        // Gives the columns the repeating values 60 to 68: column 8 gets 68 and column 9 gets 60
        // again. A curve that varies shows a shifted or partly sent table, which a flat one would
        // hide.
        for (int c = 0; c < kCompColumns; ++c) drawn->levelComp[c] = static_cast<uint8_t>(60 + c % 9);
        WriteBytes(t.path, files::SerializeConfiguration(file));
        // The organ's own voicing before.
        std::vector<VoiceEntry> organ;
        // Entries are copied by value, since the upload overwrites the originals. The order,
        // section by section, is the one in which the loop below counts i, so the upload must not
        // reorder the organ's voices.
        for (const auto& s : t.rig.organ().sections)
            for (const auto& v : s.voices) organ.push_back(v.entry);

        t.Open({MessageAnswer::kYes, MessageAnswer::kYes, MessageAnswer::kNo, answer});
        ASSERT_EQ(t.rig.host.messages.size(), 4u);
        // Two differences now: the volume changed by LinkedOpen and the drawn level curve, which
        // counts as one value however many columns it has. The part before the bar labels the Yes
        // button, the part after it the No button.
        EXPECT_EQ(t.rig.host.messages[2].caption, "Send the 2 differences|Upload all");
        // The drawn voice still knows no pitch curve, so it is among them.
        EXPECT_EQ(t.rig.host.messages[3].text, CurvesQuestion(NamedVoices(file)));
        EXPECT_EQ(t.rig.host.messages[3].caption, "Keep the organ's curves|Send neutral curves");
        size_t i = 0;
        for (const auto& s : t.rig.organ().sections)
            for (const auto& v : s.voices) {
                const VoiceEntry& before = organ[i++];
                // The voice is recognised by channel and voice ID, because the pointer leads into
                // the file's copy and not into the organ's records.
                const bool isDrawn = v.entry.channel == drawn->channel && v.entry.voiceId() == drawn->voiceId();
                if (isDrawn) {
                    EXPECT_TRUE(std::equal(std::begin(v.entry.levelComp), std::end(v.entry.levelComp), drawn->levelComp));
                } else if (answer == MessageAnswer::kYes) {
                    EXPECT_TRUE(std::equal(std::begin(v.entry.levelComp), std::end(v.entry.levelComp), before.levelComp));
                } else {
                    EXPECT_FALSE(CurveKnown(v.entry.levelComp));
                }
                // Applies to the drawn voice too: it has a level curve of its own but no pitch
                // curve or key range, so for those it follows the answer like the rest.
                if (answer == MessageAnswer::kYes) {
                    EXPECT_TRUE(std::equal(std::begin(v.entry.pitchComp), std::end(v.entry.pitchComp), before.pitchComp));
                    EXPECT_EQ(v.entry.keyRangeLow, before.keyRangeLow);
                    EXPECT_EQ(v.entry.keyRangeUp, before.keyRangeUp);
                } else {
                    EXPECT_FALSE(CurveKnown(v.entry.pitchComp));
                }
            }
    }
}

// Two rigs are needed: the second, with the default organ, only produces the file, while the first
// is linked to another model and opens it.
TEST(ConsoleConfigFiles, AnOrganOfAnotherModelIsNamedInTheSecondQuestion) {
    LinkedOpen t(Model(0x62, 0x00));
    // The file of the 66-stop organ, opened while linked to another model.
    FileRig other;
    const std::string path = t.rig.folder / "other.kyl";
    SavedFromLink(other, path);
    t.rig.host.ScriptAnswer(MessageAnswer::kYes);
    t.rig.host.ScriptAnswer(MessageAnswer::kNo);
    // Copied before the command, because opening replaces the model. Read afterwards, the same
    // expression gives the file's info, as it does for fileInfo below.
    const OrganInfo organ = t.rig.model()->info;
    t.rig.host.ScriptFile(path);
    t.rig.Command(cmd::kOpen);
    const OrganInfo fileInfo = t.rig.model()->info;
    ASSERT_EQ(t.rig.host.messages.size(), 3u) << "the two questions and the notice of the No";
    EXPECT_EQ(t.rig.host.messages[1].text,
              FormatText("You are attempting to upload the file for \"%s%s\" to the \"%s%s\" organ.  \nDo you want "
                         "to proceed? ",
                         FieldText(fileInfo.model).c_str(), FieldText(fileInfo.version).c_str(),
                         FieldText(organ.model).c_str(), FieldText(organ.version).c_str()));
    EXPECT_EQ(t.rig.host.messages[1].kind, platform::MessageKind::kQuestion);
}

// The refusal can come at either of the two questions and must end the same way: link off, file
// loaded and nothing sent. After that, the separation of file and organ is tested in both
// directions, first with edits in the editor and then with a change at the organ's console.
TEST(ConsoleConfigFiles, NotUploadedTheFileStaysLoadedAndTheEditorUnlinks) {
    const std::vector<std::vector<MessageAnswer>> answers = {{MessageAnswer::kNo},
                                                             {MessageAnswer::kYes, MessageAnswer::kNo}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.size());
        LinkedOpen t;
        const int organVolume = t.OrganVolume();
        t.Open(a);
        EXPECT_TRUE(t.rig.Sent().empty()) << "nothing of the file went to the organ";
        // The user hears that the link is off, and why.
        ASSERT_EQ(t.rig.host.messages.size(), a.size() + 1);
        EXPECT_EQ(t.rig.host.messages.back().text, "Not uploaded: the editor is offline with the file's configuration");
        EXPECT_EQ(t.rig.host.messages.back().kind, platform::MessageKind::kInformation);
        EXPECT_EQ(t.rig.main().LinkSwitch().GetValue(), 0);
        EXPECT_FALSE(t.rig.link().linked());
        ASSERT_TRUE(t.rig.link().modelFromFile());
        EXPECT_EQ(t.rig.model()->findByStop(t.fileVoice->stopNumber)->volume, t.fileVoice->volume);
        EXPECT_EQ(t.rig.c().title(), "Harmovel Organ Editor - " + files::FileNameOf(t.path));
        // Edits of the file's voices stay in the editor: the organ's voices at the file's
        // addresses are left alone.
        EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
        t.rig.c().paramEditPage().OnChildCommit(VoiceFieldTag(kVolume));
        t.rig.c().mainPage().OnChildClicked(CMainPage::kTagActive);
        EXPECT_TRUE(t.rig.Sent().empty());
        // And what the organ says at its console does not reach the file's model.
        const int stop = t.fileVoice->stopNumber;
        // Taken after the edits above, which may have been stored in this very voice. It is the
        // value that the console change must not disturb.
        const int kept = t.rig.model()->findByStop(stop)->volume;
        // Picks a volume that differs from the file's: with 70 kept, the organ goes to 5; with 5
        // kept, it goes to 6.
        t.rig.organ().changeAtConsole(stop, 'v', static_cast<uint8_t>(kept == 5 ? 6 : 5));
        t.rig.Pump();
        EXPECT_EQ(t.rig.model()->findByStop(stop)->volume, kept);
        // Shows that the console change really took place in the organ, so the unchanged model
        // means the message was ignored and not that it was missing.
        EXPECT_EQ(t.OrganVolume(), kept == 5 ? 6 : 5);
        (void)organVolume;
    }
}

// After an aborted upload the selection must refer to the file's model, with the controls loaded
// from that record. Otherwise the next stop change would store the controls' values into a wrong
// voice.
TEST(ConsoleConfigFiles, ACancelledUploadReloadsTheSelectedVoiceAndStoresIntoItsOwnRecord) {
    LinkedOpen t;
    // The box closes itself at its fourth update, as if the user had cancelled with the transfer
    // already under way.
    t.rig.dialogs.closeProgressAtUpdate = 4;
    t.Open({MessageAnswer::kYes, MessageAnswer::kYes, MessageAnswer::kNo, MessageAnswer::kYes});
    // Cut short: no re-link, the file stays, unlinked, and nothing else is reported.
    ASSERT_EQ(t.rig.dialogs.progressCloses, 1);
    EXPECT_TRUE(t.rig.host.messages.size() == 4u) << testing::PrintToString(t.rig.MessageTexts());
    EXPECT_EQ(t.rig.main().LinkSwitch().GetValue(), 0);
    ASSERT_TRUE(t.rig.link().modelFromFile());
    VoiceEntry* selected = t.rig.link().selectedVoice();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(t.rig.main().VoiceName().GetText(), FieldText(selected->name));
    EXPECT_EQ(ShownVolume(t.rig), selected->volume);

    // An edit, then another stop: the edit lands in the selected voice's record, every other
    // record is still the file's.
    const files::ConfigurationFile before = t.rig.Current();
    const int edited = OtherValue(selected->volume);
    EditVolume(t.rig, edited);
    CStopsMapPage& map = t.rig.c().stopsMapPage();
    // Looks for a tab that is enabled, belongs to another stop and has a record in the model. The
    // loop ends at the first hit, and -1 means that there is none.
    int other = -1;
    for (int i = 0; i < map.GetStopTabCount() && other < 0; ++i)
        if (map.GetStopTab(i)->IsEnabled() &&
            static_cast<int>(map.GetStopTab(i)->GetValue()) != selected->stopNumber &&
            t.rig.model()->findByStop(static_cast<int>(map.GetStopTab(i)->GetValue())))
            other = i;
    ASSERT_GE(other, 0);
    // Leaving a voice is what stores its controls into its record, so the selection change is the
    // step under test.
    t.rig.c().SelectStopIndex(other);
    ASSERT_NE(t.rig.link().selectedVoice(), selected);
    EXPECT_EQ(selected->volume, edited);
    const files::ConfigurationFile after = t.rig.Current();
    for (size_t s = 0; s < before.sections.size(); ++s)
        for (size_t i = 0; i < before.sections[s].voices.size(); ++i) {
            const VoiceEntry& a = before.sections[s].voices[i];
            const VoiceEntry& b = after.sections[s].voices[i];
            // before and after are copies, so the edited record is recognised by its address in
            // the live model at the same section and index. It is skipped because its volume is
            // meant to differ.
            if (&t.rig.model()->sections[s].voices[i] == selected) continue;
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "section " << s << " record " << i;
        }
}

TEST(ConsoleConfigFiles, APortThatHangsUpDuringTheUploadEndsItAndTheFileStays) {
    LinkedOpen t;
    int rounds = 0;
    // The original pump is kept and called from the replacement, since the transfer advances only
    // through it.
    const auto pump = t.rig.host.modalPump;
    t.rig.host.modalPump = [&] {
        // Equality, not >=, makes the port hang up once. The transfer must last beyond 3000 rounds
        // for this to happen; if it ended earlier, the port's notice would be absent and the
        // message count below would fail.
        if (++rounds == 3000) t.rig.ports.device.hangUp();
        pump();
    };
    t.Open({MessageAnswer::kYes, MessageAnswer::kYes, MessageAnswer::kNo, MessageAnswer::kYes});
    EXPECT_EQ(t.rig.host.messages.size(), 5u) << "the four questions and the port's notice";
    EXPECT_EQ(t.rig.dialogs.progressCloses, 1);
    EXPECT_FALSE(t.rig.c().transferEngine().running());
    EXPECT_EQ(t.rig.main().LinkSwitch().GetValue(), 0);
    ASSERT_TRUE(t.rig.link().modelFromFile());
    EXPECT_EQ(t.rig.model()->findByStop(t.fileVoice->stopNumber)->volume, t.fileVoice->volume);
}

// A path handed in from outside needs no file dialog, so none is scripted. The return value tells
// whether the file was opened, and the running message count shows which steps had to ask.
TEST(ConsoleConfigFiles, AHandedOverFileOpensOfflineAndAsksWhileLinked) {
    LinkedOpen t;
    // Linked: declined, nothing changes.
    t.rig.host.ScriptAnswer(MessageAnswer::kNo);
    EXPECT_FALSE(t.rig.c().OpenHandedOverFile(t.path));
    ASSERT_EQ(t.rig.host.messages.size(), 1u);
    EXPECT_EQ(t.rig.host.messages[0].text,
              "The editor is linked to the organ. \nDo you want to unlink it and open \"edited.kyl\"? ");
    EXPECT_TRUE(t.rig.link().linked());
    // Accepted: unlinked, opened, no upload question.
    t.rig.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_TRUE(t.rig.c().OpenHandedOverFile(t.path));
    t.rig.host.ExpectScriptsUsed();
    // Just the unlink question was added to the earlier one. The link is dropped before the file
    // is opened, so the questions about uploading do not arise.
    EXPECT_EQ(t.rig.host.messages.size(), 2u);
    EXPECT_EQ(t.rig.main().LinkSwitch().GetValue(), 0);
    EXPECT_TRUE(t.rig.link().modelFromFile());
    // Offline, a file opens at once.
    EXPECT_TRUE(t.rig.c().OpenHandedOverFile(t.path));
    EXPECT_EQ(t.rig.host.messages.size(), 2u);
    // A refused one says why.
    EXPECT_FALSE(t.rig.c().OpenHandedOverFile(t.rig.folder / "missing.kyl"));
    EXPECT_EQ(t.rig.host.messages.back().text, "File not found! ");
    // The model of the file opened before is still loaded, so a refusal here costs the user
    // nothing, as with the menu command.
    EXPECT_TRUE(t.rig.link().modelFromFile());
}

// A setup upload runs a modal loop, during which a handed-over file could arrive. Replacing the
// model at that point would pull it from under the transfer, so the request must be refused
// without a question and accepted again afterwards.
TEST(ConsoleConfigFiles, AHandedOverFileWaitsWhileACommandRuns) {
    FileRig rig;
    const std::string path = rig.folder / "organ.kyl";
    SavedFromLink(rig, path);
    rig.Link();
    Bytes image;
    std::string name;
    // The image is taken from the same simulated organ that later receives it, so the upload has a
    // file that fits.
    ASSERT_TRUE(rig.organ().areaImage("SET ", &image, &name));
    WriteBytes(rig.folder / "x.set", image);
    rig.host.ScriptFile(rig.folder / "x.set");
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    int rounds = 0;
    const auto pump = rig.host.modalPump;
    rig.host.modalPump = [&] {
        ++rounds;
        // Checked on every round, not just once, so that there is no moment during the transfer at
        // which a file would be let in.
        EXPECT_FALSE(rig.c().CanOpenHandedOverFile());
        EXPECT_FALSE(rig.c().OpenHandedOverFile(path));
        pump();
    };
    rig.Command(cmd::kUploadSetup);
    // The checks in the pump prove something only if the pump ran; a command that ended without a
    // modal loop would otherwise pass unnoticed.
    EXPECT_GT(rounds, 0);
    EXPECT_EQ(rig.host.messages.size(), 1u) << "the upload question only";
    EXPECT_TRUE(rig.link().linked());
    EXPECT_FALSE(rig.link().modelFromFile());
    EXPECT_TRUE(rig.c().CanOpenHandedOverFile());
}

// ---- Export --------------------------------------------------------------------------------------

// The dialog's filter chooses the table's encoding: Latin-1 preselected, UTF-8 on request.
TEST(ConsoleExport, TheChosenFilterIsTheTablesEncoding) {
    FileRig rig;
    rig.Link();
    const std::string latin1 = rig.folder / "latin1.txt";
    const std::string utf8 = rig.folder / "utf8.txt";
    rig.host.ScriptFile(latin1);
    rig.Command(cmd::kExport);
    // Filter numbers start at 1, so 2 stands for the second entry, UTF-8. The first export leaves
    // the choice alone and gets the preselected entry 1.
    rig.host.chosenFilter = 2;
    rig.host.ScriptFile(utf8);
    rig.Command(cmd::kExport);
    ASSERT_EQ(rig.host.fileDialogs.size(), 2u);
    EXPECT_EQ(rig.host.fileDialogs[0].options.filterIndex, 1);
    const Bytes a = ReadBytes(latin1), u = ReadBytes(utf8);
    EXPECT_EQ(std::string(a.begin(), a.end()), files::BuildParameterExport(rig.model(), files::ExportEncoding::kLatin1));
    EXPECT_EQ(std::string(u.begin(), u.end()), files::BuildParameterExport(rig.model(), files::ExportEncoding::kUtf8));
    // With names in plain ASCII the two encodings would give identical bytes, and the comparisons
    // above could not show that the filter has an effect.
    EXPECT_NE(a, u) << "the organ's names have letters beyond ASCII";
}

// The Volume column of the table's line for a stop.
std::string ExportedVolume(const std::string& table, int stopNumber) {
    // The line break and the tab enclose the number, so stop 6 is not found inside 16 or 66. The
    // header is the first line, so even the first record has a line break in front of it.
    const std::string head = "\r\n" + std::to_string(stopNumber) + "\t";
    const size_t at = table.find(head);
    // Returns a text instead of a number, so that a failed comparison names the missing stop.
    if (at == std::string::npos) return "no line for stop " + std::to_string(stopNumber);
    size_t field = at + 2;
    // Starting behind the two characters of the line break, each pass moves past one tab. After
    // the number, the name and the ID, field stands on the first character of the volume.
    for (int column = 0; column < 3; ++column) field = table.find('\t', field) + 1;
    return table.substr(field, table.find('\t', field) - field);
}

// The same edit is checked while linked and with a model from a file, because the value must reach
// the record before the table is built in both situations. Failure to write is tested last, so
// that its message is the first one in the list.
TEST(ConsoleExport, WritesTheRecordsWithTheSelectedVoicesEditsAsTheScreenAndTheOrganHaveThem) {
    FileRig rig;
    rig.Link();
    const std::string path = rig.folder / "voices.txt";
    rig.host.ScriptFile(path);
    rig.Command(cmd::kExport);
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_EQ(rig.host.fileDialogs[0].options.filter,
              "parameters, Latin-1 (*.txt)|*.txt|parameters, UTF-8 (*.txt)|*.txt||");
    EXPECT_EQ(rig.host.fileDialogs[0].options.defaultExtension, "*.txt");
    const Bytes plain = ReadBytes(path);
    const std::string text(plain.begin(), plain.end());
    EXPECT_EQ(text, files::BuildParameterExport(rig.model()));
    EXPECT_EQ(text.rfind("#Stop\tName\tID(HEX)\tVolume", 0), 0u);
    EXPECT_NE(text.find("\r\n"), std::string::npos);

    // Volume turned on the screen, linked: the organ has it, and so has the table.
    VoiceEntry* v = rig.link().selectedVoice();
    ASSERT_NE(v, nullptr);
    // The table shows the volume relative to 64. From 70 the edit goes to 63, which must appear as
    // -1; from any other value it goes to 70, which must appear as 6.
    const int edited = v->volume == 70 ? 63 : 70;
    EditVolume(rig, edited);
    rig.Pump();
    EXPECT_EQ(rig.organ().findByStop(v->stopNumber)->entry.volume, edited);
    rig.host.ScriptFile(path);
    rig.Command(cmd::kExport);
    const Bytes withEdit = ReadBytes(path);
    const std::string table(withEdit.begin(), withEdit.end());
    EXPECT_EQ(ExportedVolume(table, v->stopNumber), std::to_string(edited - 64));
    EXPECT_EQ(v->volume, edited) << "the controls went into the record first";
    EXPECT_EQ(table, files::BuildParameterExport(rig.model()));
    EXPECT_EQ(ShownVolume(rig), edited);

    // Offline, with the file's model, the same.
    const std::string saved = rig.folder / "organ.kyl";
    ASSERT_TRUE(files::SaveConfigurationFile(saved, rig.Current()));
    // Unlinked before opening, so that the file loads at once; on a linked editor the upload
    // questions would come first and no answers are scripted for them.
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(saved);
    rig.Command(cmd::kOpen);
    ASSERT_TRUE(rig.link().modelFromFile());
    VoiceEntry* offline = rig.link().selectedVoice();
    ASSERT_NE(offline, nullptr);
    // Both candidates lie below 64, so this half always checks a negative number: 58 gives -6 and
    // 59 gives -5.
    const int again = offline->volume == 58 ? 59 : 58;
    EditVolume(rig, again);
    rig.host.ScriptFile(path);
    rig.Command(cmd::kExport);
    const Bytes offlineBytes = ReadBytes(path);
    EXPECT_EQ(ExportedVolume(std::string(offlineBytes.begin(), offlineBytes.end()), offline->stopNumber),
              std::to_string(again - 64));

    // A place that cannot be written.
    rig.host.ScriptFile(rig.folder / "missing/voices.txt");
    rig.Command(cmd::kExport);
    // A count of one also shows that the exports, the save and the open before this point finished
    // without a message.
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].text.rfind("File could not be saved!", 0), 0u);
}

// Unlike Save, Export runs without a model. The table builder must therefore accept that no organ
// is there and still produce the header.
TEST(ConsoleExport, WithoutAnOrganTheTableHasItsHeaderOnly) {
    FileRig rig;
    rig.host.ScriptFile(rig.folder / "empty.txt");
    rig.Command(cmd::kExport);
    const Bytes b = ReadBytes(rig.folder / "empty.txt");
    // The whole file is compared, so the header must end with its line break and nothing may
    // follow it.
    EXPECT_EQ(std::string(b.begin(), b.end()),
              "#Stop\tName\tID(HEX)\tVolume\tAttack\tRelease\tColorGain\tColorCutOff\tPan\tLowRescale\tHighRescale\r\n");
}

}  // namespace
}  // namespace harmovel::test
