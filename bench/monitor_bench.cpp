// The MIDI monitor's cost: the decoder and the record it fills, against a line-rate flood.
//
// The messages are a mix the line carries while a technician voices: parameter changes, stop
// switches, curve blocks, setup changes, notes and File Dump packets, named from the organ
// model of a 66-stop organ (model 61 00 as the simulated organ describes it). `flood_pct` is
// the share of one core, in per cent, the work takes when the line is full: 11,520 bytes a second of this
// mix. The goal for the whole editor with the monitor open is 25 % of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "comm/message_text.h"
#include "comm/monitor_log.h"
#include "comm/organ_link.h"
#include "sim/organ_simulator.h"
#include "support/recording_observer.h"

using namespace harmovel;

namespace {

constexpr double kLineBytesPerSecond = 11520.0;

sim::SimConfig Model6100() {
    sim::SimConfig config;
    config.modelHigh = 0x61;
    config.modelLow = 0x00;
    return config;
}

struct LinkedOrgan {
    test::RecordingObserver seen;
    sim::OrganSimulator organ{Model6100()};
    COrganLink link{[this](const uint8_t* p, size_t n) {
                        organ.receive(p, n);
                        return n;
                    }};
    LinkedOrgan() {
        seen.Observe(link);
        link.StartLink();
        for (int round = 0; round < 1000 && organ.pending() > 0; ++round) link.Feed(organ.takeAll());
    }
};

std::vector<Bytes> Mix(const OrganModel& organ) {
    std::vector<Bytes> mix;
    const uint8_t m = kDefaultManufacturerId;
    uint8_t curve[kCompColumns];
    for (int i = 0; i < kCompColumns; ++i) curve[i] = static_cast<uint8_t>(40 + i % 40);
    uint8_t data[kMaxPacketData];
    for (size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<uint8_t>(i * 37);
    int k = 0;
    for (const Section& s : organ.sections)
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            mix.push_back(BuildVoiceParameter(m, v.channel, 0x76, v.voiceIdHigh, v.voiceIdLow, static_cast<uint8_t>(k % 128)));
            mix.push_back(BuildStopSwitch(m, v.channel, v.voiceIdHigh, v.voiceIdLow, k % 2 == 0));
            if (k % 4 == 0) mix.push_back(BuildCompBlock(m, v.channel, kCodeLevelComp, v.voiceIdHigh, v.voiceIdLow, k % 60, 12, curve));
            if (k % 8 == 0) mix.push_back(BuildDumpPacket(static_cast<uint8_t>(k), data, sizeof data));
            mix.push_back(BuildNoteOn(v.channel, static_cast<uint8_t>(36 + k % 48)));
            mix.push_back(BuildReverbType(m, static_cast<uint8_t>(k % 8)));
            ++k;
        }
    return mix;
}

double MeanBytes(const std::vector<Bytes>& mix) {
    double n = 0;
    for (const Bytes& b : mix) n += static_cast<double>(b.size());
    return n / static_cast<double>(mix.size());
}

// The share of a core, in per cent, that `secondsPerMessage` makes of a full line of this mix.
double FloodPercent(double secondsPerMessage, const std::vector<Bytes>& mix) {
    return 100.0 * secondsPerMessage * kLineBytesPerSecond / MeanBytes(mix);
}

using Clock = std::chrono::steady_clock;
double SecondsPer(Clock::time_point start, const benchmark::State& state) {
    return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
}

void BM_DescribeMessage(benchmark::State& state) {
    LinkedOrgan organ;
    if (!organ.link.organ()) {
        state.SkipWithError("the simulated organ did not link");
        return;
    }
    const std::vector<Bytes> mix = Mix(*organ.link.organ());
    size_t i = 0, chars = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        MessageText t = DescribeMessage(mix[i], kDefaultManufacturerId, organ.link.organ());
        chars += t.text.size();
        benchmark::DoNotOptimize(t);
        if (++i == mix.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["mean_bytes"] = MeanBytes(mix);
    state.counters["mean_chars"] = static_cast<double>(chars) / static_cast<double>(state.iterations());
    state.counters["flood_pct"] = FloodPercent(SecondsPer(start, state), mix);
}
BENCHMARK(BM_DescribeMessage);

// A message into the full record of 100,000 (so every message also lets the oldest go), the
// link's organ naming it: what the monitor does per message while the window is open.
void BM_MonitorRecordFull(benchmark::State& state) {
    LinkedOrgan organ;
    const std::vector<Bytes> mix = Mix(*organ.link.organ());
    int64_t now = 0;
    CMonitorLog log(organ.link, [&] { return now; });
    for (size_t i = 0; i < CMonitorLog::kCapacity; ++i) log.OnLineMessage(LineDirection::kFromOrgan, mix[i % mix.size()]);
    size_t i = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        ++now;
        log.OnLineMessage(i % 2 ? LineDirection::kToOrgan : LineDirection::kFromOrgan, mix[i]);
        if (++i == mix.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["flood_pct"] = FloodPercent(SecondsPer(start, state), mix);
    // What the full record holds: its entries and their texts.
    double bytes = static_cast<double>(sizeof(MonitorEntry) * CMonitorLog::kCapacity);
    for (size_t r = 0; r < log.rowCount(); ++r) bytes += static_cast<double>(log.row(r).text.capacity() + log.row(r).hex.capacity());
    state.counters["record_MB"] = bytes / 1e6;
}
BENCHMARK(BM_MonitorRecordFull);

// A filter changed over the full record: every row looked at again.
void BM_MonitorFilterFull(benchmark::State& state) {
    LinkedOrgan organ;
    const std::vector<Bytes> mix = Mix(*organ.link.organ());
    CMonitorLog log(organ.link, [] { return int64_t{0}; });
    for (size_t i = 0; i < CMonitorLog::kCapacity; ++i) log.OnLineMessage(LineDirection::kFromOrgan, mix[i % mix.size()]);
    bool shown = false;
    for (auto _ : state) {
        log.SetTopicShown(MessageTopic::kNotes, shown);
        shown = !shown;
        benchmark::DoNotOptimize(log.rowCount());
    }
}
BENCHMARK(BM_MonitorFilterFull)->Unit(benchmark::kMillisecond);

// Save As and Copy of every row of the full record.
void BM_MonitorTextFull(benchmark::State& state) {
    LinkedOrgan organ;
    const std::vector<Bytes> mix = Mix(*organ.link.organ());
    CMonitorLog log(organ.link, [] { return int64_t{0}; });
    for (size_t i = 0; i < CMonitorLog::kCapacity; ++i) log.OnLineMessage(LineDirection::kFromOrgan, mix[i % mix.size()]);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = log.RowsText(0, log.rowCount());
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MonitorTextFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
