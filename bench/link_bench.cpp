// Link time to a 66-stop organ paced at 115200 baud over a pseudo-terminal, as a ratio to the
// line time of the bytes exchanged (10 bits a byte, both directions): 1.0 is the physical floor.
#include "bench/support/qt_main.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "qt/qt_serial_device.h"
#include "support/child_process.h"
#include "support/recording_observer.h"

using namespace harmovel;

namespace {

// Times a bare COrganLink, with no editor around it, against an organ-sim child process. Bytes
// from the link go out through the port, and the port's notification feeds arriving bytes back to
// the link. Each pass runs the Qt event loop until that notification finds the link complete or a
// guard timer gives up, and the exit code tells the two apart.
void BM_LinkPaced66Stops(benchmark::State& state) {
    test::ChildProcess sim;
    std::string path;
    if (!sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6100", "--paced"}) || !sim.ReadLine(&path)) {
        state.SkipWithError("organ-sim did not start");
        return;
    }
    platform::QtSerialDevice device;
    CSerialPort port(device);
    test::RecordingObserver seen;
    COrganLink link([&](const uint8_t* p, size_t n) { return port.Write(p, n); });
    seen.Observe(link);
    port.SetNotify([&](size_t) {
        link.OnSerialData(port);
        if (link.linked()) QCoreApplication::exit(0);
    });
    if (!OpenSerialPort(port, path)) {
        state.SkipWithError("cannot open the organ's pseudo-terminal");
        return;
    }
    double ratioSum = 0, bytes = 0;
    for (auto _ : state) {
        // Drops the organ of the previous pass so that each pass links afresh; the byte counts run
        // on, hence the differences taken below.
        link.ForgetOrgan();
        size_t sent0 = link.bytesSent(), recv0 = link.bytesReceived();
        QElapsedTimer t;
        t.start();
        // Queued so that the link starts inside exec: an exit called before the loop runs has no
        // effect, and the wait would then last until the guard fires.
        QTimer::singleShot(0, [&] { link.StartLink(); });
        QTimer guard;
        guard.setSingleShot(true);
        // Exit code 1 marks the 30 s time-out. The guard is local to the pass, so a finished pass
        // destroys it and it cannot end the next one.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(30000);
        if (QCoreApplication::exec() != 0) {
            state.SkipWithError("the link did not complete");
            return;
        }
        double seconds = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        double exchanged = static_cast<double>(link.bytesSent() - sent0 + link.bytesReceived() - recv0);
        double lineTime = exchanged * 10.0 / 115200.0;
        ratioSum += seconds / lineTime;
        if (std::getenv("HV_BENCH_VERBOSE")) std::fprintf(stderr, "link %.1f ms, %.0f bytes, line %.1f ms\n", seconds * 1e3, exchanged, lineTime * 1e3);
        bytes = exchanged;
    }
    // Bytes and line time are those of the last pass, while the ratio is the mean over the passes.
    state.counters["bytes"] = bytes;
    state.counters["line_ms"] = bytes * 10.0 / 115200.0 * 1000.0;
    state.counters["ratio"] = ratioSum / static_cast<double>(state.iterations());
    port.Close();
}
BENCHMARK(BM_LinkPaced66Stops)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

HV_QT_BENCHMARK_MAIN()
