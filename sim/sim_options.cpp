/*
 * Turns the arguments of the organ simulator's program into an OrganSimOptions, or into one error
 * sentence. CLI11 splits the arguments and keeps the order in which they came; the values stay
 * strings until ParseOrganSimArgs walks through that order and checks them with the small strict
 * parsers at the top. A --fault value goes to ParseFault, which takes the simple and line faults
 * itself and passes the rest to ParseTransferFault. Results gather in a local copy that reaches
 * the caller when everything has passed. The same option table also yields the list of known
 * names, so parser and list cannot drift apart.
 */
#include "sim/sim_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace harmovel::sim {

namespace {

// Takes 1 to `digits` hex digits and leaves *value alone on failure. Fewer digits pass, so a
// caller that needs an exact length must check it itself.
bool ParseHex(const std::string& s, size_t digits, unsigned long* value) {
    if (s.empty() || s.size() > digits) return false;
    // strtoul alone would accept leading blanks, a sign or "0x" and stop quietly at the first bad
    // character; this check leaves it nothing but digits. "0x6B" fails at the x.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    *value = std::strtoul(s.c_str(), nullptr, 16);
    return true;
}

// Takes an unsigned decimal number from 0 to `max`, and writes *value on success alone. A sign, a
// blank or an empty string is refused, so the -1 defaults of the faults cannot be typed in.
bool ParseDecimal(const std::string& s, unsigned long long max, unsigned long long* value) {
    // The largest 64-bit number, 18446744073709551615, has 20 digits; longer strings are refused
    // even when they are padded with zeros.
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // Twenty digits can still overflow. strtoull then returns the largest value and sets errno to
    // ERANGE, but it never clears errno on success, so an old error has to be wiped first.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    *value = v;
    return true;
}

// "A" or "A<sep>B" with decimal numbers; B keeps its value when absent.
bool ParsePair(const std::string& s, char sep, unsigned long long maxA, unsigned long long maxB, int* a, int* b,
               bool needB) {
    // Without a separator `at` is npos, and substr(0, npos) is the whole string, so the next check
    // covers both forms.
    size_t at = s.find(sep);
    unsigned long long x, y;
    if (!ParseDecimal(s.substr(0, at), maxA, &x)) return false;
    if (at == std::string::npos) {
        if (needB) return false;
        *a = static_cast<int>(x);
        return true;
    }
    // A separator with nothing behind it, as in "3:", gives an empty B and fails. *a and *b are
    // written after both parts have passed, so a bad pair changes neither. The callers' limits all
    // fit an int.
    if (!ParseDecimal(s.substr(at + 1), maxB, &y)) return false;
    *a = static_cast<int>(x);
    *b = static_cast<int>(y);
    return true;
}

// Splits "name=arg" at the first '=' and sets the matching fault. `has` keeps "nak" apart from
// "nak=": the first is the switch for all packets, the second has an empty argument and is
// refused.
bool ParseTransferFault(const std::string& value, SimFaults* f) {
    size_t eq = value.find('=');
    const std::string name = value.substr(0, eq);
    const std::string arg = eq == std::string::npos ? std::string() : value.substr(eq + 1);
    const bool has = eq != std::string::npos;
    // Upper limits: 2097152 packets, 1000 repetitions, codes up to 127 and one hour in
    // milliseconds. They also keep the casts to int below in range.
    constexpr unsigned long long kPackets = 1u << 21, kCount = 1000, kCode = 127, kMs = 3'600'000;
    unsigned long long n;
    if (name == "nak") {
        // The assignment has the value true, so this one statement sets the fault and reports
        // success. The switches below use the same form.
        if (!has) return f->nak = true;
        return ParsePair(arg, ':', kPackets, kCount, &f->nakPacket, &f->nakTimes, false);
    }
    if (name == "checksum") {
        if (!has) return f->badChecksum = true;
        return ParsePair(arg, ':', kPackets, kCount, &f->corruptPacket, &f->corruptTimes, false);
    }
    // These switches take no value. "past-length=1" passes them by, matches no name further down
    // and ends as an unknown fault.
    if (name == "stall-after-code" && !has) return f->stallAfterOrganCode = true;
    if (name == "repeat-identity" && !has) return f->repeatIdentity = true;
    if (name == "repeat-menu" && !has) return f->repeatVoiceMenu = true;
    if (name == "past-length" && !has) return f->pastLength = true;
    if (name == "complete-early" && !has) return f->completeEarly = true;
    if (!has) return false;
    if (name == "stop-reading") {
        // The limit is 2097152 * 256 = 536870912 bytes, which fits even a 32-bit long.
        if (!ParseDecimal(arg, kPackets * 256, &n)) return false;
        f->stopReadingAfter = static_cast<long>(n);
        return true;
    }
    if (name == "cancel") {
        // Locals starting at -1 make "cancel=5" mean the header even after an earlier
        // "cancel=5@3"; parsing straight into the fault fields would keep the old packet 3.
        int code = -1, at = -1;
        if (!ParsePair(arg, '@', kCode, kPackets, &code, &at, false)) return false;
        f->cancelWithError = code;
        f->cancelAtPacket = at;
        return true;
    }
    // Both parts are required here: "wait=4" is refused, "wait=4:200" sets packet 4 and 200 ms.
    if (name == "wait") return ParsePair(arg, ':', kPackets, kMs, &f->waitAtPacket, &f->waitMs, true);
    // The remaining faults each take one number, so the name just picks the field to write. A new
    // one of this kind needs a row here and, unless it counts packets, its name in `code` or
    // `milliseconds` below.
    int* target = name == "packet-number"  ? &f->wrongNumberPacket
                  : name == "silent-after" ? &f->silentAfterPackets
                  : name == "end-after"    ? &f->endAfterPackets
                  : name == "status-error" ? &f->statusError
                  : name == "status-step"  ? &f->statusStepMs
                  : name == "erase-error"  ? &f->eraseError
                  : name == "repeat-status-error" ? &f->repeatStatusError
                  : name == "repeat-ms"    ? &f->repeatMs
                  : name == "repeat-packet" ? &f->repeatPacket
                  : name == "wait-every"   ? &f->waitEveryMs
                  : name == "status-repeat" ? &f->statusRepeatMs
                                           : nullptr;
    if (!target) return false;
    const bool code = name == "status-error" || name == "erase-error" || name == "repeat-status-error";
    const bool milliseconds = name == "status-step" || name == "repeat-ms" || name == "wait-every" ||
                              name == "status-repeat";
    // The range follows the kind of number: "status-error=200" exceeds 127 and fails, while
    // "status-step=200" is a valid time.
    const unsigned long long max = code ? kCode : milliseconds ? kMs : kPackets;
    if (!ParseDecimal(arg, max, &n)) return false;
    *target = static_cast<int>(n);
    return true;
}

// A fault of the organ's own or of the line.
bool ParseFault(const std::string& value, OrganSimOptions& o) {
    // When a prefix matches but its number is bad, as in "cut=x", control falls through to
    // ParseTransferFault, which does not know the name and returns false.
    unsigned long long n;
    if (value == "silent") return o.config.faults.silent = true;
    if (value == "ignore-identity") return o.config.faults.ignoreIdentity = true;
    if (value == "garbage") return o.config.faults.garbage = true;
    if (value == "babble") return o.config.faults.babble = true;
    // The limit 0x7FFFFFFF fits a 32-bit long. Zero is allowed because -1 is the "never" value:
    // "cut=0" kills the line before the first byte.
    if (value.rfind("cut=", 0) == 0 && ParseDecimal(value.substr(4), 0x7FFFFFFFull, &n)) {
        o.config.faults.cutAfterBytes = static_cast<long>(n);
        return true;
    }
    // 11520 bytes a second is the full line rate, 115200 baud at ten bits a byte. Zero is refused
    // because it stands for "no trickle" in the options. This fault and hangup belong to the line,
    // so they are stored outside config.faults.
    if (value.rfind("trickle=", 0) == 0 && ParseDecimal(value.substr(8), 11520, &n) && n > 0) {
        o.trickleBytesPerSecond = static_cast<long>(n);
        return true;
    }
    if (value.rfind("hangup=", 0) == 0 && ParseDecimal(value.substr(7), 0x7FFFFFFFull, &n)) {
        o.hangUpAfterBytes = static_cast<long>(n);
        return true;
    }
    return ParseTransferFault(value, &o.config.faults);
}

// The options the program knows; their values are checked after parsing, in the order given,
// in the program's own words. Every option with a value may be repeated (the last one counts,
// and each --fault adds one).
void AddOrganSimOptions(CLI::App& app) {
    // Removes CLI11's built-in help flag, which would end the parse with an exception. The plain
    // flag added below lets --help arrive like other options.
    app.set_help_flag();
    app.allow_extras();   // an unknown argument is refused in the program's own words
    app.add_flag("-h,--help");
    app.add_flag("--paced")->disable_flag_override();
    // By default CLI11 refuses a repeated option; TakeAll keeps each value for the ordered walk in
    // ParseOrganSimArgs.
    for (const char* name : {"--model", "--manufacturer", "--seed", "--fault", "--console-change-ms",
                             "--console-setup-ms", "--record"})
        app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace

// The defaults named in this text (7D, 1 and 50) repeat initializers in SimConfig and SimFaults
// and must be changed together with them.
const char* OrganSimUsage() {
    return "usage: organ-sim --model HHLL [--manufacturer HH] [--seed N] [--paced]\n"
           "                 [--fault F]... [--console-change-ms N] [--console-setup-ms N]\n"
           "                 [--record FILE]\n"
           "Serves a simulated organ on a pseudo-terminal and prints its device path.\n"
           "  --model HHLL          model code bytes 8 and 9 of the identity reply, in hex\n"
           "  --manufacturer HH     manufacturer ID in hex (default 7D)\n"
           "  --seed N              voices, names and values are drawn from this seed (default 1)\n"
           "  --paced               bytes take their line time at 115200 baud, both ways\n"
           "  --fault F             what goes wrong; repeatable. Packets count from 0 in file order:\n"
           "      silent             never answers\n"
           "      ignore-identity    answers everything but the identity request\n"
           "      garbage            junk bytes between messages\n"
           "      cut=N              the line goes dead after N transmitted bytes\n"
           "      babble             after the identity reply, endless bytes that form no message\n"
           "      trickle=N          once asked to describe itself, N bytes a second\n"
           "      hangup=N           hangs up after N bytes: closes the line and ends\n"
           "      nak | nak=K[:N]    NAK every packet from the editor, or packet K (N times)\n"
           "      checksum | checksum=K[:N]  send every dump packet, or packet K (N times), damaged\n"
           "      packet-number=K    send dump packet K with a wrong number\n"
           "      cancel=CODE[@K]    CANCEL with error CODE at the header, or at packet K\n"
           "      wait=K:MS          WAIT at packet K, then go on after MS milliseconds\n"
           "      silent-after=K     stop answering after K packets\n"
           "      end-after=K        end a dump with End of File after K packets, short of its length\n"
           "      status-error=CODE  report a transfer error CODE after End of File\n"
           "      status-step=MS     MS milliseconds between the status reports after End of File\n"
           "      erase-error=CODE   answer an erase request with error CODE\n"
           "      stall-after-code   a description stops after the organ-code report\n"
           "      repeat-status-error=CODE  report transfer error CODE again and again, unasked\n"
           "      repeat-identity    send the identity reply again and again, unasked\n"
           "      repeat-menu        send voice submenus of 20 items again and again, unasked\n"
           "      repeat-ms=MS       the period of the repetitions (default 50)\n"
           "      past-length        a dump goes on with packets past its announced length, without end\n"
           "      repeat-packet=K    send dump packet K again after every answer, for ever\n"
           "      wait-every=MS      after a header (or an upload's first packet) WAIT every MS ms, for ever\n"
           "      status-repeat=MS   after End of File report \"uploading 50 %\" every MS ms, never done\n"
           "      complete-early     report an upload complete right after its header\n"
           "      stop-reading=N     stop reading the line after N bytes from the editor, and go on\n"
           "                         acknowledging the packets of an upload it no longer reads\n"
           "  --console-change-ms N once linked, change a voice parameter every N ms\n"
           "  --console-setup-ms N  once linked, change a setup value every N ms\n"
           "  --record FILE         append every byte received from the editor to FILE\n"
           "  --version             print the version and end\n"
           "  --help                print this help and end\n";
}

// Reads the names from a freshly built parser. CLI11 stores long names without dashes, so they are
// put back here; the short -h is not among them.
std::vector<std::string> OrganSimKnownOptions() {
    CLI::App app;
    AddOrganSimOptions(app);
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    return names;
}

// Works in stages: CLI11 splits the arguments, leftovers are refused, then the values are checked
// in the order given, so the first bad one is reported. On failure *options stays untouched.
bool ParseOrganSimArgs(const std::vector<std::string>& args, OrganSimOptions* options,
                       std::string* error) {
    // A switch given a value, even the one it stands for ("--paced=true").
    if (auto given = std::find_if(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--paced=", 0) == 0; });
        given != args.end()) {
        *error = "option --paced takes no value";
        return false;
    }
    CLI::App app;
    AddOrganSimOptions(app);
    std::vector<std::string> reversed(args.rbegin(), args.rend());   // as CLI11 takes them
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--model: 1 required TEXT missing", or "paced was given a disallowed flag override".
        const std::string what = e.what();
        // Cuts at the first colon or space: "--model: 1 required" gives "--model", "paced was
        // given" gives "paced". The leading dashes then tell a missing value from an unwanted one,
        // so this depends on CLI11's wording. ArgumentMismatch derives from ParseError and must be
        // caught before it.
        const std::string name = what.substr(0, what.find_first_of(": "));
        *error = name.rfind("--", 0) == 0 ? "option " + name + " needs a value" : "option --" + name + " takes no value";
        return false;
    } catch (const CLI::ParseError& e) {
        *error = e.what();
        return false;
    }
    if (!app.remaining().empty()) {
        *error = "unknown argument '" + app.remaining().front() + "'";
        return false;
    }
    OrganSimOptions o;
    bool haveModel = false;
    // The options as they were given, each occurrence checked as it comes.
    std::map<const CLI::Option*, size_t> seen;
    // parse_order() names an option once per occurrence, while results() holds all its values
    // together; `seen` pairs the two.
    for (const CLI::Option* option : app.parse_order()) {
        const std::string arg = "--" + option->get_lnames().front();
        // For "--fault nak --seed 5 --fault babble" the walk reads fault value 0 (nak), seed value
        // 0 (5) and fault value 1 (babble). The min keeps the index inside the results should an
        // option have fewer values than occurrences.
        const std::string value = option->results()[std::min(seen[option]++, option->results().size() - 1)];
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--paced") {
            o.paced = true;
        } else if (arg == "--model") {
            unsigned long code;
            // The length test is needed because ParseHex accepts shorter input. The mask 0x8080 is
            // the top bit of both bytes, which must be clear in MIDI data: 6B00 splits into 6B and
            // 00, while 8000 is refused.
            if (value.size() != 4 || !ParseHex(value, 4, &code) || (code & 0x8080) != 0) {
                *error = "bad model code '" + value +
                         "': four hex digits, each byte 00..7F (for example 6B00)";
                return false;
            }
            o.config.modelHigh = static_cast<uint8_t>(code >> 8);
            o.config.modelLow = static_cast<uint8_t>(code & 0xFF);
            haveModel = true;
        } else if (arg == "--manufacturer") {
            unsigned long id;
            // Two hex digits reach FF, so the 7-bit limit needs its own test. A single digit is
            // fine: "7" means 07.
            if (!ParseHex(value, 2, &id) || id > 0x7F) {
                *error = "bad manufacturer ID '" + value + "': one or two hex digits, 00..7F";
                return false;
            }
            o.config.manufacturerId = static_cast<uint8_t>(id);
        } else if (arg == "--seed") {
            unsigned long long seed;
            if (!ParseDecimal(value, 0xFFFFFFFFull, &seed)) {
                *error = "bad seed '" + value + "': a decimal number 0..4294967295";
                return false;
            }
            o.config.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--fault") {
            // ParseFault writes straight into `o`, so successive faults add up.
            if (!ParseFault(value, o)) {
                *error = "bad fault '" + value +
                         "': one of silent, ignore-identity, garbage, babble, cut=N, trickle=N (1..11520), "
                         "hangup=N, nak[=K[:N]], checksum[=K[:N]], packet-number=K, cancel=CODE[@K], "
                         "wait=K:MS, silent-after=K, end-after=K, status-error=CODE, status-step=MS, erase-error=CODE, "
                         "stall-after-code, repeat-status-error=CODE, repeat-identity, repeat-menu, repeat-ms=MS";
                return false;
            }
        } else if (arg == "--console-change-ms" || arg == "--console-setup-ms") {
            unsigned long long ms;
            // Zero is refused because it means "off" in the options; leaving the option out is how
            // to get that.
            if (!ParseDecimal(value, 3'600'000, &ms) || ms == 0) {
                *error = "bad " + arg + " '" + value + "': milliseconds 1..3600000";
                return false;
            }
            (arg == "--console-change-ms" ? o.consoleChangeMs : o.consoleSetupMs) =
                static_cast<long>(ms);
        } else if (arg == "--record") {
            o.recordPath = value;
        }
    }
    // Checked after the walk, so a bad value is reported ahead of a missing model. --help lifts
    // the need for a model but does not excuse bad values elsewhere.
    if (!haveModel && !o.help) {
        *error = "missing --model (for example --model 6B00)";
        return false;
    }
    *options = o;
    return true;
}

}  // namespace harmovel::sim
