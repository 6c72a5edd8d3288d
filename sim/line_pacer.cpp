#include "sim/line_pacer.h"

#include <algorithm>

namespace harmovel::sim {

namespace {
// 10 s: at 115200 baud with 10 bits per byte exactly 115200 bytes fit, so the start can move on
// by whole periods without rounding.
constexpr int64_t kPeriodNs = 10'000'000'000;
}  // namespace

LinePacer::LinePacer(uint32_t baud, uint32_t bitsPerByte)
    : bytesPerPeriod_(std::max<uint32_t>(1, baud * 10 / std::max<uint32_t>(1, bitsPerByte))) {}

int64_t LinePacer::offsetNs(int64_t bytes) const { return bytes * kPeriodNs / bytesPerPeriod_; }

LinePacer::Clock::time_point LinePacer::lineFree() const {
    return start_ + std::chrono::nanoseconds(offsetNs(count_));
}

size_t LinePacer::due(Clock::time_point now, size_t pending) {
    if (pending == 0) {
        dry_ = true;
        return 0;
    }
    // After the queue ran dry and the line fell silent, a new burst starts now.
    if (dry_ && now >= lineFree()) {
        start_ = now;
        count_ = 0;
    }
    dry_ = false;
    int64_t elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start_).count();
    if (elapsed < 0) return 0;
    int64_t dueTotal = elapsed * bytesPerPeriod_ / kPeriodNs + 1;  // byte 0 is due at the start
    int64_t n = std::max<int64_t>(0, dueTotal - count_);
    return static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(pending)));
}

void LinePacer::sent(size_t n) {
    count_ += static_cast<int64_t>(n);
    while (count_ >= bytesPerPeriod_) {
        count_ -= bytesPerPeriod_;
        start_ += std::chrono::nanoseconds(kPeriodNs);
    }
}

LinePacer::Clock::duration LinePacer::untilDue(Clock::time_point now, size_t n) const {
    if (n == 0) return Clock::duration::zero();
    // An idle line starts its next burst when that burst arrives.
    const bool fresh = dry_ && now >= lineFree();
    const Clock::time_point base = fresh ? now : start_;
    const int64_t index = (fresh ? 0 : count_) + static_cast<int64_t>(n) - 1;
    // Rounded up: at the truncated time due() would not count the byte yet.
    const int64_t ns = (index * kPeriodNs + bytesPerPeriod_ - 1) / bytesPerPeriod_;
    const Clock::time_point due = base + std::chrono::nanoseconds(ns);
    return due > now ? due - now : Clock::duration::zero();
}

LinePacer::Clock::duration LinePacer::untilNext(Clock::time_point now) const {
    Clock::time_point next = start_ + std::chrono::nanoseconds(offsetNs(count_));
    return next > now ? next - now : Clock::duration::zero();
}

}  // namespace harmovel::sim
