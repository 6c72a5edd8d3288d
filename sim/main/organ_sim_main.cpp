// organ-sim: serves the simulated organ on a pseudo-terminal, so the editor can be driven
// against it through a real serial device. Prints the device path on its first line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "resources/program_info.h"
#include "sim/line_pacer.h"
#include "sim/organ_simulator.h"
#include "sim/sim_options.h"

namespace {

using harmovel::sim::LinePacer;
using Clock = std::chrono::steady_clock;

volatile sig_atomic_t g_stop = 0;

constexpr size_t kQueueLimit = 16384;  // bytes queued for the line at most

void OnSignal(int) { g_stop = 1; }

bool SetRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "organ-sim: %s: %s\n", what, std::strerror(errno));
    return 1;
}

int MillisUntil(Clock::time_point now, Clock::time_point t) {
    if (t <= now) return 0;
    auto ms = std::chrono::duration_cast<std::chrono::microseconds>(t - now).count();
    return static_cast<int>((ms + 999) / 1000);
}

// Changes made at the organ's console every `period`: they start one period after the
// description is complete, and wait while output is still queued, so an absent client does
// not make the backlog grow.
struct ConsoleSchedule {
    std::chrono::milliseconds period{0};
    bool armed = false;
    Clock::time_point next{};

    bool active() const { return period.count() > 0; }
    // True when a change is due now; arms the schedule on its first call.
    bool due(Clock::time_point now, bool outputQueued) {
        if (!active()) return false;
        if (!armed) {
            armed = true;
            next = now + period;
            return false;
        }
        if (now < next || outputQueued) return false;
        next += period;
        if (next < now) next = now + period;
        return true;
    }
    int timeout(Clock::time_point now, int current) const {
        return armed ? std::min(current, MillisUntil(now, next)) : current;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace harmovel::sim;
    if (auto code = harmovel::resources::AnswerInfoOptions(argc, argv, "organ-sim", OrganSimUsage()))
        return *code;
    std::vector<std::string> args(argv + 1, argv + argc);
    OrganSimOptions options;
    std::string error;
    if (!ParseOrganSimArgs(args, &options, &error)) {
        std::fprintf(stderr, "organ-sim: %s\n%s", error.c_str(), OrganSimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(OrganSimUsage(), stdout);
        return 0;
    }

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return Fail("cannot open a pseudo-terminal");
    if (grantpt(master) != 0 || unlockpt(master) != 0)
        return Fail("cannot unlock the pseudo-terminal");
    const char* name = ptsname(master);
    if (!name) return Fail("cannot name the pseudo-terminal");
    std::string path = name;
    // Our own slave descriptor stays open, so the master never sees a hang-up when a client
    // closes the device, and the line settings stay put between clients.
    int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) return Fail("cannot open the pseudo-terminal's device");
    if (!SetRaw(slave)) return Fail("cannot set the line to raw 115200 baud");
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Opened before the device is announced, so a client never meets an organ that ends.
    FILE* record = nullptr;
    if (!options.recordPath.empty()) {
        record = std::fopen(options.recordPath.c_str(), "ab");
        if (!record) return Fail("cannot open the record file");
    }

    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    OrganSimulator organ(options.config);
    LinePacer pacer;
    // A trickling line is a line rate of its own: ten bit times per byte.
    LinePacer trickle(static_cast<uint32_t>(options.trickleBytesPerSecond * 10), 10);
    size_t written = 0;
    std::deque<uint8_t> out;
    std::vector<uint8_t> chunk;
    ConsoleSchedule voiceChanges{std::chrono::milliseconds(options.consoleChangeMs)};
    ConsoleSchedule setupChanges{std::chrono::milliseconds(options.consoleSetupMs)};
    size_t changeCursor = 0;
    uint8_t buffer[4096];

    while (!g_stop) {
        // A babbling organ never runs dry; take from it only what the line can carry soon.
        if (organ.pending() && out.size() < kQueueLimit) {
            std::vector<uint8_t> bytes = organ.takeAll();
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        Clock::time_point now = Clock::now();

        if (organ.described() && voiceChanges.due(now, !out.empty())) {
            std::vector<int> stops = organ.voiceStops();
            if (!stops.empty()) {
                int stop = stops[changeCursor++ % stops.size()];
                if (SimVoice* v = organ.findByStop(stop)) {
                    // Volume steps through its range 56..70.
                    int volume = 56 + (v->entry.volume - 56 + 1 + 15) % 15;
                    organ.changeAtConsole(stop, 0x76, static_cast<uint8_t>(volume));
                }
            }
            continue;  // pick up the new bytes at once
        }
        if (organ.described() && setupChanges.due(now, !out.empty())) {
            // One setting after the other, each a step through its range.
            organ.stepSetupAtConsole();
            continue;
        }

        const bool trickling = options.trickleBytesPerSecond > 0 && organ.described();
        LinePacer& line = trickling ? trickle : pacer;
        const bool paced = options.paced || trickling;
        size_t writable = 0;
        int timeout = 200;  // bounded, so a signal is noticed even if it slips past poll
        if (!out.empty()) {
            writable = paced ? line.due(now, out.size()) : out.size();
            if (options.hangUpAfterBytes >= 0)
                writable = std::min(writable, static_cast<size_t>(options.hangUpAfterBytes) - written);
            if (writable == 0) {
                // Wait for the next due byte, at least ~2 ms so chunks are a few dozen bytes.
                timeout = std::max(2, MillisUntil(now, now + line.untilNext(now)));
            } else {
                timeout = 0;
            }
        } else if (paced) {
            line.due(now, 0);
        }
        if (out.empty()) timeout = setupChanges.timeout(now, voiceChanges.timeout(now, timeout));

        pollfd pfd{master, POLLIN, 0};
        if (writable > 0) pfd.events |= POLLOUT;
        int r = poll(&pfd, 1, writable > 0 ? 50 : timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            return Fail("poll failed");
        }
        if (pfd.revents & POLLIN) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                organ.receive(buffer, static_cast<size_t>(n));
                if (record) {
                    std::fwrite(buffer, 1, static_cast<size_t>(n), record);
                    std::fflush(record);
                }
            }
        }
        if (writable > 0 && (pfd.revents & POLLOUT)) {
            writable = std::min(writable, sizeof buffer);
            chunk.assign(out.begin(), out.begin() + static_cast<long>(writable));
            ssize_t n = write(master, chunk.data(), chunk.size());
            if (n > 0) {
                out.erase(out.begin(), out.begin() + n);
                written += static_cast<size_t>(n);
                if (paced) line.sent(static_cast<size_t>(n));
            }
        }
        if (options.hangUpAfterBytes >= 0 && written >= static_cast<size_t>(options.hangUpAfterBytes)) {
            // The cable is pulled once the client has read the last byte (a hang-up discards
            // what it has not read yet); the device then goes away under it.
            // The bytes reach the device's queue a moment after the write, so an empty queue
            // counts only once they were seen there, or after a while.
            bool seen = false;
            for (int i = 0; i < 400 && !g_stop; ++i) {
                int unread = 0;
                if (ioctl(slave, FIONREAD, &unread) != 0) break;
                if (unread > 0) seen = true;
                else if (seen || i >= 20) break;
                usleep(5000);
            }
            break;
        }
    }
    if (record) std::fclose(record);
    close(slave);
    close(master);
    return 0;
}
