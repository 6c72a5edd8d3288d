// The editor and the organ library: each completed link is kept, and a link of an organ the
// library knows takes the curves the organ cannot report, which L/P EDIT's status line names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "console/comparison.h"
#include "console/console.h"
#include "console/parameter_tags.h"
#include "files/config_file.h"
#include "files/organ_fixture.h"  // TempFolder
#include "library/library.h"
#include "model/format.h"
#include "model/layouts.h"
#include "platform/library_window.h"
#include "resources/strings.h"
#include "support/console_rig.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;

// Opens the library afresh at the path in force at the moment of the call, so a test sees what the
// console has stored there, and a snapshot added here is there for the next link.
std::unique_ptr<library::Library> TestLibrary() { return library::Library::Open(library::LibraryPath()); }

// Adds up the snapshot counts of the listed organs, so a total of 1 rules out both a second
// snapshot of the same organ and a second organ entry.
size_t Snapshots() {
    auto lib = TestLibrary();
    size_t n = 0;
    for (const library::OrganSummary& o : lib->Organs()) n += static_cast<size_t>(o.snapshots);
    return n;
}

// A snapshot of another organ (the linked one with another machine ID), taken after its link.
void KeepAnotherOrganSeenLater(const OrganModel& organ) {
    // The copy starts from the linked organ's own data, so the two organs differ in nothing but
    // the machine ID changed next.
    files::ConfigurationFile other = files::ConfigurationOf(organ, GetModelLayout(organ.info.layoutIndex).options, {});
    // Flipping the lowest bit gives a different ID whatever the old one was: 0 becomes 1, 1
    // becomes 0.
    other.info.machineId = static_cast<uint8_t>(other.info.machineId ^ 1);
    // A time 100 past now is later than the link's snapshot, which puts this organ at row 0 and
    // the linked one at row 1. A failed assertion leaves only this helper, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(TestLibrary()->AddSnapshot(other, library::SnapshotSource::kImported, {}, library::Now() + 100).outcome,
              library::AddOutcome::kAdded);
}

// Each test has a library of its own, also when the tests run in one program.
class ConsoleLibrary : public ::testing::Test {
  protected:
    const std::string& folder() const { return folder_.path(); }
    void SetUp() override {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned. A null pointer cannot initialise a string, so an unset variable is kept
        // as an empty one.
        const char* before = std::getenv("HARMOVEL_LIBRARY");
        saved_ = before ? before : "";
        // This runs before the test body, so each Rig made there already finds the test's own
        // library.
        setenv("HARMOVEL_LIBRARY", (folder_ / "library.sqlite").c_str(), 1);
    }
    void TearDown() override { setenv("HARMOVEL_LIBRARY", saved_.c_str(), 1); }

  private:
    // The fixture's members are destroyed after TearDown, so the folder lasts for the whole test
    // body and the consoles made in it.
    filetest::TempFolder folder_;
    std::string saved_;
};

TEST_F(ConsoleLibrary, EachLinkIsKeptAndAnUnchangedOrganOnce) {
    {
        // The inner scope ends the first console before its snapshot is counted and before the
        // second link.
        Rig rig;
        rig.Link();
        ASSERT_TRUE(rig.console->link().linked());
    }
    ASSERT_EQ(Snapshots(), 1u);
    auto lib = TestLibrary();
    // Entry 0 of a log is its newest; with a single snapshot it is the one the link made.
    EXPECT_EQ(lib->Log(lib->Organs().at(0).id).at(0).source, library::SnapshotSource::kLinked);
    // A second rig with the same default setup presents the same organ data, so its link finds
    // nothing new to keep and the total stays 1.
    Rig again;
    again.Link();
    EXPECT_EQ(Snapshots(), 1u);
}

TEST_F(ConsoleLibrary, ALinkTakesTheCurvesTheLibraryKnewAndTheStatusLineSaysSo) {
    // These two outlive the first rig: the configuration and stop number are taken from its organ,
    // then used after that organ is gone.
    files::ConfigurationFile voiced;
    unsigned stop = 0;
    {
        Rig rig;
        rig.Link();
        const OrganModel& organ = *rig.console->link().organ();
        voiced = files::ConfigurationOf(organ, GetModelLayout(organ.info.layoutIndex).options, {});
        stop = rig.console->link().selectedVoice()->stopNumber;
    }
    // Only entries in use that carry the selected stop's number are changed. The value 90 at index
    // 20 is the mark looked for after the next link.
    for (Section& s : voiced.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == stop) v.levelComp[20] = 90;
    // A fixed time lets the test work out the date expected in the status line with the same
    // DateText call.
    ASSERT_EQ(TestLibrary()->AddSnapshot(voiced, library::SnapshotSource::kSaved, {}, 1'800'000'000).outcome,
              library::AddOutcome::kAdded);

    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    // The second link must select the same stop, or the curve checked below would belong to a
    // voice that was never changed.
    ASSERT_EQ(v->stopNumber, stop);
    EXPECT_EQ(v->levelComp[20], 90);
    CNoteGraph& level = rig.main().LevelGraph();
    const gfx::Rect column = level.ColumnRect(20).Normalized();
    // Mouse positions are the window's, so the page's and the graph's origins are added to the
    // point inside the graph. The x is the middle of column 20: edges at 40 and 44 would give 42.
    rig.host.events->OnMouseMove(0, rig.main().GetLeft() + level.GetLeft() + (column.left + column.right) / 2,
                                 rig.main().GetTop() + level.GetTop() + 8);
    EXPECT_EQ(rig.main().StatusCaption().GetText(),
              "VOICE Level Compensation, from the library, " + library::DateText(1'800'000'000));
    // A point drawn makes the curve the user's own.
    const int x = rig.main().GetLeft() + level.GetLeft() + (column.left + column.right) / 2;
    const int y = rig.main().GetTop() + level.GetTop() + 8;
    // The point tool must be chosen before the press, so that a press and release at one spot
    // draws a single point there. The move that follows makes the status line describe the graph
    // again.
    rig.main().ToolStrip().SetValue(CNoteGraph::kToolPoint);
    rig.host.events->OnLButtonDown(platform::kMouseLeft, x, y);
    rig.host.events->OnLButtonUp(0, x, y);
    rig.host.events->OnMouseMove(0, x, y);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Level Compensation");
    // The pitch curve the library did not know stays not known.
    CNoteGraph& pitch = rig.main().PitchGraph();
    // The stored configuration had only its level curve changed, so the link has no pitch curve to
    // take from it.
    const gfx::Rect p = pitch.ColumnRect(20).Normalized();
    rig.host.events->OnMouseMove(0, rig.main().GetLeft() + pitch.GetLeft() + (p.left + p.right) / 2,
                                 rig.main().GetTop() + pitch.GetTop() + 8);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Pitch Compensation");
    EXPECT_NE(rig.main().StatusValue().GetText().find(kNotKnownText), std::string::npos);
}

// The platform's window as the browser sees it: what it was given, and the answer to a text box.
struct FakeLibraryWindow : platform::LibraryWindow {
    platform::LibraryList organs, snapshots;
    // The value -2 stands for "not set yet"; a test puts it back before a second opening to prove
    // that the choice was made anew.
    int organChosen = -2, snapshotChosen = -2;
    // Looking up an action that was never reported inserts false, so EXPECT_TRUE on it also fails
    // when SetAction was not called for it.
    std::map<platform::LibraryAction, bool> enabled;
    // AskText returns this at once, so a test must fill it before choosing the action that asks.
    // Left empty, it answers with no text.
    std::optional<std::string> textAnswer;
    int shown = 0;
    void SetOrgans(const platform::LibraryList& list, int chosen) override {
        organs = list;
        organChosen = chosen;
    }
    void SetSnapshots(const platform::LibraryList& list, int chosen) override {
        snapshots = list;
        snapshotChosen = chosen;
    }
    void SetAction(platform::LibraryAction action, std::string_view, bool on) override { enabled[action] = on; }
    std::optional<std::string> AskText(std::string_view, std::string_view) override { return textAnswer; }
    void ShowAndRaise(std::string_view) override { ++shown; }
};

struct FakeMaker : platform::LibraryWindowMaker {
    // Not owned: the window belongs to whoever receives the unique_ptr. It stays null until a
    // window is asked for, which lets tests check that none was made.
    FakeLibraryWindow* made = nullptr;
    std::unique_ptr<platform::LibraryWindow> MakeLibraryWindow(platform::LibraryWindowEvents&) override {
        auto w = std::make_unique<FakeLibraryWindow>();
        // The raw pointer is taken before the return hands ownership over.
        made = w.get();
        return w;
    }
};

TEST_F(ConsoleLibrary, TheWindowOpensOnTheLinkedOrganAndLabelsAndAsksBeforeARestore) {
    Rig rig;
    FakeMaker maker;
    rig.console->SetLibraryWindowMaker(&maker);
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    // Another organ, seen later, comes first in the list.
    const OrganModel& organ = *rig.console->link().organ();
    ASSERT_NO_FATAL_FAILURE(KeepAnotherOrganSeenLater(organ));

    rig.console->OnCommand(cmd::kLibrary);
    ASSERT_NE(maker.made, nullptr);
    FakeLibraryWindow& w = *maker.made;
    EXPECT_EQ(w.shown, 1);
    ASSERT_EQ(w.organs.rows.size(), 2u);
    EXPECT_EQ(w.organChosen, 1) << "the linked organ";
    ASSERT_EQ(w.snapshots.rows.size(), 1u);
    EXPECT_EQ(w.snapshots.rows[0][1], "linked as found");
    EXPECT_TRUE(w.enabled[platform::LibraryAction::kRestore]);
    EXPECT_TRUE(w.enabled[platform::LibraryAction::kCompare]);

    // The answer is set first because the label action asks for its text during the call; the
    // label then shows in column 2 of the snapshot's row.
    w.textAnswer = "before the tuning";
    rig.console->libraryBrowser().ActionChosen(platform::LibraryAction::kLabel);
    EXPECT_EQ(w.snapshots.rows[0][2], "before the tuning");

    // A restore asks first, naming the snapshot's organ and the linked one; No sends nothing.
    rig.Sent();
    // The box is answered while it is open inside ActionChosen, so the answer has to be queued
    // beforehand.
    rig.host.ScriptAnswer(platform::MessageAnswer::kNo);
    const size_t boxes = rig.host.messages.size();
    rig.console->libraryBrowser().ActionChosen(platform::LibraryAction::kRestore);
    ASSERT_EQ(rig.host.messages.size(), boxes + 1);
    const std::string& question = rig.host.messages.back().text;
    EXPECT_NE(question.find(FieldText(organ.info.model) + " " + FieldText(organ.info.version)), std::string::npos)
        << question;
    EXPECT_NE(question.find(library::TimeText(TestLibrary()->Log(TestLibrary()->FindOrgan(organ.info).value())[0].taken)),
              std::string::npos)
        << question;
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_TRUE(rig.console->link().linked());

    // Compare compares the window's configuration with the snapshot, named by its organ and time.
    rig.console->libraryBrowser().ActionChosen(platform::LibraryAction::kCompare);
    ASSERT_TRUE(rig.console->comparison().active());
    // rfind with position 0 matches only at the start, so this tests that the label begins with
    // the model name.
    EXPECT_EQ(rig.console->comparison().label().rfind(FieldText(organ.info.model), 0), 0u)
        << rig.console->comparison().label();
    EXPECT_TRUE(rig.console->comparison().diff().equal()) << "the snapshot is the organ as linked";
    EXPECT_EQ(rig.main().StatusValue().GetText(), CComparison::kNothingDiffers);

    // Choosing the other organ lists its snapshots.
    rig.console->libraryBrowser().OrganChosen(0);
    EXPECT_EQ(w.snapshots.rows.size(), 1u);
    EXPECT_EQ(w.snapshots.rows[0][1], "imported file");
}

// File, Compare With, A Library Snapshot...: the library window opens on the organ the window
// shows with its newest snapshot chosen, and its Compare compares with that snapshot, which the
// marks and the status line name.
TEST_F(ConsoleLibrary, ASnapshotOfTheOrganShownIsOfferedForTheComparisonAndNamed) {
    Rig rig;
    FakeMaker maker;
    rig.console->SetLibraryWindowMaker(&maker);
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    // Another organ, seen later, comes first in the list.
    const OrganModel& organ = *rig.console->link().organ();
    ASSERT_NO_FATAL_FAILURE(KeepAnotherOrganSeenLater(organ));
    // The volume of the selected voice changed since the snapshot of the link.
    VoiceEntry* voice = rig.console->link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    const int stop = voice->stopNumber;
    // A copy, since the edit below changes the voice itself; it is later compared with the
    // snapshot's side of the comparison.
    const uint8_t kept = voice->volume;
    CControl* volume = rig.console->paramEditPage().FindControl(VoiceFieldTag(kVolume));
    // The new value always differs from the old: 64 becomes 65, any other value becomes 64.
    // Setting the knob is followed by the commit, as when the mouse is released.
    volume->SetValue(static_cast<float>(kept == 64 ? 65 : 64));
    rig.console->paramEditPage().OnChildCommit(VoiceFieldTag(kVolume));
    ASSERT_NE(voice->volume, kept);

    rig.console->OnCommand(cmd::kCompareWithSnapshot);
    ASSERT_NE(maker.made, nullptr);
    FakeLibraryWindow& w = *maker.made;
    EXPECT_EQ(w.shown, 1);
    ASSERT_EQ(w.organs.rows.size(), 2u);
    EXPECT_EQ(w.organChosen, 1) << "the organ the window shows";
    EXPECT_EQ(w.snapshotChosen, 0) << "its newest snapshot";
    EXPECT_TRUE(w.enabled[platform::LibraryAction::kCompare]);
    EXPECT_FALSE(rig.console->comparison().active()) << "nothing compared before the user chooses";

    rig.console->libraryBrowser().ActionChosen(platform::LibraryAction::kCompare);
    ASSERT_TRUE(rig.console->comparison().active());
    auto lib = TestLibrary();
    // The expected label is built from the library's newest entry for this organ, as the
    // comparison should name exactly the snapshot chosen at row 0.
    const library::SnapshotInfo newest = lib->Log(lib->FindOrgan(organ.info).value()).at(0);
    const std::string label = FieldText(organ.info.model) + " " + library::TimeText(newest.taken);
    EXPECT_EQ(rig.console->comparison().label(), label);
    EXPECT_EQ(rig.main().StatusValue().GetText(), CComparison::kOneStopDiffers);
    CStopsMapPage& map = rig.console->stopsMapPage();
    // Checks both directions: the changed stop's tabs are marked and no others are.
    for (int i = 0; i < map.GetStopTabCount(); ++i)
        EXPECT_EQ(map.IsStopTabMarked(i), static_cast<int>(map.GetStopTab(i)->GetValue()) == stop) << i;
    EXPECT_EQ(rig.console->comparison().OtherValue(kVolume), std::optional<int>(kept));
    rig.console->StatusText(VoiceFieldTag(kVolume));
    const std::string value = rig.main().StatusValue().GetText();
    // Compares everything from " in " to the end, so the text before it, with the values, is left
    // open.
    EXPECT_EQ(value.substr(value.find(" in ")), " in " + label) << value;

    // Shown from a file without the organ, the same organ is the one offered.
    rig.console->OnCommand(cmd::kEndComparison);
    const std::string path = folder() + "/shown.kyl";
    // The file is written while the organ is still linked, because the model it is made from is
    // the linked one; only then is the link switched off.
    ASSERT_TRUE(files::SaveConfigurationFile(
        path, files::ConfigurationOf(organ, rig.console->SetupOptions(), rig.console->SetupValues())));
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(path);
    rig.console->OnCommand(cmd::kOpen);
    ASSERT_TRUE(rig.console->link().modelFromFile());
    // Without this reset, the 1 left from the first opening would satisfy the check below.
    w.organChosen = -2;
    rig.console->OnCommand(cmd::kCompareWithSnapshot);
    // The count rises on the same fake window, so the second command raised the existing window
    // again.
    EXPECT_EQ(w.shown, 2);
    EXPECT_EQ(w.organChosen, 1);
    EXPECT_EQ(w.snapshotChosen, 0);
}

TEST_F(ConsoleLibrary, AnOrganWithoutASnapshotAndALibraryThatCannotBeReadAreTold) {
    {
        Rig rig;
        FakeMaker maker;
        rig.console->SetLibraryWindowMaker(&maker);
        rig.Link();
        const OrganModel& organ = *rig.console->link().organ();
        auto lib = TestLibrary();
        // Forgetting each snapshot the link has just stored leaves the linked organ with nothing
        // to compare with.
        for (const library::SnapshotInfo& s : lib->Log(lib->FindOrgan(organ.info).value())) ASSERT_TRUE(lib->Forget(s.id));
        // Counted after the link, so that only a box opened by the command is expected.
        const size_t boxes = rig.host.messages.size();
        rig.console->OnCommand(cmd::kCompareWithSnapshot);
        ASSERT_EQ(rig.host.messages.size(), boxes + 1);
        EXPECT_EQ(rig.host.messages.back().text,
                  FormatText(CLibraryBrowser::kNoSnapshotOfFormat,
                             (FieldText(organ.info.model) + " " + FieldText(organ.info.version)).c_str()));
        EXPECT_EQ(maker.made, nullptr) << "no window to choose from";
        EXPECT_FALSE(rig.console->comparison().active());
    }
    // A library below a file cannot be made, nor read.
    std::ofstream(folder() + "/plain") << "not a folder";
    // The path runs through a plain file, where no folder can exist, so opening fails. It is set
    // before the new Rig is made, and TearDown puts the old value back.
    setenv("HARMOVEL_LIBRARY", (folder() + "/plain/library.sqlite").c_str(), 1);
    Rig rig;
    FakeMaker maker;
    rig.console->SetLibraryWindowMaker(&maker);
    rig.Link();
    const size_t boxes = rig.host.messages.size();
    rig.console->OnCommand(cmd::kCompareWithSnapshot);
    ASSERT_EQ(rig.host.messages.size(), boxes + 1);
    // Only the beginning is compared, because the reason that follows it can vary.
    EXPECT_EQ(rig.host.messages.back().text.rfind("The organ library cannot be read: ", 0), 0u)
        << rig.host.messages.back().text;
    EXPECT_EQ(maker.made, nullptr);
    EXPECT_FALSE(rig.console->comparison().active());
}

}  // namespace
}  // namespace harmovel::test
