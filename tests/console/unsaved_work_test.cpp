// The file the editor works on: its name and modified mark in the title, Save and Save As, and
// the question before anything would discard its unsaved edits (Open, Link, a file handed
// over, closing the window).
#include <gtest/gtest.h>

#include "console/file_commands.h"
#include "console/parameter_tags.h"
#include "file_rig.h"
#include "views/main_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
using platform::ChangesAnswer;

// The volume of the first voice of a configuration file, as it is on the disk.
int VolumeInFile(const std::string& path, int stopNumber) {
    auto read = files::OpenConfigurationFile(path);
    EXPECT_TRUE(read.config);
    if (!read.config) return -1;
    for (const Section& s : read.config->sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == stopNumber) return v.volume;
    return -1;
}

// Two configurations of the linked organ on the disk, "first.kyl" opened offline and edited.
struct Edited {
    FileRig rig;
    std::string first = rig.folder / "first.kyl";
    std::string second = rig.folder / "second.kyl";
    int stop = 0;
    int saved = 0;   // the volume in the file
    int edited = 0;  // the volume on screen

    Edited() {
        rig.Link();
        EXPECT_TRUE(rig.link().linked());
        EXPECT_TRUE(files::SaveConfigurationFile(first, rig.Current()));
        EXPECT_TRUE(files::SaveConfigurationFile(second, rig.Current()));
        rig.main().LinkSwitch().SetValue(0);
        rig.Sent();
        rig.host.ScriptFile(first);
        rig.Command(cmd::kOpen);
        EXPECT_TRUE(rig.link().modelFromFile());
        stop = rig.link().selectedVoice()->stopNumber;
        saved = ShownVolume(rig);
        EXPECT_EQ(rig.c().title(), "Harmovel Organ Editor - first.kyl");
        edited = OtherValue(saved);
        EditVolume(rig, edited);
        EXPECT_EQ(rig.c().title(), "Harmovel Organ Editor - first.kyl*");
        rig.host.messages.clear();
    }
    // Exactly one question was asked, and it named the file.
    void ExpectAsked() {
        ASSERT_EQ(rig.host.messages.size(), 1u);
        EXPECT_EQ(rig.host.messages[0].text, "Save the changes to first.kyl?");
        EXPECT_EQ(rig.host.messages[0].caption, TestHost::kChangesCaption);
    }
};

TEST(UnsavedWork, TheTitleNamesTheFileAndMarksUnsavedEditsUntilSaved) {
    Edited t;
    EXPECT_TRUE(t.rig.c().workFile().modified());
    // Save writes to the file at once, asking for no name.
    t.rig.Command(cmd::kSave);
    EXPECT_TRUE(t.rig.host.fileDialogs.size() == 1u) << "only the Open dialog";
    EXPECT_EQ(VolumeInFile(t.first, t.stop), t.edited);
    EXPECT_EQ(t.rig.c().title(), "Harmovel Organ Editor - first.kyl");
    EXPECT_FALSE(t.rig.c().workFile().modified());
    // Save As proposes the current file and goes on with the new one.
    const std::string other = t.rig.folder / "other.kyl";
    t.rig.host.ScriptFile(other);
    t.rig.Command(cmd::kSaveAs);
    ASSERT_EQ(t.rig.host.fileDialogs.size(), 2u);
    EXPECT_TRUE(t.rig.host.fileDialogs[1].save);
    EXPECT_EQ(t.rig.host.fileDialogs[1].options.initialName, t.first);
    EXPECT_EQ(t.rig.c().title(), "Harmovel Organ Editor - other.kyl");
    EditVolume(t.rig, t.saved);
    t.rig.Command(cmd::kSave);
    EXPECT_EQ(VolumeInFile(other, t.stop), t.saved);
    EXPECT_EQ(VolumeInFile(t.first, t.stop), t.edited);
    // A link replaces the file's model: the title names the organ and no file.
    t.rig.Link();
    ASSERT_TRUE(t.rig.link().linked());
    EXPECT_EQ(t.rig.c().title().find(".kyl"), std::string::npos) << t.rig.c().title();
    EXPECT_FALSE(t.rig.c().workFile().known());
    t.rig.host.ExpectScriptsUsed();
}

// Each way the model or the window goes, with each answer.
TEST(UnsavedWork, EveryPathThatWouldDiscardEditsAsksFirst) {
    enum class Path { kOpen, kLink, kHandOver, kExit, kCloseBox };
    struct Case {
        Path path;
        ChangesAnswer answer;
    };
    std::vector<Case> cases;
    for (Path p : {Path::kOpen, Path::kLink, Path::kHandOver, Path::kExit, Path::kCloseBox})
        for (ChangesAnswer a : {ChangesAnswer::kSave, ChangesAnswer::kDiscard, ChangesAnswer::kCancel})
            cases.push_back({p, a});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << int(c.path) << " answer " << int(c.answer));
        Edited t;
        t.rig.host.ScriptChangesAnswer(c.answer);
        bool closes = false;
        switch (c.path) {
            case Path::kOpen:
                t.rig.host.ScriptFile(t.second);
                t.rig.Command(cmd::kOpen);
                break;
            case Path::kLink: t.rig.Link(); break;
            case Path::kHandOver: t.rig.c().OpenHandedOverFile(t.second); break;
            case Path::kExit:
                t.rig.Command(cmd::kExit);
                closes = t.rig.host.closed;
                break;
            case Path::kCloseBox: closes = t.rig.c().OnCloseRequested(); break;
        }
        t.ExpectAsked();
        const bool goesOn = c.answer != ChangesAnswer::kCancel;
        // Saved only when the user said so; the file is never touched otherwise.
        EXPECT_EQ(VolumeInFile(t.first, t.stop), c.answer == ChangesAnswer::kSave ? t.edited : t.saved);
        if (!goesOn) {
            // Nothing happened: the edited model is still there, still unsaved.
            EXPECT_FALSE(closes);
            EXPECT_TRUE(t.rig.link().modelFromFile());
            EXPECT_FALSE(t.rig.link().linked());
            EXPECT_EQ(t.rig.main().LinkSwitch().GetValue(), 0);
            EXPECT_EQ(ShownVolume(t.rig), t.edited);
            EXPECT_EQ(t.rig.c().workFile().path(), t.first);
            EXPECT_TRUE(t.rig.c().workFile().modified());
            EXPECT_EQ(t.rig.c().title(), "Harmovel Organ Editor - first.kyl*");
        } else {
            switch (c.path) {
                case Path::kOpen:
                case Path::kHandOver:
                    EXPECT_EQ(t.rig.c().workFile().path(), t.second);
                    EXPECT_EQ(ShownVolume(t.rig), t.saved);
                    break;
                case Path::kLink: EXPECT_TRUE(t.rig.link().linked()); break;
                case Path::kExit:
                case Path::kCloseBox: EXPECT_TRUE(closes); break;
            }
            EXPECT_FALSE(t.rig.c().workFile().modified());
        }
        t.rig.host.ExpectScriptsUsed();
    }
}

// Nothing to lose, nothing asked: an unedited file, and a linked organ (its edits are the
// organ's already).
TEST(UnsavedWork, NothingIsAskedWithoutUnsavedEdits) {
    FileRig rig;
    const std::string path = rig.folder / "plain.kyl";
    rig.Link();
    ASSERT_TRUE(files::SaveConfigurationFile(path, rig.Current()));
    EditVolume(rig, OtherValue(ShownVolume(rig)));
    EXPECT_FALSE(rig.c().workFile().modified());
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(path);
    rig.Command(cmd::kOpen);
    EXPECT_TRUE(rig.c().OnCloseRequested());
    rig.Link();
    EXPECT_TRUE(rig.link().linked());
    EXPECT_TRUE(rig.host.messages.empty());
}

// A save that fails is no answer to the question: nothing goes ahead, nothing is lost.
TEST(UnsavedWork, ASaveThatFailsKeepsTheEditsAndStopsWhatAsked) {
    Edited t;
    std::filesystem::remove(t.first);
    std::filesystem::create_directory(t.first);  // a folder where the file was: it cannot be written
    t.rig.host.ScriptChangesAnswer(ChangesAnswer::kSave);
    EXPECT_FALSE(t.rig.c().OnCloseRequested());
    ASSERT_EQ(t.rig.host.messages.size(), 2u);
    EXPECT_EQ(t.rig.host.messages[1].kind, platform::MessageKind::kNotice);
    EXPECT_TRUE(t.rig.c().workFile().modified());
    EXPECT_EQ(ShownVolume(t.rig), t.edited);
}

}  // namespace
}  // namespace harmovel::test
