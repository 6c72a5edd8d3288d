// The recovery journal in the window: the offline edits of a file go into it as they are made,
// it goes when they are saved or discarded, and a console that died with edits unsaved leaves
// it for the next one, which offers and applies them.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/file_commands.h"
#include "console/parameter_tags.h"
#include "file_rig.h"
#include "files/edit_journal.h"
#include "views/main_page.h"
#include "views/setup_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
namespace fs = std::filesystem;
using platform::ChangesAnswer;
using platform::MessageAnswer;

// The reverberation type, a setting every layout of the 66-stop organ has.
CControl& Reverb(FileRig& rig) { return *rig.c().setupPage().GetControl(CSetupPage::kTagReverbType); }
void EditReverb(FileRig& rig, int value) {
    Reverb(rig).SetValue(static_cast<float>(value));
    rig.c().setupPage().OnChildCommit(CSetupPage::kTagReverbType);
}

struct JournalRig {
    FileRig rig;
    std::string kyl = rig.folder / "St Mary.kyl";
    std::string journal = rig.c().workFile().journalPath();

    JournalRig() {
        rig.Link();
        EXPECT_TRUE(rig.link().linked());
        EXPECT_TRUE(files::SaveConfigurationFile(kyl, rig.Current()));
        rig.main().LinkSwitch().SetValue(0);
        rig.Sent();
        OpenFile();
    }
    void OpenFile() {
        rig.host.ScriptFile(kyl);
        rig.Command(cmd::kOpen);
        EXPECT_TRUE(rig.link().modelFromFile());
    }
    files::JournalContents Read() const { return files::ReadJournal(journal); }
    bool JournalThere() const { return fs::exists(journal); }
};

TEST(ConsoleJournal, TheJournalIsInTheStateFolderAndHoldsEachOfflineEditAsMade) {
    JournalRig t;
    EXPECT_EQ(t.journal, t.rig.state.path() + "/harmovel-organ-editor/unsaved-edits.journal");
    EXPECT_FALSE(t.JournalThere()) << "nothing to keep before the first edit";
    const VoiceEntry* voice = t.rig.link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    const int before = ShownVolume(t.rig);
    const int after = OtherValue(before);
    EditVolume(t.rig, after);
    files::JournalContents read = t.Read();
    ASSERT_EQ(read.state, files::JournalContents::State::kReadable) << read.problem;
    EXPECT_EQ(read.subject, files::SubjectOf(t.kyl));
    ASSERT_EQ(read.edits.size(), 1u);
    EXPECT_EQ(read.edits[0], (Edit{{VoiceValueChange{AddressOf(*voice), kVolume, uint8_t(before), uint8_t(after)}}}));
    const int reverb = static_cast<int>(Reverb(t.rig).GetValue());
    EditReverb(t.rig, reverb == 0 ? 1 : 0);
    // An undo changes the model too: it is an edit like the others.
    t.rig.Command(cmd::kUndo);
    read = t.Read();
    ASSERT_EQ(read.edits.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<SetupValueChange>(read.edits[1].changes.at(0)));
    EXPECT_EQ(read.edits[2], Reversed(read.edits[1]));
    t.rig.host.ExpectScriptsUsed();
}

// Edits in quick succession are pushed to the disk together, within a second of the first one
// left pending.
TEST(ConsoleJournal, WhatIsPendingIsPushedToTheDiskWithinASecond) {
    JournalRig t;
    const int v = ShownVolume(t.rig);
    EditVolume(t.rig, OtherValue(v));   // the journal's start pushes its header at once
    EditVolume(t.rig, v);
    EditVolume(t.rig, OtherValue(v));
    const files::EditJournal& journal = t.rig.c().workFile().journal();
    ASSERT_TRUE(journal.open());
    EXPECT_TRUE(journal.syncPending());
    const int syncs = journal.syncs();
    t.rig.host.AdvanceTime(files::EditJournal::kSyncIntervalMs - 1);
    EXPECT_TRUE(journal.syncPending());
    t.rig.host.AdvanceTime(1);
    EXPECT_FALSE(journal.syncPending());
    EXPECT_EQ(journal.syncs(), syncs + 1);
    EXPECT_EQ(t.Read().edits.size(), 3u);
}

// Saved or discarded, the edits need no journal; while linked the organ has them.
TEST(ConsoleJournal, TheJournalGoesWhenTheEditsAreSavedOrDiscardedAndLinkedEditsAreNotKept) {
    for (ChangesAnswer answer : {ChangesAnswer::kSave, ChangesAnswer::kDiscard}) {
        SCOPED_TRACE(int(answer));
        JournalRig t;
        EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
        ASSERT_TRUE(t.JournalThere());
        t.rig.host.ScriptChangesAnswer(answer);
        t.rig.Link();
        ASSERT_TRUE(t.rig.link().linked());
        EXPECT_FALSE(t.JournalThere());
        EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
        EXPECT_FALSE(t.JournalThere()) << "a linked edit is on the organ";
        // Saved as a file while linked, the model is still the organ's.
        t.rig.host.ScriptFile(t.rig.folder / "linked.kyl");
        t.rig.Command(cmd::kSaveAs);
        EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
        EXPECT_FALSE(t.JournalThere());
        EXPECT_FALSE(t.rig.c().workFile().modified());
        t.rig.host.ExpectScriptsUsed();
    }
    // A plain save.
    JournalRig t;
    EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
    t.rig.Command(cmd::kSave);
    EXPECT_FALSE(t.JournalThere());
    EXPECT_FALSE(t.rig.c().workFile().modified());
}

// What a signal asks: the window closes without a question and the edits stay for the next
// start. A close the user asked for and answered leaves nothing.
TEST(ConsoleJournal, ClosingOnASignalKeepsTheJournalAClosedAndAnsweredWindowDoesNot) {
    {
        JournalRig t;
        EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
        t.rig.c().CloseKeepingUnsavedWork();
        EXPECT_TRUE(t.rig.c().OnCloseRequested());
        t.rig.c().OnClose();
        EXPECT_TRUE(t.rig.host.messages.empty());
        EXPECT_EQ(t.Read().edits.size(), 1u);
    }
    JournalRig t;
    EditVolume(t.rig, OtherValue(ShownVolume(t.rig)));
    t.rig.host.ScriptChangesAnswer(ChangesAnswer::kDiscard);
    EXPECT_TRUE(t.rig.c().OnCloseRequested());
    t.rig.c().OnClose();
    EXPECT_FALSE(t.JournalThere());
}

// A console that dies with unsaved edits (it never closes: the program was killed) leaves its
// journal; the next one offers it, opens the file and shows the edits, unsaved and journalled
// again, and a save puts them in the file.
TEST(ConsoleJournal, TheNextConsoleRecoversWhatADeadOneLeft) {
    JournalRig t;
    const int stop = t.rig.link().selectedVoice()->stopNumber;
    const int edited = OtherValue(ShownVolume(t.rig));
    EditVolume(t.rig, OtherValue(edited));
    EditVolume(t.rig, edited);
    const int reverb = static_cast<int>(Reverb(t.rig).GetValue()) == 0 ? 1 : 0;
    EditReverb(t.rig, reverb);
    ASSERT_EQ(t.Read().edits.size(), 3u);

    t.rig.host.SetWindowEvents(nullptr);
    t.rig.console.reset();
    ASSERT_EQ(t.Read().edits.size(), 3u);
    t.rig.console = std::make_unique<CConsole>(t.rig.host, t.rig.ports, &t.rig.dialogs, &t.rig.host);
    t.rig.host.SetWindowEvents(t.rig.console.get());
    ASSERT_TRUE(t.rig.console->Create());
    t.rig.host.AdvanceTime(CConsole::kSplashMs);
    t.rig.host.messages.clear();
    t.rig.host.ScriptAnswer(MessageAnswer::kYes);
    EXPECT_EQ(t.rig.c().OfferRecovery(), 3u);
    ASSERT_GE(t.rig.host.messages.size(), 1u);
    EXPECT_EQ(t.rig.host.messages[0].text.rfind("Recover unsaved changes to St Mary.kyl (3 edits, ", 0), 0u)
        << t.rig.host.messages[0].text;
    ASSERT_TRUE(t.rig.link().modelFromFile());
    EXPECT_EQ(t.rig.c().workFile().path(), t.kyl);
    EXPECT_TRUE(t.rig.c().workFile().modified());
    EXPECT_EQ(t.rig.c().title(), "Harmovel Organ Editor - St Mary.kyl*");
    EXPECT_EQ(t.rig.model()->findByStop(stop)->volume, edited);
    EXPECT_EQ(static_cast<int>(Reverb(t.rig).GetValue()), reverb);
    // The recovered edits are this session's unsaved ones now, journalled as such.
    EXPECT_EQ(t.Read().edits.size(), 3u);
    t.rig.Command(cmd::kSave);
    EXPECT_FALSE(t.JournalThere());
    auto saved = files::OpenConfigurationFile(t.kyl);
    ASSERT_TRUE(saved.config);
    bool found = false;
    for (const Section& s : saved.config->sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == stop) found = v.volume == edited;
    EXPECT_TRUE(found);
    t.rig.host.ExpectScriptsUsed();
}

}  // namespace
}  // namespace harmovel::test
