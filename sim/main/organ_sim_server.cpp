#include "organ_sim_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace harmovel::sim {

namespace {

// Bytes of a long paced message written at a time: about 2 ms of line time.
constexpr size_t kPacedPiece = 24;
constexpr size_t kQueueLimit = 16384;  // bytes queued for the line at most
// The longest sleep, so a signal is noticed even if it slips past ppoll.
constexpr std::chrono::milliseconds kLongestWait{200};
constexpr std::chrono::milliseconds kStep{2};

bool SetRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

int MillisUntil(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point t) {
    if (t <= now) return 0;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(t - now).count();
    return static_cast<int>((us + 999) / 1000);
}

}  // namespace

volatile std::sig_atomic_t COrganSimServer::stop_ = 0;

void COrganSimServer::Stop(int) { stop_ = 1; }

bool COrganSimServer::ConsoleSchedule::due(Clock::time_point now, bool outputQueued) {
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

int COrganSimServer::ConsoleSchedule::timeout(Clock::time_point now, int current) const {
    return armed ? std::min(current, MillisUntil(now, next)) : current;
}

COrganSimServer::COrganSimServer(const OrganSimOptions& options)
    : options_(options),
      organ_(options.config),
      trickle_(static_cast<uint32_t>(std::max(1L, options.trickleBytesPerSecond) * 10), 10),
      voiceChanges_{std::chrono::milliseconds(options.consoleChangeMs)},
      setupChanges_{std::chrono::milliseconds(options.consoleSetupMs)} {}

COrganSimServer::~COrganSimServer() {
    if (record_) std::fclose(record_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

int COrganSimServer::Fail(const char* what) {
    std::fprintf(stderr, "organ-sim: %s: %s\n", what, std::strerror(errno));
    return 1;
}

bool COrganSimServer::Open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return Fail("cannot open a pseudo-terminal"), false;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return Fail("cannot unlock the pseudo-terminal"), false;
    const char* name = ptsname(master_);
    if (!name) return Fail("cannot name the pseudo-terminal"), false;
    path_ = name;
    // Our own slave descriptor stays open, so the master never sees a hang-up when a client
    // closes the device, and the line settings stay put between clients.
    slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return Fail("cannot open the pseudo-terminal's device"), false;
    if (!SetRaw(slave_)) return Fail("cannot set the line to raw 115200 baud"), false;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Paced, the line's timing is the point: wake-ups as close to due as the kernel allows.
    if (options_.paced) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Opened before the device is announced, so a client never meets an organ that ends.
    if (!options_.recordPath.empty()) {
        record_ = std::fopen(options_.recordPath.c_str(), "ab");
        if (!record_) return Fail("cannot open the record file"), false;
    }
    return true;
}

int64_t COrganSimServer::OrganMs(Clock::time_point t) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - started_).count();
}

void COrganSimServer::MoveBytes(Clock::time_point now) {
    organ_.tick(OrganMs(now));
    if (!in_.empty()) {
        size_t due = inPacer_.due(now, in_.size());
        chunk_.assign(in_.begin(), in_.begin() + static_cast<long>(due));
        in_.erase(in_.begin(), in_.begin() + static_cast<long>(due));
        inPacer_.sent(due);
        organ_.receive(chunk_.data(), chunk_.size());
    } else if (options_.paced) {
        inPacer_.due(now, 0);
    }
    // A babbling organ never runs dry; take from it only what the line can carry soon.
    if (organ_.pending() && out_.size() < kQueueLimit) {
        std::vector<uint8_t> bytes = organ_.takeAll();
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
}

bool COrganSimServer::ChangeAtConsole(Clock::time_point now) {
    if (!organ_.described()) return false;
    if (voiceChanges_.due(now, !out_.empty())) {
        std::vector<int> stops = organ_.voiceStops();
        if (!stops.empty()) {
            int stop = stops[changeCursor_++ % stops.size()];
            if (SimVoice* v = organ_.findByStop(stop)) {
                // Volume steps through its range 56..70.
                int volume = 56 + (v->entry.volume - 56 + 1 + 15) % 15;
                organ_.changeAtConsole(stop, 0x76, static_cast<uint8_t>(volume));
            }
        }
        return true;
    }
    if (setupChanges_.due(now, !out_.empty())) {
        // One setting after the other, each a step through its range.
        organ_.stepSetupAtConsole();
        return true;
    }
    return false;
}

// Paced output goes out when a message's last byte is due (a reader acts on whole messages
// only), or in pieces of about 2 ms for long ones; the schedule is absolute, so holding bytes
// back for a moment never slows the line.
size_t COrganSimServer::Writable(Clock::time_point now, Clock::duration& timeout) {
    size_t writable = 0;
    trickling_ = options_.trickleBytesPerSecond > 0 && organ_.described();
    if (!out_.empty() && trickling_) {
        writable = trickle_.due(now, out_.size());
        if (writable == 0) timeout = std::max<Clock::duration>(kStep, trickle_.untilNext(now));
    } else if (!out_.empty()) {
        if (!options_.paced) {
            writable = out_.size();
        } else {
            const size_t due = pacer_.due(now, out_.size());
            size_t end = 0, nextEnd = 0;
            for (size_t i = 0; i < out_.size(); ++i) {
                if (out_[i] != 0xF7) continue;
                if (i < due) {
                    end = i + 1;
                } else {
                    nextEnd = i + 1;
                    break;
                }
            }
            writable = due == out_.size() || due >= kPacedPiece ? due : end;
            if (writable == 0) {
                const size_t wanted =
                    nextEnd ? std::min(nextEnd, kPacedPiece) : std::min(out_.size(), kPacedPiece);
                timeout = pacer_.untilDue(now, wanted);
            }
        }
    } else if (options_.paced) {
        pacer_.due(now, 0);
    }
    if (options_.hangUpAfterBytes >= 0)
        writable = std::min(writable, static_cast<size_t>(options_.hangUpAfterBytes) - written_);
    return writable;
}

// How long to sleep: until the next byte falls due in either direction, the organ's next
// deferred answer, or the next console change; bounded by kLongestWait.
COrganSimServer::Clock::duration COrganSimServer::Timeout(Clock::time_point now, size_t writable,
                                                          Clock::duration timeout) {
    if (writable > 0) timeout = Clock::duration::zero();
    if (!in_.empty()) {
        // Wake when the next message from the editor is complete on the line.
        size_t upTo = in_.size();
        for (size_t i = 0; i < in_.size(); ++i)
            if (in_[i] == 0xF7) {
                upTo = i + 1;
                break;
            }
        timeout = std::min<Clock::duration>({timeout, kStep, inPacer_.untilDue(now, upTo)});
    }
    if (int64_t next = organ_.nextEventMs(); next >= 0)
        timeout = std::min<Clock::duration>(timeout,
                                            std::chrono::milliseconds(std::max<int64_t>(0, next - OrganMs(now))));
    if (out_.empty()) {
        const int ms = setupChanges_.timeout(now, voiceChanges_.timeout(now, static_cast<int>(kLongestWait.count())));
        timeout = std::min<Clock::duration>(timeout, std::chrono::milliseconds(ms));
    }
    return timeout;
}

void COrganSimServer::Read() {
    ssize_t n = read(master_, buffer_, sizeof buffer_);
    if (n <= 0) return;
    if (record_) {
        std::fwrite(buffer_, 1, static_cast<size_t>(n), record_);
        std::fflush(record_);
    }
    if (options_.paced) {
        in_.insert(in_.end(), buffer_, buffer_ + n);
    } else {
        organ_.tick(OrganMs(Clock::now()));  // what it schedules in answer counts from now
        organ_.receive(buffer_, static_cast<size_t>(n));
    }
}

void COrganSimServer::Write(size_t writable) {
    writable = std::min(writable, sizeof buffer_);
    chunk_.assign(out_.begin(), out_.begin() + static_cast<long>(writable));
    ssize_t n = write(master_, chunk_.data(), chunk_.size());
    if (n <= 0) return;
    out_.erase(out_.begin(), out_.begin() + n);
    written_ += static_cast<size_t>(n);
    if (trickling_) trickle_.sent(static_cast<size_t>(n));
    else if (options_.paced) pacer_.sent(static_cast<size_t>(n));
}

bool COrganSimServer::HungUp() {
    if (options_.hangUpAfterBytes < 0 || written_ < static_cast<size_t>(options_.hangUpAfterBytes)) return false;
    // A hang-up discards what the client has not read yet, so the cable is pulled once the
    // device's queue is empty. The bytes reach that queue a moment after the write, so an empty
    // queue counts only once they were seen there, or after a while.
    bool seen = false;
    for (int i = 0; i < 400 && !stop_; ++i) {
        int unread = 0;
        if (ioctl(slave_, FIONREAD, &unread) != 0) break;
        if (unread > 0) seen = true;
        else if (seen || i >= 20) break;
        usleep(5000);
    }
    return true;
}

int COrganSimServer::Serve() {
    started_ = Clock::now();
    while (!stop_) {
        const Clock::time_point now = Clock::now();
        MoveBytes(now);
        if (ChangeAtConsole(now)) continue;  // pick up the new bytes at once

        Clock::duration timeout = kLongestWait;
        const size_t writable = Writable(now, timeout);
        timeout = Timeout(now, writable, timeout);

        // An organ that stopped reading leaves the editor's bytes in the line, which fills up.
        pollfd pfd{master_, static_cast<short>(organ_.stoppedReading() ? 0 : POLLIN), 0};
        if (writable > 0) pfd.events |= POLLOUT;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            writable > 0 ? std::chrono::milliseconds(50) : timeout)
                            .count();
        timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        if (ppoll(&pfd, 1, &ts, nullptr) < 0) {
            if (errno == EINTR) continue;
            return Fail("poll failed");
        }
        if (pfd.revents & POLLIN) Read();
        if (writable > 0 && (pfd.revents & POLLOUT)) Write(writable);
        if (HungUp()) break;
    }
    return 0;
}

}  // namespace harmovel::sim
