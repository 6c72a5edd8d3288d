#pragma once
// Paces bytes at the serial line rate. Byte j of a burst is due at start + j byte times, counted
// from an absolute start, so late wake-ups are caught up and the pace does not drift.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace harmovel::sim {

class LinePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // 115200 baud, 8N1: ten bit times per byte.
    explicit LinePacer(uint32_t baud = 115200, uint32_t bitsPerByte = 10);

    // How many of `pending` bytes may be written at `now`.
    size_t due(Clock::time_point now, size_t pending);
    // Bytes actually written after due().
    void sent(size_t n);
    // Time from `now` until the next byte is due; zero when one is due already.
    Clock::duration untilNext(Clock::time_point now) const;
    // Time from `now` until the last of `n` more bytes is due (the first at once on an idle line).
    Clock::duration untilDue(Clock::time_point now, size_t n) const;
    // Time at which the line has finished the bytes sent so far.
    Clock::time_point lineFree() const;

  private:
    int64_t offsetNs(int64_t bytes) const;

    uint32_t bytesPerPeriod_;  // bytes in one rebasing period of exactly kPeriodNs
    Clock::time_point start_{};
    int64_t count_ = 0;  // bytes sent since start_
    bool dry_ = true;    // the queue ran empty since the last byte
};

}  // namespace harmovel::sim
