// CPU use after the organ's port hangs up (its adapter pulled; here the pseudo-terminal's far end
// closed). Goals: the command-line tool is gone within 100 ms of the hang-up, and a program that
// held the port open, the editor among them, goes idle within 100 ms (cpu_per_s about 0)
// instead of spinning on the dead device.
#include "bench/support/qt_main.h"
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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/serial_port.h"
#include "qt/qt_serial_device.h"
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
        if (!OpenSerialPort(port, ptsname(master))) {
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

// CPU time (user + system) a process has used so far, from /proc/PID/stat; negative when gone.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    const size_t name = stat.rfind(')');   // the program's name may hold blanks
    if (name == std::string::npos) return -1;
    std::istringstream rest(stat.substr(name + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The editor itself (offscreen), linked to an organ whose line hangs up a little after the
// description (organ-sim ends as it hangs up). From then on the editor shows its notice and
// waits for the user: it must be idle within 100 ms. cpu_ms_first_100ms is what it spends in
// the first 100 ms after the hang-up, cpu_per_s what it spends per second after that.
void BM_EditorIdleAfterHangUp(benchmark::State& state) {
    namespace fs = std::filesystem;
    double firstSum = 0, idleSum = 0, idleWall = 0;
    for (auto _ : state) {
        const fs::path tmp = fs::temp_directory_path() / ("hv-bench-hangup-" + std::to_string(getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp / "config" / "Harmovel");
        test::ChildProcess sim;
        std::string path;
        if (!sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6100", "--console-change-ms", "50", "--fault",
                                                  "hangup=7600"}) ||
            !sim.ReadLine(&path)) {
            state.SkipWithError("organ-sim did not start");
            return;
        }
        std::ofstream(tmp / "config" / "Harmovel" / "Harmovel Organ Editor.conf")
            << "[Settings]\nSerialPortName=" << path << "\nAutoConnect=1\nSerialPort=0\n";
        test::ChildProcess editor;
        if (!editor.Start(HV_BIN_DIR "/harmovel-editor", {},
                          {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (tmp / "config").string(),
                           "TMPDIR=" + tmp.string()})) {
            state.SkipWithError("harmovel-editor did not start");
            return;
        }
        if (sim.Wait(30000) < 0) {
            state.SkipWithError("the organ never hung up");
            return;
        }
        const double atHangUp = ProcessCpuSeconds(editor.pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double after100 = ProcessCpuSeconds(editor.pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double later = ProcessCpuSeconds(editor.pid());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (atHangUp < 0 || later < 0) {
            state.SkipWithError("the editor ended");
            return;
        }
        state.SetIterationTime(wall);
        firstSum += after100 - atHangUp;
        idleSum += later - after100;
        idleWall += wall;
        editor.Stop();
        fs::remove_all(tmp);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_first_100ms"] = firstSum / n * 1000.0;
    state.counters["cpu_per_s"] = idleSum / idleWall;
}
BENCHMARK(BM_EditorIdleAfterHangUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

HV_QT_BENCHMARK_MAIN()
