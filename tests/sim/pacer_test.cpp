// Line pacing against a virtual clock: which bytes are due when.
#include <gtest/gtest.h>

#include "sim/line_pacer.h"

namespace harmovel::simtest {
namespace {

using sim::LinePacer;
using namespace std::chrono;

TEST(SimPacer, BytesAreDueAtTheLineRate) {
    LinePacer pacer;  // 115200 baud, 10 bits a byte: 11520 bytes a second
    const LinePacer::Clock::time_point t0{seconds(100)};
    EXPECT_EQ(pacer.due(t0, 5000), 1u);  // the first byte goes at once
    pacer.sent(1);
    EXPECT_EQ(pacer.due(t0 + microseconds(86), 5000), 0u);
    EXPECT_EQ(pacer.due(t0 + microseconds(87), 5000), 1u);
    pacer.sent(1);
    // 2 ms in, bytes 0 .. 23 are due (one every 86.8 us); two went already.
    EXPECT_EQ(pacer.due(t0 + milliseconds(2), 5000), 22u);
    pacer.sent(22);
    EXPECT_EQ(pacer.untilNext(t0 + milliseconds(2)).count() > 0, true);
    // Never more than is pending.
    EXPECT_EQ(pacer.due(t0 + milliseconds(100), 10), 10u);
}

TEST(SimPacer, LateWakeUpsCatchUpSoThePaceDoesNotDrift) {
    LinePacer pacer;
    const LinePacer::Clock::time_point t0{seconds(5)};
    size_t total = 0;
    // Wake every 2.3 ms (never on a byte boundary) for ten seconds, with one long stall.
    for (int i = 0; i <= 4348; ++i) {
        auto now = t0 + microseconds(2300 * i);
        if (i >= 1000 && i < 1100) continue;  // stalled for 230 ms
        size_t n = pacer.due(now, 1u << 20);
        pacer.sent(n);
        total += n;
    }
    // Byte k is due at k * 86.806 us: by 10.0004 s, bytes 0 .. 115204 have begun.
    EXPECT_EQ(total, 115205u);
}

TEST(SimPacer, AnIdleLineStartsTheNextBurstAtOnce) {
    LinePacer pacer;
    const LinePacer::Clock::time_point t0{seconds(1)};
    pacer.sent(pacer.due(t0, 1));
    EXPECT_EQ(pacer.due(t0 + milliseconds(1), 0), 0u);  // queue ran dry
    // Long after the line fell silent, a new burst is not owed the idle time.
    const auto t1 = t0 + seconds(3);
    EXPECT_EQ(pacer.due(t1, 1000), 1u);
    pacer.sent(1);
    EXPECT_EQ(pacer.lineFree(), t1 + nanoseconds(86805));
    // A burst that comes while the line is still busy waits for the line.
    EXPECT_EQ(pacer.due(t1 + microseconds(10), 0), 0u);
    EXPECT_EQ(pacer.due(t1 + microseconds(20), 100), 0u);
    EXPECT_EQ(pacer.due(t1 + microseconds(90), 100), 1u);
}

TEST(SimPacer, KnowsWhenTheLastByteOfABurstIsDue) {
    LinePacer pacer;
    const LinePacer::Clock::time_point t0{seconds(2)};
    // An idle line: the first byte at once, the sixth five byte times later.
    EXPECT_EQ(pacer.untilDue(t0, 1).count(), 0);
    EXPECT_EQ(pacer.untilDue(t0, 6), nanoseconds(434028));
    pacer.sent(pacer.due(t0, 6));  // one goes now
    EXPECT_EQ(pacer.untilDue(t0, 5), nanoseconds(434028));
    // Waking then, all five are due together.
    EXPECT_EQ(pacer.due(t0 + pacer.untilDue(t0, 5), 5), 5u);
    EXPECT_EQ(pacer.untilDue(t0, 0).count(), 0);
}

}  // namespace
}  // namespace harmovel::simtest
