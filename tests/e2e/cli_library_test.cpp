// The organ library as harmovel-cli keeps it, against organ-sim over a real pseudo-terminal: the
// snapshots each command takes, @ID wherever a configuration is named, the curves a link takes
// from the library, and a library that cannot be written.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "files/config_file.h"
#include "files/organ_fixture.h"  // TempFolder
#include "library/library.h"
#include "e2e/cli_in_process.h"
#include "support/child_process.h"
#include "support/served_organ.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;
using library::SnapshotSource;

const std::string kCli = HV_BIN_DIR "/harmovel-cli";

struct Outcome {
    int code = -1;
    std::string out, err;
};

Outcome Cli(const std::vector<std::string>& args) {
    Outcome r;
    r.code = RunProgram(kCli, args, &r.out, &r.err, ChildProcess::kBoundMs);
    return r;
}

// A restore through the tool's own command in this process, at a test's pace (organ-sim takes
// voices as fast as they come).
Outcome RestoreHere(const std::string& device, const std::string& kyl, const std::string& libraryFile) {
    cli::CommonOptions options;
    options.port = device;
    options.operands = {kyl};
    options.yes = true;
    options.library = libraryFile;
    options.configTickMs = 10;
    const InProcess r = RunInProcess([&options] { return cli::RunRestore(options); });
    return {r.code, r.out, r.err};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<SnapshotSource> Sources(const std::string& libraryFile) {
    auto lib = library::Library::Open(libraryFile);
    std::vector<SnapshotSource> out;
    for (const library::OrganSummary& o : lib->Organs())
        for (const library::SnapshotInfo& s : lib->Log(o.id)) out.push_back(s.source);
    return out;
}

VoiceEntry& FirstVoice(files::ConfigurationFile& c) {
    for (Section& s : c.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) return v;
    throw std::logic_error("no voice");
}

files::ConfigurationFile Open(const std::string& path) {
    auto r = files::OpenConfigurationFile(path);
    if (!r.config) throw std::runtime_error(path + ": " + r.why);
    return *r.config;
}

TEST(CliLibrary, EachCommandKeepsTheSnapshotsItShould) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    const std::string saved = dir / "lib-save.sqlite", described = dir / "lib-describe.sqlite",
                      restored = dir / "lib-restore.sqlite";

    // describe reads the organ but keeps nothing.
    ASSERT_EQ(Cli({"describe", "--port", organ.device, "--library", described}).code, 0);
    EXPECT_TRUE(Sources(described).empty());

    // save keeps the organ as linked; the saved state is the same, so it adds no row, and
    // neither does a second save of an organ that has not changed.
    ASSERT_EQ(Cli({"save", "--port", organ.device, "--library", saved, dir / "a.kyl"}).code, 0);
    ASSERT_EQ(Cli({"save", "--port", organ.device, "--library", saved, dir / "b.kyl"}).code, 0);
    EXPECT_EQ(Sources(saved), std::vector<SnapshotSource>{SnapshotSource::kLinked});

    // restore keeps the state it replaces and the one it made.
    files::ConfigurationFile changed = Open(dir / "a.kyl");
    FirstVoice(changed).volume = static_cast<uint8_t>(FirstVoice(changed).volume ^ 4);
    ASSERT_TRUE(files::SaveConfigurationFile(dir / "changed.kyl", changed));
    const Outcome r = RestoreHere(organ.device, dir / "changed.kyl", restored);
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(Sources(restored), (std::vector<SnapshotSource>{SnapshotSource::kAfterRestore,
                                                             SnapshotSource::kBeforeOverwrite}));
    auto lib = library::Library::Open(restored);
    const auto log = lib->Log(lib->Organs().at(0).id);
    files::ConfigurationFile after = *lib->SnapshotConfiguration(log[0].id);
    files::ConfigurationFile before = *lib->SnapshotConfiguration(log[1].id);
    files::ConfigurationFile original = Open(dir / "a.kyl");
    EXPECT_EQ(FirstVoice(after).volume, FirstVoice(changed).volume);
    EXPECT_EQ(FirstVoice(before).volume, FirstVoice(original).volume);
}

// An organ-sim, a folder, and the organ saved to a.kyl with its snapshot in the folder's library.
struct Visit {
    Visit() { saved = organ.started && Cli({"save", "--port", organ.device, "--library", lib, dir / "a.kyl"}).code == 0; }
    ServedOrgan organ{{"--model", "6B00"}};
    TempFolder dir;
    std::string lib = dir / "lib.sqlite";
    bool saved = false;
};

TEST(CliLibrary, ASnapshotIsNamedByItsIdWhereAFileWouldBe) {
    Visit visit;
    ASSERT_TRUE(visit.saved) << visit.organ.sim.err();
    const TempFolder& dir = visit.dir;
    const std::string& lib = visit.lib;

    const Outcome fromFile = Cli({"show", dir / "a.kyl", "--json"});
    const Outcome fromSnapshot = Cli({"show", "@1", "--json", "--library", lib});
    ASSERT_EQ(fromSnapshot.code, 0) << fromSnapshot.err;
    EXPECT_EQ(fromSnapshot.out, fromFile.out);
    EXPECT_EQ(Cli({"library", "show", "1", "--json", "--library", lib}).out, fromFile.out);

    ASSERT_EQ(Cli({"export", "@1", dir / "table.txt", "--library", lib}).code, 0);
    ASSERT_EQ(Cli({"export", dir / "a.kyl", dir / "table2.txt"}).code, 0);
    std::ifstream a(dir / "table.txt"), b(dir / "table2.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

    ASSERT_EQ(Cli({"library", "export", "1", dir / "back.kyl", "--library", lib}).code, 0);
    std::ifstream c(dir / "a.kyl", std::ios::binary), d(dir / "back.kyl", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(c), {}), std::string(std::istreambuf_iterator<char>(d), {}));

    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } refusals[] = {
        {{"show", "@7", "--library", lib}, 4, "there is no snapshot @7 in the library"},
        {{"show", "@x", "--library", lib}, 4, "is no snapshot ID"},
        {{"library", "forget", "1", "--library", lib}, 1, "Nothing was deleted: add --yes"},
        {{"library", "log", "nobody", "--library", lib}, 4, "is no organ of the library"},
        {{"library", "list", "--yes", "--library", lib}, 1, "library list does not take --yes"},
        {{"library", "import", dir / "table.txt", "--library", lib}, 4, "table.txt"},
    };
    for (const auto& refusal : refusals) {
        const Outcome o = Cli(refusal.args);
        EXPECT_EQ(o.code, refusal.code) << refusal.args[0] << " " << refusal.args[1] << ": " << o.err;
        EXPECT_TRUE(Has(o.err, refusal.says)) << o.err;
    }
    // Nothing was forgotten without --yes; with it, the snapshot goes.
    EXPECT_EQ(Sources(lib).size(), 1u);
    EXPECT_EQ(Cli({"library", "forget", "1", "--yes", "--library", lib}).code, 0);
    EXPECT_TRUE(Sources(lib).empty());
}

TEST(CliLibrary, AnImportOfWhatIsKeptAddsNothingButLabelsAnUnlabelledSnapshot) {
    Visit visit;
    ASSERT_TRUE(visit.saved) << visit.organ.sim.err();
    const Outcome first = Cli({"library", "import", visit.dir / "a.kyl", "--label", "last visit", "--library", visit.lib});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(Has(first.out, "no snapshot was added")) << first.out;
    const Outcome again = Cli({"library", "import", visit.dir / "a.kyl", "--label", "other", "--library", visit.lib});
    ASSERT_EQ(again.code, 0) << again.err;
    auto lib = library::Library::Open(visit.lib);
    const auto log = lib->Log(lib->Organs().at(0).id);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].label, "last visit") << "a label given before stays";
}

TEST(CliLibrary, ALinkTakesTheCurvesTheLibraryKnewAndASaveKeepsThem) {
    Visit visit;
    ASSERT_TRUE(visit.saved) << visit.organ.sim.err();
    const ServedOrgan& organ = visit.organ;
    const TempFolder& dir = visit.dir;
    const std::string& lib = visit.lib;
    // The technician's backup of last visit, with one voice's level curve drawn.
    files::ConfigurationFile voiced = Open(dir / "a.kyl");
    VoiceEntry& v = FirstVoice(voiced);
    ASSERT_TRUE(UnknownValuesOf(v).levelComp);
    v.levelComp[12] = 77;
    ASSERT_TRUE(files::SaveConfigurationFile(dir / "voiced.kyl", voiced));
    const Outcome imported = Cli({"library", "import", dir / "voiced.kyl", "--label", "last visit", "--library", lib});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_TRUE(Has(imported.out, "snapshot 2 of organ 1")) << imported.out;

    const std::string today = library::DateText(library::Now());
    const Outcome text = Cli({"describe", "--port", organ.device, "--library", lib});
    EXPECT_TRUE(Has(text.out, "level, from the library, " + today)) << text.out;
    const Outcome json = Cli({"describe", "--port", organ.device, "--json", "--library", lib});
    EXPECT_TRUE(Has(json.out, "\"fromLibrary\":{\"levelComp\":\"" + today + "\"}")) << json.out;

    ASSERT_EQ(Cli({"save", "--port", organ.device, "--library", lib, dir / "complete.kyl"}).code, 0);
    files::ConfigurationFile complete = Open(dir / "complete.kyl");
    EXPECT_EQ(FirstVoice(complete).levelComp[12], 77) << "a save after such a link is a complete backup";
}

TEST(CliLibrary, ALibraryThatCannotBeWrittenStopsNothingAndIsToldOnce) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    std::ofstream(dir / "plain-file") << "x";
    // A folder that cannot be made (its parent is a file, whoever runs the test), and a disk
    // that is full once the configuration is written (the tool's files may not grow past 12 KB).
    const struct {
        const char* what;
        std::vector<std::string> before;   // what runs the tool
        std::string lib;
    } cases[] = {
        {"no folder", {}, (fs::path(dir / "plain-file") / "library.sqlite").string()},
        {"disk full", {"/usr/bin/prlimit", "--fsize=12000"}, dir / "full.sqlite"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.before;
        args.insert(args.end(), {kCli, "save", "--port", organ.device, "--library", c.lib, dir / "a.kyl", "--force"});
        Outcome save;
        save.code = RunProgram(args[0], {args.begin() + 1, args.end()}, &save.out, &save.err, ChildProcess::kBoundMs);
        EXPECT_EQ(save.code, 0) << c.what << ": " << save.err;
        EXPECT_TRUE(fs::exists(dir / "a.kyl")) << c.what;
        const std::string told = "snapshots are not being kept: the library " + c.lib + " cannot be written";
        ASSERT_TRUE(Has(save.err, told)) << c.what << ": " << save.err;
        EXPECT_EQ(save.err.find(told), save.err.rfind(told)) << c.what << ", once: " << save.err;
    }
    // The library's own commands that change it fail, with the reason.
    const Outcome import = Cli({"library", "import", dir / "a.kyl", "--library", cases[0].lib});
    EXPECT_EQ(import.code, 4);
    EXPECT_TRUE(Has(import.err, "cannot be written")) << import.err;
}

}  // namespace
}  // namespace harmovel::test
