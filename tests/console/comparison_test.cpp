// File, Compare With (a file, the organ now) and View, End Comparison through the window: the
// Stops MAP marks the stops whose voice differs, and nothing is sent to the organ.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "comm/serial_port.h"
#include "console/comparison.h"
#include "console/organ_reader.h"
#include "file_rig.h"
#include "model/format.h"
#include "resources/context_menus.h"
#include "support/golden.h"
#include "toolkit/note_graph.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

using namespace resources;

// The stops whose tabs are marked.
std::set<int> MarkedStops(FileRig& rig) {
    // A tab's value is its stop number, so the result can be compared with stop numbers taken from
    // the model.
    std::set<int> out;
    CStopsMapPage& map = rig.c().stopsMapPage();
    for (int i = 0; i < map.GetStopTabCount(); ++i)
        if (map.IsStopTabMarked(i)) out.insert(static_cast<int>(map.GetStopTab(i)->GetValue()));
    return out;
}

// The linked organ's configuration with known differences in three stops: a volume, a stop
// drawn the other way, a voice moved to another stop.
struct Differences {
    std::string path;
    // The stops expected to be marked when the file and the unedited organ are compared, whichever
    // of them the window shows.
    std::set<int> stops;
};
// Edits a copy of the configuration, so the organ's model stays as it was. The rig must hold a
// configuration already, usually from Link.
Differences EditedFile(FileRig& rig) {
    files::ConfigurationFile config = rig.Current();
    // The pointers lead into config, so its sections must not grow or shrink while they are used.
    std::vector<VoiceEntry*> named;
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) named.push_back(&v);
    // The edits below reach index 11, which takes twelve voices in use.
    EXPECT_GE(named.size(), 12u);
    Differences d;
    // Flipping the lowest bit always gives a different value and moves it by one at most: 64
    // becomes 65, and 65 becomes 64.
    named[1]->volume ^= 1;
    named[5]->active ^= 1;
    // Both numbers are kept first, since the first assignment overwrites one of them.
    const uint8_t tenth = named[10]->stopNumber, eleventh = named[11]->stopNumber;
    named[10]->stopNumber = eleventh;  // the two voices trade stops
    named[11]->stopNumber = tenth;
    // The trade touches two stops, so four numbers go in. The volume and active edits leave their
    // voices' stop numbers alone, so reading them here is still right.
    d.stops = {named[1]->stopNumber, named[5]->stopNumber, tenth, eleventh};
    // The name without its folder and extension is what the comparison later shows as its label.
    d.path = rig.folder / "St Mary 2026-11-03.kyl";
    EXPECT_TRUE(files::SaveConfigurationFile(d.path, config));
    return d;
}

TEST(ConsoleComparison, TheStopsThatDifferAreMarkedUntilTheComparisonEnds) {
    FileRig rig;
    rig.Link();
    ASSERT_TRUE(rig.link().linked());
    ASSERT_NE(rig.MenuItemOf(cmd::kEndComparison), nullptr);
    EXPECT_FALSE(rig.MenuItemOf(cmd::kEndComparison)->enabled);
    ASSERT_NE(rig.MenuItemOf(cmd::kCompareWithSnapshot), nullptr);
    EXPECT_FALSE(rig.MenuItemOf(cmd::kCompareWithSnapshot)->enabled) << "no library window to choose in";
    const Differences d = EditedFile(rig);
    // Clears what linking wrote, so that the empty check further down speaks of the comparison
    // alone.
    rig.Sent();

    // The answer of the file dialog is set before the command that opens it.
    rig.host.ScriptFile(d.path);
    rig.Command(cmd::kCompareWith);
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_FALSE(rig.host.fileDialogs[0].save);
    EXPECT_EQ(rig.host.fileDialogs[0].options.title, CComparison::kFileDialogTitle) << "not the Open dialog's caption";
    ASSERT_TRUE(rig.c().comparison().active());
    EXPECT_EQ(rig.c().comparison().label(), "St Mary 2026-11-03");
    EXPECT_EQ(MarkedStops(rig), d.stops);
    // The status line says at once how much differs.
    EXPECT_EQ(rig.main().StatusCaption().GetText(), CComparison::kStartedCaption);
    EXPECT_EQ(rig.main().StatusValue().GetText(), FormatText(CComparison::kStopsDifferFormat, d.stops.size()));
    EXPECT_TRUE(rig.MenuItemOf(cmd::kEndComparison)->enabled);
    EXPECT_TRUE(rig.Sent().empty()) << "a comparison sends nothing";

    // The view is switched after the check that nothing was sent, so the check does not cover
    // anything the switch itself might write.
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewStopsMap));
    EXPECT_TRUE(MatchesGolden(rig.c().Picture(), "console_compare_stops"));

    rig.Command(cmd::kEndComparison);
    EXPECT_FALSE(rig.c().comparison().active());
    EXPECT_TRUE(MarkedStops(rig).empty());
    EXPECT_FALSE(rig.MenuItemOf(cmd::kEndComparison)->enabled);
}

TEST(ConsoleComparison, AnEditThatMatchesTheFileTakesTheMarkAway) {
    FileRig rig;
    rig.Link();
    files::ConfigurationFile config = rig.Current();
    VoiceEntry* first = nullptr;
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!first && !v.isFree()) first = &v;
    ASSERT_NE(first, nullptr);
    // Only the copy that goes to the file is changed; the organ's model keeps the old volume, and
    // that makes the one difference.
    first->volume ^= 1;
    const int stop = first->stopNumber;
    const std::string path = rig.folder / "one.kyl";
    ASSERT_TRUE(files::SaveConfigurationFile(path, config));
    ASSERT_TRUE(rig.c().comparison().Start(path));
    EXPECT_EQ(MarkedStops(rig), std::set<int>{stop});
    // The organ reports the file's value for that voice: nothing differs any more.
    VoiceEntry* voice = rig.model()->findByStop(stop);
    // This is the voice in the window's model, while first points into the copy. Both carry the
    // same stop number, which is how the one is found from the other.
    ASSERT_NE(voice, nullptr);
    voice->volume = first->volume;
    // The test sets the field itself and then passes the change on, as a report from the organ
    // would. The comparison must follow without being started again.
    rig.c().VoiceValueChanged(*voice, kVolume, voice->volume);
    EXPECT_TRUE(MarkedStops(rig).empty());
    // The marks could be gone while a difference remained in the result, so the result is checked
    // as well.
    EXPECT_TRUE(rig.c().comparison().diff().equal());
}

// Right click on the tab of `stop`, choosing `command` from the menu that opens.
const platform::Menu& RightClickStop(FileRig& rig, int stop, int command) {
    CStopsMapPage& map = rig.c().stopsMapPage();
    const CTabButton* tab = map.FindStopTab(stop);
    // The stop must have a tab. A failure is recorded here, but the helper goes on and uses the
    // pointer.
    EXPECT_NE(tab, nullptr) << stop;
    // The choice is set before the click, so that it is ready when the menu opens. Zero chooses
    // nothing.
    rig.host.ScriptPopupChoice(command);
    // The tab's place is relative to the page, so the page's origin is added, and a few pixels to
    // land inside the tab.
    const int x = map.GetLeft() + tab->GetLeft() + 6, y = map.GetTop() + tab->GetTop() + 5;
    rig.host.events->OnRButtonDown(platform::kMouseRight, x, y);
    rig.host.events->OnRButtonUp(0, x, y);
    // The result refers into the host's list of popups, so read it before the next right click
    // adds another.
    return rig.host.popups.back().menu;
}

TEST(ConsoleComparison, TakingAllDifferencesOfAStopIsOneEditTheUserCanUndo) {
    FileRig rig;
    rig.Link();
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewStopsMap));
    files::ConfigurationFile config = rig.Current();
    std::vector<VoiceEntry*> named;
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) named.push_back(&v);
    ASSERT_GE(named.size(), 2u);
    VoiceEntry* changed = named[0];
    const VoiceEntry* same = named[1];
    const int stop = changed->stopNumber;
    // The values are read before the edit, because changed points into the copy that is about to
    // be altered. They serve both the check after taking and the one after the undo.
    const uint8_t volume = changed->volume, attack = changed->attack;
    changed->volume ^= 1;
    changed->attack ^= 1;
    const std::string path = rig.folder / "two.kyl";
    ASSERT_TRUE(files::SaveConfigurationFile(path, config));
    ASSERT_TRUE(rig.c().comparison().Start(path));
    ASSERT_EQ(MarkedStops(rig), std::set<int>{stop});
    // Drops the earlier bytes, so that the message counts below start from zero.
    rig.Sent();

    // A stop that does not differ offers the item greyed; choosing nothing changes nothing.
    const platform::Menu& plain = RightClickStop(rig, same->stopNumber, 0);
    ASSERT_FALSE(plain.items.empty());
    // The item is looked for at the end of the menu, after whatever else the menu offers.
    EXPECT_EQ(plain.items.back().command, cmd::kTakeStopDifferences);
    EXPECT_FALSE(plain.items.back().enabled);

    const platform::Menu& menu = RightClickStop(rig, stop, cmd::kTakeStopDifferences);
    EXPECT_EQ(menu.items.back().text, "Take all differences of this stop");
    EXPECT_TRUE(menu.items.back().enabled);
    // Looked up in the window's model; changed still points into the copy saved to the file and
    // would show the file's values whatever the command did.
    const VoiceEntry* voice = rig.model()->findByStop(stop);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->volume, volume ^ 1);
    EXPECT_EQ(voice->attack, attack ^ 1);
    EXPECT_TRUE(MarkedStops(rig).empty());
    // Each field taken goes to the organ as a message of its own. The undo below sends two more,
    // since the organ has to get both old values back.
    EXPECT_EQ(rig.SentMessages().size(), 2u) << "the volume and the attack";

    // One step back: both values as they were, and the stop differs again.
    rig.Command(cmd::kUndo);
    EXPECT_EQ(voice->volume, volume);
    EXPECT_EQ(voice->attack, attack);
    EXPECT_EQ(MarkedStops(rig), std::set<int>{stop});
    EXPECT_EQ(rig.SentMessages().size(), 2u);
}

TEST(ConsoleComparison, ParamEditMarksTheKnobsThatDifferAndTheStatusLineShowsBothValues) {
    FileRig rig;
    rig.Link();
    files::ConfigurationFile config = rig.Current();
    VoiceEntry* changed = nullptr;
    // The volume is shown as its distance from 64, so a voice at 64 would read +0. Such a voice is
    // passed over.
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!changed && !v.isFree() && v.volume != 64) changed = &v;
    ASSERT_NE(changed, nullptr);
    const int stop = changed->stopNumber;
    const int volume = changed->volume;
    // The status line subtracts 64 here too: 62 - 64 gives the -2 expected below.
    changed->volume = 62;  // shown as -2
    ASSERT_TRUE(files::SaveConfigurationFile(rig.folder / "St Mary 2026-11-03.kyl", config));
    ASSERT_TRUE(rig.c().comparison().Start(rig.folder / "St Mary 2026-11-03.kyl"));
    CStopsMapPage& map = rig.c().stopsMapPage();
    // Selection goes by the tab's index and not by the stop number, so the tab is found first.
    // Marks on the knobs belong to the selected voice.
    rig.c().SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(stop)));
    ASSERT_EQ(rig.link().selectedVoice()->stopNumber, stop);

    CParamEditPage& page = rig.c().paramEditPage();
    EXPECT_EQ(page.FindControl(VoiceFieldTag(kVolume))->GetMark(), CStopsMapPage::kDifferenceMark);
    // The attack is equal on both sides, which shows that marks are set per field and not for the
    // whole voice.
    EXPECT_EQ(page.FindControl(VoiceFieldTag(kAttack))->GetMark(), gfx::kNoColour);
    rig.c().StatusText(VoiceFieldTag(kVolume));
    EXPECT_EQ(rig.main().StatusCaption().GetText(), FormatText("Volume: %+d now,", volume - 64));
    EXPECT_EQ(rig.main().StatusValue().GetText(), "-2 in St Mary 2026-11-03");
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewParamEdit));
    // Asked again after the view switch, so that the picture is taken with the volume's two values
    // in the status line.
    rig.c().StatusText(VoiceFieldTag(kVolume));
    EXPECT_TRUE(MatchesGolden(rig.c().Picture(), "console_compare_param"));
    rig.c().StatusText(VoiceFieldTag(kAttack));
    // A field that does not differ gets a caption without the "now," that introduces the pair of
    // values.
    EXPECT_EQ(rig.main().StatusCaption().GetText().find(" now,"), std::string::npos);
    // Another voice: its knobs are not marked.
    rig.c().SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(stop)) == 0 ? 1 : 0);
    EXPECT_EQ(page.FindControl(VoiceFieldTag(kVolume))->GetMark(), gfx::kNoColour);
    rig.Command(cmd::kEndComparison);
    // Back to the voice that did differ. Its knob would be marked here if ending the comparison
    // had left the marks in place.
    rig.c().SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(stop)));
    EXPECT_EQ(page.FindControl(VoiceFieldTag(kVolume))->GetMark(), gfx::kNoColour);
}

TEST(ConsoleComparison, TakeTheOtherValueOnAKnobIsAnEditTheUserCanUndo) {
    FileRig rig;
    rig.Link();
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewParamEdit));
    VoiceEntry* voice = rig.link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    files::ConfigurationFile config = rig.Current();
    // Flipping the two lowest bits always gives another value: 64 becomes 67, and 62 becomes 61.
    const uint8_t volume = voice->volume, other = static_cast<uint8_t>(voice->volume ^ 3);
    // The selected voice lives in the window's model, so its counterpart in the copy is found by
    // stop number.
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == voice->stopNumber) v.volume = other;
    ASSERT_TRUE(files::SaveConfigurationFile(rig.folder / "other.kyl", config));
    ASSERT_TRUE(rig.c().comparison().Start(rig.folder / "other.kyl"));
    rig.Sent();

    // A right click on the marked knob, and the menu's one item.
    CParamEditPage& page = rig.c().paramEditPage();
    CControl* knob = page.FindControl(VoiceFieldTag(kVolume));
    ASSERT_EQ(knob->GetMark(), CStopsMapPage::kDifferenceMark);
    rig.host.ScriptPopupChoice(cmd::kTakeOtherValue);
    // Eighteen pixels in from the knob's corner, with the page's origin added, because mouse
    // events carry window coordinates.
    const int x = page.GetLeft() + knob->GetLeft() + 18, y = page.GetTop() + knob->GetTop() + 18;
    rig.host.events->OnRButtonDown(platform::kMouseRight, x, y);
    rig.host.events->OnRButtonUp(0, x, y);
    ASSERT_FALSE(rig.host.popups.empty());
    EXPECT_EQ(rig.host.popups.back().menu.items.front().text, "Take the other value");
    EXPECT_EQ(voice->volume, other);
    EXPECT_EQ(knob->GetValue(), static_cast<float>(other)) << "the knob shows the value taken";
    EXPECT_EQ(knob->GetMark(), gfx::kNoColour);
    // One field was taken, so one message goes out; bytes from before were dropped above.
    EXPECT_EQ(rig.SentMessages().size(), 1u);
    rig.Command(cmd::kUndo);
    EXPECT_EQ(voice->volume, volume);
    // The undo restores the old value, and with it the difference: the comparison is still on
    // after a value was taken.
    EXPECT_EQ(knob->GetMark(), CStopsMapPage::kDifferenceMark);
    // A knob that does not differ opens no menu.
    const size_t popups = rig.host.popups.size();
    CControl* attack = page.FindControl(VoiceFieldTag(kAttack));
    rig.host.events->OnRButtonDown(platform::kMouseRight, page.GetLeft() + attack->GetLeft() + 18,
                                   page.GetTop() + attack->GetTop() + 18);
    EXPECT_EQ(rig.host.popups.size(), popups);
}

TEST(ConsoleComparison, LpEditDrawsTheOtherCurveOverTheVoicesOwn) {
    FileRig rig;
    rig.Link();
    VoiceEntry* voice = rig.link().selectedVoice();
    ASSERT_NE(voice, nullptr);
    files::ConfigurationFile config = rig.Current();
    // The curve falls by one step for every two columns. Column 0 holds neutral + 20, columns 70
    // and 71 both hold neutral + 20 - 35.
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == voice->stopNumber)
                for (int k = 0; k < kCompColumns; ++k) v.levelComp[k] = static_cast<uint8_t>(kNeutralComp + 20 - k / 2);
    ASSERT_TRUE(files::SaveConfigurationFile(rig.folder / "curves.kyl", config));
    ASSERT_TRUE(rig.c().comparison().Start(rig.folder / "curves.kyl"));
    CNoteGraph* level = rig.main().Graph(CMainPage::kTagLevelGraph);
    CNoteGraph* pitch = rig.main().Graph(CMainPage::kTagPitchGraph);
    ASSERT_EQ(level->Overlay().size(), static_cast<size_t>(kCompColumns));
    // The overlay holds distances from neutral and not the stored bytes: 20 in the first column
    // and 20 - 35 = -15 in column 71.
    EXPECT_EQ(level->Overlay()[0], 20.0f);
    EXPECT_EQ(level->Overlay()[71], 20.0f - 35.0f);
    EXPECT_TRUE(pitch->Overlay().empty()) << "the file does not know the pitch curve";
    rig.main().ViewSelector().SetValue(static_cast<float>(CMainPage::kViewLpEdit));
    EXPECT_TRUE(MatchesGolden(rig.c().Picture(), "console_compare_curves"));
    rig.Command(cmd::kEndComparison);
    EXPECT_TRUE(level->Overlay().empty());
}

TEST(ConsoleComparison, WithoutAConfigurationOrWithABadFileNothingStarts) {
    FileRig rig;
    const std::string path = rig.folder / "broken.kyl";
    // Three bytes that do not make a configuration. The same file is offered twice, first with
    // nothing in the window and then with a linked organ, and the two refusals must read
    // differently.
    WriteBytes(path, {1, 2, 3});
    rig.host.ScriptFile(path);
    rig.Command(cmd::kCompareWith);
    EXPECT_FALSE(rig.c().comparison().active());
    ASSERT_FALSE(rig.host.messages.empty());
    EXPECT_EQ(rig.host.messages.back().text, CComparison::kNothingToCompare);
    rig.Link();
    rig.host.ScriptFile(path);
    rig.Command(cmd::kCompareWith);
    EXPECT_FALSE(rig.c().comparison().active());
    // With a configuration present the refusal has to speak of something else than a missing one,
    // and must not be blank.
    EXPECT_NE(rig.host.messages.back().text, CComparison::kNothingToCompare);
    EXPECT_FALSE(rig.host.messages.back().text.empty());
}

// The window shows the file at `path` without the organ: the Link switch off, then File, Open.
void ShowOffline(FileRig& rig, const std::string& path) {
    // Unlinking comes first, so that the file opened next is shown by itself and not beside a live
    // organ.
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(path);
    rig.Command(cmd::kOpen);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_TRUE(rig.link().modelFromFile());
    ASSERT_FALSE(rig.link().linked());
}

// The configuration the window shows, as Save would write it.
files::Bytes ShownBytes(FileRig& rig) { return files::SerializeConfiguration(rig.Current()); }

TEST(ConsoleComparison, TheOrganNowIsReadBesideTheFileShownAndItsDifferencesMarked) {
    FileRig rig;
    rig.Link();
    // Made while linked, because the edits start from the organ's own configuration. The organ
    // keeps the original, and so differs from the file in d.stops.
    const Differences d = EditedFile(rig);
    ASSERT_NE(rig.MenuItemOf(cmd::kCompareWithOrgan), nullptr);
    EXPECT_FALSE(rig.MenuItemOf(cmd::kCompareWithOrgan)->enabled) << "linked, the window shows the organ now";
    // The command is sent although its menu item is disabled, to see that it refuses by itself and
    // says why.
    rig.Command(cmd::kCompareWithOrgan);
    EXPECT_FALSE(rig.c().comparison().active());
    EXPECT_EQ(rig.host.messages.back().text, CComparison::kShowsTheOrganNow);

    ShowOffline(rig, d.path);
    EXPECT_TRUE(rig.MenuItemOf(cmd::kCompareWithOrgan)->enabled);
    // The serialized configuration is kept to prove that reading the organ leaves the file's model
    // alone, byte for byte.
    const files::Bytes shown = ShownBytes(rig);
    // The refusal above has left a message, so success is told by the count not growing.
    const size_t boxes = rig.host.messages.size();
    // The organ's reports come a few bytes a round, as over the line, so the bar moves.
    rig.ports.device.setChunkSize(64);
    // Runs while the progress box is up and keeps both sides going: it serves the user's part,
    // lets the simulated organ act, then moves one portion of bytes over the line.
    rig.host.modalPump = [&rig] {
        rig.dialogs.ServeUser();
        rig.organ().tick(rig.host.Now());
        rig.ports.device.pumpOnce();
    };
    rig.Command(cmd::kCompareWithOrgan);
    ASSERT_TRUE(rig.c().comparison().active());
    EXPECT_EQ(rig.host.messages.size(), boxes) << rig.host.messages.back().text;
    EXPECT_EQ(rig.c().comparison().label(), CComparison::kOrganNowLabel);
    // The same stops as when the organ is shown and the file is the other side: which side the
    // window shows makes no difference to the marks.
    EXPECT_EQ(MarkedStops(rig), d.stops);
    EXPECT_EQ(rig.main().StatusValue().GetText(), FormatText(CComparison::kStopsDifferFormat, d.stops.size()));
    // Read with its progress shown; the window still shows the file, unlinked.
    EXPECT_EQ(rig.dialogs.progressShows, 1);
    EXPECT_EQ(rig.dialogs.progressCloses, 1);
    ASSERT_FALSE(rig.dialogs.progressTitles.empty());
    EXPECT_EQ(rig.dialogs.progressTitles.front(), COrganReader::kTitle);
    ASSERT_FALSE(rig.dialogs.progressPositions.empty());
    // The bar has to have moved on between its first and last position; the small chunks above
    // give it several steps.
    EXPECT_GT(rig.dialogs.progressPositions.back(), rig.dialogs.progressPositions.front());
    EXPECT_TRUE(rig.link().modelFromFile());
    EXPECT_FALSE(rig.link().linked());
    EXPECT_EQ(ShownBytes(rig), shown);
    EXPECT_TRUE(rig.MenuItemOf(cmd::kEndComparison)->enabled);

    // The status line of a knob that differs names the organ; taking the stop's differences is
    // one edit of the file's model, and an undo takes it back.
    int volumeStop = -1;
    // Looks for a stop with a differing volume on the side of the window, since that one can be
    // selected by its tab. With several, the last wins; -1 means none was found.
    for (const VoiceDiff& v : rig.c().comparison().diff().voices)
        for (const FieldDiff& f : v.fields)
            if (f.parameter == kVolume && v.stopA) volumeStop = *v.stopA;
    ASSERT_GE(volumeStop, 0);
    CStopsMapPage& map = rig.c().stopsMapPage();
    rig.c().SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(volumeStop)));
    ASSERT_EQ(rig.link().selectedVoice()->stopNumber, volumeStop);
    const uint8_t fileVolume = rig.link().selectedVoice()->volume;
    // Both volumes are read before the differences are taken, for afterwards the model holds the
    // organ's value and nothing is left to differ.
    const std::optional<int> organVolume = rig.c().comparison().OtherValue(kVolume);
    ASSERT_TRUE(organVolume.has_value());
    rig.c().StatusText(VoiceFieldTag(kVolume));
    const std::string value = rig.main().StatusValue().GetText();
    // Compares the end of the text alone, as the number in front depends on the organ. In "-2 in
    // the organ now" the last 17 characters are kept.
    EXPECT_EQ(value.substr(value.size() - std::string(" in the organ now").size()), " in the organ now") << value;
    ASSERT_TRUE(rig.c().comparison().TakeStopDifferences(volumeStop));
    EXPECT_EQ(rig.link().selectedVoice()->volume, *organVolume);
    // Only this stop loses its mark; the others of d.stops may still carry theirs.
    EXPECT_EQ(MarkedStops(rig).count(volumeStop), 0u);
    rig.Command(cmd::kUndo);
    EXPECT_EQ(rig.link().selectedVoice()->volume, fileVolume);
    EXPECT_EQ(MarkedStops(rig), d.stops);
    rig.Command(cmd::kEndComparison);
    EXPECT_TRUE(MarkedStops(rig).empty());
}

// A read of the organ that fails or that the user cancels says why and leaves the window as it
// was, a comparison that was on included; the line is the window's again afterwards.
TEST(ConsoleComparison, AReadOfTheOrganThatFailsOrIsCancelledChangesNothing) {
    struct Case {
        const char* what;
        // arrange brings the fault about just before the read, and mend takes it away so that the
        // same rig can read again.
        std::function<void(FileRig&)> arrange, mend;
        // The reason that must appear inside the message about the organ not being read.
        std::string why;
    };
    // For the box the user closes, 0 closes it at the first update and -1 leaves it open. The
    // hang-up has nothing to mend: the next command must manage on its own.
    const Case cases[] = {
        {"a silent organ", [](FileRig& r) { r.organ().faults().silent = true; },
         [](FileRig& r) { r.organ().faults().silent = false; }, COrganReader::kNoAnswer},
        {"an organ that answers all but who it is", [](FileRig& r) { r.organ().faults().ignoreIdentity = true; },
         [](FileRig& r) { r.organ().faults().ignoreIdentity = false; }, COrganReader::kNoAnswer},
        {"an organ that stops after its code", [](FileRig& r) { r.organ().faults().stallAfterOrganCode = true; },
         [](FileRig& r) { r.organ().faults().stallAfterOrganCode = false; }, COrganReader::kStoppedAnswering},
        {"the user closes the box", [](FileRig& r) { r.dialogs.closeProgressAtUpdate = 0; },
         [](FileRig& r) { r.dialogs.closeProgressAtUpdate = -1; }, COrganReader::kCancelled},
        {"the line hangs up", [](FileRig& r) { r.ports.device.hangUp(); }, [](FileRig&) {}, kPortDisconnectedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that no fault, message or comparison carries over.
        FileRig rig;
        rig.Link();
        // Saved before the edits, so it equals what the organ holds. The edited file therefore
        // differs from it in the same stops as from the organ.
        const std::string original = rig.folder / "original.kyl";
        ASSERT_TRUE(files::SaveConfigurationFile(original, rig.Current()));
        const Differences d = EditedFile(rig);
        ShowOffline(rig, d.path);
        // Puts a comparison in place before the read, which must survive the failure with its
        // label and marks.
        ASSERT_TRUE(rig.c().comparison().Start(original));
        const files::Bytes shown = ShownBytes(rig);

        c.arrange(rig);
        rig.Command(cmd::kCompareWithOrgan);
        ASSERT_FALSE(rig.host.messages.empty());
        // The last message is compared in full, with the reason put in, so a failure reported for
        // the wrong cause is caught.
        EXPECT_EQ(rig.host.messages.back().text, FormatText(CComparison::kOrganNotReadFormat, c.why.c_str()));
        EXPECT_TRUE(rig.c().comparison().active());
        EXPECT_EQ(rig.c().comparison().label(), "original");
        EXPECT_EQ(MarkedStops(rig), d.stops);
        EXPECT_EQ(ShownBytes(rig), shown);
        EXPECT_TRUE(rig.link().modelFromFile());
        EXPECT_FALSE(rig.link().linked());
        // A box still open here would mean that the failed read had not closed its progress.
        EXPECT_EQ(rig.dialogs.shownProgress, nullptr) << "no box is left open";

        // Once the fault is gone the organ reads, and the line links again as ever.
        c.mend(rig);
        rig.Command(cmd::kCompareWithOrgan);
        // The marks are the same for both comparisons, so it is the label that shows the organ has
        // taken the place of the file.
        EXPECT_EQ(rig.c().comparison().label(), CComparison::kOrganNowLabel);
        EXPECT_EQ(MarkedStops(rig), d.stops);
        // Linking needs the same line that the read used, so this fails if the read still held it.
        // The file's model then gives way to the organ's.
        rig.Link();
        EXPECT_TRUE(rig.link().linked());
        EXPECT_FALSE(rig.link().modelFromFile());
    }
}

}  // namespace
}  // namespace harmovel::test
