#pragma once
// The organ-sim program's work: a pseudo-terminal whose far end is the simulated organ. Open()
// makes the device (its path is what the program announces); Serve() carries bytes between the
// device and the organ, at the line's pace when asked, until a signal or a hang-up ends it.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "sim/line_pacer.h"
#include "sim/organ_simulator.h"
#include "sim/sim_options.h"

namespace harmovel::sim {

class COrganSimServer {
public:
    explicit COrganSimServer(const OrganSimOptions& options);
    ~COrganSimServer();
    COrganSimServer(const COrganSimServer&) = delete;
    COrganSimServer& operator=(const COrganSimServer&) = delete;

    // Makes the pseudo-terminal (raw, 115200 baud) and opens the record file; false after
    // saying on standard error what failed.
    bool Open();
    const std::string& devicePath() const { return path_; }
    // Serves until Stop() (from a signal handler) or a hang-up; the program's exit code.
    int Serve();
    static void Stop(int signal);

private:
    using Clock = std::chrono::steady_clock;

    // Changes made at the organ's console every `period`: they start one period after the
    // description is complete, and wait while output is still queued, so an absent client does
    // not make the backlog grow.
    struct ConsoleSchedule {
        std::chrono::milliseconds period{0};
        bool armed = false;
        Clock::time_point next{};

        bool active() const { return period.count() > 0; }
        // True when a change is due now; arms the schedule on its first call.
        bool due(Clock::time_point now, bool outputQueued);
        int timeout(Clock::time_point now, int current) const;
    };

    int64_t OrganMs(Clock::time_point t) const;
    // The editor's bytes that the (paced) line has delivered, and the organ's answers queued.
    void MoveBytes(Clock::time_point now);
    // A console change when one is due; true when one was made.
    bool ChangeAtConsole(Clock::time_point now);
    // How many queued bytes may go out now, and how long to wait otherwise.
    size_t Writable(Clock::time_point now, Clock::duration& timeout);
    Clock::duration Timeout(Clock::time_point now, size_t writable, Clock::duration timeout);
    void Read();
    void Write(size_t writable);
    // A hang-up fault pulls the cable once the client has read the last byte.
    bool HungUp();
    static int Fail(const char* what);

    const OrganSimOptions options_;
    OrganSimulator organ_;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    FILE* record_ = nullptr;
    // Paced, both directions take their line time: what the editor writes reaches the organ
    // byte by byte at the line rate too, as it would through a real cable.
    LinePacer pacer_, inPacer_;
    // A trickling line is a line rate of its own: ten bit times per byte.
    LinePacer trickle_;
    bool trickling_ = false;
    size_t written_ = 0;
    std::deque<uint8_t> out_, in_;
    std::vector<uint8_t> chunk_;
    ConsoleSchedule voiceChanges_, setupChanges_;
    size_t changeCursor_ = 0;
    Clock::time_point started_;
    uint8_t buffer_[4096];

    static volatile std::sig_atomic_t stop_;
};

}  // namespace harmovel::sim
