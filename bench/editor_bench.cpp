// The editor window: start-up to the first painted frame, and link to ready against a 66-stop
// organ paced at 115200 baud over a pseudo-terminal (as a ratio to the line time of the bytes).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <string>

#include "console/console.h"
#include "platform/qt/qt_serial_device.h"
#include "resources/pictures_install.h"
#include "support/child_process.h"
#include "support/test_host.h"
#include "views/main_page.h"

using namespace harmovel;
using Clock = std::chrono::steady_clock;

namespace {

// The test host, noting when the first frame reaches the screen.
struct FrameHost : test::TestHost {
    Clock::time_point firstFrame{};
    void Present(const platform::PixelSource& s, const platform::Rect& a) override {
        if (firstFrame == Clock::time_point{}) firstFrame = Clock::now();
        test::TestHost::Present(s, a);
    }
};

struct RealPorts : platform::SerialDeviceProvider {
    std::string device;
    platform::QtSerialDevice serial;
    std::vector<std::string> PortNames() override { return {device}; }
    std::string DemoPortName() const override { return "Demo organ (simulated)"; }
    platform::SerialDevice* DeviceFor(const std::string&) override { return &serial; }
};

// Painting every picture, then creating the window up to its first frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    double paintMs = 0, createMs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        resources::InstallAllPictures();
        auto t1 = Clock::now();
        FrameHost host;
        RealPorts ports;   // no device: the port fails and the notice is shown
        CConsole console(host, ports);
        host.SetWindowEvents(&console);
        console.Create();
        paintMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        createMs += std::chrono::duration<double, std::milli>(host.firstFrame - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(host.firstFrame - t0).count());
    }
    state.counters["paint_ms"] = paintMs / static_cast<double>(state.iterations());
    state.counters["create_ms"] = createMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
    host.AdvanceTime(CConsole::kSplashMs);
    double ratioSum = 0;
    for (auto _ : state) {
        console.mainPage().LinkSwitch().SetValue(0);
        size_t sent0 = console.link().bytesSent(), recv0 = console.link().bytesReceived();
        auto t0 = Clock::now();
        console.mainPage().LinkSwitch().SetValue(1);
        while (!console.link().linked() && Clock::now() - t0 < std::chrono::seconds(30))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!console.link().linked()) {
            state.SkipWithError("no link");
            break;
        }
        state.SetIterationTime(s);
        double bytes = static_cast<double>(console.link().bytesSent() - sent0 + console.link().bytesReceived() - recv0);
        ratioSum += s / (bytes * 10.0 / 115200.0);
        state.counters["bytes"] = bytes;
    }
    state.counters["ratio"] = ratioSum / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_LinkToReadyPaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
