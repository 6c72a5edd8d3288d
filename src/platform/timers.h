#pragma once
// Timers delivered on the user-interface thread: the window's host gives them, and so does the
// tool's event loop. Whatever waits on the organ with a deadline takes them through this.
#include <cstdint>
#include <functional>

namespace harmovel::platform {

using TimerId = int;  // 0: no timer
enum class TimerKind : uint8_t { kPeriodic, kOneShot };

class Timers {
public:
    virtual ~Timers() = default;
    // Calls `callback` after `periodMs` and, when periodic, every `periodMs` after that, on the
    // user-interface thread. A callback may start and stop timers, its own included. Returns
    // the timer's id (never 0).
    virtual TimerId StartTimer(int periodMs, TimerKind kind, std::function<void()> callback) = 0;
    // False when no such timer runs (never started, already stopped, a one-shot that fired).
    virtual bool StopTimer(TimerId id) = 0;
};

}  // namespace harmovel::platform
