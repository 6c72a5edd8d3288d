// The end-to-end suites' own display: it takes connections as soon as it is named, every test has
// one of its own, and a connection still being made when another client leaves is served.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/needs.h"
#include "x_display.h"

namespace harmovel::test {
namespace {

// A connection to the display's socket on which nothing has been said yet: what a program that
// is starting holds while the server has it but has not set it up.
class RawConnection {
  public:
    explicit RawConnection(const std::string& display) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
        if (path.size() >= sizeof address.sun_path) return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }

    // Sends the connection set-up (little-endian, protocol 11.0, no authorisation) and returns the
    // first byte of the server's answer: 1 when it accepts, -1 when the connection has gone.
    int SetUp() {
        const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        if (::send(fd_, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request)) return -1;
        pollfd p{fd_, POLLIN, 0};
        unsigned char first = 0;
        if (::poll(&p, 1, ChildProcess::kBoundMs) != 1 || ::read(fd_, &first, 1) != 1) return -1;
        return first;
    }

  private:
    int fd_ = -1;
};

TEST(TestDisplay, AConnectionBeingMadeWhenTheLastClientLeavesIsServed) {
    HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwininfo"), "Xvfb and xwininfo are installed by ./test");
    ChildProcess xvfb;
    const std::string display = StartDisplay(xvfb);
    ASSERT_FALSE(display.empty()) << "no display could be started: " << xvfb.err();
    // A program connects; before it has set its connection up, a window search comes and goes,
    // the display's only other client.
    RawConnection starting(display);
    ASSERT_TRUE(starting.connected());
    std::string out, err;
    ASSERT_EQ(RunProgram("/usr/bin/xwininfo", {"-display", display, "-root"}, &out, &err), 0) << err;
    EXPECT_EQ(starting.SetUp(), 1) << "the display closed a connection that was being made";
    xvfb.Stop();
}

TEST(TestDisplay, DisplaysStartedAtOnceAreEachTheirOwnAndAnswerAtOnce) {
    HV_NEEDS(Exists("/usr/bin/Xvfb") && Exists("/usr/bin/xwininfo"), "Xvfb and xwininfo are installed by ./test");
    constexpr int kDisplays = 4;
    std::vector<std::unique_ptr<ChildProcess>> servers;
    std::vector<std::string> names(kDisplays);
    std::vector<std::thread> starts;
    for (int i = 0; i < kDisplays; ++i) servers.push_back(std::make_unique<ChildProcess>());
    for (int i = 0; i < kDisplays; ++i) starts.emplace_back([&, i] { names[i] = StartDisplay(*servers[i]); });
    for (std::thread& t : starts) t.join();
    std::set<std::string> distinct;
    for (int i = 0; i < kDisplays; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(names[i].empty()) << "no display could be started: " << servers[i]->err();
        distinct.insert(names[i]);
        // Named means ready: a client connects at once, with no wait for the server.
        std::string out, err;
        EXPECT_EQ(RunProgram("/usr/bin/xwininfo", {"-display", names[i], "-root"}, &out, &err), 0) << err;
    }
    EXPECT_EQ(distinct.size(), size_t(kDisplays));
    for (auto& server : servers) server->Stop();
}

}  // namespace
}  // namespace harmovel::test
