#pragma once
// The console window on the test host, linked to the simulated organ in-process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "sim/organ_simulator.h"
#include "support/sim_serial_device.h"
#include "support/test_dialog_host.h"
#include "support/test_host.h"
#include "views/main_page.h"

namespace harmovel::test {

class SimPorts : public platform::SerialDeviceProvider {
public:
    explicit SimPorts(const sim::SimConfig& c) : organ(c), device(&organ) {
        broken.failOpen = true;
        broken.openError = "Permission denied";
    }
    // "sim" is the simulated organ; "broken" is a device that never opens.
    std::vector<std::string> PortNames() override { return {"sim", "broken", DemoPortName()}; }
    std::string DemoPortName() const override { return "Demo organ (simulated)"; }
    platform::SerialDevice* DeviceFor(const std::string& name) override {
        return name == "broken" ? &broken : &device;
    }
    std::string OpenFailureAdvice(const std::string& name, const std::string& error) override {
        return name + ": " + error;
    }
    sim::OrganSimulator organ;
    SimSerialDevice device;
    SimSerialDevice broken;
};

inline sim::SimConfig Model(uint8_t hi, uint8_t lo, bool silent = false) {
    sim::SimConfig c;
    c.modelHigh = hi;
    c.modelLow = lo;
    c.faults.silent = silent;
    return c;
}

// A state folder of the test's own, where the console keeps its recovery journal; removed
// afterwards. Made before the console, which reads where its journal goes when it is made.
class StateFolder {
  public:
    StateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hv-state-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty());
        setenv("XDG_STATE_HOME", path_.c_str(), 1);
    }
    ~StateFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Rig {
    explicit Rig(const sim::SimConfig& c = Model(0x61, 0x00), const std::string& port = "sim") : ports(c) {
        host.stringSettings["SerialPortName"] = port;
        // Serial input goes on under a modal run, as the platform's modal loops serve it.
        host.modalPump = [this] { ports.device.pump(); };
        console = std::make_unique<CConsole>(host, ports, &dialogs, &host);
        host.SetWindowEvents(console.get());
        EXPECT_TRUE(console->Create());
        host.AdvanceTime(CConsole::kSplashMs);   // the splash closes itself
    }
    CMainPage& main() { return console->mainPage(); }
    void Pump() { ports.device.pump(); }
    void Link() {
        main().LinkSwitch().SetValue(1);
        Pump();
    }
    // Bytes the editor wrote since the last call.
    std::vector<uint8_t> Sent() {
        auto w = ports.device.written();
        ports.device.clearWritten();
        return w;
    }
    // Press and release at a point of a control on the main page.
    void ClickMain(const CWidget& w, int dx, int dy) {
        int x = main().GetLeft() + w.GetLeft() + dx, y = main().GetTop() + w.GetTop() + dy;
        host.events->OnLButtonDown(platform::kMouseLeft, x, y);
        host.events->OnLButtonUp(0, x, y);
    }
    StateFolder state;
    TestHost host;
    TestDialogHost dialogs;
    SimPorts ports;
    std::unique_ptr<CConsole> console;
};

}  // namespace harmovel::test
