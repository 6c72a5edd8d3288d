#pragma once
// An editor-side link wired to the simulated organ through the serial driver, all in-process.
#include <memory>

#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "sim/organ_simulator.h"
#include "support/recording_observer.h"
#include "support/sim_serial_device.h"
#include "support/test_host.h"

namespace harmovel::test {

struct LinkRig {
    static constexpr int kAttemptTimeoutMs = 8000;

    explicit LinkRig(const sim::SimConfig& config = {})
        : organ(config), device(&organ), link([this](const uint8_t* p, size_t n) { return port.Write(p, n); },
                                              config.manufacturerId) {
        seen.Observe(link);
        link.SetRequester(seen, host, kAttemptTimeoutMs);
        port.SetDevice(&device);
        port.SetPortName("sim");
        port.SetNotify([this](size_t) { link.OnSerialData(port); });
        port.Open();
        port.StartPolling();
    }

    // The user switches the link on; the organ answers until the line is quiet.
    void Link() {
        seen.linkWanted = true;
        link.StartLink();
        device.pump();
    }

    // Bytes as if the organ had sent them.
    void Deliver(std::initializer_list<uint8_t> bytes) {
        device.inject(bytes);
        device.pump();
    }

    TestHost host;   // the attempt's timers
    sim::OrganSimulator organ;
    SimSerialDevice device;
    CSerialPort port;
    RecordingObserver seen;
    COrganLink link;
};


inline sim::SimConfig ModelConfig(uint8_t high, uint8_t low) {
    sim::SimConfig c;
    c.modelHigh = high;
    c.modelLow = low;
    return c;
}

}  // namespace harmovel::test
