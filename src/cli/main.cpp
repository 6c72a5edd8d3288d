// harmovel-cli: the editor's organ link for scripts and technicians at a terminal.
// Each subcommand is one row of the table below; they share the option parsing, the session
// that opens the port and links, and the exit codes.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/describe.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "resources/program_info.h"
#include "cli/session.h"
#include "qt/termination_signals.h"

using namespace harmovel::cli;

namespace {

// One row drives both sides: main finds the command by name, parses with its takes bits, checks
// the operand count and calls run, while Usage builds the help from the same fields. A change to a
// row therefore changes behaviour and help together.
struct CliCommand {
    const char* name;
    const char* synopsis;   // the required options and the operands, as the usage line shows them
    // Both bounds are inclusive and checked before run is called. The check does not look at
    // --port: diff with one operand passes whether or not a port was given, so the run function
    // has to tell these cases apart.
    size_t minOperands;
    size_t maxOperands;
    // With neither kPortOptional nor kOffline set, ParseCommonOptions insists on --port. kOffline
    // makes it refuse --port, --timeout and --manufacturer.
    unsigned takes;         // OptionFlag bits
    const char* summary;
    int (*run)(const CommonOptions&);
};

// The order of the rows is the order of the usage lines and of the command list in the help.
constexpr CliCommand kCommands[] = {
    {"describe", "--port DEVICE", 0, 0, kTakesJson,
     "links to the organ and prints what it reported: model, texts, sections, voices, voice menu, setup",
     RunDescribe},
    {"save", "--port DEVICE FILE.kyl", 1, 1, kTakesForce, "links to the organ and writes its configuration to FILE.kyl",
     RunSave},
    {"show", "FILE.kyl", 1, 1, kTakesJson | kOffline, "prints a configuration file as describe prints an organ",
     RunShow},
    {"export", "(FILE.kyl | --port DEVICE) OUT.txt", 1, 2, kPortOptional | kTakesForce | kTakesEncoding,
     "writes the parameter table (tab-separated) of a configuration file or of the linked organ", RunExport},
    {"report", "(FILE.kyl | --port DEVICE) -o OUT.html", 0, 1,
     kPortOptional | kTakesForce | kTakesOutput | kTakesCompare,
     "writes the voicing report (one HTML page, the curves as pictures) of a configuration file or of the linked "
     "organ",
     RunReport},
    {"restore", "--port DEVICE FILE.kyl --yes", 1, 1, kTakesYes | kTakesRestoreChoices,
     "uploads a configuration to the organ, links again and checks that the organ holds the file", RunRestore},
    {"diff", "(A.kyl | --port DEVICE) B.kyl", 1, 2, kPortOptional | kTakesJson,
     "compares two configurations (or the organ now, as A): every voice, setup value and organ text that differs",
     RunDiff},
    {"push", "--port DEVICE FILE.kyl --yes", 1, 1, kTakesYes | kTakesOtherOrgan,
     "reads the organ and sends only what differs from FILE.kyl, then links again and checks", RunPush},
    {"download", "--port DEVICE FILE.all|.set|.mem", 1, 1, kTakesForce,
     "fetches the organ's ALL, SETUP or MEMORY area (after the extension) into FILE", RunDownload},
    {"upload", "--port DEVICE FILE.all|.set|.mem --yes", 1, 1, kTakesYes,
     "sends a dump file back into the organ's area of that extension", RunUpload},
    {"firmware", "--port DEVICE FILE --yes", 1, 1, kTakesYes,
     "sends a firmware file (.sys .ldr .drv .kbd .pan .bin, or .syx as raw SysEx)", RunFirmware},
    {"import-voice", "--port DEVICE --stop N FILE.key|.ped --yes", 1, 1, kTakesYes | kTakesStop,
     "loads a voice file into stop N", RunImportVoice},
    {"group", "--port DEVICE FILE.grp --yes", 1, 1, kTakesYes,
     "runs a group file: its erase steps, then each voice into its stop", RunGroup},
    {"monitor", "--port DEVICE", 0, 0, kTakesJson | kTakesDuration,
     "listens without sending anything: one line a message as it arrives, until Ctrl-C", RunMonitor},
    {"send", "--port DEVICE HEX... --yes", 1, 4096, kTakesYes | kTakesListen | kTakesJson,
     "sends whole messages given in hex and prints what the organ answers", RunSend},
    {"library", "SUBCOMMAND ...", 1, 3, kPortOptional | kTakesJson | kTakesYes | kTakesForce | kTakesLabel,
     "the organ library's organs and snapshots (below)", RunLibrary},
};

// What a command takes: its own options, and the library every command may keep snapshots in.
unsigned Takes(const CliCommand& c) { return c.takes | kTakesLibrary; }

// Matches the whole name, case included; abbreviations are not accepted. The pointer leads into
// the constant table and stays valid for the whole run.
const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// For save this gives "harmovel-cli save --port DEVICE FILE.kyl [--force] [--library FILE]
// [--timeout SECONDS] [--manufacturer HEX]".
std::string UsageLine(const CliCommand& c) {
    std::string line = std::string("harmovel-cli ") + c.name + " " + c.synopsis;
    // --yes is part of the synopsis where a command takes it: it cannot do without.
    const std::string optional = OptionsSynopsis(Takes(c) & ~static_cast<unsigned>(kTakesYes));
    if (!optional.empty()) line += " " + optional;
    // OptionsSynopsis leaves out the options whose flag is 0, so these two are added by hand;
    // --port is already in the synopsis where it applies.
    if (!(c.takes & kOffline)) line += " [--timeout SECONDS] [--manufacturer HEX]";
    return line;
}

std::string Usage() {
    unsigned all = 0;
    std::string out = "Usage:\n";
    for (const CliCommand& c : kCommands) {
        out += "  " + UsageLine(c) + "\n";
        // Collects the bits of all rows, so the options section further down lists whatever at
        // least one command takes.
        all |= Takes(c);
    }
    out += "\nCommands:\n";
    for (const CliCommand& c : kCommands) {
        std::string line = std::string("  ") + c.name;
        // Summaries start at column 16: "  save" has 6 characters and is padded to 16, "
        // import-voice" has 14 and gets exactly two blanks. A longer name would push its summary
        // right but keep the two blanks.
        line.resize(std::max<size_t>(line.size() + 2, 16), ' ');
        out += line + c.summary + "\n";
    }
    out += "\nThe organ library:\n" + LibraryCommandsHelp();
    out += "Every configuration an organ held is kept as a snapshot: at save (and export, report --port), before\n"
           "restore, push, upload, firmware, import-voice and group overwrite the organ, and after a\n"
           "restore or push. @ID names snapshot ID wherever a command takes FILE.kyl (show, export,\n"
           "restore, diff, push, report and its --compare).\n";
    // The show command brings kOffline into the union. Left in, it would make OptionsHelp drop
    // --port, --timeout and --manufacturer from the list.
    out += "\nOptions:\n" + OptionsHelp(all & ~static_cast<unsigned>(kOffline));
    out += "\nThe organ's texts are printed with control characters escaped (\\x1b); progress goes to\n"
           "standard error. Interrupted (Ctrl-C), the tool lets go of the port before it ends.\n";
    out += "\nExit codes:\n";
    for (const ExitCodeMeaning& e : kExitCodeMeanings)
        out += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
    return out;
}

int UsageError(const std::string& error) {
    std::fputs(UsageErrorText(error).c_str(), stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto code = harmovel::resources::AnswerInfoOptions(argc, argv, "harmovel-cli", Usage().c_str()))
        return *code;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for among all arguments before anything is checked, so "save --help" prints
    // the full usage and succeeds although the port and file are missing. The option parser has
    // its own help flag switched off and relies on this.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(Usage().c_str(), stdout);
            return kExitOk;
        }
    if (args.empty()) return UsageError("no command given");
    const CliCommand* command = FindCommand(args[0]);
    if (!command) return UsageError("unknown command \"" + args[0] + "\"");

    CommonOptions options;
    std::string error;
    // The subcommand's name is cut off, since the parser would otherwise count it as the first
    // operand.
    if (!ParseCommonOptions({args.begin() + 1, args.end()}, Takes(*command), options, error))
        return UsageError(error);
    const size_t n = options.operands.size();
    if (n < command->minOperands || n > command->maxOperands) {
        // A command without operands gets the stray word quoted back: "describe foo" answers
        // unknown argument "foo". Other wrong counts are answered with the synopsis, which shows
        // what was expected.
        if (n > command->maxOperands && command->maxOperands == 0)
            return UsageError("unknown argument \"" + options.operands.front() + "\"");
        return UsageError(std::string(command->name) + " takes " + command->synopsis);
    }

#ifdef SIGXFSZ
    // Past a file-size limit a write fails instead of ending the tool half-way through a save,
    // so the save can take its unfinished file away again.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Created only once the arguments are accepted, so a usage error ends without starting Qt.
    QCoreApplication app(argc, argv);
    int rc = kExitUsage;
    {
        // The inner scope destroys this object before the signal is raised again below. While the
        // command runs, a signal is only passed to CliSession::Interrupt, which leaves the command
        // to wind up and return.
        harmovel::platform::TerminationSignals termination([](int signal) { CliSession::Interrupt(signal); });
        rc = command->run(options);
    }
    // Interrupted: the port is closed by now; end as the signal asks, as a shell expects.
    if (const int signal = CliSession::interruptedBy(); signal != 0) {
        // The default action has to be back before the raise, so that the signal ends the process
        // and the calling shell sees an interrupted program, not an exit code. The monitor's
        // listening loop forgets its interrupt, so Ctrl-C there skips this and returns rc.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return rc;
}
