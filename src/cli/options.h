#pragma once
// The options every subcommand shares, parsed in one place. A subcommand says which of the
// optional ones it takes; everything that is not an option is an operand (a file name, a number).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/parameter_export.h"

namespace harmovel::cli {

inline constexpr double kDefaultTimeoutSeconds = 8.0;
inline constexpr double kMaxTimeoutSeconds = 3600.0;
inline constexpr double kDefaultListenSeconds = 1.0;
// The longest --duration and --listen: a week.
inline constexpr double kMaxListenSeconds = 7 * 24 * 3600.0;

// Options a subcommand may take besides --port, --timeout and --manufacturer, which every
// subcommand that talks to the organ takes.
enum OptionFlag : unsigned {
    kTakesJson = 1u << 0,
    kTakesYes = 1u << 1,
    kTakesStop = 1u << 2,
    kPortOptional = 1u << 3,  // works on a file instead when --port is not given
    kOffline = 1u << 4,       // never talks to the organ: no --port, --timeout or --manufacturer
    kTakesForce = 1u << 5,    // writes a file, which may replace an existing one with --force
    kTakesEncoding = 1u << 6, // writes the parameter table: --encoding latin-1|utf-8
    kTakesResetCurves = 1u << 8,     // --reset-curves
    kTakesOtherOrgan = 1u << 9,      // --other-organ
    kTakesRestoreChoices = kTakesResetCurves | kTakesOtherOrgan,
    kTakesOutput = 1u << 10,  // writes the file named by -o (required)
    kTakesCompare = 1u << 11, // --compare: a second configuration beside the first
    kTakesDuration = 1u << 12,  // --duration SECONDS: how long to listen (monitor)
    kTakesListen = 1u << 13,    // --listen SECONDS: how long to print the answers (send)
    kTakesLabel = 1u << 14,     // --label TEXT: a snapshot's label
    kTakesLibrary = 1u << 15,   // --library FILE, which every subcommand takes
};

struct CommonOptions {
    std::string port;              // a device path, or "demo" for the built-in demo organ
    double timeout = kDefaultTimeoutSeconds;   // seconds of silence before the organ counts as gone
    uint8_t manufacturer;          // the organ's manufacturer ID
    bool json = false;             // print one JSON object instead of text
    bool yes = false;              // allowed to overwrite what is in the organ
    bool force = false;            // allowed to replace an existing file
    files::ExportEncoding encoding = files::ExportEncoding::kLatin1;  // of the parameter table
    int stop = -1;                 // --stop: the stop number that receives a voice (0..127)
    bool resetCurves = false;      // --reset-curves: send the curves and key ranges a file does not know
    bool otherOrgan = false;       // --other-organ: restore a file of another model or layout
    std::string output;            // -o: the file a command writes
    std::string compare;           // --compare: the configuration file shown beside the first
    std::optional<double> duration;   // --duration: seconds to listen; none: until interrupted
    double listen = kDefaultListenSeconds;  // --listen: seconds to print the organ's answers
    std::string library;           // --library: the organ library's file; empty: the usual one
    std::string label;             // --label: the label of a snapshot the command keeps
    std::vector<std::string> operands;
    // No option sets this: the pace of a configuration upload in milliseconds a tick, for tests
    // that run a restore in-process against an organ that takes voices as fast as they come.
    // Empty: the pace the organ absorbs (TransferLimits).
    std::optional<int> configTickMs;

    CommonOptions();
};

// Parses the arguments after the subcommand's name. False with `error` set on a bad argument.
// --port is required unless `takes` has kPortOptional or kOffline; --stop is required with
// kTakesStop, -o with kTakesOutput.
bool ParseCommonOptions(const std::vector<std::string>& args, unsigned takes, CommonOptions& options,
                        std::string& error);

// The long names of every option the parser knows ("--port", "--json", ...), for the check that
// the help and the manual page name them all.
std::vector<std::string> KnownOptions();

// The options' part of the help, one line per option; only those in `takes` among the optional.
std::string OptionsHelp(unsigned takes);
// The message of an argument error: the error, and where the help is.
std::string UsageErrorText(const std::string& error);

// "[--json] [--yes]" as far as `takes` has them, for a usage line (--stop and -o are part of
// the operands' synopsis, since they are required).
std::string OptionsSynopsis(unsigned takes);

// The port name that stands for the built-in demo organ.
inline constexpr char kDemoPort[] = "demo";

}  // namespace harmovel::cli
