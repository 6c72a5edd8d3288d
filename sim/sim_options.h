#pragma once
// Command line of the organ-sim program.
#include <string>
#include <vector>

#include "sim/organ_simulator.h"

namespace harmovel::sim {

struct OrganSimOptions {
    SimConfig config;
    bool paced = false;  // hold output to the line rate of 115200 baud
    long consoleChangeMs =
        0;  // > 0: once linked, change a voice parameter at the console this often
    long consoleSetupMs = 0;  // > 0: once linked, change a setup value at the console this often
    // Faults of the line itself, which the organ does not know about.
    long trickleBytesPerSecond = 0;  // > 0: once asked to describe itself, send only this many bytes a second
    long hangUpAfterBytes = -1;      // >= 0: hang up (close the line and end) after sending this many bytes
    // Non-empty: every byte received from the editor is appended to this file as it arrives,
    // so a test driving the real editor can check what reached the organ.
    std::string recordPath;
    bool help = false;
};

// Parses the arguments after the program name. On failure `error` says what is wrong.
bool ParseOrganSimArgs(const std::vector<std::string>& args, OrganSimOptions* options,
                       std::string* error);
const char* OrganSimUsage();
// The long names of every option the parser knows ("--model", "--fault", ...), for the check
// that the usage and the manual page name them all.
std::vector<std::string> OrganSimKnownOptions();

}  // namespace harmovel::sim
