#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "comm/messages.h"
#include "model/format.h"

namespace harmovel::cli {

namespace {

// Every option of the subcommands: the parser knows these and the help lists them.
struct OptionHelp {
    const char* name;
    const char* value;   // what follows the name in the synopsis; null for a switch
    const char* needs;   // the refusal when the value is missing: "--port needs a device"
    const char* help;
    unsigned flag;   // 0: every subcommand takes it
};

constexpr OptionHelp kOptionHelp[] = {
    {"--port", "DEVICE", "a device",
     "the organ's serial device (/dev/ttyUSB0 ...), or \"demo\" for the built-in demo organ", 0},
    {"--timeout", "SECONDS", "a number of seconds",
     "how long the organ may stay silent, or leave unread what is sent to it\n"
     "                      (%s; default %g); a whole answer may take this long\n"
     "                      and twice its time on the line", 0},
    {"--manufacturer", "HEX", "a hexadecimal byte", "the organ's manufacturer ID (default 7D)", 0},
    {"--json", nullptr, nullptr, "print one JSON object instead of text", kTakesJson},
    {"--yes", nullptr, nullptr, "allow overwriting what is in the organ", kTakesYes},
    {"--stop", "N", "a stop number", "the stop number (0 to 127) that receives the voice", kTakesStop},
    {"--force", nullptr, nullptr, "replace the file if it exists", kTakesForce},
    {"--encoding", "ENC", "an encoding", "the table's text: latin-1 (the default) or utf-8", kTakesEncoding},
    {"--reset-curves", nullptr, nullptr,
     "restore: also send the compensation curves and key ranges the file does not\n"
     "                      know (neutral, the whole compass); without it the organ keeps its own",
     kTakesResetCurves},
    {"--other-organ", nullptr, nullptr, "restore, push: go ahead when the file is for another organ model or layout",
     kTakesOtherOrgan},
    {"--output", "FILE", "a file name", "the file to write", kTakesOutput},
    {"--compare", "FILE.kyl", "a configuration file",
     "report: a second configuration beside the first: what differs is marked with\n"
     "                      both values, its curves are drawn behind",
     kTakesCompare},
    {"--duration", "SECONDS", "a number of seconds",
     "monitor: end after this long (%s); without it, on Ctrl-C", kTakesDuration},
    {"--listen", "SECONDS", "a number of seconds",
     "send: print what the organ sends for this long after the messages (%s;\n"
     "                      default %g)", kTakesListen},
    {"--label", "TEXT", "a text", "the label of the snapshot the command keeps in the library", kTakesLabel},
    {"--library", "FILE", "a file",
     "the organ library to use (default $HARMOVEL_LIBRARY, else\n"
     "                      $XDG_DATA_HOME/harmovel-organ-editor/library.sqlite)", kTakesLibrary},
};

// The options that have a short name as well: "-o" is "--output".
struct ShortName {
    const char* name;
    const char* shortName;
};
constexpr ShortName kShortNames[] = {{"--output", "-o"}};

const char* ShortNameOf(std::string_view name) {
    for (const ShortName& s : kShortNames)
        if (name == s.name) return s.shortName;
    return nullptr;
}

// The names CLI11 declares an option by: "-o,--output", or "--port".
std::string Declaration(const OptionHelp& h) {
    const char* shortName = ShortNameOf(h.name);
    return shortName ? std::string(shortName) + "," + h.name : std::string(h.name);
}

// As the usage line names it: its short name where it has one ("-o FILE", "--port DEVICE").
std::string Synopsis(const OptionHelp& h) {
    const char* shortName = ShortNameOf(h.name);
    const std::string name = shortName ? shortName : h.name;
    return h.value ? name + " " + h.value : name;
}
// As the help lists it: "-o, --output FILE".
std::string HelpSynopsis(const OptionHelp& h) {
    const char* shortName = ShortNameOf(h.name);
    const std::string name = shortName ? std::string(shortName) + ", " + h.name : std::string(h.name);
    return h.value ? name + " " + h.value : name;
}

// By its long name or its short one.
const OptionHelp* FindOption(std::string_view name) {
    for (const OptionHelp& h : kOptionHelp)
        if (name == h.name) return &h;
    for (const ShortName& s : kShortNames)
        if (name == s.shortName) return FindOption(s.name);
    return nullptr;
}

// The parser of the options after a subcommand's name: every option of the table (a subcommand
// that does not take one refuses it after parsing, naming it), the rest as operands in order.
struct OptionParser {
    CLI::App app;
    std::vector<std::string> operands;

    OptionParser() {
        app.set_help_flag();   // --help is the program's, answered before a subcommand is parsed
        app.allow_extras();    // unknown options are refused in the tool's own words
        for (const OptionHelp& h : kOptionHelp) {
            if (h.value) app.add_option(Declaration(h))->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            else app.add_flag(Declaration(h))->disable_flag_override();   // "--yes=false" is no --yes
        }
        app.add_option("operands", operands);
    }
};

// "seconds, 0 < t ≤ 3600": what --timeout takes, in its help and its refusal.
std::string TimeoutRange() { return FormatText("seconds, 0 < t \u2264 %g", kMaxTimeoutSeconds); }
constexpr char kSeeHelp[] = "see harmovel-cli --help";
// What --duration and --listen take.
std::string ListenRange(bool zeroAllowed) {
    return FormatText(zeroAllowed ? "seconds, 0 \u2264 t \u2264 %g" : "seconds, 0 < t \u2264 %g", kMaxListenSeconds);
}

// A number of seconds within (0 or above 0) .. kMaxListenSeconds.
std::optional<double> ListenSeconds(const std::string& v, bool zeroAllowed) {
    char* end = nullptr;
    const double t = std::strtod(v.c_str(), &end);
    if (v.empty() || !end || *end || !(zeroAllowed ? t >= 0 : t > 0) || t > kMaxListenSeconds) return std::nullopt;
    return t;
}

// Rows with a flag pass in any case; rows with flag 0 pass unless `takes` has kOffline. With
// kTakesJson | kOffline the help thus lists --json alone.
bool TalksToOrgan(unsigned flag, unsigned takes) { return flag != 0 || !(takes & kOffline); }

}  // namespace

CommonOptions::CommonOptions() : manufacturer(kDefaultManufacturerId) {}

std::vector<std::string> KnownOptions() {
    OptionParser parser;
    std::vector<std::string> names;
    for (const CLI::Option* option : parser.app.get_options())
        if (!option->get_lnames().empty()) names.push_back("--" + option->get_lnames().front());
    return names;
}

bool ParseCommonOptions(const std::vector<std::string>& args, unsigned takes, CommonOptions& o,
                        std::string& error) {
    // A switch given a value ("--yes=false", "--yes=true") is no option the tool knows.
    for (const std::string& a : args)
        if (const OptionHelp* h = FindOption(std::string_view(a).substr(0, a.find('=')));
            h && !h->value && a.find('=') != std::string::npos) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    OptionParser parser;
    std::vector<std::string> reversed(args.rbegin(), args.rend());   // as CLI11 takes them
    try {
        parser.app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--port: 1 required TEXT missing": the option whose value is missing comes first.
        const std::string what = e.what();
        const OptionHelp* h = FindOption(std::string_view(what).substr(0, what.find(':')));
        error = h && h->needs ? std::string(h->name) + " needs " + h->needs : what;
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    for (const std::string& extra : parser.app.remaining())
        if (extra.size() > 1 && extra[0] == '-') {
            error = "unknown option \"" + extra + "\"";
            return false;
        }
    // The options as they were given, each checked as it comes.
    for (const CLI::Option* option : parser.app.parse_order()) {
        if (option->get_lnames().empty()) continue;   // an operand
        const std::string name = "--" + option->get_lnames().front();
        const OptionHelp& h = *FindOption(name);
        if (h.flag == 0 && (takes & kOffline)) {
            error = "this command reads a file and does not take " + name;
            return false;
        }
        if (h.flag != 0 && !(takes & h.flag)) {
            error = "this command does not take " + name;
            return false;
        }
        const std::string v = h.value ? option->as<std::string>() : std::string();
        if (name == "--json") {
            o.json = true;
        } else if (name == "--yes") {
            o.yes = true;
        } else if (name == "--force") {
            o.force = true;
        } else if (name == "--reset-curves") {
            o.resetCurves = true;
        } else if (name == "--other-organ") {
            o.otherOrgan = true;
        } else if (name == "--encoding") {
            const files::ExportEncodingName* found = nullptr;
            std::string names;
            for (const auto& e : files::kExportEncodings) {
                if (v == e.name) found = &e;
                names += std::string(names.empty() ? "" : " or ") + e.name;
            }
            if (!found) {
                error = "bad encoding \"" + v + "\" (" + names + ")";
                return false;
            }
            o.encoding = found->encoding;
        } else if (name == "--stop") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || n < 0 || n > 0x7F) {
                error = "bad stop number \"" + v + "\" (0 to 127)";
                return false;
            }
            o.stop = static_cast<int>(n);
        } else if (name == "--label") {
            o.label = v;
        } else if (name == "--library") {
            if (v.empty()) {
                error = "--library needs a file";
                return false;
            }
            o.library = v;
        } else if (name == "--port") {
            o.port = v;
        } else if (name == "--output") {
            o.output = v;
        } else if (name == "--compare") {
            o.compare = v;
        } else if (name == "--timeout") {
            char* end = nullptr;
            o.timeout = std::strtod(v.c_str(), &end);
            if (v.empty() || !end || *end || !(o.timeout > 0) || o.timeout > kMaxTimeoutSeconds) {
                error = "bad time-out \"" + v + "\" (" + TimeoutRange() + ")";
                return false;
            }
        } else if (name == "--duration" || name == "--listen") {
            const bool listen = name == "--listen";
            const auto t = ListenSeconds(v, listen);
            if (!t) {
                error = std::string(listen ? "bad listening time \"" : "bad duration \"") + v + "\" (" +
                        ListenRange(listen) + ")";
                return false;
            }
            if (listen) o.listen = *t;
            else o.duration = *t;
        } else if (name == "--manufacturer") {
            char* end = nullptr;
            long m = std::strtol(v.c_str(), &end, 16);
            if (v.empty() || !end || *end || m < 0 || m > 0x7F) {
                error = "bad manufacturer ID \"" + v + "\" (hexadecimal, 00 to 7F)";
                return false;
            }
            o.manufacturer = static_cast<uint8_t>(m);
        }
    }
    // What is left are the operands, in order ("-" among them: standard input or output).
    o.operands = parser.operands;
    if (o.port.empty() && !(takes & (kPortOptional | kOffline))) {
        error = "--port DEVICE is required";
        return false;
    }
    if ((takes & kTakesStop) && o.stop < 0) {
        error = "--stop N is required";
        return false;
    }
    if ((takes & kTakesOutput) && o.output.empty()) {
        error = "-o FILE is required";
        return false;
    }
    return true;
}

std::string OptionsHelp(unsigned takes) {
    std::string out;
    for (const OptionHelp& h : kOptionHelp) {
        if (h.flag != 0 && !(takes & h.flag)) continue;
        if (!TalksToOrgan(h.flag, takes)) continue;
        std::string line = "  " + HelpSynopsis(h);
        line.resize(std::max<size_t>(line.size() + 2, 22), ' ');
        // The time-out's help names its limits from the constants.
        const std::string_view name = h.name;
        std::string help = h.help;
        if (name == "--timeout") help = FormatText(h.help, TimeoutRange().c_str(), kDefaultTimeoutSeconds);
        if (name == "--duration") help = FormatText(h.help, ListenRange(false).c_str());
        if (name == "--listen") help = FormatText(h.help, ListenRange(true).c_str(), kDefaultListenSeconds);
        out += line + help + "\n";
    }
    return out;
}

std::string UsageErrorText(const std::string& error) { return "harmovel-cli: " + error + "\n" + kSeeHelp + "\n"; }

std::string OptionsSynopsis(unsigned takes) {
    std::string out;
    for (const OptionHelp& h : kOptionHelp) {
        if (h.flag == 0 || h.flag == kTakesStop || h.flag == kTakesOutput || !(takes & h.flag)) continue;
        out += std::string(out.empty() ? "" : " ") + "[" + Synopsis(h) + "]";
    }
    return out;
}

}  // namespace harmovel::cli
