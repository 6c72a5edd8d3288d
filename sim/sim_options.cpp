#include "sim/sim_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace harmovel::sim {

namespace {

bool ParseHex(const std::string& s, size_t digits, unsigned long* value) {
    if (s.empty() || s.size() > digits) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    *value = std::strtoul(s.c_str(), nullptr, 16);
    return true;
}

bool ParseDecimal(const std::string& s, unsigned long long max, unsigned long long* value) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0 || v > max) return false;
    *value = v;
    return true;
}

}  // namespace

const char* OrganSimUsage() {
    return "usage: organ-sim --model HHLL [--manufacturer HH] [--seed N] [--paced]\n"
           "                 [--fault silent|ignore-identity|garbage|babble|cut=N|trickle=N|hangup=N]...\n"
           "                 [--console-change-ms N] [--console-setup-ms N]\n"
           "                 [--record FILE]\n"
           "Serves a simulated organ on a pseudo-terminal and prints its device path.\n"
           "  --model HHLL          model code bytes 8 and 9 of the identity reply, in hex\n"
           "  --manufacturer HH     manufacturer ID in hex (default 7D)\n"
           "  --seed N              voices, names and values are drawn from this seed (default 1)\n"
           "  --paced               transmit at the line rate of 115200 baud\n"
           "  --fault F             repeatable; one of\n"
           "                          silent           never answers\n"
           "                          ignore-identity  answers everything but the identity request\n"
           "                          garbage          junk bytes between messages\n"
           "                          babble           after the identity reply, endless bytes that form no message\n"
           "                          cut=N            the line goes dead after N bytes\n"
           "                          trickle=N        once asked to describe itself, N bytes a second\n"
           "                          hangup=N         hangs up after N bytes: closes the line and ends\n"
           "  --console-change-ms N once linked, change a voice parameter every N ms\n"
           "  --console-setup-ms N  once linked, change a setup value every N ms\n"
           "  --record FILE         append every byte received from the editor to FILE\n";
}

bool ParseOrganSimArgs(const std::vector<std::string>& args, OrganSimOptions* options,
                       std::string* error) {
    OrganSimOptions o;
    bool haveModel = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto needValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--paced") {
            if (inlineValue) {
                *error = "option --paced takes no value";
                return false;
            }
            o.paced = true;
        } else if (arg == "--model") {
            if (!needValue()) return false;
            unsigned long code;
            if (value.size() != 4 || !ParseHex(value, 4, &code) || (code & 0x8080) != 0) {
                *error = "bad model code '" + value +
                         "': four hex digits, each byte 00..7F (for example 6B00)";
                return false;
            }
            o.config.modelHigh = static_cast<uint8_t>(code >> 8);
            o.config.modelLow = static_cast<uint8_t>(code & 0xFF);
            haveModel = true;
        } else if (arg == "--manufacturer") {
            if (!needValue()) return false;
            unsigned long id;
            if (!ParseHex(value, 2, &id) || id > 0x7F) {
                *error = "bad manufacturer ID '" + value + "': one or two hex digits, 00..7F";
                return false;
            }
            o.config.manufacturerId = static_cast<uint8_t>(id);
        } else if (arg == "--seed") {
            if (!needValue()) return false;
            unsigned long long seed;
            if (!ParseDecimal(value, 0xFFFFFFFFull, &seed)) {
                *error = "bad seed '" + value + "': a decimal number 0..4294967295";
                return false;
            }
            o.config.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--fault") {
            if (!needValue()) return false;
            unsigned long long n;
            if (value == "silent") {
                o.config.faults.silent = true;
            } else if (value == "ignore-identity") {
                o.config.faults.ignoreIdentity = true;
            } else if (value == "garbage") {
                o.config.faults.garbage = true;
            } else if (value == "babble") {
                o.config.faults.babble = true;
            } else if (value.rfind("cut=", 0) == 0 &&
                       ParseDecimal(value.substr(4), 0x7FFFFFFFull, &n)) {
                o.config.faults.cutAfterBytes = static_cast<long>(n);
            } else if (value.rfind("trickle=", 0) == 0 &&
                       ParseDecimal(value.substr(8), 11520, &n) && n > 0) {
                o.trickleBytesPerSecond = static_cast<long>(n);
            } else if (value.rfind("hangup=", 0) == 0 &&
                       ParseDecimal(value.substr(7), 0x7FFFFFFFull, &n)) {
                o.hangUpAfterBytes = static_cast<long>(n);
            } else {
                *error = "bad fault '" + value +
                         "': one of silent, ignore-identity, garbage, babble, cut=N, trickle=N "
                         "(1..11520), hangup=N";
                return false;
            }
        } else if (arg == "--console-change-ms" || arg == "--console-setup-ms") {
            if (!needValue()) return false;
            unsigned long long ms;
            if (!ParseDecimal(value, 3'600'000, &ms) || ms == 0) {
                *error = "bad " + arg + " '" + value + "': milliseconds 1..3600000";
                return false;
            }
            (arg == "--console-change-ms" ? o.consoleChangeMs : o.consoleSetupMs) =
                static_cast<long>(ms);
        } else if (arg == "--record") {
            if (!needValue()) return false;
            if (value.empty()) {
                *error = "option --record needs a file name";
                return false;
            }
            o.recordPath = value;
        } else {
            *error = "unknown argument '" + args[i] + "'";
            return false;
        }
    }
    if (!haveModel && !o.help) {
        *error = "missing --model (for example --model 6B00)";
        return false;
    }
    *options = o;
    return true;
}

}  // namespace harmovel::sim
