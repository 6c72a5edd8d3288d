// harmovel-cli's configuration, dump, firmware and voice commands against organ-sim over a real
// pseudo-terminal: each command's main path, and its refusals and failures with their exit codes.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "comm/edit_message.h"
#include "comm/messages.h"
#include "files/config_file.h"
#include "files/file_io.h"
#include "files/organ_fixture.h"  // TempFolder
#include "model/edit.h"
#include "model/format.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "e2e/cli_in_process.h"
#include "support/child_process.h"
#include "support/served_organ.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;
using filetest::TempFolder;

// HV_BIN_DIR has to be a string literal set by the build, because it is joined to the path by
// literal concatenation. A build that leaves it undefined does not compile.
const std::string kCli = HV_BIN_DIR "/harmovel-cli";

// What one run gave back. The statuses expected below are 0 for done, 1 for a wrong or unconfirmed
// command line and for a diff that finds differences, 2 for a port or an organ that cannot be
// talked to, 3 for the 6C00 organ, 4 for a file that is refused or cannot be written, 5 for a
// transfer that failed, and 6 for an organ that differs from the file afterwards. A signal gives
// 128 plus its number.
struct Outcome {
    // Starts at -1, which no test expects, so an outcome that was never filled in cannot pass for
    // success.
    int code = -1;
    std::string out, err;
};

// Runs the built tool as a separate process and returns once it has ended, so files it wrote can
// be read at once. The two streams are kept apart because the tests check which of them a text
// goes to. A test that must act while the tool is still running uses ChildProcess directly
// instead.
Outcome Cli(const std::vector<std::string>& args, int boundMs = ChildProcess::kBoundMs) {
    Outcome r;
    r.code = RunProgram(kCli, args, &r.out, &r.err, boundMs);
    return r;
}

// A restore through the tool's own command, in this process and at a test's pace: organ-sim
// takes voices as fast as they come, where an organ needs 1.2 s for each. Everything else is
// the tool's: the port, the links, the check and what it prints.
struct RestoreChoices {
    // Both choices are off by default, so a plain RestoreHere(device, file) runs with the organ
    // keeping its own curves and with a file of another model refused.
    bool resetCurves = false;
    bool otherOrgan = false;
};
// Fills the options by hand, so the command line's parsing is not exercised here; tests of
// refusals by option go through Cli.
Outcome RestoreHere(const std::string& device, const std::string& kyl, RestoreChoices choices = {}) {
    cli::CommonOptions options;
    options.port = device;
    options.operands = {kyl};
    // Consent is given for every restore made this way. What happens without it is tested with the
    // real tool in NothingHappensWithoutYesOrWithABadFile.
    options.yes = true;
    options.resetCurves = choices.resetCurves;
    options.otherOrgan = choices.otherOrgan;
    // This is the one setting that differs from the tool's own pace. Without it, the 12 voices of
    // a 6B00 at 1.2 s each would take over 14 s per restore.
    options.configTickMs = 10;
    const InProcess r = RunInProcess([&options] { return cli::RunRestore(options); });
    return {r.code, r.out, r.err};
}

// A plain substring search, case and line breaks included. An empty part is found in any text,
// which table rows use when they have no message to check.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that cannot be read fails the test but does not stop it, since ASSERT macros cannot be
// used in a function that returns a value. The caller then goes on with whatever was read.
files::Bytes Read(const std::string& path) {
    files::Bytes b;
    EXPECT_EQ(files::ReadWholeFile(path, &b), files::ReadStatus::kOk) << path;
    return b;
}

// Creates the file or replaces what it held. The stream is a temporary, so it is flushed and
// closed at the end of the statement, and a tool started next sees the whole content.
void Write(const std::string& path, const files::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Bytes that can be predicted and are not all alike: byte i is seed + 7i, cut to 8 bits. With seed
// 1 they run 1, 8, 15 and so on; byte 36 is 253 and byte 37 is 260 - 256 = 4. The pattern repeats
// after 256 bytes.
files::Bytes Filler(size_t n, uint8_t seed) {
    files::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// Counts the folder's direct entries whatever their names, so a temporary file left behind by a
// failed write is noticed as well as the target itself.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

// A group file: records of (kind, file name, stop).
files::Bytes GroupFile(const std::vector<std::tuple<int, std::string, int>>& records) {
    // The header is two fixed bytes, the record count and a zero, so this helper can describe at
    // most 255 records. Two records make a file of 4 + 2 * 41 = 86 bytes.
    files::Bytes b = {0x12, 0x34, static_cast<uint8_t>(records.size()), 0};
    for (const auto& [kind, name, stop] : records) {
        // Each record is 41 bytes, zeroed first so that the bytes after the name stay zero.
        files::Bytes r(41, 0);
        r[0] = static_cast<uint8_t>(kind);
        // The name starts at byte 1 and the stop sits at byte 40, so a name may have at most 39
        // characters. A longer one would lose a character to the stop or run past the record.
        std::copy(name.begin(), name.end(), r.begin() + 1);
        r[40] = static_cast<uint8_t>(stop);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// ---- save, show, export ------------------------------------------------------------------------

TEST(CliConfiguration, SaveWritesWhatTheOrganDescribedAndShowAndExportReadIt) {
    ServedOrgan organ({"--model", "6B00"});
    // Nothing after this makes sense without the simulator, so the test ends here and prints what
    // the simulator itself said.
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    const std::string kyl = dir / "portativ.kyl";
    Outcome save = Cli({"save", "--port", organ.device, kyl});
    ASSERT_EQ(save.code, 0) << save.err;
    EXPECT_TRUE(Has(save.out, "portativ.kyl: Portativ PM-12 V3.2.44, 1 section, 12 voices, 39 setup values")) << save.out;

    // The file is one the editor opens, for the organ linked.
    auto config = files::OpenConfigurationFile(kyl);
    // The result tests false when the file was refused, and then `why` tells the reason. It must
    // be checked before the configuration is reached through it.
    ASSERT_TRUE(config.config) << config.why;
    // The layout is not asked for on the simulator's command line: it follows from model 6B00, and
    // must survive the way through the file.
    EXPECT_EQ(config.config->info.layoutIndex, 23);

    Outcome describe = Cli({"describe", "--port", organ.device, "--json"});
    Outcome show = Cli({"show", kyl, "--json"});
    ASSERT_EQ(show.code, 0) << show.err;
    // The file holds what the organ described; only the voice menu is not part of it.
    EXPECT_EQ(show.out.substr(0, show.out.find("\"voiceMenu\"")),
              describe.out.substr(0, describe.out.find("\"voiceMenu\"")));
    // The comparison before this one covers the text up to the voice menu, this one the text from
    // the setup values to the end, so together they leave out only what lies between. The key must
    // be in both texts: substr at npos throws.
    EXPECT_EQ(show.out.substr(show.out.find("\"setup\"")), describe.out.substr(describe.out.find("\"setup\"")));
    Outcome text = Cli({"show", kyl});
    EXPECT_EQ(text.code, 0);
    EXPECT_TRUE(Has(text.out, "Layout      23")) << text.out;
    EXPECT_TRUE(Has(text.out, "Section 1:")) << text.out;

    // The table of the file and of the organ are the same table.
    Outcome fromFile = Cli({"export", kyl, dir / "file.txt"});
    // The second export links to the organ instead of reading the file. Two separate paths lead to
    // the same table, so their bytes can be compared below.
    Outcome fromOrgan = Cli({"export", "--port", organ.device, dir / "organ.txt"});
    ASSERT_EQ(fromFile.code, 0) << fromFile.err;
    ASSERT_EQ(fromOrgan.code, 0) << fromOrgan.err;
    EXPECT_TRUE(Has(fromFile.out, "file.txt: 12 voices")) << fromFile.out;
    const files::Bytes table = Read(dir / "file.txt");
    EXPECT_EQ(table, Read(dir / "organ.txt"));
    // Six characters, the tab included: the header line begins with the stop column.
    const std::string head(table.begin(), table.begin() + 6);
    EXPECT_EQ(head, "#Stop\t");
}

// Each row must end with its own status, name its reason on the error stream and print nothing on
// the output stream. Most rows use the demo organ or only files, so no simulator is needed until
// the organ itself has to fail.
TEST(CliConfiguration, RefusalsAndFailures) {
    TempFolder dir;
    // The corpus holds files kept with the tests. This one opens without complaint, so rows that
    // use it are refused for their arguments and not for the file.
    const std::string good = std::string(HV_CORPUS_DIR) + "/kyl/valid-one-section-layout-23.kyl";
    const std::string cut = std::string(HV_CORPUS_DIR) + "/kyl/invalid-cut-inside-voices.kyl";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        // Only a part of the message, since the full text can hold the temporary folder's path.
        const char* errorPart;
    } cases[] = {
        {"save under another name", {"save", "--port", "demo", dir / "organ.txt"}, 4,
         "organ.txt: Wrong file format! (a configuration file's name ends in .kyl)"},
        {"save into a missing folder", {"save", "--port", "demo", dir / "none/organ.kyl"}, 4,
         "File could not be saved! (the folder "},
        {"save onto a folder", {"save", "--port", "demo", dir.path() + "/"}, 4, "Wrong file format!"},
        {"save without a file", {"save", "--port", "demo"}, 1, "save takes --port DEVICE FILE.kyl"},
        {"show a missing file", {"show", dir / "none.kyl"}, 4, "none.kyl: File not found!"},
        {"show a damaged file", {"show", cut}, 4, "Wrong file format! (cut inside the voices)"},
        {"show a file of another name", {"show", "/etc/hostname"}, 4, "Wrong file format!"},
        {"show from the organ", {"show", good, "--port", "demo"}, 1, "reads a file and does not take --port"},
        {"export onto its own file", {"export", good, good}, 1, "would overwrite the configuration file"},
        {"export with one file", {"export", good}, 1, "export takes FILE.kyl OUT.txt, or --port DEVICE OUT.txt"},
        {"export from organ and file", {"export", "--port", "demo", good, dir / "a.txt"}, 1, "export takes"},
        {"export into a missing folder", {"export", good, dir / "none/a.txt"}, 4, "File could not be saved!"},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure inside the loop, which would otherwise show
        // only the shared line.
        SCOPED_TRACE(c.what);
        Outcome r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Has(r.err, c.errorPart)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // All rows use the same folder, so this one count covers every refusal above, including the
    // exports that were stopped.
    EXPECT_EQ(EntriesIn(dir.path()), 0u) << "nothing was written";

    // Two ways for a link to fail, with different statuses: an organ that does not answer gives 2,
    // one of model 6C00 gives 3.
    ServedOrgan silent({"--model", "6B00", "--fault", "silent"});
    ServedOrgan unsupported({"--model", "6C00"});
    ASSERT_TRUE(silent.started && unsupported.started);
    // The short timeout only keeps the test quick: this organ never answers, so the tool waits the
    // whole time out.
    Outcome r = Cli({"save", "--port", silent.device, "--timeout", "0.5", dir / "a.kyl"});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_TRUE(Has(r.err, "no answer from the organ")) << r.err;
    r = Cli({"save", "--port", unsupported.device, "--timeout", "3", dir / "a.kyl"});
    EXPECT_EQ(r.code, 3) << r.err;
    // Both saves failed while linking, so the target must not exist, not even as an empty file.
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

// A file already there is replaced only when --force says so; without it the command names the
// file, writes nothing and ends with status 1, before linking.
TEST(CliConfiguration, AnExistingFileIsReplacedOnlyWithForce) {
    TempFolder dir;
    const std::string good = std::string(HV_CORPUS_DIR) + "/kyl/valid-one-section-layout-23.kyl";
    // Each command line ends with its target file, which the loop relies on when it takes the last
    // argument.
    const std::vector<std::vector<std::string>> commands = {
        {"save", "--port", "demo", dir / "organ.kyl"},
        {"export", "--port", "demo", dir / "organ.txt"},
        {"export", good, dir / "file.txt"},
        {"download", "--port", "demo", dir / "organ.set"},
    };
    for (const auto& args : commands) {
        const std::string& target = args.back();
        SCOPED_TRACE(args[0] + " " + target);
        // Three bytes that none of the commands would write, so an untouched file and a replaced
        // one can be told apart by content alone.
        Write(target, {'o', 'l', 'd'});
        Outcome refused = Cli(args);
        EXPECT_EQ(refused.code, 1) << refused.err;
        EXPECT_TRUE(Has(refused.err, target + " exists; nothing was written: add --force to replace it.")) << refused.err;
        EXPECT_TRUE(refused.out.empty()) << refused.out;
        EXPECT_EQ(Read(target), (files::Bytes{'o', 'l', 'd'}));

        // The first command line is repeated with one word added, so the changed outcome can only
        // come from --force.
        std::vector<std::string> forced = args;
        forced.push_back("--force");
        Outcome replaced = Cli(forced);
        EXPECT_EQ(replaced.code, 0) << replaced.err;
        // Only that the old bytes are gone is checked here; what each command writes is the
        // business of its own test.
        EXPECT_NE(Read(target), (files::Bytes{'o', 'l', 'd'}));
    }
    // The loop's last command left organ.set in place, and --yes is given, so neither a missing
    // file nor missing consent can be the reason: upload writes no file on this side and refuses
    // the option itself.
    Outcome r = Cli({"upload", "--port", "demo", dir / "organ.set", "--yes", "--force"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.err, "does not take --force")) << r.err;
}

// The table is Latin-1 unless UTF-8 is asked for; the demo organ's names have accents.
TEST(CliConfiguration, ExportWritesLatin1OrUtf8) {
    TempFolder dir;
    Outcome latin1 = Cli({"export", "--port", "demo", dir / "latin1.txt"});
    Outcome utf8 = Cli({"export", "--port", "demo", dir / "utf8.txt", "--encoding", "utf-8"});
    Outcome named = Cli({"export", "--port", "demo", dir / "named.txt", "--encoding", "latin-1"});
    ASSERT_EQ(latin1.code, 0) << latin1.err;
    ASSERT_EQ(utf8.code, 0) << utf8.err;
    ASSERT_EQ(named.code, 0) << named.err;
    const files::Bytes a = Read(dir / "latin1.txt");
    const files::Bytes u = Read(dir / "utf8.txt");
    // Naming latin-1 gives the same bytes as giving no encoding, which pins the default.
    EXPECT_EQ(Read(dir / "named.txt"), a);
    const std::string latinText(a.begin(), a.end()), utfText(u.begin(), u.end());
    // The accented letter is the single byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8. The
    // hex escape ends before the l, which is no hex digit; a following letter from a to f would be
    // swallowed by it.
    EXPECT_TRUE(Has(latinText, "Voix c\xe9leste 8'")) << latinText;
    EXPECT_TRUE(Has(utfText, "Voix c\xc3\xa9leste 8'")) << utfText;
    // Compares the whole tables and not just one name: converting the Latin-1 file must give the
    // UTF-8 file byte for byte, so the encoding changes nothing else.
    EXPECT_EQ(Latin1ToUtf8(latinText), utfText);
    // The spelling without a hyphen is refused rather than guessed at, with status 1 as for any
    // wrong command line.
    Outcome bad = Cli({"export", "--port", "demo", dir / "x.txt", "--encoding", "utf8"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(Has(bad.err, "bad encoding \"utf8\" (latin-1 or utf-8)")) << bad.err;
}

// ---- restore ----------------------------------------------------------------------------------

// A configuration edited on disk goes into the organ, which then reports the edits.
TEST(CliRestore, TheOrganTakesTheFileAndIsCheckedAfterLinkingAgain) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    const std::string kyl = dir / "edited.kyl";
    // The file starts as the organ's own state, so whatever differs later was put there by the
    // edits below.
    ASSERT_EQ(Cli({"save", "--port", organ.device, kyl}).code, 0);
    auto config = files::OpenConfigurationFile(kyl);
    ASSERT_TRUE(config.config);
    // The pointers lead into the configuration's own voice lists. They stay good only while no
    // section or voice is added or removed, which holds until the file is saved.
    std::vector<VoiceEntry*> named;
    for (Section& s : config.config->sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) {
                // Gives each voice a volume that tells its stop: stop 5 gets 45, stop 12 would get
                // 52. A restore that mixed up voices would show in the table.
                v.volume = static_cast<uint8_t>(40 + v.stopNumber);
                named.push_back(&v);
            }
    // Beyond the parameters: two voices trade stops, a stop is drawn the other way, and the
    // notepad and the IDs change (the master delay switch is tested where the model has one).
    ASSERT_GE(named.size(), 3u);
    // The volumes were set before this, so each goes along with its voice, and these two no longer
    // follow the 40 + stop rule.
    std::swap(named[1]->stopNumber, named[2]->stopNumber);
    // Flips the lowest bit, so the stop changes whichever way it was drawn before.
    named[0]->active ^= 1;
    SetTextField(config.config->info.notepad, "Restored at the bench");
    config.config->info.layoutId = 21;
    config.config->info.machineId = 43;
    // Saves over the file the organ gave. The restore below therefore reads the edits from disk,
    // as it would for a user.
    ASSERT_TRUE(files::SaveConfigurationFile(kyl, *config.config));

    Outcome restore = RestoreHere(organ.device, kyl);
    // Status 0 already means that the tool linked again after the upload and found the organ equal
    // to the file. The export further down asks the organ once more, through another command.
    ASSERT_EQ(restore.code, 0) << restore.err << restore.out;
    EXPECT_TRUE(Has(restore.out, "edited.kyl: the organ holds it (12 voices")) << restore.out;
    // The file, saved from the organ, knows none of its curves and key ranges: the organ keeps its own.
    EXPECT_TRUE(Has(restore.out, "\n12 voices kept the organ's own compensation curves or key range")) << restore.out;
    // The two progress lines must follow each other directly: the check comes right after the
    // upload.
    EXPECT_TRUE(Has(restore.err, "Uploading configuration...\nLinking again...")) << restore.err;
    Outcome after = Cli({"export", "--port", organ.device, dir / "after.txt"});
    ASSERT_EQ(after.code, 0);
    const files::Bytes table = Read(dir / "after.txt");
    // Stop 5's volume is 45, shown as 45 - 64.
    EXPECT_TRUE(Has(std::string(table.begin(), table.end()), "\r\n5\t")) << "stop 5 is in the table";
    // The tabs on both sides make this a whole cell, so -19 cannot be matched as part of a longer
    // number or a name.
    EXPECT_TRUE(Has(std::string(table.begin(), table.end()), "\t-19\t")) << std::string(table.begin(), table.end());
}

// The upload itself succeeds here, so a status of 0 would hide that the organ did not become what
// the file says. Two simulators of one model but with different seeds bring this about.
TEST(CliRestore, AnOrganThatDoesNotHoldTheFileAfterwardsIsListedWithExitSix) {
    TempFolder dir;
    const std::string kyl = dir / "seed1.kyl";
    {
        // The first organ is only needed to make the file. The block ends it before the second one
        // is started.
        ServedOrgan first({"--model", "6B00", "--seed", "1"});
        ASSERT_TRUE(first.started);
        ASSERT_EQ(Cli({"save", "--port", first.device, kyl}).code, 0);
    }
    // Another instrument of the model: its voices have other addresses. Its own curves are reset
    // as asked, so none are left to it.
    ServedOrgan other({"--model", "6B00", "--seed", "5"});
    ASSERT_TRUE(other.started);
    // The model is the same in the file and in the organ, so otherOrgan is not needed for the
    // restore to start.
    Outcome r = RestoreHere(other.device, kyl, {.resetCurves = true});
    EXPECT_EQ(r.code, 6) << r.err;
    EXPECT_FALSE(Has(r.out, "kept the organ's own")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nnot restored:\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "seed1.kyl: the organ differs from the file in ")) << r.out;
    EXPECT_TRUE(Has(r.out, "\n  stop 1 \"")) << r.out;
    // Differences are reported in both directions: voices of the file that the organ lacks, and
    // below, voices of the organ that the file does not know.
    EXPECT_TRUE(Has(r.out, "\": not in the organ (channel ")) << r.out;
    EXPECT_TRUE(Has(r.out, "\": in the organ, not in the file (channel ")) << r.out;
}

// The same file is sent to the same organ twice, first as the tool does by default and then with
// the check of the model waived, so the option alone makes the difference.
TEST(CliRestore, AFileOfAnotherModelIsRefusedBeforeAnythingIsSentUnlessAskedFor) {
    TempFolder dir;
    const std::string kyl = dir / "m6b00.kyl";
    {
        ServedOrgan first({"--model", "6B00"});
        ASSERT_TRUE(first.started);
        ASSERT_EQ(Cli({"save", "--port", first.device, kyl}).code, 0);
    }
    ServedOrgan other({"--model", "6100"});
    ASSERT_TRUE(other.started);
    // The real tool can be used here, because the refusal comes before the slow upload would
    // begin. With --yes given, consent is not the reason for it.
    Outcome r = Cli({"restore", "--port", other.device, kyl, "--yes"});
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_TRUE(Has(r.err, "m6b00.kyl: the file is for \"")) << r.err;
    EXPECT_TRUE(Has(r.err, "(model 6B00, layout 23, 1 section)")) << r.err;
    EXPECT_TRUE(Has(r.err, "the organ is \"")) << r.err;
    EXPECT_TRUE(Has(r.err, "(model 6100, layout 3, 4 sections)")) << r.err;
    EXPECT_TRUE(Has(r.err, "nothing was sent (--other-organ restores it anyway)")) << r.err;
    // The refusal needs a link, since the tool has to learn the organ's model, but the upload's
    // first progress line must not appear.
    EXPECT_FALSE(Has(r.err, "Uploading configuration")) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;

    // An expert goes ahead: the voices that share channel and ID take the file's values, and
    // the check says what the organ still holds of its own.
    r = RestoreHere(other.device, kyl, {.otherOrgan = true});
    // Status 6 and not 0: going ahead does not make a 6100 into a 6B00, and the check afterwards
    // still counts the model as a difference.
    EXPECT_EQ(r.code, 6) << r.err << r.out;
    // The mismatch is still announced, although it no longer stops the restore.
    EXPECT_TRUE(Has(r.err, "the file is for \"")) << r.err;
    EXPECT_TRUE(Has(r.err, "Uploading configuration...")) << r.err;
    EXPECT_TRUE(Has(r.out, "\nnot restored:\n  model: 6B00 (layout 23) in the file, 6100 (layout 3) in the organ\n"))
        << r.out;
}

// The tool itself at the organ's pace, ended by a signal once the first voice has reached the
// organ: some voices are in the organ, not all 12.
TEST(CliRestore, AnInterruptedRestoreSaysHowFarItGot) {
    TempFolder dir;
    const std::string heard = dir / "heard.bin";
    // The record file grows as bytes reach the organ, which lets the test see from outside when
    // the first voice has arrived.
    ServedOrgan organ({"--model", "6B00", "--record", heard});
    ASSERT_TRUE(organ.started);
    const std::string kyl = dir / "backup.kyl";
    ASSERT_EQ(Cli({"save", "--port", organ.device, kyl}).code, 0);
    // Started by hand and not through Cli, which would only return when the restore is over.
    ChildProcess cli;
    ASSERT_TRUE(cli.Start(kCli, {"restore", "--port", organ.device, kyl, "--yes"}));
    // Linked, the tool sends nothing until the upload's first voice: the next bytes the organ
    // hears after the phase is shown are that voice.
    ASSERT_TRUE(cli.WaitForError("Uploading configuration...\n", 30000)) << cli.err();
    // Read after the upload's progress line has been seen, so it includes all the link asked.
    // Taken earlier, bytes of the link could pass for the first voice.
    const auto linked = fs::file_size(heard);
    ASSERT_TRUE(cli.WaitUntil([&] { return fs::file_size(heard) > linked; }, 30000)) << cli.err();
    // Ended by the signal, the tool must report 128 + 15 = 143, as a shell would for a program
    // that died of SIGTERM.
    EXPECT_EQ(cli.Stop(), 128 + SIGTERM) << cli.err();
    EXPECT_TRUE(Has(cli.err(), "harmovel-cli: interrupted.\n")) << cli.err();
    EXPECT_TRUE(std::regex_search(cli.err(), std::regex("harmovel-cli: [1-9][0-9]* of 12 voices sent: the organ now "
                                                         "holds a mix of both\n")))
        << cli.err();
    EXPECT_TRUE(cli.out().empty()) << "no result: " << cli.out();
}

// The device does not exist, and opening it would end with status 2, as the upload refusals show.
// Statuses 1 and 4 therefore prove that consent and the file are both checked before the port.
TEST(CliRestore, NothingHappensWithoutYesOrWithABadFile) {
    const std::string good = std::string(HV_CORPUS_DIR) + "/kyl/valid-one-section-layout-23.kyl";
    // No such port: refused before the port is even opened.
    Outcome r = Cli({"restore", "--port", "/dev/no-such-organ", good});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Has(r.err, "restore overwrites the organ's configuration (every voice's parameters and stop, the "
                           "setup, the notepad and the IDs) with "))
        << r.err;
    EXPECT_TRUE(Has(r.err, "Nothing was sent: add --yes to go ahead.")) << r.err;
    // Consent is given this time, so the damaged file is what stops the command.
    r = Cli({"restore", "--port", "/dev/no-such-organ", std::string(HV_CORPUS_DIR) + "/kyl/invalid-empty.kyl", "--yes"});
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(Has(r.err, "Wrong file format! (shorter than the organ record)")) << r.err;
}

// ---- diff ---------------------------------------------------------------------------------------

TEST(CliDiff, TheOrganAndAFileSavedFromItAreEqualAndAnEditedCopyDiffers) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    const std::string saved = dir / "saved.kyl";
    const std::string edited = dir / "edited.kyl";
    ASSERT_EQ(Cli({"save", "--port", organ.device, saved}).code, 0);
    Outcome same = Cli({"diff", "--port", organ.device, saved, "--json"});
    EXPECT_EQ(same.code, 0) << same.err;
    // The whole output is compared, so scripts can rely on all three lists being there even when
    // they are empty.
    EXPECT_EQ(same.out, "{\"equal\":true,\"voices\":[],\"setup\":[],\"organ\":[]}\n");

    auto config = files::OpenConfigurationFile(saved);
    ASSERT_TRUE(config.config);
    // Becomes the first voice in use and then stays, since the loop only assigns while it is null.
    // It points into the configuration, so a change through it ends up in the saved file.
    VoiceEntry* voice = nullptr;
    for (Section& s : config.config->sections)
        for (VoiceEntry& v : s.voices)
            if (!voice && !v.isFree()) voice = &v;
    ASSERT_NE(voice, nullptr);
    // The old value is kept because the next step overwrites it, and the expected JSON needs both.
    const int volume = voice->volume;
    // Picks 70, or 71 if the volume is 70 already, so the copy differs whatever the simulator
    // chose.
    voice->volume = static_cast<uint8_t>(volume == 70 ? 71 : 70);
    SetTextField(config.config->info.notepad, "After the visit");
    ASSERT_TRUE(files::SaveConfigurationFile(edited, *config.config));

    Outcome json = Cli({"diff", "--port", organ.device, edited, "--json"});
    EXPECT_EQ(json.code, 1) << json.err;
    // The closing bracket right after the one field is part of the check: a second differing field
    // in this voice would break the match.
    const std::string field = FormatText("\"fields\":[{\"field\":\"volume\",\"a\":%d,\"b\":%d}]", volume,
                                         int(voice->volume));
    EXPECT_TRUE(Has(json.out, FormatText("{\"equal\":false,\"voices\":[{\"stop\":%d,", voice->stopNumber))) << json.out;
    EXPECT_TRUE(Has(json.out, field)) << json.out;
    EXPECT_TRUE(Has(json.out, "\"organ\":[{\"field\":\"notepad\",")) << json.out;
    EXPECT_TRUE(Has(json.out, "\"b\":\"After the visit\"}]}")) << json.out;

    // Two files: no organ needed; the sides are named, then each difference, then the count.
    Outcome text = Cli({"diff", saved, edited});
    // Status 1 means that differences were found, as with the usual diff programs, and not that
    // the command failed.
    EXPECT_EQ(text.code, 1) << text.err;
    EXPECT_TRUE(Has(text.out, "A  " + saved + "\nB  " + edited + "\nstop ")) << text.out;
    EXPECT_TRUE(Has(text.out, "\norgan\n  notepad: ")) << text.out;
    // The two places are the one volume and the notepad.
    EXPECT_TRUE(Has(text.out, " in B\nA and B differ in 2 places\n")) << text.out;
}

// Rows that name a device use one that does not exist. If a check came after opening the port,
// they would end with status 2 instead of the one given.
TEST(CliDiff, OperandsAndFilesAreCheckedBeforeTheOrganIsAsked) {
    const std::string good = std::string(HV_CORPUS_DIR) + "/kyl/valid-one-section-layout-23.kyl";
    const std::string bad = std::string(HV_CORPUS_DIR) + "/kyl/invalid-empty.kyl";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {{"diff", good}, 1, "diff takes A B (each FILE.kyl or @ID), or --port DEVICE B"},
        {{"diff", "--port", "/dev/no-such-organ", good, good}, 1, "diff takes A B"},
        {{"diff", good, bad}, 4, "Wrong file format! (shorter than the organ record)"},
        {{"diff", "--port", "/dev/no-such-organ", bad}, 4, "Wrong file format!"},
        {{"diff", good, good, "--yes"}, 1, "--yes"},
    };
    for (const Case& c : cases) {
        Outcome r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_TRUE(Has(r.err, c.err)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The same valid file on both sides, so that the refusals above cannot be blamed on the file.
    Outcome same = Cli({"diff", good, good});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_TRUE(Has(same.out, "A and B hold the same configuration\n")) << same.out;
}

// ---- push ---------------------------------------------------------------------------------------

// An organ-sim that keeps what it hears, and a file saved from it.
struct RecordedOrgan {
    // The members' order matters: the paths and the simulator's record file are made from this
    // folder, so it has to be built first. Being first it is also removed last, after the
    // simulator has gone.
    TempFolder dir;
    std::string heard = dir / "heard.bin";
    std::string saved = dir / "saved.kyl";
    ServedOrgan organ;
    // Names the record file through the folder again; it must be the same path as `heard`, which
    // HeardFrom reads.
    explicit RecordedOrgan(const std::string& model) : organ({"--model", model, "--record", dir / "heard.bin"}) {}
    // The bytes the organ has heard since `from`.
    files::Bytes HeardFrom(size_t from) {
        files::Bytes all = Read(heard);
        // A start beyond the end gives no bytes instead of an invalid range, so a test then fails
        // in its comparison and not by a crash.
        return from <= all.size() ? files::Bytes(all.begin() + static_cast<long>(from), all.end()) : files::Bytes{};
    }
};

// Measures what goes over the line. The file differs from the organ in three known ways, and the
// organ's record must hold the messages for these between two links and nothing more.
TEST(CliPush, OnlyTheDifferencesAreSentAndTheOrganIsCheckedAfterwards) {
    RecordedOrgan r("6B00");
    ASSERT_TRUE(r.organ.started) << r.organ.sim.err();
    ASSERT_EQ(Cli({"save", "--port", r.organ.device, r.saved}).code, 0);
    // The save just made is the only traffic so far and only links and reads, so the size of the
    // record is the size of one link.
    const size_t linkBytes = Read(r.heard).size();  // what one link asks
    ASSERT_GT(linkBytes, 0u);

    auto config = files::OpenConfigurationFile(r.saved);
    ASSERT_TRUE(config.config);
    // Works on a copy, so the configuration as saved stays unchanged beside it.
    files::ConfigurationFile edited = *config.config;
    VoiceEntry* voice = nullptr;
    for (Section& s : edited.sections)
        for (VoiceEntry& v : s.voices)
            if (!voice && !v.isFree()) voice = &v;
    ASSERT_NE(voice, nullptr);
    const SetupParameter reverb{SetupMessage::ReverbType};
    // Checked before the subscript is used: on a missing key it would add a value of zero, and the
    // file would then hold a setting the organ never reported.
    ASSERT_TRUE(edited.setup.count(reverb));
    // Has to be built before the changes below, since it takes the old values from the same
    // configuration. Flipping the lowest bit always gives another value: 70 becomes 71, and 71
    // becomes 70.
    const Edit expected{{
        VoiceValueChange{AddressOf(*voice), kVolume, voice->volume, static_cast<uint8_t>(voice->volume ^ 1)},
        SetupValueChange{reverb, edited.setup[reverb], edited.setup[reverb] ^ 1},
        NotepadChange{FieldText(edited.info.notepad), "After the visit"},
    }};
    voice->volume ^= 1;
    edited.setup[reverb] ^= 1;
    SetTextField(edited.info.notepad, "After the visit");
    const std::string kyl = r.dir / "edited.kyl";
    ASSERT_TRUE(files::SaveConfigurationFile(kyl, edited));

    // Without --yes: the organ is read and what would change is shown; nothing is sent.
    Outcome ask = Cli({"push", "--port", r.organ.device, kyl});
    EXPECT_EQ(ask.code, 1) << ask.err;
    EXPECT_TRUE(Has(ask.out, "  volume: ")) << ask.out;
    // The three places are the volume, the reverb type and the notepad, and each takes one
    // message.
    EXPECT_TRUE(Has(ask.out, "A and B differ in 3 places\n")) << ask.out;
    EXPECT_TRUE(Has(ask.err, "push changes the organ in 3 places to what " + kyl + " holds (3 messages).")) << ask.err;
    EXPECT_TRUE(Has(ask.err, "Nothing was sent: add --yes to go ahead.")) << ask.err;
    // The record held one link from the save. What came after it is again the size of one link, so
    // reading the organ for the preview sent nothing else.
    EXPECT_EQ(r.HeardFrom(linkBytes).size(), linkBytes) << "one link and nothing else";

    // Taken afresh, because the preview has added its own link to the record since.
    const size_t before = Read(r.heard).size();
    Outcome push = Cli({"push", "--port", r.organ.device, kyl, "--yes"});
    ASSERT_EQ(push.code, 0) << push.err << push.out;
    EXPECT_TRUE(Has(push.out, "edited.kyl: the organ holds it (3 messages sent; 12 voices and 39 setup values checked"))
        << push.out;
    EXPECT_TRUE(Has(push.err, "Sending 3 messages...\nLinking again...")) << push.err;
    // Exactly: a link, the edit's messages, a link.
    const files::Bytes heard = r.HeardFrom(before);
    // The minimum keeps the range inside the record if the organ heard less than one link; the
    // comparison below then fails in the ordinary way.
    const files::Bytes link(heard.begin(), heard.begin() + static_cast<long>(std::min(linkBytes, heard.size())));
    files::Bytes want = link;
    // The expected messages come from the program's own encoder, for the model the file names. The
    // test therefore checks which messages go out and in what order, not how each is encoded.
    for (const Bytes& m : Message(expected, kDefaultManufacturerId, files::ModelOf(edited)))
        want.insert(want.end(), m.begin(), m.end());
    // The closing link must repeat the opening one byte for byte. This is where the check after
    // the push shows on the line.
    want.insert(want.end(), link.begin(), link.end());
    EXPECT_EQ(heard, want);
    // The organ holds the file now, by its own reports.
    EXPECT_EQ(Cli({"diff", "--port", r.organ.device, kyl}).code, 0);
    // The same push again finds no difference, so it succeeds without sending, and repeating it
    // does no harm.
    Outcome again = Cli({"push", "--port", r.organ.device, kyl, "--yes"});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(Has(again.out, "edited.kyl: the organ holds it already; nothing was sent\n")) << again.out;
}

// Two fields of a voice are edited, its name and its attack. After the push one place still
// differs, and the output gives the reason: the organ names the voice itself.
TEST(CliPush, WhatNoMessageSetsIsListedAndTheOrganStillDiffers) {
    RecordedOrgan r("6B00");
    ASSERT_TRUE(r.organ.started) << r.organ.sim.err();
    ASSERT_EQ(Cli({"save", "--port", r.organ.device, r.saved}).code, 0);
    auto config = files::OpenConfigurationFile(r.saved);
    ASSERT_TRUE(config.config);
    for (Section& s : config.config->sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree()) {
                SetTextField(v.name, "Renamed 8'");
                v.attack ^= 1;
                // Leaves only the inner loop, so the first voice in use of each section is
                // changed. A 6B00 has one section, hence the single place reported below.
                break;
            }
    const std::string kyl = r.dir / "renamed.kyl";
    ASSERT_TRUE(files::SaveConfigurationFile(kyl, *config.config));
    Outcome push = Cli({"push", "--port", r.organ.device, kyl, "--yes"});
    EXPECT_EQ(push.code, 6) << push.err;
    EXPECT_TRUE(Has(push.out, "no message sets these (restore does):\nstop ")) << push.out;
    EXPECT_TRUE(Has(push.out, "  name: \"")) << push.out;
    EXPECT_TRUE(Has(push.out, "renamed.kyl: the organ differs from the file in 1 place:\n")) << push.out;
    EXPECT_TRUE(Has(push.out, "the organ names it")) << push.out;
}

// The refusal must hold on the line too and not only in the messages, so the second organ records
// what it hears.
TEST(CliPush, AFileOfAnotherModelIsRefusedBeforeAnythingIsSent) {
    TempFolder dir;
    const std::string kyl = dir / "m6b00.kyl";
    {
        ServedOrgan first({"--model", "6B00"});
        ASSERT_TRUE(first.started);
        ASSERT_EQ(Cli({"save", "--port", first.device, kyl}).code, 0);
    }
    RecordedOrgan r("6200");
    ASSERT_TRUE(r.organ.started) << r.organ.sim.err();
    Outcome push = Cli({"push", "--port", r.organ.device, kyl, "--yes"});
    EXPECT_EQ(push.code, 4) << push.err;
    EXPECT_TRUE(Has(push.err, "the file is for \"")) << push.err;
    EXPECT_TRUE(Has(push.err, "nothing was sent (--other-organ pushes it anyway)")) << push.err;
    // Nothing was saved from this organ before, so its record holds the push's traffic alone. The
    // 12 bytes are the link that found out the model.
    EXPECT_EQ(Read(r.heard).size(), 12u) << "one link and nothing else";
}

// ---- download, upload ---------------------------------------------------------------------------

TEST(CliDumps, AnAreaTakenFromTheOrganGoesBackAsItWas) {
    ServedOrgan organ({"--model", "6100"});
    ASSERT_TRUE(organ.started) << organ.sim.err();
    TempFolder dir;
    Outcome down = Cli({"download", "--port", organ.device, dir / "organ.all"});
    ASSERT_EQ(down.code, 0) << down.err;
    // The simulator decides how long the area is, so the sizes expected in the messages are taken
    // from the file.
    const files::Bytes saved = Read(dir / "organ.all");
    EXPECT_TRUE(Has(down.out, "organ.all: " + std::to_string(saved.size()) + " bytes of the organ's ALL area"))
        << down.out;
    // Keeps the comparisons below from passing on an empty or tiny file.
    EXPECT_GT(saved.size(), 1000u);
    EXPECT_TRUE(Has(down.err, "Waiting...\nDownloading: ")) << down.err;

    // The upload puts the area back as it was taken.
    Outcome up = Cli({"upload", "--port", organ.device, dir / "organ.all", "--yes"});
    ASSERT_EQ(up.code, 0) << up.err;
    EXPECT_TRUE(Has(up.out, "organ.all: " + std::to_string(saved.size()) + " bytes sent; the organ took them"));
    EXPECT_TRUE(Has(up.err, "Waiting...\nErasing...\nSending organ.all\nUploading: organ.all\nInstalling: organ.all Please, Wait...\n"))
        << up.err;
    // Downloading once more is the proof: the tool's word that the organ took the bytes is checked
    // against what the organ then gives back.
    ASSERT_EQ(Cli({"download", "--port", organ.device, dir / "again.all"}).code, 0);
    EXPECT_EQ(Read(dir / "again.all"), saved);

    // The area follows the extension, in any case.
    ASSERT_EQ(Cli({"download", "--port", organ.device, dir / "setup.SET"}).code, 0);
    // The same organ gives other bytes under this name, so the upper-case extension was understood
    // and did not fall back to the ALL area.
    EXPECT_NE(Read(dir / "setup.SET"), saved);
}

// Each fault breaks the transfer at another point, after the link has worked. Whatever had arrived
// by then must not be left on disk under any name.
TEST(CliDumps, DownloadFailuresKeepNothing) {
    struct Case {
        const char* fault;
        const char* errorPart;
    } cases[] = {
        {"checksum", "arrived damaged 4 times in a row"},
        {"cancel=12@2", "the organ reported: FILE ERROR #12"},
        {"end-after=2", "The organ ended the file after 224 of its"},
        {"packet-number=3", "The organ sent part"},
        {"silent-after=3", "The organ did not answer for 1 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh organ for each row, since a fault belongs to the simulator's whole run.
        ServedOrgan organ({"--model", "6100", "--fault", c.fault});
        ASSERT_TRUE(organ.started);
        TempFolder dir;
        // The timeout of one second also appears in the message expected for the organ that falls
        // silent.
        Outcome r = Cli({"download", "--port", organ.device, "--timeout", "1", dir / "organ.mem"});
        EXPECT_EQ(r.code, 5) << r.err;
        EXPECT_TRUE(Has(r.err, c.errorPart)) << r.err;
        EXPECT_EQ(EntriesIn(dir.path()), 0u);
    }
}

// A file that cannot be written (here a file-size limit, as a full disk would do) is refused
// after the download, and nothing of it is left behind.
TEST(CliDumps, ADownloadThatCannotBeWrittenLeavesNothing) {
    ServedOrgan organ({"--model", "6100"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    Outcome r;
    // The shell sets the limit and then becomes the tool through exec, so the limit holds for the
    // tool alone and the status is the tool's own. The words after the script become $0, the
    // program, and $@, its arguments. With && the tool is not run at all if the limit cannot be
    // set.
    r.code = RunProgram("/bin/sh", {"-c", "ulimit -f 4 && exec \"$0\" \"$@\"", kCli, "download", "--port",
                                    organ.device, dir / "organ.all"},
                        &r.out, &r.err);
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_TRUE(Has(r.err, "organ.all: File could not be saved! File too large. The file on disk was left as it was."))
        << r.err;
    // The failed write must also clean up any partial or temporary file, whatever it was called.
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
    // Here the name is at fault and not the disk: without a known extension the tool cannot tell
    // which area is meant.
    Outcome bad = Cli({"download", "--port", organ.device, dir / "organ.txt"});
    EXPECT_EQ(bad.code, 4);
    EXPECT_TRUE(Has(bad.err, "File could not be saved! (the area follows the extension: .all (ALL), .set (SETUP) or "
                             ".mem (MEMORY))"))
        << bad.err;
}

// Starts with faults an upload must live through, goes on to those that end it, and closes with
// refusals that come before the organ is reached.
TEST(CliDumps, UploadHandshakesRefusalsAndOrganErrors) {
    TempFolder dir;
    // The organ checks what it is sent: an area it gave itself.
    const std::string mem = dir / "organ.mem";
    {
        ServedOrgan organ({"--model", "6100"});
        ASSERT_TRUE(organ.started);
        ASSERT_EQ(Cli({"download", "--port", organ.device, mem}).code, 0);
    }
    struct Case {
        // The first two rows expect status 0: a refused packet is sent again, and a short wait is
        // waited out. Their empty message part matches anything.
        const char* fault;
        int code;
        const char* errorPart;
    } cases[] = {
        {"nak=3:2", 0, ""},
        {"wait=1:300", 0, ""},
        {"nak", 5, "The organ refused the same data 4 times in a row."},
        {"cancel=11@2", 5, "the organ reported: FILE ERROR #11"},
        {"status-error=21", 5, "the organ reported: "},
        {"silent-after=4", 5, "The organ did not answer for 1 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServedOrgan organ({"--model", "6100", "--fault", c.fault});
        ASSERT_TRUE(organ.started);
        Outcome r = Cli({"upload", "--port", organ.device, "--timeout", "1", mem, "--yes"});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Has(r.err, c.errorPart)) << r.err;
    }
    // The file exists and can be read, so its name alone is the reason for the refusal below.
    Write(dir / "organ.txt", Filler(10, 1));
    // Read together the rows give the order of the checks: consent first with status 1, then the
    // file with 4, and only when both are in order the port with 2.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* errorPart;
    } refusals[] = {
        {{"upload", "--port", "/dev/no-such-organ", mem}, 1,
         "upload overwrites the organ's MEMORY area with organ.mem: the current MEMORY will be lost.\nNothing was "
         "sent: add --yes to go ahead."},
        {{"upload", "--port", "/dev/no-such-organ", dir / "organ.txt", "--yes"}, 4, "organ.txt: Wrong file format!"},
        {{"upload", "--port", "/dev/no-such-organ", dir / "none.all", "--yes"}, 4, "none.all: File not found!"},
        {{"upload", "--port", "/dev/no-such-organ", mem, "--yes"}, 2, "cannot open /dev/no-such-organ"},
    };
    for (const auto& c : refusals) {
        Outcome r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Has(r.err, c.errorPart)) << r.err;
    }
}

// An organ that would keep a transfer going for ever: each ends as failed, saying why, and the
// port is free again afterwards. (Real time on a pseudo-terminal: only generous bounds.)
TEST(CliDumps, AnOrganThatNeverLetsATransferEndIsGivenUpOn) {
    TempFolder dir;
    Write(dir / "organ.mem", Filler(5000, 4));
    // One MiB is far more than the 3000 bytes its organ reads, so the line fills up and the tool
    // is left unable to write.
    Write(dir / "big.sys", Filler(1 << 20, 5));
    struct Case {
        const char* fault;
        std::vector<std::string> args;
        int code;
        const char* errorPart;
    } cases[] = {
        {"past-length", {"download", "dl.all"}, 5, "The organ sent more than the"},
        {"repeat-packet=2", {"download", "dl.all"}, 5, "The organ sent part 2 of the file 5 times."},
        {"wait-every=100", {"download", "dl.all"}, 5, "The organ asked to wait 9 times."},
        {"wait-every=100", {"upload", dir / "organ.mem", "--yes"}, 5, "The organ asked to wait 9 times."},
        {"complete-early", {"upload", dir / "organ.mem", "--yes"}, 5, "complete before all of it was sent"},
        {"stop-reading=3000", {"firmware", dir / "big.sys", "--yes"}, 2, "the organ stopped reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServedOrgan organ({"--model", "6100", "--fault", c.fault});
        ASSERT_TRUE(organ.started);
        // A copy, since the table is const here and the organ's device is known only now.
        std::vector<std::string> args = c.args;
        // dl.all stands for a path in the folder. It must be replaced before the next step, which
        // pushes the file along and puts --port in its place.
        if (args[1] == "dl.all") args[1] = dir / "dl.all";
        // Goes in right after the command's name: {upload, file, --yes} becomes {upload, --port,
        // device, --timeout, 1, file, --yes}.
        args.insert(args.begin() + 1, {"--port", organ.device, "--timeout", "1"});
        Outcome r = Cli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Has(r.err, c.errorPart)) << r.err;
        // The folder holds the two source files, so this looks for the one name a download could
        // have left and does not count entries.
        EXPECT_FALSE(std::filesystem::exists(dir / "dl.all"));
    }
}

// ---- firmware -----------------------------------------------------------------------------------

// A file longer than the organ takes is refused by its size, unread, before the port is
// opened (the device here does not even exist); a FIFO is never waited for.
TEST(CliDumps, AFileTooLargeOrNotRegularIsRefusedBeforeThePort) {
    TempFolder dir;
    const std::string huge = dir / "huge.all";
    { std::ofstream(huge, std::ios::binary); }
    // Stretches the empty file to 300 * 1048576 = 314572800 bytes, above the limit of 268435455,
    // without writing them.
    fs::resize_file(huge, size_t{300} << 20);
    Outcome r = Cli({"upload", "--port", dir / "no-such-device", huge, "--yes"});
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_TRUE(Has(r.err, "huge.all: File too large! (the organ takes files of at most 268435455 bytes)")) << r.err;
    r = Cli({"firmware", "--port", dir / "no-such-device", huge, "--yes"});
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_TRUE(Has(r.err, "File too large!")) << r.err;

    const std::string fifo = dir / "fifo.kyl";
    // Opening a FIFO for reading normally blocks until someone writes to it. No one does here, so
    // a tool that simply opened the file would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    r = Cli({"show", fifo});
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_TRUE(Has(r.err, "fifo.kyl: File not found!")) << r.err;
    const std::string fifoDump = dir / "fifo.mem";
    ASSERT_EQ(mkfifo(fifoDump.c_str(), 0600), 0);
    r = Cli({"upload", "--port", dir / "no-such-device", fifoDump, "--yes"});
    EXPECT_EQ(r.code, 4) << r.err;
}

TEST(CliFirmware, FileDumpOrRawSysExByTheFilesType) {
    ServedOrgan organ({"--model", "6100"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    Write(dir / "update.sys", Filler(3000, 9));
    // Two whole messages, each from F0 to F7, together the 8 bytes reported below.
    Write(dir / "update.syx", {0xF0, 0x01, 0x02, 0xF7, 0xF0, 0x7E, 0x00, 0xF7});
    // Framed like a message, but 0x82 has its top bit set, which a data byte inside a SysEx
    // message must not have.
    Write(dir / "broken.syx", {0xF0, 0x01, 0x82, 0xF7});
    Outcome sys = Cli({"firmware", "--port", organ.device, dir / "update.sys", "--yes"});
    EXPECT_EQ(sys.code, 0) << sys.err;
    EXPECT_TRUE(Has(sys.out, "update.sys: 3000 bytes sent; the organ restarts with the new firmware")) << sys.out;
    EXPECT_TRUE(Has(sys.err, "Erasing...\nSending update.sys\n")) << sys.err;
    Outcome syx = Cli({"firmware", "--port", organ.device, dir / "update.syx", "--yes"});
    EXPECT_EQ(syx.code, 0) << syx.err;
    // A .syx file goes out as raw bytes, while the .sys file above goes through the file transfer
    // and its erase phase.
    EXPECT_TRUE(Has(syx.out, "update.syx: 8 bytes sent as they are")) << syx.out;
    EXPECT_TRUE(Has(syx.err, "Uploading firmware...")) << syx.err;

    Outcome broken = Cli({"firmware", "--port", organ.device, dir / "broken.syx", "--yes"});
    EXPECT_EQ(broken.code, 4);
    EXPECT_TRUE(Has(broken.err, "Wrong file format! (a .syx firmware file holds whole SysEx messages")) << broken.err;
    Outcome noYes = Cli({"firmware", "--port", organ.device, dir / "update.sys"});
    EXPECT_EQ(noYes.code, 1);
    EXPECT_TRUE(Has(noYes.err, "firmware replaces the organ's firmware with update.sys.")) << noYes.err;

    // The firmware is sent to a second organ that reports an error of its own, so the failure is
    // seen with a file that was accepted a moment ago.
    ServedOrgan failing({"--model", "6100", "--fault", "status-error=10"});
    ASSERT_TRUE(failing.started);
    Outcome r = Cli({"firmware", "--port", failing.device, dir / "update.sys", "--yes"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(Has(r.err, "the organ reported: ")) << r.err;
}

// ---- import-voice, group ------------------------------------------------------------------------

TEST(CliVoices, AVoiceFileReplacesTheVoiceOfItsStop) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    // The part of the name before the extension matters: the organ is expected to list the voice
    // as Cornet V.
    Write(dir / "Cornet V.key", Filler(700, 5));
    Outcome r = Cli({"import-voice", "--port", organ.device, "--stop", "4", dir / "Cornet V.key", "--yes"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "Cornet V.key: loaded into stop 4")) << r.out;
    EXPECT_TRUE(Has(r.err, "stop 4: \"")) << r.err;
    // Links anew and asks the organ, so the new name comes from there and not from what the import
    // printed.
    Outcome d = Cli({"describe", "--port", organ.device});
    EXPECT_TRUE(Has(d.out, "     4 Cornet V ")) << d.out;

    Write(dir / "voice.txt", Filler(10, 1));
    // The last row needs voice.ped to be missing, which is why that file is only written after the
    // loop.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* errorPart;
    } refusals[] = {
        {{"import-voice", "--port", organ.device, "--stop", "4", dir / "Cornet V.key"}, 1,
         "import-voice replaces the voice of stop 4 with Cornet V.key: that voice will be lost."},
        {{"import-voice", "--port", organ.device, dir / "Cornet V.key", "--yes"}, 1, "--stop N is required"},
        {{"import-voice", "--port", organ.device, "--stop", "4", dir / "voice.txt", "--yes"}, 4,
         "voice.txt: Wrong voice format! (a voice file's name ends in .key (manual) or .ped (pedal))"},
        {{"import-voice", "--port", organ.device, "--stop", "99", dir / "Cornet V.key", "--yes"}, 1,
         "stop 99 is no voice stop of this organ (layout 23)."},
        {{"import-voice", "--port", organ.device, "--stop", "4", dir / "voice.ped", "--yes"}, 4, "File not found!"},
    };
    for (const auto& c : refusals) {
        Outcome x = Cli(c.args);
        EXPECT_EQ(x.code, c.code) << x.err;
        EXPECT_TRUE(Has(x.err, c.errorPart)) << x.err;
    }
    // The organ refuses a pedal voice for a manual stop, with its own error text.
    Write(dir / "voice.ped", Filler(10, 1));
    // The file is found now, so the command gets as far as the organ, and the status changes from
    // 4 to 5.
    Outcome pedal = Cli({"import-voice", "--port", organ.device, "--stop", "4", dir / "voice.ped", "--yes"});
    EXPECT_EQ(pedal.code, 5);
    EXPECT_TRUE(Has(pedal.err, "the organ reported: VOICE ERROR")) << pedal.err;
}

// The group has four records, but progress counts only the voices: one record is the erase step
// and one is skipped, which leaves (1/2) and (2/2).
TEST(CliVoices, AGroupErasesAndLoadsItsVoicesInOrder) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    Write(dir / "Gedackt.key", Filler(300, 1));
    Write(dir / "Quinte.key", Filler(400, 2));
    // An erase step (kind 6: area 0), a skipped record, two voices.
    Write(dir / "two.grp", GroupFile({{6, "", 0}, {1, "x", 0}, {0, "Gedackt.key", 3}, {0, "Quinte.key", 7}}));
    Outcome r = Cli({"group", "--port", organ.device, dir / "two.grp", "--yes"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "two.grp: 2 voices loaded")) << r.out;
    EXPECT_TRUE(Has(r.err, "Erasing: Please, Wait...\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "Uploading: Gedackt.key (1/2)\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "Uploading: Quinte.key (2/2)\n")) << r.err;
    // Compares positions in the error stream: the erase must be announced before the first voice,
    // since erasing later would lose what was loaded.
    EXPECT_LT(r.err.find("Erasing: Please"), r.err.find("Gedackt.key (1/2)"));
    Outcome d = Cli({"describe", "--port", organ.device});
    EXPECT_TRUE(Has(d.out, "     3 Gedackt ")) << d.out;
    EXPECT_TRUE(Has(d.out, "     7 Quinte ")) << d.out;
}

// A voice for stop 127, which this organ does not have: left out where its turn comes and in
// the summary, the others loaded. Its file need not be there.
TEST(CliVoices, AGroupLeavesOutAVoiceForAStopThatIsNoVoiceStop) {
    ServedOrgan organ({"--model", "6B00"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    Write(dir / "Gedackt.key", Filler(300, 1));
    Write(dir / "Quinte.key", Filler(400, 2));
    Write(dir / "odd.grp", GroupFile({{0, "Gedackt.key", 3}, {0, "Tuba.key", 127}, {0, "Quinte.key", 7}}));
    Outcome r = Cli({"group", "--port", organ.device, dir / "odd.grp", "--yes"});
    // A voice that does not fit this organ is no failure of the group, so the status stays 0 and
    // the texts have to tell the user.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "odd.grp: 2 voices loaded\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "odd.grp: stop 127: not a voice stop of this organ, skipped\n")) << r.out;
    EXPECT_TRUE(Has(r.err, "Uploading: Gedackt.key (1/2)\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "stop 127: not a voice stop of this organ, skipped\n")) << r.err;
    // Together with the next line this shows that the notice stands between the two uploads, where
    // its record stands in the file.
    EXPECT_LT(r.err.find("Gedackt.key (1/2)"), r.err.find("stop 127"));
    EXPECT_LT(r.err.find("stop 127"), r.err.find("Quinte.key (2/2)"));
    Outcome d = Cli({"describe", "--port", organ.device});
    EXPECT_TRUE(Has(d.out, "     7 Quinte ")) << d.out;
}

// First come groups that must not reach the erase step, as stored voices would be lost with
// nothing to replace them. Then an erase that fails must keep the voices from being sent.
TEST(CliVoices, AGroupStopsBeforeAnythingWhenItIsIncompleteAndAtAFailedErase) {
    TempFolder dir;
    // B.key is deliberately not written, so the first group names one voice that is there and one
    // that is not.
    Write(dir / "A.key", Filler(300, 1));
    Write(dir / "missing.grp", GroupFile({{6, "", 0}, {0, "A.key", 3}, {0, "B.key", 7}}));
    // The second byte is 0x35 where a group file has 0x34, so the header alone is wrong.
    Write(dir / "bad.grp", {0x12, 0x35, 0, 0});
    // The header promises two records, so the file should have 4 + 2 * 41 = 86 bytes; it has 5.
    Write(dir / "short.grp", {0x12, 0x34, 2, 0, 0});
    Write(dir / "A.grp", GroupFile({{6, "", 0}, {0, "A.key", 3}}));
    {
        ServedOrgan organ({"--model", "6B00"});
        ASSERT_TRUE(organ.started);
        // The organ's full description before the attempt, compared afterwards to show that no
        // voice was changed.
        const std::string before = Cli({"describe", "--port", organ.device}).out;
        Outcome r = Cli({"group", "--port", organ.device, dir / "missing.grp", "--yes"});
        EXPECT_EQ(r.code, 4);
        EXPECT_TRUE(Has(r.err, "missing.grp: the group's voice file B.key cannot be read; nothing was sent.")) << r.err;
        EXPECT_FALSE(Has(r.err, "Erasing")) << r.err;
        EXPECT_EQ(Cli({"describe", "--port", organ.device}).out, before);
        r = Cli({"group", "--port", organ.device, dir / "bad.grp", "--yes"});
        EXPECT_EQ(r.code, 4);
        EXPECT_TRUE(Has(r.err, "bad.grp: Wrong group file format!")) << r.err;
        r = Cli({"group", "--port", organ.device, dir / "short.grp", "--yes"});
        EXPECT_EQ(r.code, 4);
        EXPECT_TRUE(Has(r.err, "short.grp: Wrong group file format! (shorter than its records)")) << r.err;
        r = Cli({"group", "--port", organ.device, dir / "A.grp"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(Has(r.err, "all stored voices will be lost.\nNothing was sent")) << r.err;
    }
    ServedOrgan failing({"--model", "6B00", "--fault", "erase-error=5"});
    ASSERT_TRUE(failing.started);
    // Taken from this organ, since the description kept in the block above belongs to another one.
    const std::string before = Cli({"describe", "--port", failing.device}).out;
    Outcome r = Cli({"group", "--port", failing.device, dir / "A.grp", "--yes"});
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(Has(r.err, "harmovel-cli: Error in erasing organ.")) << r.err;
    EXPECT_FALSE(Has(r.err, "Uploading: A.key")) << r.err;
    EXPECT_EQ(Cli({"describe", "--port", failing.device}).out, before);
}

// ---- every command on the demo organ, and an interrupted transfer ---------------------------

TEST(CliDemo, EveryCommandButRestoreRunsOnTheDemoOrgan) {
    TempFolder dir;
    Write(dir / "v.key", Filler(500, 4));
    Write(dir / "fw.sys", Filler(500, 6));
    Write(dir / "g.grp", GroupFile({{0, "v.key", 20}}));
    // The order matters: show reads the file that save wrote, and upload sends the one that
    // download wrote.
    const std::vector<std::vector<std::string>> commands = {
        {"save", "--port", "demo", dir / "demo.kyl"},
        {"show", dir / "demo.kyl"},
        {"export", "--port", "demo", dir / "demo.txt"},
        {"download", "--port", "demo", dir / "demo.set"},
        {"upload", "--port", "demo", dir / "demo.set", "--yes"},
        {"firmware", "--port", "demo", dir / "fw.sys", "--yes"},
        {"import-voice", "--port", "demo", "--stop", "20", dir / "v.key", "--yes"},
        {"group", "--port", "demo", dir / "g.grp", "--yes"},
    };
    for (const auto& args : commands) {
        // Each command is a run of the tool on its own, so only the files in the folder carry over
        // from one to the next.
        Outcome r = Cli(args);
        EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
        EXPECT_FALSE(r.out.empty()) << args[0];
        // One of a kind is counted in the singular.
        if (args[0] == "group") {
            EXPECT_TRUE(Has(r.out, "g.grp: 1 voice loaded\n")) << r.out;
        }
    }
}

// The organ stops reading in the middle of a firmware upload, and the tool would wait a minute
// for the line: a signal still ends it at once, and the port is let go.
TEST(CliSignals, ASignalEndsAnUploadWhoseOrganStoppedReading) {
    TempFolder dir;
    const std::string heard = dir / "heard.bin";
    ServedOrgan organ({"--model", "6100", "--fault", "stop-reading=3000", "--record", heard});
    ASSERT_TRUE(organ.started);
    Write(dir / "big.sys", Filler(1 << 20, 6));
    ChildProcess cli;
    // The timeout of 60 s is longer than the 30 s the test waits below, so the tool cannot have
    // given up by itself before the signal comes.
    ASSERT_TRUE(cli.Start(kCli, {"firmware", "--port", organ.device, "--timeout", "60", dir / "big.sys", "--yes"}));
    // The organ has heard the 3000 bytes it reads: from now on the tool waits for the line.
    ASSERT_TRUE(cli.WaitUntil([&] { return fs::exists(heard) && fs::file_size(heard) >= 3000; }, 30000)) << cli.err();
    EXPECT_EQ(cli.Stop(), 128 + SIGTERM) << cli.err();
    EXPECT_TRUE(Has(cli.err(), "harmovel-cli: interrupted.")) << cli.err();
}

TEST(CliSignals, AnInterruptedUploadCancelsAndEndsAsTheSignalAsks) {
    // The organ asks for a wait of a full minute, which leaves ample time for the signal to reach
    // the tool in the middle of the upload.
    ServedOrgan organ({"--model", "6100", "--fault", "wait=0:60000"});
    ASSERT_TRUE(organ.started);
    TempFolder dir;
    Write(dir / "organ.mem", Filler(5000, 2));
    ChildProcess cli;
    ASSERT_TRUE(cli.Start(kCli, {"upload", "--port", organ.device, dir / "organ.mem", "--yes"}));
    // The first packet is out and the organ erases (and then asks to wait a minute).
    ASSERT_TRUE(cli.WaitForError("Erasing...\n", 30000)) << cli.err();
    // Measured from just before the signal. The bound of 5 s is generous for a slow machine yet
    // far below the minute asked for, so a tool that sat the wait out would fail here.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cli.Stop(), 128 + SIGTERM) << cli.err();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(Has(cli.err(), "harmovel-cli: interrupted.")) << cli.err();
    // The port is free again at once: the tool let go of it before it ended.
    Outcome again = Cli({"describe", "--port", organ.device});
    EXPECT_EQ(again.code, 0) << again.err;
}

}  // namespace
}  // namespace harmovel::test
