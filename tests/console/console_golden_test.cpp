// The whole window, linked to the simulated organ (model 61 00, seed 1) once the splash has
// closed, compared exactly with tests/golden/console_linked.png (HV_UPDATE_GOLDEN=1 rewrites
// it on purpose). With HV_SNAPSHOT_DIR set, the four views are written there to look at.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/console_rig.h"
#include "support/golden.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/page_snapshot.h"

namespace harmovel::test {
namespace {

TEST(ConsoleGolden, LinkedMainConsoleMatchesTheGoldenPicture) {
    Rig rig(Model(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.console->link().linked());
    ASSERT_FALSE(rig.console->aboutPanel().shown);
    EXPECT_TRUE(MatchesGolden(rig.console->surface(), "console_linked"));

    for (int view = 1; view <= 4; ++view) {
        rig.main().ViewSelector().SetValue(float(view));
        ASSERT_EQ(rig.console->view(), view);
        EXPECT_TRUE(WriteSnapshotIfAsked(rig.console->surface(), rig.console->surface().bounds(),
                                         "console_view" + std::to_string(view)));
    }
}

}  // namespace
}  // namespace harmovel::test
