// File Dump speed against organ-sim paced at 115200 baud over a pseudo-terminal (both directions
// take their line time). Stop-and-wait cannot beat one 137-byte packet plus one 6-byte answer per
// 112 data bytes: 112 / (143 * 10 / 115200) = 9,023 data bytes a second. "ratio" is the data
// rate reached over that ceiling, from the first byte of the header to the answer of the last
// packet; the goal is 0.95 or more.
#include "bench/support/qt_main.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "comm/transfer_engine.h"
#include "qt/qt_serial_device.h"
#include "qt/qt_transfer_host.h"
#include "support/child_process.h"

using namespace harmovel;

namespace {

constexpr double kCeiling = 112.0 / (143.0 * 10.0 / 115200.0);

// Notes when the last byte has been answered.
class TimingView : public TransferView {
  public:
    void OpenProgress(std::string_view) override {}
    void SetProgressTitle(std::string_view) override {}
    void SetProgressRange(int, int) override {}
    void SetProgressPosition(int) override {}
    void CloseProgress(TransferResult) override {}
    void SetProgressBytes(size_t done, size_t total) override {
        const qint64 now = clock.nsecsElapsed();
        if (done - lastDone == 112) rounds.push_back(now - lastNs);  // one whole packet's round
        lastDone = done;
        lastNs = now;
        if (done == total && dataDoneNs < 0) dataDoneNs = now;
    }
    void Reset() {
        dataDoneNs = -1;
        lastDone = 0;
        lastNs = 0;
        rounds.clear();
        clock.start();
    }
    // The typical packet round (answer to answer), as a ratio to the ceiling: what the transfer
    // reaches when the machine leaves the two processes alone.
    double MedianRatio() {
        if (rounds.empty()) return 0;
        std::nth_element(rounds.begin(), rounds.begin() + static_cast<long>(rounds.size() / 2), rounds.end());
        const double seconds = rounds[rounds.size() / 2] / 1e9;
        return (112.0 / seconds) / kCeiling;
    }
    std::vector<qint64> rounds;
    size_t lastDone = 0;
    qint64 lastNs = 0;
    void SetTimeLeft(int) override {}
    void SetStatus(std::string_view, std::string_view) override {}
    void ShowOrganError(int code) override { std::fprintf(stderr, "organ error %d\n", code); }
    void ShowTransferError(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void Relink() override {}
    QElapsedTimer clock;
    qint64 dataDoneNs = -1;
};

struct PacedOrgan {
    test::ChildProcess sim;
    platform::QtSerialDevice device;
    CSerialPort port{device};
    COrganLink link{[this](const uint8_t* p, size_t n) { return port.Write(p, n); }};
    platform::QtTransferHost host;
    TimingView view;
    CTransferEngine engine{link, host, view};

    bool Start(benchmark::State& state) {
        std::string path;
        if (!sim.Start(HV_BIN_DIR "/organ-sim", {"--model", "6100", "--paced"}) || !sim.ReadLine(&path)) {
            state.SkipWithError("organ-sim did not start");
            return false;
        }
        engine.Attach();
        port.SetNotify([this](size_t) { link.OnSerialData(port); });
        if (!OpenSerialPort(port, path)) {
            state.SkipWithError("cannot open the organ's pseudo-terminal");
            return false;
        }
        return true;
    }
    ~PacedOrgan() { port.Close(); }
};

// The mean ratio over whole transfers, the best transfer, and the ratio of the median packet
// round: the line is simulated by another process, so on a busy machine late wake-ups of either
// process show in the mean, while the median shows what the transfer itself reaches.
void Report(benchmark::State& state, double ratioSum, double ratioBest, double medianSum, double bytes) {
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = bytes;
    state.counters["ceiling_Bps"] = kCeiling;
    state.counters["ratio"] = ratioSum / n;
    state.counters["ratio_best"] = ratioBest;
    state.counters["ratio_median_round"] = medianSum / n;
}

void BM_DumpUploadPaced(benchmark::State& state) {
    PacedOrgan organ;
    if (!organ.Start(state)) return;
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    double ratioSum = 0, best = 0, medianSum = 0;
    for (auto _ : state) {
        organ.view.Reset();
        TransferResult r = organ.engine.RunDumpUpload(data, "SYS", "bench.sys", DumpUploadStart::kAtOnce);
        const double total = organ.view.clock.nsecsElapsed() / 1e9;
        if (r != TransferResult::kDone || organ.view.dataDoneNs < 0) {
            state.SkipWithError("the upload failed");
            return;
        }
        const double seconds = organ.view.dataDoneNs / 1e9;
        state.SetIterationTime(total);
        const double ratio = (static_cast<double>(data.size()) / seconds) / kCeiling;
        ratioSum += ratio;
        best = std::max(best, ratio);
        medianSum += organ.view.MedianRatio();
        if (std::getenv("HV_BENCH_VERBOSE"))
            std::fprintf(stderr, "upload %zu bytes: data %.3f s, with installing %.3f s, %.0f B/s\n", data.size(),
                         seconds, total, static_cast<double>(data.size()) / seconds);
    }
    Report(state, ratioSum, best, medianSum, static_cast<double>(data.size()));
}
BENCHMARK(BM_DumpUploadPaced)->Arg(64 * 1024)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DumpDownloadPaced(benchmark::State& state) {
    PacedOrgan organ;
    if (!organ.Start(state)) return;
    double ratioSum = 0, best = 0, medianSum = 0, bytes = 0;
    for (auto _ : state) {
        organ.view.Reset();
        TransferResult r = organ.engine.RunDumpDownload("MEM");
        const double seconds = organ.view.clock.nsecsElapsed() / 1e9;
        if (r != TransferResult::kDone) {
            state.SkipWithError("the download failed");
            return;
        }
        bytes = static_cast<double>(organ.engine.receivedData().size());
        state.SetIterationTime(seconds);
        const double ratio = (bytes / seconds) / kCeiling;
        ratioSum += ratio;
        best = std::max(best, ratio);
        medianSum += organ.view.MedianRatio();
        if (std::getenv("HV_BENCH_VERBOSE"))
            std::fprintf(stderr, "download %.0f bytes: %.3f s, %.0f B/s\n", bytes, seconds, bytes / seconds);
    }
    Report(state, ratioSum, best, medianSum, bytes);
}
BENCHMARK(BM_DumpDownloadPaced)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

HV_QT_BENCHMARK_MAIN()
