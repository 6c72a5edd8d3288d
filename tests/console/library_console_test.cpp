// The editor and the organ library: each completed link is kept, and a link of an organ the
// library knows takes the curves the organ cannot report, which L/P EDIT's status line names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/console.h"
#include "files/config_file.h"
#include "library/library.h"
#include "model/format.h"
#include "model/layouts.h"
#include "resources/strings.h"
#include "support/console_rig.h"
#include "views/main_page.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;

std::unique_ptr<library::Library> TestLibrary() { return library::Library::Open(library::LibraryPath()); }

size_t Snapshots() {
    auto lib = TestLibrary();
    size_t n = 0;
    for (const library::OrganSummary& o : lib->Organs()) n += static_cast<size_t>(o.snapshots);
    return n;
}

TEST(ConsoleLibrary, EachLinkIsKeptAndAnUnchangedOrganOnce) {
    ASSERT_NE(std::getenv("HARMOVEL_LIBRARY"), nullptr) << "the test program's own library";
    {
        Rig rig;
        rig.Link();
        ASSERT_TRUE(rig.console->link().linked());
    }
    ASSERT_EQ(Snapshots(), 1u);
    auto lib = TestLibrary();
    EXPECT_EQ(lib->Log(lib->Organs().at(0).id).at(0).source, library::SnapshotSource::kLinked);
    Rig again;
    again.Link();
    EXPECT_EQ(Snapshots(), 1u);
}

TEST(ConsoleLibrary, ALinkTakesTheCurvesTheLibraryKnewAndTheStatusLineSaysSo) {
    files::ConfigurationFile voiced;
    unsigned stop = 0;
    {
        Rig rig;
        rig.Link();
        const OrganModel& organ = *rig.console->link().organ();
        voiced = files::ConfigurationOf(organ, GetModelLayout(organ.info.layoutIndex).options, {});
        stop = rig.console->link().selectedVoice()->stopNumber;
    }
    for (Section& s : voiced.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree() && v.stopNumber == stop) v.levelComp[20] = 90;
    ASSERT_EQ(TestLibrary()->AddSnapshot(voiced, library::SnapshotSource::kSaved, {}, 1'800'000'000).outcome,
              library::AddOutcome::kAdded);

    Rig rig;
    rig.Link();
    rig.console->OnCommand(cmd::kViewLpEdit);
    VoiceEntry* v = rig.console->link().selectedVoice();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->stopNumber, stop);
    EXPECT_EQ(v->levelComp[20], 90);
    CNoteGraph& level = rig.main().LevelGraph();
    const gfx::Rect column = level.ColumnRect(20).Normalized();
    rig.host.events->OnMouseMove(0, rig.main().GetLeft() + level.GetLeft() + (column.left + column.right) / 2,
                                 rig.main().GetTop() + level.GetTop() + 8);
    EXPECT_EQ(rig.main().StatusCaption().GetText(),
              "VOICE Level Compensation, from the library, " + library::DateText(1'800'000'000));
    // The pitch curve the library did not know stays not known.
    CNoteGraph& pitch = rig.main().PitchGraph();
    const gfx::Rect p = pitch.ColumnRect(20).Normalized();
    rig.host.events->OnMouseMove(0, rig.main().GetLeft() + pitch.GetLeft() + (p.left + p.right) / 2,
                                 rig.main().GetTop() + pitch.GetTop() + 8);
    EXPECT_EQ(rig.main().StatusCaption().GetText(), "VOICE Pitch Compensation");
    EXPECT_NE(rig.main().StatusValue().GetText().find(kNotKnownText), std::string::npos);
}

}  // namespace
}  // namespace harmovel::test
