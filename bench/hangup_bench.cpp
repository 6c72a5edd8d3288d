// CPU use after the organ's port hangs up (its adapter pulled; here the pseudo-terminal's far end
// closed). Goals: the command-line tool is gone within 100 ms of the hang-up, and a program that
// held the port open goes idle (cpu_per_s about 0) instead of spinning on the dead device.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "platform/qt/qt_serial_device.h"
#include "support/child_process.h"

extern char** environ;

using namespace harmovel;

namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double CpuSeconds(const rusage& u) { return Seconds(u.ru_utime) + Seconds(u.ru_stime); }

// harmovel-cli describe against an organ that hangs up after `bytes`, with a time-out far longer
// than the run: its whole run time bounds the time from the hang-up to its end.
void BM_CliEndsAfterHangUp(benchmark::State& state) {
    const std::string bytes = std::to_string(state.range(0));
    double wallSum = 0, cpuSum = 0;
    int failures = 0;
    for (auto _ : state) {
        test::ChildProcess sim;
        std::string path;
        if (!sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6200", "--fault", "hangup=" + bytes}) ||
            !sim.ReadLine(&path)) {
            state.SkipWithError("organ-sim did not start");
            return;
        }
        std::vector<std::string> args = {HV_BIN_DIR "/harmovel-cli", "describe", "--port", path, "--timeout", "60"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("harmovel-cli did not start");
            return;
        }
        posix_spawn_file_actions_destroy(&files);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        wallSum += wall;
        cpuSum += CpuSeconds(usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) ++failures;
        sim.Stop();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wallSum / n * 1000.0;
    state.counters["cpu_ms"] = cpuSum / n * 1000.0;
    state.counters["not_exit_2"] = failures;
}
BENCHMARK(BM_CliEndsAfterHangUp)->Arg(0)->Arg(900)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A port held open on a pseudo-terminal whose far end closes: the time until the port is told,
// and the CPU the process then uses per second of running its event loop.
void BM_OpenPortIdleAfterHangUp(benchmark::State& state) {
    double toldSum = 0, cpuSum = 0, wallSum = 0;
    for (auto _ : state) {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        platform::QtSerialDevice device;
        CSerialPort port(device);
        bool told = false;
        port.SetNotify([&](size_t) {
            uint8_t b[256];
            while (port.Read(b, sizeof b) > 0) {
            }
        });
        port.SetDisconnectNotify([&](const std::string&) { told = true; });
        if (!OpenSerialPort(port, ptsname(master), kOrganBaudRate, 8, 0, 0, 0)) {
            state.SkipWithError("cannot open the pseudo-terminal");
            return;
        }
        QElapsedTimer t;
        t.start();
        close(master);
        while (!told && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        toldSum += t.nsecsElapsed() / 1e6;
        // Then half a second of the event loop, as an editor left running would spend it.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer idle;
        idle.start();
        QTimer end;
        end.setSingleShot(true);
        end.start(500);
        while (end.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        getrusage(RUSAGE_SELF, &after);
        const double wall = idle.nsecsElapsed() / 1e9;
        state.SetIterationTime(wall);
        wallSum += wall;
        cpuSum += CpuSeconds(after) - CpuSeconds(before);
        if (!told) state.SkipWithError("the port was never told of the hang-up");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["told_ms"] = toldSum / n;
    state.counters["cpu_per_s"] = cpuSum / wallSum;
}
BENCHMARK(BM_OpenPortIdleAfterHangUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
