// Stops MAP, Import... and Group...: voice files into the organ's stops, through the window,
// against the simulated organ and its faults.
#include <gtest/gtest.h>

#include <cstring>

#include "comm/maintenance.h"
#include "file_rig.h"
#include "model/format.h"
#include "model/layouts.h"
#include "resources/context_menus.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;
using platform::MessageAnswer;

// The console is linked and on the Stops MAP view before a test begins. The closing Sent() takes
// away what linking and the view switch sent, so a later Sent() holds only what the test itself
// caused. The tests use organ() for the simulated organ and model() for the editor's own copy, and
// the two can differ until Pump() delivers the organ's reports.
struct ImportRig : FileRig {
    explicit ImportRig(const sim::SimConfig& c = Model(0x61, 0x00)) : FileRig(c) {
        Link();
        EXPECT_TRUE(link().linked());
        console->OnCommand(cmd::kViewStopsMap);
        Sent();
    }
    CStopsMapPage& map() { return console->stopsMapPage(); }
    // A voice stop of the organ on a manual (pedal = false) or on the pedal.
    int Stop(bool pedal, int skip = 0) {
        // The search walks the simulated organ, not the editor's model, so it still works when a
        // file has replaced the model. Because of the short circuit, skip counts down only at
        // stops that have a tab: skip 2 passes two such stops and returns the third.
        for (const auto& s : organ().sections)
            if (s.pedal == pedal)
                for (const auto& v : s.voices)
                    if (map().FindStopTab(v.entry.stopNumber) && skip-- == 0) return v.entry.stopNumber;
        // ASSERT macros need a function returning void, so the failure is only recorded here and
        // the test carries on with stop 0.
        ADD_FAILURE() << "no such stop";
        return 0;
    }
    // The popup's choice is queued before the click. The command runs to its end within these two
    // mouse events, so the files, answers and faults it needs must be scripted before this call.
    void RightClickStop(int stop, int command) {
        CTabButton* tab = map().FindStopTab(stop);
        // A failed ASSERT leaves only this helper: the test goes on, with no choice queued and no
        // click made.
        ASSERT_NE(tab, nullptr);
        host.ScriptPopupChoice(command);
        // Tab positions are relative to the page and mouse events to the window, so both offsets
        // are added, and a few pixels more to land inside the tab. With the page at 100 and the
        // tab at 40, x is 146.
        const int x = map().GetLeft() + tab->GetLeft() + 6, y = map().GetTop() + tab->GetTop() + 5;
        host.events->OnRButtonDown(platform::kMouseRight, x, y);
        host.events->OnRButtonUp(0, x, y);
    }
    // The index is that of a section tab, not a stop number. Group import can be reached from here
    // and from a stop tab, and the group tests use both ways.
    void RightClickSection(int index) {
        CTabButton* tab = map().GetSectionTab(index);
        ASSERT_NE(tab, nullptr);
        host.ScriptPopupChoice(cmd::kGroupImport);
        const int x = map().GetLeft() + tab->GetLeft() + 6, y = map().GetTop() + tab->GetTop() + 5;
        host.events->OnRButtonDown(platform::kMouseRight, x, y);
        host.events->OnRButtonUp(0, x, y);
    }
    // These three read the same stop from different places: the text on screen, the layout's fixed
    // label, and the name in the editor's record. They use the lookup's result directly, so the
    // stop must exist there, as one from Stop() does.
    std::string TabText(int stop) { return map().FindStopTab(stop)->GetText(); }
    std::string Label(int stop) { return FieldText(FindStopSlot(model()->info.layoutIndex, stop)->label); }
    std::string VoiceName(int stop) { return FieldText(model()->findByStop(stop)->name); }
};

// ---- Import... ----------------------------------------------------------------------------------

TEST(ConsoleImport, TheVoiceGoesToTheStopAndTheOrgansNewVoiceIsShown) {
    ImportRig rig;
    const int stop = rig.Stop(false, 2);
    const std::string old = rig.VoiceName(stop);
    const std::string path = rig.folder / "Trumpet 8.key";
    // The bytes are filler. What matters is that all 700 arrive unchanged.
    const Bytes voice(700, 0x33);
    WriteBytes(path, voice);
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(stop, cmd::kImportVoice);
    rig.host.ExpectScriptsUsed();
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_EQ(rig.host.fileDialogs[0].options.defaultExtension, "*.key");
    // The question shows the name without its trailing blanks, so the expected text is built from
    // a trimmed copy.
    std::string trimmed = old;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // The format puts two blanks on each side of the name. An empty name therefore leaves four in
    // a row, which is the text expected for a stop without a voice.
    EXPECT_EQ(rig.MessageTexts(),
              std::vector<std::string>{FormatText("The voice  %s  will be lost. Are you sure? ", trimmed.c_str())});
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 1u);
    // The type is three letters and then the stop number as one raw character, not as digits: stop
    // 65 would give "KEYA".
    EXPECT_EQ(files[0].type, std::string("KEY") + static_cast<char>(stop));
    EXPECT_EQ(files[0].name, "Trumpet 8.key");
    EXPECT_EQ(files[0].data, voice);
    EXPECT_EQ(files[0].error, 0);
    // The organ reports its voices again: the stop shows the voice it took.
    rig.Pump();
    // The file was sent as "Trumpet 8.key", but the voice the organ reports has the name without
    // the extension.
    EXPECT_EQ(rig.VoiceName(stop), "Trumpet 8");
    EXPECT_EQ(rig.TabText(stop), StopTabText(stop, "Trumpet 8"));
    const auto sent = rig.SentMessages();
    EXPECT_FALSE(IsCancel(sent.back()));
}

TEST(ConsoleImport, OnceTheOrganHasTheVoiceTheStopShowsNoneUntilTheOrganReportsIt) {
    ImportRig rig;
    // One delivery a round: the organ's report of its voices arrives after the transfer ended.
    rig.host.modalPump = [&] {
        // This replaces the rig's own pump for the modal wait. The user's dialogs are served
        // first, then the organ acts on the current time, and then one delivery is made, so what
        // the organ sends after the transfer is still waiting when the import returns.
        rig.dialogs.ServeUser();
        rig.organ().tick(rig.host.Now());
        rig.ports.device.pumpOnce();
    };
    const int stop = rig.Stop(false, 3);
    // The pointer is used only until the Pump() below. It shows that the import empties this very
    // record in place. After the new report the stop is looked up by number again.
    VoiceEntry* record = rig.model()->findByStop(stop);
    WriteBytes(rig.folder / "Oboe.key", Bytes(500, 7));
    rig.host.ScriptFile(rig.folder / "Oboe.key");
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(stop, cmd::kImportVoice);
    EXPECT_EQ(rig.link().selectedVoice(), record) << "the right click selected the stop";
    ASSERT_EQ(rig.organ().fileDump().filesReceived.size(), 1u);
    // With the name emptied, the tab falls back to the layout's label, so neither the old voice
    // nor the new one is claimed before the organ has reported.
    EXPECT_EQ(rig.TabText(stop), rig.Label(stop));
    EXPECT_EQ(record->name[0], 0);
    rig.Pump();
    EXPECT_EQ(rig.TabText(stop), StopTabText(stop, "Oboe"));
}

TEST(ConsoleImport, AStopWithoutAVoiceGetsTheFileUnderItsOwnNumber) {
    ImportRig rig;
    const int stop = rig.Stop(false, 4);
    // The organ reported no voice for this stop.
    std::memset(rig.model()->findByStop(stop)->name, 0, sizeof VoiceEntry{}.name);
    WriteBytes(rig.folder / "Quint.key", Bytes(90, 5));
    rig.host.ScriptFile(rig.folder / "Quint.key");
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(stop, cmd::kImportVoice);
    // The question names no voice.
    EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{"The voice    will be lost. Are you sure? "});
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 1u);
    // Only the name was blanked, so the number in the type can't depend on the stop having a
    // voice.
    EXPECT_EQ(files[0].type, std::string("KEY") + static_cast<char>(stop));
}

TEST(ConsoleImport, ThePedalsVoiceFileIsAcceptedInAnyCase) {
    ImportRig rig;
    const int stop = rig.Stop(true);
    const std::string path = rig.folder / "BOURDON.PED";
    WriteBytes(path, Bytes(300, 0x11));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(stop, cmd::kImportVoice);
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 1u);
    // The three letters follow the file's extension, here in capitals, and not the kind of stop.
    // That is why a pedal file sent to a manual stop goes out as PED and is refused by the organ.
    EXPECT_EQ(files[0].type, std::string("PED") + static_cast<char>(stop));
    EXPECT_EQ(files[0].error, 0);
}

TEST(ConsoleImport, AFailedImportLeavesTheStopShowingTheVoiceTheOrganKept) {
    struct Case {
        const char* what;
        std::function<void(sim::SimFaults&)> fault;
        bool pedalFile;  // a pedal voice for a manual stop: the organ refuses its type
        std::string message;
    };
    // The expected texts come from the same table the program uses, so they follow a change of
    // wording. The second case sets no fault: the organ's own check of the type gives error 14.
    const Case cases[] = {
        {"cancel", [](sim::SimFaults& f) { f.cancelWithError = 15; }, false, resources::ErrorText(15)},
        {"refused type", [](sim::SimFaults&) {}, true, resources::ErrorText(14)},
        {"status error", [](sim::SimFaults& f) { f.statusError = 12; }, false, resources::ErrorText(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps one case's fault and messages out of the next.
        ImportRig rig;
        c.fault(rig.organ().faults());
        const int stop = rig.Stop(false, 1);
        const std::string name = rig.VoiceName(stop), tab = rig.TabText(stop);
        const std::string path = rig.folder / (c.pedalFile ? "Subbass.ped" : "Cornet.key");
        WriteBytes(path, Bytes(200, 0x22));
        rig.host.ScriptFile(path);
        rig.host.ScriptAnswer(MessageAnswer::kYes);
        rig.RightClickStop(stop, cmd::kImportVoice);
        // The first message is the question about losing the voice, the second the notice of the
        // error.
        ASSERT_EQ(rig.host.messages.size(), 2u);
        EXPECT_EQ(rig.host.messages[1].text, c.message);
        EXPECT_EQ(rig.host.messages[1].kind, platform::MessageKind::kNotice);
        rig.Pump();
        EXPECT_EQ(rig.VoiceName(stop), name);
        EXPECT_EQ(rig.TabText(stop), tab);
        // This gives the comparison above its meaning: if the tab had shown the bare label all
        // along, a stop left empty would pass too.
        EXPECT_NE(rig.TabText(stop), rig.Label(stop));
    }
}

TEST(ConsoleImport, RefusedBeforeAnythingIsAskedOrSent) {
    ImportRig rig;
    const int stop = rig.Stop(false);
    // The bytes are the same as in Flute.key below, which does get as far as the question, so the
    // extension alone decides the refusal. No answer is scripted for this file or the missing one,
    // as neither may reach the question.
    WriteBytes(rig.folder / "voice.txt", {1, 2, 3});
    rig.host.ScriptFile(rig.folder / "voice.txt");
    rig.RightClickStop(stop, cmd::kImportVoice);
    rig.host.ScriptFile(rig.folder / "missing.key");
    rig.RightClickStop(stop, cmd::kImportVoice);
    // No: nothing goes out and the stop keeps its voice.
    WriteBytes(rig.folder / "Flute.key", {1, 2, 3});
    rig.host.ScriptFile(rig.folder / "Flute.key");
    rig.host.ScriptAnswer(MessageAnswer::kNo);
    const std::string tab = rig.TabText(stop);
    rig.RightClickStop(stop, cmd::kImportVoice);
    rig.host.ExpectScriptsUsed();
    ASSERT_EQ(rig.host.messages.size(), 3u);
    EXPECT_EQ(rig.host.messages[0].text, "Wrong voice format! ");
    EXPECT_EQ(rig.host.messages[1].text, "File not found! ");
    EXPECT_EQ(rig.TabText(stop), tab);
    // Nothing has emptied the record since the rig was built, so this covers all three attempts.
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ConsoleImport, AFilesModelWithoutALinkImportsNothing) {
    ImportRig rig;
    const std::string kyl = rig.folder / "organ.kyl";
    // The linked organ has no file yet, so Save asks for a name and uses up this script. Open
    // needs a second one for the same path.
    rig.host.ScriptFile(kyl);
    rig.Command(cmd::kSave);
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(kyl);
    rig.Command(cmd::kOpen);
    ASSERT_TRUE(rig.link().modelFromFile());
    // Save and Open have already shown dialogs, so the count is compared with this one and not
    // with zero.
    const size_t dialogs = rig.host.fileDialogs.size();
    rig.RightClickStop(rig.Stop(false), cmd::kImportVoice);
    rig.RightClickStop(rig.Stop(false), cmd::kGroupImport);
    EXPECT_EQ(rig.MessageTexts(), (std::vector<std::string>{CMaintenance::kNotLinkedText, CMaintenance::kNotLinkedText}));
    EXPECT_EQ(rig.host.fileDialogs.size(), dialogs);
    EXPECT_TRUE(rig.Sent().empty());
}

// ---- Group... -----------------------------------------------------------------------------------

struct GroupRecord {
    // In these tests 0 marks a voice to send and 1 a record that is passed over. Records of kind 5
    // and 6 stand first in the groups whose erase is checked.
    uint8_t kind;
    std::string name;
    int stop;
};

// Builds a group file: two fixed bytes, the record count with its low byte first, then 41 bytes a
// record. Two records give 4 + 2 * 41 = 86 bytes, and a count of 300 would be stored as 2C 01. In
// a record the kind is at 0, the name at 1 to 16 and the stop at 40. A shorter name is filled up
// with zeros and a longer one is cut at 16.
Bytes GroupFile(const std::vector<GroupRecord>& records) {
    Bytes out = {0x12, 0x34, static_cast<uint8_t>(records.size()), static_cast<uint8_t>(records.size() >> 8)};
    for (const GroupRecord& r : records) {
        Bytes rec(41, 0);
        rec[0] = r.kind;
        std::memcpy(rec.data() + 1, r.name.data(), std::min<size_t>(r.name.size(), 16));
        rec[40] = static_cast<uint8_t>(r.stop);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

TEST(ConsoleGroup, ErasesThenSendsEachVoiceNumberedInTheGroup) {
    ImportRig rig;
    const int a = rig.Stop(false, 0), b = rig.Stop(false, 1);
    WriteBytes(rig.folder / "A.key", Bytes(150, 1));
    WriteBytes(rig.folder / "B.key", Bytes(250, 2));
    const std::string path = rig.folder / "church.grp";
    WriteBytes(path, GroupFile({{6, "", 0}, {0, "A.key", a}, {1, "skipped", a}, {0, "B.key", b}}));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickSection(0);
    rig.host.ExpectScriptsUsed();
    EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{
                                      "You are attempting to upload a group of voices to the organ.  \nAll stored voices "
                                      "will be lost. Do you want to proceed? "});
    EXPECT_EQ(rig.organ().erasedAreas, std::vector<int>{0});
    EXPECT_EQ(rig.dialogs.waitCaptions, std::vector<std::string>{"  Erasing:  Please, Wait..."});
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 2u);
    // The numbering counts the voices to send, not the records: the group has four records, but
    // only two are voices.
    EXPECT_EQ(files[0].name, "A.key (1/2)");
    EXPECT_EQ(files[0].type, std::string("KEY") + static_cast<char>(a));
    EXPECT_EQ(files[1].name, "B.key (2/2)");
    EXPECT_EQ(files[1].type, std::string("KEY") + static_cast<char>(b));
    rig.Pump();
    EXPECT_EQ(rig.TabText(b), StopTabText(b, "B"));
}

// A voice for stop 127, which this organ does not have: the others go, and the user is told
// which was left out once the group is over.
TEST(ConsoleGroup, AVoiceForAStopThatIsNoVoiceStopIsLeftOutAndTheOthersGo) {
    ImportRig rig;
    const int a = rig.Stop(false, 0), b = rig.Stop(false, 1);
    WriteBytes(rig.folder / "A.key", Bytes(150, 1));
    WriteBytes(rig.folder / "B.key", Bytes(250, 2));
    const std::string path = rig.folder / "church.grp";
    // Tuba.key is never written to the folder and no dialog is scripted for it, so the record must
    // be dropped before its file is looked for. It is also dropped before the count, hence "1/2"
    // and "2/2" from three records.
    WriteBytes(path, GroupFile({{0, "A.key", a}, {0, "Tuba.key", 127}, {0, "B.key", b}}));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickSection(0);
    rig.host.ExpectScriptsUsed();
    EXPECT_EQ(rig.MessageTexts(),
              (std::vector<std::string>{"You are attempting to upload a group of voices to the organ.  \nAll stored "
                                        "voices will be lost. Do you want to proceed? ",
                                        "Not all of the group was sent: \nstop 127: not a voice stop of this organ, skipped"}));
    EXPECT_EQ(rig.host.messages.back().kind, platform::MessageKind::kWarning);
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "A.key (1/2)");
    EXPECT_EQ(files[1].name, "B.key (2/2)");
}

TEST(ConsoleGroup, AMissingVoiceIsLookedForWhereTheUserSaysAndThatFolderServesTheRest) {
    ImportRig rig;
    const int a = rig.Stop(false, 0), b = rig.Stop(false, 1), c = rig.Stop(false, 2);
    std::filesystem::create_directories(rig.folder / "voices");
    WriteBytes(rig.folder / "voices/A.key", Bytes(100, 1));
    WriteBytes(rig.folder / "voices/B.key", Bytes(100, 2));
    const std::string path = rig.folder / "g.grp";
    WriteBytes(path, GroupFile({{0, "A.key", a}, {0, "B.key", b}, {0, "C.key", c}}));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    // Scripted files are used in order: the group, then A, then C. B takes none, because the
    // folder chosen for A is searched for it.
    rig.host.ScriptFile(rig.folder / "voices/A.key");   // where A is: B is found there too
    rig.host.ScriptFile(std::nullopt);                    // C is nowhere: skipped
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(a, cmd::kGroupImport);
    rig.host.ExpectScriptsUsed();
    ASSERT_EQ(rig.host.fileDialogs.size(), 3u);
    EXPECT_EQ(rig.host.fileDialogs[1].options.initialName, "A.key");
    EXPECT_EQ(rig.host.fileDialogs[1].options.filter, "voice (*.key;*.ped)|*.key; *.ped||");
    EXPECT_EQ(rig.host.fileDialogs[2].options.initialName, "C.key");
    EXPECT_EQ(rig.host.messages.back().text, "C.key was not found. \nDo you want to continue? ");
    const auto& files = rig.organ().fileDump().filesReceived;
    ASSERT_EQ(files.size(), 2u);
    // C still counts in the total, unlike a record for a stop the organ lacks, as it is found
    // missing only when its turn comes.
    EXPECT_EQ(files[0].name, "A.key (1/3)");
    EXPECT_EQ(files[1].name, "B.key (2/3)");
}

TEST(ConsoleGroup, AVoiceThatWasNotLoadedAsksWhetherToGoOn) {
    ImportRig rig;
    const int manual = rig.Stop(false, 0), manual2 = rig.Stop(false, 1);
    WriteBytes(rig.folder / "W.ped", Bytes(100, 1));   // a pedal voice for a manual stop: refused
    WriteBytes(rig.folder / "B.key", Bytes(100, 2));
    const std::string path = rig.folder / "g.grp";
    WriteBytes(path, GroupFile({{0, "W.ped", manual}, {0, "B.key", manual2}}));
    rig.host.ScriptFile(path);
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    // The first answer starts the group, and this one stops it after the refused voice.
    rig.host.ScriptAnswer(MessageAnswer::kNo);
    rig.RightClickStop(manual, cmd::kGroupImport);
    rig.host.ExpectScriptsUsed();
    EXPECT_EQ(rig.MessageTexts(),
              (std::vector<std::string>{
                  "You are attempting to upload a group of voices to the organ.  \nAll stored voices will be lost. Do "
                  "you want to proceed? ",
                  resources::ErrorText(14), "W.ped was not loaded. \nDo you want to continue? "}));
    // The simulated organ lists a refused file too, so the one entry is W.ped and B was never
    // sent.
    ASSERT_EQ(rig.organ().fileDump().filesReceived.size(), 1u) << "stopped after the refused voice";
    // The voice lists were emptied and the organ asked for its voices again.
    const auto sent = rig.SentMessages();
    bool asked = false;
    // The request is looked for among all the messages, since its place among them is not what is
    // tested.
    for (const Bytes& m : sent) asked |= m == Bytes{0xF0, kDefaultManufacturerId, 0x2F, 0x00, 0x05, 0xF7};
    EXPECT_TRUE(asked);
}

TEST(ConsoleGroup, APortThatHangsUpEndsTheGroupWithoutFurtherQuestions) {
    ImportRig rig;
    const int a = rig.Stop(false, 0), b = rig.Stop(false, 1);
    // Slow status replies keep the first transfer running long enough for the port to hang up in
    // the middle of it.
    rig.organ().faults().statusStepMs = 5000;
    WriteBytes(rig.folder / "A.key", Bytes(100, 1));
    WriteBytes(rig.folder / "B.key", Bytes(100, 2));
    WriteBytes(rig.folder / "g.grp", GroupFile({{0, "A.key", a}, {0, "B.key", b}}));
    rig.host.ScriptFile(rig.folder / "g.grp");
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    int rounds = 0;
    // A copy of the pump is taken before it is replaced. The new one calls the copy, where calling
    // the member would call itself without end.
    const auto pump = rig.host.modalPump;
    rig.host.modalPump = [&] {
        // The test for exactly 20 hangs up once, and before the pump, so that the same round
        // already meets the closed port.
        if (++rounds == 20) rig.ports.device.hangUp();
        pump();
    };
    rig.RightClickStop(a, cmd::kGroupImport);
    EXPECT_EQ(rig.host.messages.size(), 2u) << "the group's question and the port's notice: "
                                            << testing::PrintToString(rig.MessageTexts());
    // Whether the organ lists A depends on how far the transfer had come, so none or one is
    // accepted.
    EXPECT_LE(rig.organ().fileDump().filesReceived.size(), 1u);
    EXPECT_EQ(rig.dialogs.progressShows, 1) << "B was not tried";
}

TEST(ConsoleGroup, RefusedGroupsAndAFailedEraseSendNoVoice) {
    ImportRig rig;
    const int a = rig.Stop(false, 0);
    WriteBytes(rig.folder / "A.key", Bytes(100, 1));
    // Each bad file is a valid group with one thing changed: its first byte, its length, or a name
    // that leads out of the group's folder. A.key exists, so a missing voice can't be the cause of
    // the refusal.
    Bytes wrongId = GroupFile({{0, "A.key", a}});
    wrongId[0] = 0x21;
    Bytes cut = GroupFile({{0, "A.key", a}});
    cut.pop_back();
    const Bytes outside = GroupFile({{0, "../A.key", a}});
    for (const Bytes& bad : {wrongId, cut, outside}) {
        rig.host.messages.clear();
        WriteBytes(rig.folder / "bad.grp", bad);
        rig.host.ScriptFile(rig.folder / "bad.grp");
        rig.RightClickStop(a, cmd::kGroupImport);
        EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{"Wrong group file format! "});
    }
    rig.host.messages.clear();
    rig.host.ScriptFile(rig.folder / "missing.grp");
    rig.RightClickStop(a, cmd::kGroupImport);
    EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{"File not found! "});
    // Checked before the erase below, which does send something.
    EXPECT_TRUE(rig.Sent().empty());

    // The erase fails: the erase says so, and the group ends there.
    rig.organ().faults().eraseError = 1;
    rig.host.messages.clear();
    WriteBytes(rig.folder / "g.grp", GroupFile({{5, "", 0}, {0, "A.key", a}}));
    rig.host.ScriptFile(rig.folder / "g.grp");
    rig.host.ScriptAnswer(MessageAnswer::kYes);
    rig.RightClickStop(a, cmd::kGroupImport);
    ASSERT_EQ(rig.host.messages.size(), 2u);
    EXPECT_EQ(rig.host.messages[1].text, "Error in erasing organ.");
    EXPECT_TRUE(rig.organ().fileDump().filesReceived.empty());
    // The list of received files could miss a transfer that was begun and broken off, so the
    // messages are also searched for a header.
    for (const Bytes& m : rig.SentMessages()) EXPECT_FALSE(IsDumpHeader(m));
}

}  // namespace
}  // namespace harmovel::test
