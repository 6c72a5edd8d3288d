#pragma once
// The first-frame mark that start-up is measured by. With HV_FIRST_FRAME_MARK set in its
// environment, a program prints "first-frame NS" on standard output once its first frame is on
// the screen, NS being the moment in nanoseconds of std::chrono::steady_clock (CLOCK_MONOTONIC
// on Linux, the clock a parent can read before it starts the program), and ends with exit
// code 0. The editor and the minimal window of the start-up benchmark (bench/start_bench.cpp)
// mark the same moment in the same way. Without the variable nothing changes.
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace harmovel::platform {

inline constexpr char kFirstFrameMarkVariable[] = "HV_FIRST_FRAME_MARK";
inline constexpr char kFirstFrameMarkPrefix[] = "first-frame ";

// Called at the end of every paint event of the window's content. Qt flushes what the paint
// events of one update drew to the window right after them, so a zero timer queued by the
// first paint runs once the first frame has been presented.
inline void NoteFramePainted() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    if (!qEnvironmentVariableIsSet(kFirstFrameMarkVariable)) return;
    QTimer::singleShot(0, [] {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("%s%lld\n", kFirstFrameMarkPrefix, static_cast<long long>(ns.count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

}  // namespace harmovel::platform
