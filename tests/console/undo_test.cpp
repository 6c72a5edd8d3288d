// Undo and redo in the window, linked to the simulated organ: one step per gesture, the bytes
// an undo sends, what it shows, and when the history is kept or cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/messages.h"
#include "console/console.h"
#include "model/format.h"
#include "resources/strings.h"
#include "support/console_rig.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/setup_page.h"
#include "views/stops_map_page.h"
#include "toolkit/note_graph.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;
namespace cmd = resources::cmd;

struct UndoRig : Rig {
    UndoRig() : Rig(Model(0x61, 0x00)) {
        Link();
        EXPECT_TRUE(console->link().linked());
        Sent();
    }
    VoiceEntry& selected() { return *console->link().selectedVoice(); }
    CKnob& Volume() { return *console->paramEditPage().Knob(CParamEditPage::kTagVolume); }
    // Drags the volume knob from its centre's left down to (dx, dy) from its centre.
    void DragVolume(std::vector<gfx::Point> offsets) {
        CParamEditPage& page = console->paramEditPage();
        const CKnob& k = Volume();
        const int half = k.GetImage()->GetFrameWidth() / 2;
        auto at = [&](gfx::Point d) {
            return gfx::Point{page.GetLeft() + k.GetLeft() + half + d.x, page.GetTop() + k.GetTop() + half + d.y};
        };
        const gfx::Point first = at(offsets.front());
        console->OnLButtonDown(platform::kMouseLeft, first.x, first.y);
        for (size_t i = 1; i < offsets.size(); ++i) {
            const gfx::Point p = at(offsets[i]);
            console->OnMouseMove(platform::kMouseLeft, p.x, p.y);
        }
        const gfx::Point last = at(offsets.back());
        console->OnLButtonUp(0, last.x, last.y);
    }
    Bytes VolumeMessage(const VoiceEntry& v, int value) {
        return BuildVoiceParameter(M, v.channel, 'v', v.voiceIdHigh, v.voiceIdLow, static_cast<uint8_t>(value));
    }
    const platform::MenuItem& Item(int command) {
        for (const auto& top : host.menuBar.items)
            for (const auto& item : top.items)
                if (item.command == command) return item;
        throw std::runtime_error("no such item");
    }
    const CEditHistory& history() { return console->editCommands().history(); }
};

TEST(ConsoleUndo, AKnobDragIsOneStepAndUndoSendsTheOldValueRedoTheNew) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const int old = v.volume;
    EXPECT_FALSE(rig.Item(cmd::kUndo).enabled);
    rig.DragVolume({{0, -12}, {-6, -10}, {-9, 10}});
    const int now = static_cast<int>(rig.Volume().GetValue());
    ASSERT_NE(now, old);
    ASSERT_GT(rig.Sent().size(), 8u);  // every value the drag passed went out
    EXPECT_EQ(v.volume, now);          // and the record holds the last
    ASSERT_EQ(rig.history().undoCount(), 1u);
    const std::string step = "Volume of " + FieldText(v.name);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo " + step);
    EXPECT_TRUE(rig.Item(cmd::kUndo).enabled);
    EXPECT_FALSE(rig.Item(cmd::kRedo).enabled);

    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, old));
    EXPECT_EQ(v.volume, old);
    EXPECT_EQ(rig.Volume().GetValue(), static_cast<float>(old));
    rig.Pump();
    EXPECT_EQ(rig.ports.organ.findByAddress(v.channel, v.voiceIdHigh, v.voiceIdLow)->entry.volume, old);
    EXPECT_FALSE(rig.Item(cmd::kUndo).enabled);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo");
    EXPECT_EQ(rig.Item(cmd::kRedo).text, "Redo " + step);

    rig.console->OnCommand(cmd::kRedo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, now));
    EXPECT_EQ(v.volume, now);
    EXPECT_EQ(rig.Volume().GetValue(), static_cast<float>(now));
    // Nothing more to redo: the command does nothing.
    rig.console->OnCommand(cmd::kRedo);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(ConsoleUndo, TwoGesturesAreTwoStepsTakenBackInTurn) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const int first = v.volume;
    rig.DragVolume({{0, -12}, {-9, 10}});
    const int second = v.volume;
    rig.DragVolume({{0, -12}, {9, 10}});
    ASSERT_EQ(rig.history().undoCount(), 2u);
    rig.Sent();
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, second));
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, first));
    // A new step after an undo: what redo held is gone.
    rig.DragVolume({{0, -12}, {-9, 10}});
    EXPECT_FALSE(rig.history().canRedo());
}

// The undo shows what it changed: its voice is selected and the Param EDIT view shown, and the
// history lasted through the view switch and the other selection.
TEST(ConsoleUndo, UndoSelectsTheVoiceAndShowsItsView) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const int old = v.volume;
    rig.DragVolume({{0, -12}, {-9, 10}});
    VoiceEntry* other = nullptr;
    for (Section& s : rig.console->link().organ()->sections)
        for (VoiceEntry& o : s.voices)
            if (!other && !o.isFree() && &o != &v && rig.console->stopsMapPage().FindStopTab(o.stopNumber) &&
                rig.console->stopsMapPage().FindStopTab(o.stopNumber)->IsEnabled())
                other = &o;
    ASSERT_NE(other, nullptr);
    CStopsMapPage& map = rig.console->stopsMapPage();
    rig.console->SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(other->stopNumber)));
    ASSERT_EQ(rig.console->link().selectedVoice(), other);
    rig.console->OnCommand(cmd::kViewSetup);
    ASSERT_EQ(rig.main().SelectedView(), CMainPage::kViewSetup);
    ASSERT_TRUE(rig.history().canUndo());
    rig.Sent();

    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, old));
    EXPECT_EQ(rig.console->link().selectedVoice(), &v);
    EXPECT_EQ(rig.main().SelectedView(), CMainPage::kViewParamEdit);
    EXPECT_EQ(rig.Volume().GetValue(), static_cast<float>(old));
}

// The organ changing a value on its own is no step and breaks nothing: an undo puts back the
// value from before the user's step.
TEST(ConsoleUndo, OrganReportsAreNotStepsAndLeaveTheHistory) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const int old = v.volume;
    rig.DragVolume({{0, -12}, {-9, 10}});
    ASSERT_EQ(rig.history().undoCount(), 1u);
    ASSERT_TRUE(rig.ports.organ.changeAtConsole(v.stopNumber, 'v', 66));
    rig.ports.organ.switchStopAtConsole(v.stopNumber, v.active == 0);
    rig.Pump();
    ASSERT_EQ(v.volume, 66);
    EXPECT_EQ(rig.history().undoCount(), 1u);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Volume of " + FieldText(v.name));
    rig.Sent();
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), rig.VolumeMessage(v, old));
}

TEST(ConsoleUndo, ASetupValueIsAStepNamedForItsSetting) {
    UndoRig rig;
    CControl* reverb = rig.console->FindControl(CSetupPage::kTagReverbType);
    ASSERT_NE(reverb, nullptr);
    const int old = static_cast<int>(reverb->GetValue());
    const int now = old == 3 ? 4 : 3;
    // The spin button as a click turns it.
    rig.console->OnLButtonDown(platform::kMouseLeft, 0, 0);
    reverb->SetValue(static_cast<float>(now));
    rig.console->setupPage().OnChildCommit(CSetupPage::kTagReverbType);
    rig.console->OnLButtonUp(0, 0, 0);
    EXPECT_EQ(rig.Sent(), BuildReverbType(M, static_cast<uint8_t>(now)));
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Reverb Type");
    rig.console->OnCommand(cmd::kViewParamEdit);
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), BuildReverbType(M, static_cast<uint8_t>(old)));
    EXPECT_EQ(reverb->GetValue(), static_cast<float>(old));
    EXPECT_EQ(rig.main().SelectedView(), CMainPage::kViewSetup);
}

// A spin button held down steps on by itself: everything from the press to the release is one
// step, and its undo sends the value from before the press.
TEST(ConsoleUndo, AHeldSpinButtonIsOneStep) {
    UndoRig rig;
    rig.console->OnCommand(cmd::kViewSetup);
    CSetupPage& page = rig.console->setupPage();
    ASSERT_TRUE(page.IsShown(CSetupPage::kTagReverbType));
    const int old = static_cast<int>(page.reverbType.GetValue());
    const gfx::Rect r = page.reverbType.GetRect();
    // The upper half steps up.
    const int x = page.GetLeft() + r.left + r.width() / 2, y = page.GetTop() + r.top + 5;
    rig.console->OnLButtonDown(platform::kMouseLeft, x, y);
    rig.host.AdvanceTime(2000);
    rig.console->OnLButtonUp(0, x, y);
    const int now = static_cast<int>(page.reverbType.GetValue());
    ASSERT_GE(now, old + 2);  // the press and at least one repeat
    EXPECT_EQ(rig.history().undoCount(), 1u);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Reverb Type");
    rig.Sent();
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), BuildReverbType(M, static_cast<uint8_t>(old)));
    EXPECT_EQ(page.reverbType.GetValue(), static_cast<float>(old));
}

// A new model (a new link) clears the history with nothing asked; a maintenance command that
// makes the organ report its voices again leaves it.
TEST(ConsoleUndo, ANewModelClearsTheHistoryAndMaintenanceLeavesIt) {
    UndoRig rig;
    rig.DragVolume({{0, -12}, {-9, 10}});
    ASSERT_TRUE(rig.history().canUndo());
    rig.console->link().RequestVoicesAgain();
    rig.Pump();
    EXPECT_TRUE(rig.history().canUndo());

    rig.main().LinkSwitch().SetValue(0);
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    EXPECT_FALSE(rig.history().canUndo());
    EXPECT_FALSE(rig.Item(cmd::kUndo).enabled);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo");

    // A configuration taking the organ's place (Open) likewise. (The organ kept the volume the
    // first drag ended on: this one ends elsewhere.)
    rig.DragVolume({{0, -12}, {9, 10}});
    ASSERT_TRUE(rig.history().canUndo());
    rig.console->link().AdoptOrgan(*rig.console->link().organ());
    EXPECT_FALSE(rig.history().canUndo());
}

// Offline the undo changes the model and nothing goes out.
TEST(ConsoleUndo, OfflineAnUndoChangesTheModelOnly) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const int old = v.volume;
    rig.console->link().ClearLinked();
    rig.DragVolume({{0, -12}, {-9, 10}});
    ASSERT_NE(v.volume, old);
    ASSERT_TRUE(rig.history().canUndo());
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(v.volume, old);
    EXPECT_EQ(rig.Volume().GetValue(), static_cast<float>(old));
    EXPECT_TRUE(rig.Sent().empty());
}

// The Active switch is a step of the stop switch; undone, the organ's stop and the tab follow.
TEST(ConsoleUndo, AStopSwitchedFromTheEditorIsAStep) {
    UndoRig rig;
    VoiceEntry& v = rig.selected();
    const bool was = v.active != 0;
    rig.ClickMain(rig.main().ActiveSwitch(), 5, 5);
    ASSERT_EQ(v.active != 0, !was);
    EXPECT_EQ(rig.Sent(), BuildStopSwitch(M, v.channel, v.voiceIdHigh, v.voiceIdLow, !was));
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Stop switch of " + FieldText(v.name));
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(rig.Sent(), BuildStopSwitch(M, v.channel, v.voiceIdHigh, v.voiceIdLow, was));
    EXPECT_EQ(v.active != 0, was);
    EXPECT_EQ(rig.main().ActiveSwitch().GetValue() != 0, was);
}

// A freehand stroke over the level curve is one step however many messages it sent; the undo
// sends the columns it touched with their values from before, in one message.
TEST(ConsoleUndo, ACurveStrokeIsOneStepAndUndoRestoresTheColumnsItTouched) {
    UndoRig rig;
    rig.console->OnCommand(cmd::kViewLpEdit);
    OrganModel& organ = *rig.console->link().organ();
    VoiceEntry* manual = nullptr;
    for (size_t k = 1; k < organ.sections.size() && !manual; ++k)
        for (auto& v : organ.sections[k].voices)
            if (!manual && !v.isFree() && v.compass >= 72) manual = &v;
    ASSERT_NE(manual, nullptr);
    CStopsMapPage& map = rig.console->stopsMapPage();
    rig.console->SelectStopIndex(map.IndexOfStopTab(map.FindStopTab(manual->stopNumber)));
    ASSERT_EQ(rig.console->link().selectedVoice(), manual);
    rig.console->OnCommand(cmd::kViewParamEdit);
    rig.console->OnCommand(cmd::kViewLpEdit);
    const std::vector<uint8_t> was(manual->levelComp, manual->levelComp + kCompColumns);

    rig.main().ToolStrip().SetValue(CNoteGraph::kToolDraw);
    CNoteGraph& g = rig.main().LevelGraph();
    auto at = [&](int column, int y) {
        gfx::Rect c = g.ColumnRect(column).Normalized();
        return gfx::Point{rig.main().GetLeft() + g.GetLeft() + (c.left + c.right) / 2, rig.main().GetTop() + g.GetTop() + y};
    };
    const std::vector<gfx::Point> stroke{at(10, 10), at(14, g.GetHeight() - 10), at(24, 20), at(20, 30)};
    rig.Sent();
    rig.console->OnLButtonDown(platform::kMouseLeft, stroke[0].x, stroke[0].y);
    for (size_t i = 1; i < stroke.size(); ++i) rig.console->OnMouseMove(platform::kMouseLeft, stroke[i].x, stroke[i].y);
    rig.console->OnLButtonUp(0, stroke.back().x, stroke.back().y);
    ASSERT_GT(rig.Sent().size(), 2u * 9u);  // a message for each part of the stroke
    ASSERT_NE(std::vector<uint8_t>(manual->levelComp, manual->levelComp + kCompColumns), was);
    ASSERT_EQ(rig.history().undoCount(), 1u);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Level curve of " + FieldText(manual->name));

    rig.console->OnCommand(cmd::kViewSetup);
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(std::vector<uint8_t>(manual->levelComp, manual->levelComp + kCompColumns), was);
    EXPECT_EQ(rig.main().SelectedView(), CMainPage::kViewLpEdit);
    for (int c = 0; c < kCompColumns; ++c)
        EXPECT_EQ(static_cast<int>(g.ColumnValue(c)) + 64, was[static_cast<size_t>(c)]) << c;
    // One message, the columns 10 .. 24, their old values.
    EXPECT_EQ(rig.Sent(), BuildCompBlock(M, manual->channel, kCodeLevelComp, manual->voiceIdHigh, manual->voiceIdLow,
                                         10, 15, was.data()));
}

// Organ Info's OK is one step of the IDs and the notepad; undone, the organ gets the old ones.
TEST(ConsoleUndo, OrganInfoOkIsOneStep) {
    UndoRig rig;
    OrganInfo& info = rig.console->link().organ()->info;
    info.machineId = 5;
    SetTextField(info.notepad, "Choir");
    rig.dialogs.organInfoAnswers = {{{"9"}, std::string("Nave")}};
    rig.console->OnCommand(cmd::kOrganInfo);
    ASSERT_EQ(FieldText(info.notepad), "Nave");
    ASSERT_EQ(info.machineId, 9);
    EXPECT_EQ(rig.Item(cmd::kUndo).text, "Undo Organ Info");
    EXPECT_EQ(rig.history().undoCount(), 1u);
    rig.Sent();
    rig.console->OnCommand(cmd::kUndo);
    EXPECT_EQ(info.machineId, 5);
    EXPECT_EQ(FieldText(info.notepad), "Choir");
    Bytes expected = BuildIds(M, info.layoutId, 5);
    const Bytes notepad = BuildNotepad(M, info.notepad);
    expected.insert(expected.end(), notepad.begin(), notepad.end());
    EXPECT_EQ(rig.Sent(), expected);
}

}  // namespace
}  // namespace harmovel::test
