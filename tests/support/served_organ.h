#pragma once
// An organ-sim of the build serving on a pseudo-terminal for the length of a test.
#include <string>
#include <vector>

#include "support/child_process.h"

namespace harmovel::test {

struct ServedOrgan {
    explicit ServedOrgan(const std::vector<std::string>& args) {
        started = sim.Start(HV_BIN_DIR "/organ-sim", args) && sim.ReadLine(&device) && device.rfind("/dev/", 0) == 0;
    }
    ~ServedOrgan() { sim.Stop(); }
    ChildProcess sim;
    std::string device;
    bool started = false;
};

}  // namespace harmovel::test
