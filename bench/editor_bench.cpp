// The editor window: link to ready against a 66-stop organ paced at 115200 baud over a
// pseudo-terminal (as a ratio to the line time of the bytes). Start-up to the first frame is
// timed in view_switch_bench.cpp, in fresh processes.
#include "bench/support/qt_main.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <string>

#include "console/console.h"
#include "qt/qt_serial_device.h"
#include "support/child_process.h"
#include "support/test_host.h"
#include "views/main_page.h"

using namespace harmovel;
using Clock = std::chrono::steady_clock;

namespace {

// Times the console's link to an organ-sim child process over a real serial device. The simulator
// prints its device name, which this provider offers as the sole port and the host's settings name
// as the chosen one. Each pass then turns the link switch off and on and runs Qt's events until
// the link is up. The provider owns the serial device the console is given, so it is declared
// before the console and outlives it.
struct RealPorts : platform::SerialDeviceProvider {
    std::string device;
    platform::QtSerialDevice serial;
    std::vector<std::string> PortNames() override { return {device}; }
    std::string DemoPortName() const override { return "Demo organ (simulated)"; }
    platform::SerialDevice* DeviceFor(const std::string&) override { return &serial; }
};

void BM_LinkToReadyPaced(benchmark::State& state) {
    test::ChildProcess sim;
    RealPorts ports;
    if (!sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6100", "--paced"}) || !sim.ReadLine(&ports.device))
        return state.SkipWithError("organ-sim did not start");

    test::TestHost host;
    host.stringSettings["SerialPortName"] = ports.device;
    CConsole console(host, ports);
    host.SetWindowEvents(&console);
    console.Create();
    // Moves the host's time past the splash before the loop, so that it is no part of a timed
    // link.
    host.AdvanceTime(CConsole::kSplashMs);
    double ratioSum = 0;
    for (auto _ : state) {
        // Off first, since the previous pass left the link up; the clock starts after this.
        console.mainPage().LinkSwitch().SetValue(0);
        size_t sent0 = console.link().bytesSent(), recv0 = console.link().bytesReceived();
        auto t0 = Clock::now();
        console.mainPage().LinkSwitch().SetValue(1);
        // The link advances through the events handled here; the 30 s limit ends the wait if it
        // never completes.
        while (!console.link().linked() && Clock::now() - t0 < std::chrono::seconds(30))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!console.link().linked()) {
            state.SkipWithError("no link");
            break;
        }
        state.SetIterationTime(s);
        double bytes = static_cast<double>(console.link().bytesSent() - sent0 + console.link().bytesReceived() - recv0);
        // Ten bits a byte make 11,520 bytes one second of line, so a link of 1.2 s over that many
        // bytes adds 1.2.
        ratioSum += s / (bytes * 10.0 / 115200.0);
        state.counters["bytes"] = bytes;
    }
    state.counters["ratio"] = ratioSum / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_LinkToReadyPaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

HV_QT_BENCHMARK_MAIN()
