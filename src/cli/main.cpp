// harmovel-cli: the editor's organ link for scripts and technicians at a terminal.
// Each subcommand is one row of the table below; they share the option parsing, the session
// that opens the port and links, and the exit codes.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "cli/describe.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "resources/program_info.h"
#include "cli/session.h"
#include "platform/qt/termination_signals.h"

using namespace harmovel::cli;

namespace {

struct CliCommand {
    const char* name;
    const char* operands;   // as the usage line shows them; "" when there are none
    size_t minOperands;
    size_t maxOperands;
    unsigned takes;         // OptionFlag bits of the optional options it takes
    const char* summary;
    int (*run)(const CommonOptions&);
};

constexpr CliCommand kCommands[] = {
    {"describe", "", 0, 0, kTakesJson,
     "links to the organ and prints what it reported: model, texts, sections, voices, voice menu, setup",
     RunDescribe},
};

const CliCommand* FindCommand(const std::string& name) {
    for (const CliCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

std::string UsageLine(const CliCommand& c) {
    std::string line = std::string("harmovel-cli ") + c.name + " --port DEVICE";
    const std::string optional = OptionsSynopsis(c.takes);
    if (!optional.empty()) line += " " + optional;
    line += " [--timeout SECONDS] [--manufacturer HEX]";
    if (*c.operands) line += std::string(" ") + c.operands;
    return line;
}

std::string Usage() {
    unsigned all = 0;
    std::string out = "Usage:\n";
    for (const CliCommand& c : kCommands) {
        out += "  " + UsageLine(c) + "\n";
        all |= c.takes;
    }
    out += "\nCommands:\n";
    for (const CliCommand& c : kCommands) {
        std::string line = std::string("  ") + c.name;
        line.resize(std::max<size_t>(line.size() + 2, 16), ' ');
        out += line + c.summary + "\n";
    }
    out += "\nOptions:\n" + OptionsHelp(all);
    out += "\nThe organ's texts are printed with control characters escaped (\\x1b); progress goes to\n"
           "standard error. Interrupted (Ctrl-C), the tool lets go of the port before it ends.\n";
    out += "\nExit codes:\n";
    for (const ExitCodeMeaning& e : kExitCodeMeanings)
        out += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
    return out;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "harmovel-cli: %s\n\n%s", error.c_str(), Usage().c_str());
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto code = harmovel::resources::AnswerInfoOptions(argc, argv, "harmovel-cli", Usage().c_str()))
        return *code;
    std::vector<std::string> args(argv + 1, argv + argc);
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
    if (!ParseCommonOptions({args.begin() + 1, args.end()}, command->takes, options, error))
        return UsageError(error);
    const size_t n = options.operands.size();
    if (n < command->minOperands || n > command->maxOperands) {
        if (n > command->maxOperands && command->maxOperands == 0)
            return UsageError("unknown argument \"" + options.operands.front() + "\"");
        return UsageError(std::string(command->name) + " takes " +
                          (*command->operands ? command->operands : "no operands"));
    }

    QCoreApplication app(argc, argv);
    int rc = kExitUsage;
    {
        harmovel::platform::TerminationSignals termination([](int signal) { CliSession::Interrupt(signal); });
        rc = command->run(options);
    }
    // Interrupted: the port is closed by now; end as the signal asks, as a shell expects.
    if (const int signal = CliSession::interruptedBy(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return rc;
}
