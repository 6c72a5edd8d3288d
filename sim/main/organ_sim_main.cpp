// organ-sim: serves the simulated organ on a pseudo-terminal, so the editor can be driven
// against it through a real serial device. Prints the device path on its first line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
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

// Bytes of a long paced message written at a time: about 2 ms of line time.
constexpr size_t kPacedPiece = 24;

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

    // Paced, the line's timing is the point: wake-ups as close to due as the kernel allows.
    if (options.paced) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    // Opened before the device is announced, so a client never meets an organ that ends.
    FILE* record = nullptr;
    if (!options.recordPath.empty()) {
        record = std::fopen(options.recordPath.c_str(), "ab");
        if (!record) return Fail("cannot open the record file");
    }

    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    OrganSimulator organ(options.config);
    // Paced, both directions take their line time: what the editor writes reaches the organ
    // byte by byte at the line rate too, as it would through a real cable.
    LinePacer pacer, inPacer;
    // A trickling line is a line rate of its own: ten bit times per byte.
    LinePacer trickle(static_cast<uint32_t>(std::max(1L, options.trickleBytesPerSecond) * 10), 10);
    size_t written = 0;
    std::deque<uint8_t> out, in;
    std::vector<uint8_t> chunk;
    ConsoleSchedule voiceChanges{std::chrono::milliseconds(options.consoleChangeMs)};
    ConsoleSchedule setupChanges{std::chrono::milliseconds(options.consoleSetupMs)};
    size_t changeCursor = 0;
    const Clock::time_point started = Clock::now();
    auto organMs = [&](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - started).count();
    };
    uint8_t buffer[4096];

    while (!g_stop) {
        Clock::time_point now = Clock::now();
        organ.tick(organMs(now));
        if (!in.empty()) {
            size_t due = inPacer.due(now, in.size());
            chunk.assign(in.begin(), in.begin() + static_cast<long>(due));
            in.erase(in.begin(), in.begin() + static_cast<long>(due));
            inPacer.sent(due);
            organ.receive(chunk.data(), chunk.size());
        } else if (options.paced) {
            inPacer.due(now, 0);
        }
        // A babbling organ never runs dry; take from it only what the line can carry soon.
        if (organ.pending() && out.size() < kQueueLimit) {
            std::vector<uint8_t> bytes = organ.takeAll();
            out.insert(out.end(), bytes.begin(), bytes.end());
        }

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

        // How long to sleep: until the next byte falls due in either direction, the organ's next
        // deferred answer, or the next console change; bounded, so a signal is noticed even if
        // it slips past ppoll. Paced output goes out when a message's last byte is due (a reader
        // acts on whole messages only), or in pieces of about 2 ms for long ones; the schedule
        // is absolute, so holding bytes back for a moment never slows the line.
        const auto step = std::chrono::milliseconds(2);
        Clock::duration timeout = std::chrono::milliseconds(200);
        size_t writable = 0;
        const bool trickling = options.trickleBytesPerSecond > 0 && organ.described();
        if (!out.empty() && trickling) {
            writable = trickle.due(now, out.size());
            if (writable == 0) timeout = std::max<Clock::duration>(step, trickle.untilNext(now));
        } else if (!out.empty()) {
            if (!options.paced) {
                writable = out.size();
            } else {
                const size_t due = pacer.due(now, out.size());
                size_t end = 0, nextEnd = 0;
                for (size_t i = 0; i < out.size(); ++i) {
                    if (out[i] != 0xF7) continue;
                    if (i < due) {
                        end = i + 1;
                    } else {
                        nextEnd = i + 1;
                        break;
                    }
                }
                writable = due == out.size() || due >= kPacedPiece ? due : end;
                if (writable == 0) {
                    const size_t wanted = nextEnd ? std::min(nextEnd, kPacedPiece) : std::min(out.size(), kPacedPiece);
                    timeout = pacer.untilDue(now, wanted);
                }
            }
        } else if (options.paced) {
            pacer.due(now, 0);
        }
        if (options.hangUpAfterBytes >= 0)
            writable = std::min(writable, static_cast<size_t>(options.hangUpAfterBytes) - written);
        if (writable > 0) timeout = Clock::duration::zero();
        if (!in.empty()) {
            // Wake when the next message from the editor is complete on the line.
            size_t upTo = in.size();
            for (size_t i = 0; i < in.size(); ++i)
                if (in[i] == 0xF7) {
                    upTo = i + 1;
                    break;
                }
            timeout = std::min<Clock::duration>({timeout, step, inPacer.untilDue(now, upTo)});
        }
        if (int64_t next = organ.nextEventMs(); next >= 0)
            timeout = std::min<Clock::duration>(timeout, std::chrono::milliseconds(std::max<int64_t>(0, next - organMs(now))));
        if (out.empty()) {
            const int ms = setupChanges.timeout(now, voiceChanges.timeout(now, 200));
            timeout = std::min<Clock::duration>(timeout, std::chrono::milliseconds(ms));
        }

        // An organ that stopped reading leaves the editor's bytes in the line, which fills up.
        pollfd pfd{master, static_cast<short>(organ.stoppedReading() ? 0 : POLLIN), 0};
        if (writable > 0) pfd.events |= POLLOUT;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            writable > 0 ? std::chrono::milliseconds(50) : timeout)
                            .count();
        timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        int r = ppoll(&pfd, 1, &ts, nullptr);
        if (r < 0) {
            if (errno == EINTR) continue;
            return Fail("poll failed");
        }
        if (pfd.revents & POLLIN) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                if (record) {
                    std::fwrite(buffer, 1, static_cast<size_t>(n), record);
                    std::fflush(record);
                }
                if (options.paced) {
                    in.insert(in.end(), buffer, buffer + n);
                } else {
                    organ.tick(organMs(Clock::now()));  // what it schedules in answer counts from now
                    organ.receive(buffer, static_cast<size_t>(n));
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
                if (trickling) trickle.sent(static_cast<size_t>(n));
                else if (options.paced) pacer.sent(static_cast<size_t>(n));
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
