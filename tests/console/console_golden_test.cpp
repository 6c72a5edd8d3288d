// The whole window, linked to the simulated organ (model 61 00, seed 1) once the splash has
// closed, compared exactly with tests/golden/console_linked.png; and each view of a linked
// console, for a three-manual model and the one-manual one, compared with
// tests/golden/console_<view>_<model>.png (HV_UPDATE_GOLDEN=1 rewrites them on purpose). The
// three-manual Param EDIT shows a voice of type 7, whose knobs the linked console's own
// picture (a type 1 voice) does not show.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "console/console.h"
#include "support/console_rig.h"
#include "support/golden.h"
#include "toolkit/note_graph.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel::test {
namespace {

TEST(ConsoleGolden, LinkedMainConsoleMatchesTheGoldenPicture) {
    Rig rig(Model(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    ASSERT_FALSE(rig.console->aboutPanel().IsShown());
    EXPECT_TRUE(MatchesGolden(rig.console->Picture(), "console_linked"));
}

struct ViewCase {
    uint8_t modelHigh;
    uint8_t modelLow;
    int view;
    const char* golden;
    int voiceType = -1;  // select the organ's first voice of this type first; -1: as linked
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.golden; }

class ConsoleViewGolden : public ::testing::TestWithParam<ViewCase> {};

// A press at column c1 and height y1 of a graph of the main page, a drag to (c2, y2) and the
// release, with the tool chosen on the strip, as the user draws a curve.
void DrawOnGraph(Rig& rig, CNoteGraph& graph, int tool, int c1, int y1, int c2, int y2) {
    rig.main().ToolStrip().SetValue(float(tool));
    auto at = [&](int column, int y) {
        const gfx::Rect c = graph.ColumnRect(column).Normalized();
        return gfx::Point{rig.main().GetLeft() + graph.GetLeft() + (c.left + c.right) / 2,
                          rig.main().GetTop() + graph.GetTop() + y};
    };
    const gfx::Point from = at(c1, y1), to = at(c2, y2);
    rig.host.events->OnLButtonDown(platform::kMouseLeft, from.x, from.y);
    rig.host.events->OnMouseMove(platform::kMouseLeft, (from.x + to.x) / 2, (from.y + to.y) / 2);
    rig.host.events->OnMouseMove(platform::kMouseLeft, to.x, to.y);
    rig.host.events->OnLButtonUp(0, to.x, to.y);
}

// The view area of the window (where every view page lies), as the view selector shows it.
TEST_P(ConsoleViewGolden, ViewOfTheLinkedConsoleMatchesTheGoldenPicture) {
    const ViewCase& c = GetParam();
    Rig rig(Model(c.modelHigh, c.modelLow));
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    if (c.voiceType >= 0) {
        const VoiceEntry* voice = nullptr;
        for (const auto& section : rig.console->link().organ()->sections)
            for (const VoiceEntry& v : section.voices)
                if (!voice && !v.isFree() && v.voiceType == c.voiceType) voice = &v;
        ASSERT_NE(voice, nullptr) << "no voice of type " << c.voiceType;
        CStopsMapPage& stops = rig.console->stopsMapPage();
        rig.console->SelectStopIndex(stops.IndexOfStopTab(stops.FindStopTab(voice->stopNumber)));
        ASSERT_EQ(rig.console->link().selectedVoice(), voice);
    }
    rig.main().ViewSelector().SetValue(float(c.view));
    ASSERT_EQ(rig.console->view(), c.view);
    if (c.view == CMainPage::kViewLpEdit) {
        // Curves drawn over the selected voice's compass, the pointer left over the pitch graph
        // so the read-out names the note under it.
        CNoteGraph& level = rig.main().LevelGraph();
        CNoteGraph& pitch = rig.main().PitchGraph();
        DrawOnGraph(rig, level, CNoteGraph::kToolCurveLow, 2, 8, 68, level.GetHeight() - 20);
        DrawOnGraph(rig, pitch, CNoteGraph::kToolLine, 6, pitch.GetHeight() - 12, 50, 30);
        const gfx::Rect c = pitch.ColumnRect(30).Normalized();
        rig.host.events->OnMouseMove(
            0, rig.main().GetLeft() + pitch.GetLeft() + (c.left + c.right) / 2,
            rig.main().GetTop() + pitch.GetTop() + 40);
    }
    EXPECT_TRUE(
        MatchesGolden(rig.console->Picture(), rig.console->paramEditPage().GetRect(), c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    EveryView, ConsoleViewGolden,
    ::testing::Values(ViewCase{0x61, 0x00, CMainPage::kViewParamEdit, "console_param_6100", 7},
                      ViewCase{0x61, 0x00, CMainPage::kViewLpEdit, "console_lp_6100"},
                      ViewCase{0x61, 0x00, CMainPage::kViewStopsMap, "console_stops_6100"},
                      ViewCase{0x61, 0x00, CMainPage::kViewSetup, "console_setup_6100"},
                      ViewCase{0x6B, 0x00, CMainPage::kViewParamEdit, "console_param_6b00"},
                      ViewCase{0x6B, 0x00, CMainPage::kViewLpEdit, "console_lp_6b00"},
                      ViewCase{0x6B, 0x00, CMainPage::kViewStopsMap, "console_stops_6b00"},
                      ViewCase{0x6B, 0x00, CMainPage::kViewSetup, "console_setup_6b00"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.golden); });

}  // namespace
}  // namespace harmovel::test
