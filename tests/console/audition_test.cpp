// Audition inside the window, linked to the simulated organ: what a pressed curve column and a
// held knob sound, and that every note sounded ends with its note off, whatever ends it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "model/format.h"
#include "resources/strings.h"
#include "support/console_rig.h"
#include "toolkit/keyboard.h"
#include "toolkit/knob.h"
#include "toolkit/note_graph.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;

// A note on or off read back from the bytes the editor wrote.
struct NoteEvent {
    // Holds the meaning and not the status byte: a note on with velocity zero is stored as false,
    // the same as a real note off.
    bool on;
    int channel;
    int note;
    bool operator==(const NoteEvent&) const = default;
};

// Only feeds the failure messages. A press and release of note 70 on channel 0 reads "on 0:70 off
// 0:70 ".
std::string Describe(const std::vector<NoteEvent>& events) {
    std::string s;
    for (const NoteEvent& e : events)
        s += (e.on ? "on " : "off ") + std::to_string(e.channel) + ":" + std::to_string(e.note) + " ";
    return s;
}

// The channel messages among the written bytes (SysEx is skipped whole).
std::vector<NoteEvent> NoteEvents(const std::vector<uint8_t>& bytes) {
    std::vector<NoteEvent> events;
    // The loop header does not advance i; each branch below moves it past what it has read.
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t b = bytes[i];
        if (b == 0xF0) {
            while (i < bytes.size() && bytes[i] != 0xF7) ++i;
            // Steps over the closing F7. A SysEx without one has already run to the end of the
            // bytes, so the loop simply stops.
            ++i;
        } else if ((b & 0xE0) == 0x80 && i + 2 < bytes.size()) {
            // The mask E0 lets both note statuses through on all sixteen channels, 80 to 9F. The
            // bytes 92 46 00 give an off for channel 2, note 70, because a velocity of zero means
            // off.
            const bool on = (b & 0xF0) == 0x90 && bytes[i + 2] != 0;
            events.push_back({on, b & 0x0F, bytes[i + 1]});
            i += 3;
        } else {
            // Other bytes are passed one at a time. Data bytes lie below 80 and so cannot be taken
            // for a status. A note sent under running status, without its own status byte, would
            // not be seen.
            ++i;
        }
    }
    return events;
}

// Every note on is followed by its note off before another note sounds.
testing::AssertionResult NothingHangs(const std::vector<NoteEvent>& events) {
    // Empty while nothing sounds, otherwise the channel and note that the next event has to end.
    std::optional<std::pair<int, int>> sounding;
    for (const NoteEvent& e : events) {
        if (e.on) {
            if (sounding) return testing::AssertionFailure() << "two notes at once: " << Describe(events);
            sounding = std::pair{e.channel, e.note};
        } else {
            // The off must match both channel and note; an off for another note would leave the
            // first one sounding.
            if (!sounding || *sounding != std::pair{e.channel, e.note})
                return testing::AssertionFailure() << "an off without its on: " << Describe(events);
            sounding.reset();
        }
    }
    if (sounding) return testing::AssertionFailure() << "a note left sounding: " << Describe(events);
    return testing::AssertionSuccess();
}

// Starts each test linked, in the LP Edit view, with a long enough voice selected and the draw
// tool chosen. The order in the constructor matters: the voices to choose from are those of the
// linked organ's model.
struct AuditionRig : Rig {
    AuditionRig() {
        Link();
        EXPECT_TRUE(console->link().linked());
        console->OnCommand(cmd::kViewLpEdit);
        voice = SelectManual();
        EXPECT_NE(voice, nullptr);
        main().ToolStrip().SetValue(CNoteGraph::kToolDraw);
        // Sent hands over the bytes written since the last call, so this drops what linking and
        // selecting wrote.
        Sent();
    }
    // Takes the first voice in use with a compass of at least 72, looking from the second section
    // on. It is selected through its stop tab, as the window does it.
    VoiceEntry* SelectManual() {
        OrganModel& organ = *console->link().organ();
        for (size_t k = 1; k < organ.sections.size(); ++k)
            for (auto& v : organ.sections[k].voices)
                if (!v.isFree() && v.compass >= 72) {
                    console->SelectStopIndex(
                        console->stopsMapPage().IndexOfStopTab(console->stopsMapPage().FindStopTab(v.stopNumber)));
                    // Null if the selection did not land on this very voice. The search does not
                    // go on to another candidate.
                    return console->link().selectedVoice() == &v ? &v : nullptr;
                }
        return nullptr;
    }
    // The command is a toggle, so a second call would switch audition off again. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void TurnOn() {
        console->OnCommand(cmd::kAudition);
        ASSERT_TRUE(console->audition().enabled());
    }
    // The window point over a column of the level curve.
    gfx::Point OnColumn(int column) {
        // The column's rectangle is relative to the graph, so the origins of the page and the
        // graph are added. The point lies midway across the column, five pixels below the graph's
        // top.
        CNoteGraph& g = main().LevelGraph();
        const gfx::Rect c = g.ColumnRect(column).Normalized();
        return {main().GetLeft() + g.GetLeft() + (c.left + c.right) / 2, main().GetTop() + g.GetTop() + 5};
    }
    gfx::Point OnKnob(int tag) {
        CParamEditPage& page = console->paramEditPage();
        const CKnob& k = *page.Knob(tag);
        const int half = k.GetImage()->GetFrameWidth() / 2;
        // Twelve pixels above the middle of the knob's frame. Half the frame's width serves for
        // the height too.
        return {page.GetLeft() + k.GetLeft() + half, page.GetTop() + k.GetTop() + half - 12};
    }
    void Press(gfx::Point p, unsigned flags = platform::kMouseLeft) { console->OnLButtonDown(flags, p.x, p.y); }
    void Move(gfx::Point p) { console->OnMouseMove(platform::kMouseLeft, p.x, p.y); }
    void Release(gfx::Point p) { console->OnLButtonUp(0, p.x, p.y); }
    // Reading empties the record, so two calls in a row give first the events and then nothing.
    // The tests use this to tie events to a single step.
    std::vector<NoteEvent> Notes() { return NoteEvents(Sent()); }
    int channel() const { return voice->channel; }

    // Points into the linked organ's model, which owns the entry.
    VoiceEntry* voice = nullptr;
};

constexpr int kVolumeKnob = 37;

TEST(Audition, IsOffByDefaultAndThenAPressedColumnSoundsNothing) {
    AuditionRig rig;
    EXPECT_FALSE(rig.console->audition().enabled());
    EXPECT_FALSE(rig.console->IsCommandChecked(cmd::kAudition));
    rig.Press(rig.OnColumn(40));
    rig.Move(rig.OnColumn(10));
    rig.Release(rig.OnColumn(10));
    // Nothing was read in between, so this one check covers the press, the move and the release.
    EXPECT_TRUE(rig.Notes().empty());
}

TEST(Audition, APressedColumnSoundsItsNoteWhichFollowsThePointerUntilTheRelease) {
    AuditionRig rig;
    rig.TurnOn();
    EXPECT_TRUE(rig.console->IsCommandChecked(cmd::kAudition));
    const int ch = rig.channel();
    rig.Press(rig.OnColumn(40));
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{true, ch, 70}}));   // column 40: note 30 + 40
    rig.Move(rig.OnColumn(40));
    EXPECT_TRUE(rig.Notes().empty()) << "the same column sounds on";
    rig.Move(rig.OnColumn(10));
    // The vector compares in order: the old note must end before the new one starts.
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{false, ch, 70}, {true, ch, 40}}));
    rig.Release(rig.OnColumn(10));
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{false, ch, 40}}));
    EXPECT_FALSE(rig.console->link().soundingNote());
}

TEST(Audition, AHeldKnobSoundsTheTestNoteWhichCtrlOnTheKeyboardChooses) {
    AuditionRig rig;
    rig.TurnOn();
    rig.console->OnCommand(cmd::kViewParamEdit);
    rig.Sent();
    const int ch = rig.channel();
    const gfx::Point knob = rig.OnKnob(kVolumeKnob);
    rig.Press(knob);
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{true, ch, CAudition::kMiddleC}}));
    // Turning may write other messages; Notes picks out the note events alone.
    rig.Move({knob.x + 10, knob.y + 20});
    EXPECT_TRUE(rig.Notes().empty()) << "turning the knob keeps the note";
    rig.Release({knob.x + 10, knob.y + 20});
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{false, ch, CAudition::kMiddleC}}));

    // Ctrl and a key of the on-screen keyboard: that key is the test note; nothing sounds.
    CKeyboard& kb = rig.main().ManualKeyboard();
    const int y = kb.GetHeight() - 4;
    int x = kb.GetWidth() / 2;
    const int chosen = kb.NoteAt(x, y);
    // If the key under the point were middle C, the checks below could not tell a new choice from
    // the default.
    ASSERT_NE(chosen, CAudition::kMiddleC);
    const gfx::Point key{rig.main().GetLeft() + kb.GetLeft() + x, rig.main().GetTop() + kb.GetTop() + y};
    rig.Press(key, platform::kMouseLeft | platform::kMouseControl);
    rig.Release(key);
    EXPECT_TRUE(rig.Notes().empty());
    EXPECT_EQ(rig.console->audition().testNote(), chosen);
    EXPECT_EQ(rig.host.intSettings[CAudition::kTestNoteKey], chosen);
    EXPECT_EQ(rig.main().StatusValue().GetText(), std::string(NoteName(chosen)));
    rig.Press(knob);
    rig.Release(knob);
    EXPECT_EQ(rig.Notes(), (std::vector<NoteEvent>{{true, ch, chosen}, {false, ch, chosen}}));
}

// Each way a sounding note can end, while the column is still pressed.
TEST(Audition, EveryEndingSendsTheNoteOffFirst) {
    struct Ending {
        const char* name;
        std::function<void(AuditionRig&)> end;
    };
    const Ending endings[] = {
        {"view switch", [](AuditionRig& r) { r.console->OnCommand(cmd::kViewSetup); }},
        {"selection change", [](AuditionRig& r) { r.console->OnKeyDown(platform::kKeyNumpadAdd, 1, 0); }},
        {"focus lost", [](AuditionRig& r) { r.console->OnFocusLost(); }},
        {"unlink", [](AuditionRig& r) { r.main().LinkSwitch().SetValue(0); }},
        {"closing", [](AuditionRig& r) { r.console->OnClose(); }},
        {"audition off", [](AuditionRig& r) { r.console->OnCommand(cmd::kAudition); }},
    };
    for (const Ending& e : endings) {
        // A new rig for each ending, because an ending may leave the console closed, unlinked or
        // in another view.
        AuditionRig rig;
        rig.TurnOn();
        const gfx::Point at = rig.OnColumn(20);
        rig.Press(at);
        std::vector<NoteEvent> notes = rig.Notes();
        ASSERT_EQ(notes, (std::vector<NoteEvent>{{true, rig.channel(), 50}})) << e.name;
        e.end(rig);
        std::vector<NoteEvent> after = rig.Notes();
        // front() needs at least one event, and going on with the next ending reports them all in
        // one run.
        if (after.empty()) {
            ADD_FAILURE() << e.name << ": no note off";
            continue;
        }
        // Only the first event is fixed. An ending may sound a new note while the button is still
        // down; NothingHangs then judges the whole sequence, including the release.
        EXPECT_EQ(after.front(), (NoteEvent{false, notes[0].channel, 50})) << e.name << ": " << Describe(after);
        notes.insert(notes.end(), after.begin(), after.end());
        rig.Release(at);
        const std::vector<NoteEvent> rest = rig.Notes();
        notes.insert(notes.end(), rest.begin(), rest.end());
        EXPECT_TRUE(NothingHangs(notes)) << e.name;
        EXPECT_FALSE(rig.console->link().soundingNote()) << e.name;
    }
}

// The line is gone: its note off cannot reach the organ, but the editor holds no note after it,
// and nothing sounds again until the next link.
TEST(Audition, AHangUpLeavesNoNoteBehind) {
    AuditionRig rig;
    rig.TurnOn();
    const gfx::Point at = rig.OnColumn(20);
    rig.Press(at);
    ASSERT_TRUE(rig.console->link().soundingNote());
    rig.Sent();
    rig.host.ScriptAnswer(platform::MessageAnswer::kOk);   // the notice of the hang-up
    rig.ports.device.hangUp();
    rig.Pump();
    EXPECT_FALSE(rig.console->link().linked());
    EXPECT_FALSE(rig.console->link().soundingNote());
    // On a live link another column would start a new note.
    rig.Move(rig.OnColumn(30));
    rig.Release(rig.OnColumn(30));
    EXPECT_TRUE(rig.Notes().empty());
}

TEST(Audition, NothingSoundsWhileUnlinked) {
    AuditionRig rig;
    rig.TurnOn();
    // With audition on and a voice still selected, the missing link is the one thing left that can
    // keep the presses silent.
    rig.console->link().ClearLinked();   // the model and the selection stay
    ASSERT_NE(rig.console->link().selectedVoice(), nullptr);
    rig.Press(rig.OnColumn(20));
    rig.Move(rig.OnColumn(25));
    rig.Release(rig.OnColumn(25));
    rig.console->OnCommand(cmd::kViewParamEdit);
    const gfx::Point knob = rig.OnKnob(kVolumeKnob);
    rig.Press(knob);
    rig.Release(knob);
    EXPECT_TRUE(rig.Notes().empty());
}

TEST(Audition, TheSettingIsRemembered) {
    AuditionRig rig;
    rig.TurnOn();
    EXPECT_EQ(rig.host.intSettings[CAudition::kEnabledKey], 1);
    {
        // A second console on the same host stands for the next start of the program and reads the
        // stored setting.
        CConsole next(rig.host, rig.ports, &rig.dialogs);
        EXPECT_TRUE(next.audition().enabled());
    }
    rig.console->OnCommand(cmd::kAudition);
    EXPECT_EQ(rig.host.intSettings[CAudition::kEnabledKey], 0);
    CConsole next(rig.host, rig.ports, &rig.dialogs);
    EXPECT_FALSE(next.audition().enabled());
}

}  // namespace
}  // namespace harmovel::test
