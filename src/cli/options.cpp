#include "cli/options.h"

#include <cstdlib>

#include "comm/messages.h"
#include "model/format.h"

namespace harmovel::cli {

namespace {

struct OptionHelp {
    const char* synopsis;
    const char* help;
    unsigned flag;   // 0: every subcommand takes it
};

constexpr OptionHelp kOptionHelp[] = {
    {"--port DEVICE", "the organ's serial device (/dev/ttyUSB0 ...), or \"demo\" for the built-in demo organ", 0},
    {"--timeout SECONDS", "how long the organ may stay silent (%s; default %g); a whole answer\n"
     "                      may take this long and twice its time on the line", 0},
    {"--manufacturer HEX", "the organ's manufacturer ID (default 7D)", 0},
    {"--json", "print one JSON object instead of text", kTakesJson},
    {"--yes", "allow overwriting what is in the organ", kTakesYes},
    {"--stop N", "the stop number (0 to 127) that receives the voice", kTakesStop},
    {"--force", "replace the file if it exists", kTakesForce},
    {"--encoding ENC", "the table's text: latin-1 (the default) or utf-8", kTakesEncoding},
    {"--reset-curves", "restore: also send the compensation curves and key ranges the file does not\n"
     "                      know (neutral, the whole compass); without it the organ keeps its own",
     kTakesRestoreChoices},
    {"--other-organ", "restore: go ahead when the file is for another organ model or layout",
     kTakesRestoreChoices},
};

// "seconds, 0 < t ≤ 3600": what --timeout takes, in its help and its refusal.
std::string TimeoutRange() { return FormatText("seconds, 0 < t \u2264 %g", kMaxTimeoutSeconds); }
constexpr char kSeeHelp[] = "see harmovel-cli --help";

bool TalksToOrgan(unsigned flag, unsigned takes) { return flag != 0 || !(takes & kOffline); }

}  // namespace

CommonOptions::CommonOptions() : manufacturer(kDefaultManufacturerId) {}

bool ParseCommonOptions(const std::vector<std::string>& args, unsigned takes, CommonOptions& o,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        auto refuseUnless = [&](unsigned flag) {
            if (takes & flag) return false;
            error = "this command does not take " + a;
            return true;
        };
        if (a == "--json") {
            if (refuseUnless(kTakesJson)) return false;
            o.json = true;
        } else if (a == "--yes") {
            if (refuseUnless(kTakesYes)) return false;
            o.yes = true;
        } else if (a == "--force") {
            if (refuseUnless(kTakesForce)) return false;
            o.force = true;
        } else if (a == "--encoding") {
            if (refuseUnless(kTakesEncoding)) return false;
            const std::string* v = value("an encoding");
            if (!v) return false;
            const files::ExportEncodingName* found = nullptr;
            std::string names;
            for (const auto& e : files::kExportEncodings) {
                if (*v == e.name) found = &e;
                names += std::string(names.empty() ? "" : " or ") + e.name;
            }
            if (!found) {
                error = "bad encoding \"" + *v + "\" (" + names + ")";
                return false;
            }
            o.encoding = found->encoding;
        } else if (a == "--reset-curves" || a == "--other-organ") {
            if (refuseUnless(kTakesRestoreChoices)) return false;
            (a == "--reset-curves" ? o.resetCurves : o.otherOrgan) = true;
        } else if (a == "--stop") {
            if (refuseUnless(kTakesStop)) return false;
            const std::string* v = value("a stop number");
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || !end || *end || n < 0 || n > 0x7F) {
                error = "bad stop number \"" + *v + "\" (0 to 127)";
                return false;
            }
            o.stop = static_cast<int>(n);
        } else if ((a == "--port" || a == "--timeout" || a == "--manufacturer") && (takes & kOffline)) {
            error = "this command reads a file and does not take " + a;
            return false;
        } else if (a == "--port") {
            const std::string* v = value("a device");
            if (!v) return false;
            o.port = *v;
        } else if (a == "--timeout") {
            const std::string* v = value("a number of seconds");
            if (!v) return false;
            char* end = nullptr;
            o.timeout = std::strtod(v->c_str(), &end);
            if (v->empty() || !end || *end || !(o.timeout > 0) || o.timeout > kMaxTimeoutSeconds) {
                error = "bad time-out \"" + *v + "\" (" + TimeoutRange() + ")";
                return false;
            }
        } else if (a == "--manufacturer") {
            const std::string* v = value("a hexadecimal byte");
            if (!v) return false;
            char* end = nullptr;
            long m = std::strtol(v->c_str(), &end, 16);
            if (v->empty() || !end || *end || m < 0 || m > 0x7F) {
                error = "bad manufacturer ID \"" + *v + "\" (hexadecimal, 00 to 7F)";
                return false;
            }
            o.manufacturer = static_cast<uint8_t>(m);
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option \"" + a + "\"";
            return false;
        } else {
            o.operands.push_back(a);
        }
    }
    if (o.port.empty() && !(takes & (kPortOptional | kOffline))) {
        error = "--port DEVICE is required";
        return false;
    }
    if ((takes & kTakesStop) && o.stop < 0) {
        error = "--stop N is required";
        return false;
    }
    return true;
}

std::string OptionsHelp(unsigned takes) {
    std::string out;
    for (const OptionHelp& h : kOptionHelp) {
        if (h.flag != 0 && !(takes & h.flag)) continue;
        if (!TalksToOrgan(h.flag, takes)) continue;
        std::string line = "  ";
        line += h.synopsis;
        line.resize(std::max<size_t>(line.size() + 2, 22), ' ');
        // The time-out's help names its limits from the constants.
        out += line + (h.flag == 0 && std::string_view(h.synopsis).starts_with("--timeout")
                           ? FormatText(h.help, TimeoutRange().c_str(), kDefaultTimeoutSeconds)
                           : std::string(h.help)) + "\n";
    }
    return out;
}

std::string UsageErrorText(const std::string& error) { return "harmovel-cli: " + error + "\n" + kSeeHelp + "\n"; }

std::string OptionsSynopsis(unsigned takes) {
    std::string out;
    for (const OptionHelp& h : kOptionHelp) {
        if (h.flag == 0 || h.flag == kTakesStop || !(takes & h.flag)) continue;
        out += std::string(out.empty() ? "" : " ") + "[" + h.synopsis + "]";
    }
    return out;
}

}  // namespace harmovel::cli
