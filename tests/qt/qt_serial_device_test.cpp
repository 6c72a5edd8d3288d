#include "qt/qt_serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "comm/serial_port.h"
#include "qt/qt_test_app.h"

namespace harmovel {
namespace {

using platform::BaudRate;
using platform::DataBits;
using platform::FlowControl;
using platform::LineSettings;
using platform::Parity;
using platform::StopBits;
using platform::QtSerialDevice;

// A pseudo-terminal: the test holds the master end, the device under test opens the slave.
class Pty {
  public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        if (const char* name = ptsname(master_)) path_ = name;
    }
    ~Pty() { CloseMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0 && !path_.empty(); }
    const std::string& path() const { return path_; }
    int master() const { return master_; }
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    bool Send(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads until `count` bytes came or the bound passes.
    std::vector<uint8_t> Receive(size_t count, int boundMs = 10000) {
        std::vector<uint8_t> got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            uint8_t buf[4096];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    // The slave's line settings (the pair shares one set).
    termios Settings() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }

  private:
    int master_ = -1;
    std::string path_;
};

std::vector<uint8_t> EveryByteValue() {
    std::vector<uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

class QtSerialDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureQtApp();
        ASSERT_TRUE(pty.ok());
    }

    void OpenOrganLine() {
        ASSERT_TRUE(dev.open(pty.path())) << dev.lastError();
        ASSERT_TRUE(dev.applySettings(kOrganLine)) << dev.lastError();
        ASSERT_TRUE(dev.purge());
    }

    std::vector<uint8_t> ReadAll() {
        std::vector<uint8_t> got(dev.bytesWaiting());
        got.resize(dev.read(got.data(), got.size()));
        return got;
    }

    Pty pty;
    QtSerialDevice dev;
};

TEST_F(QtSerialDeviceTest, ConfiguresThePseudoTerminalAsTheOrgansLine) {
    OpenOrganLine();
    const termios t = pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    // Raw: no echo, no line editing, no translation either way.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
}

TEST_F(QtSerialDeviceTest, MapsEachLineSetting) {
    struct Case {
        const char* name;
        LineSettings settings;
        tcflag_t cflagMask, cflag, iflagMask, iflag;
    };
    auto line = [](StopBits stop, FlowControl flow) {
        return LineSettings{BaudRate::k38400, DataBits::k8, Parity::kNone, stop, flow};
    };
    // A pseudo-terminal carries 8 bits without parity only; data bits and parity need a UART.
    const Case cases[] = {
        {"two stop bits, XON/XOFF", line(StopBits::kTwo, FlowControl::kXonXoff), CSIZE | PARENB | CSTOPB | CRTSCTS,
         CS8 | CSTOPB, IXON | IXOFF, IXON | IXOFF},
        {"hardware handshake", line(StopBits::kOne, FlowControl::kHardware), CSIZE | PARENB | CSTOPB | CRTSCTS, CS8 | CRTSCTS,
         IXON | IXOFF, 0},
        {"back to none", line(StopBits::kOne, FlowControl::kNone), CSIZE | PARENB | CSTOPB | CRTSCTS, CS8, IXON | IXOFF, 0},
    };
    ASSERT_TRUE(dev.open(pty.path())) << dev.lastError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dev.applySettings(c.settings)) << dev.lastError();
        const termios t = pty.Settings();
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
        EXPECT_EQ(t.c_cflag & c.cflagMask, c.cflag);
        EXPECT_EQ(t.c_iflag & c.iflagMask, c.iflag);
    }
}

TEST_F(QtSerialDeviceTest, RefusesSettingsItCannotExpress) {
    ASSERT_TRUE(dev.open(pty.path()));
    struct Case {
        const char* name;
        LineSettings settings;
    } cases[] = {{"9 data bits", {}}, {"parity code 5", {}}, {"stop code 3", {}}};
    cases[0].settings.dataBits = static_cast<DataBits>(9);
    cases[1].settings.parity = static_cast<Parity>(5);
    cases[2].settings.stopBits = static_cast<StopBits>(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dev.applySettings(c.settings));
        EXPECT_FALSE(dev.lastError().empty());
    }
}

TEST_F(QtSerialDeviceTest, BytesFromTheFarEndArriveThroughTheDataHandler) {
    OpenOrganLine();
    int calls = 0;
    dev.setDataHandler([&] { ++calls; });
    // Every value, including XON, XOFF, CR and the terminal's control characters, passes as is.
    const auto bytes = EveryByteValue();
    ASSERT_TRUE(pty.Send(bytes));
    std::vector<uint8_t> got;
    ASSERT_TRUE(test::RunEventsUntil([&] {
        auto more = ReadAll();
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= bytes.size() && calls >= 1;
    }));
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(dev.read(got.data(), 1), 0u);  // nothing left: read returns at once
}

TEST_F(QtSerialDeviceTest, WrittenBytesReachTheFarEndUnchanged) {
    OpenOrganLine();
    const auto bytes = EveryByteValue();
    EXPECT_EQ(dev.write(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(pty.Receive(bytes.size()), bytes);
}

TEST_F(QtSerialDeviceTest, ALargeBlockIsTakenAtOnceAndGoesOutWhileTheLoopRuns) {
    OpenOrganLine();
    // Far more than the terminal buffers: write takes it all and returns; the event loop sends
    // the rest as the far end reads.
    std::vector<uint8_t> block(200000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> got;
    std::atomic<bool> read{false};
    std::thread reader([&] {
        got = pty.Receive(block.size(), 30000);
        read = true;
    });
    const size_t written = dev.write(block.data(), block.size());
    EXPECT_EQ(written, block.size());
    EXPECT_TRUE(test::RunEventsUntil([&] { return read.load(); }, 40000));
    reader.join();
    EXPECT_EQ(got, block);
}

// The far end stops reading: the terminal's buffer fills and the line takes nothing more. The
// write still returns at once, and after the write time-out the device gives up as a hang-up
// would, closed and told once.
TEST_F(QtSerialDeviceTest, ALineThatStopsTakingBytesEndsTheDeviceAfterTheWriteTimeOut) {
    std::vector<std::string> reasons;
    bool openWhenTold = true;
    dev.setHangUpHandler([&](const std::string& reason) {
        reasons.push_back(reason);
        openWhenTold = dev.isOpen();
    });
    dev.setWriteTimeout(300);
    OpenOrganLine();
    std::vector<uint8_t> block(1 << 20, 0x55);
    EXPECT_EQ(dev.write(block.data(), block.size()), block.size());
    EXPECT_TRUE(reasons.empty()) << "never from inside a write";
    ASSERT_TRUE(test::RunEventsUntil([&] { return !reasons.empty(); }, 30000));
    EXPECT_EQ(reasons, std::vector<std::string>{platform::kStoppedReading});
    EXPECT_FALSE(openWhenTold);
    EXPECT_FALSE(dev.isOpen());
    EXPECT_EQ(dev.lastError(), platform::kStoppedReading);
    // The port is free again for whoever opens it next.
    QtSerialDevice other;
    EXPECT_TRUE(other.open(pty.path())) << other.lastError();
}

// A close on purpose lets what waits go out first, as far as the far end reads it.
TEST_F(QtSerialDeviceTest, ACloseSendsWhatWaitsFirst) {
    OpenOrganLine();
    std::vector<uint8_t> block(100000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 3);
    std::vector<uint8_t> got;
    std::thread reader([&] { got = pty.Receive(block.size(), 30000); });
    ASSERT_EQ(dev.write(block.data(), block.size()), block.size());
    EXPECT_TRUE(dev.close());
    reader.join();
    EXPECT_EQ(got, block);
}

TEST_F(QtSerialDeviceTest, WriteGivesUpWhenTheLineIsGone) {
    OpenOrganLine();
    pty.CloseMaster();
    std::vector<uint8_t> block(100000, 0x55);
    EXPECT_LT(dev.write(block.data(), block.size()), block.size());
    EXPECT_FALSE(dev.lastError().empty());
}

TEST_F(QtSerialDeviceTest, PurgeDiscardsWhatWaits) {
    OpenOrganLine();
    ASSERT_TRUE(pty.Send({1, 2, 3}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return dev.bytesWaiting() == 3; }));
    EXPECT_TRUE(dev.purge());
    EXPECT_EQ(dev.bytesWaiting(), 0u);
}

// Without a data handler the device stops taking bytes from a line that keeps talking: the far
// end finds it full. With a handler again, the line drains.
TEST_F(QtSerialDeviceTest, ALineNobodyListensToIsNotReadOn) {
    OpenOrganLine();
    constexpr size_t kOffered = 1 << 20;
    const std::vector<uint8_t> chunk(4096, 0x55);
    size_t sent = 0;
    // Writes what the line takes; true once a few rounds of events moved nothing more.
    auto offer = [&] {
        int still = 0;
        while (sent < kOffered && still < 50) {
            const ssize_t n = ::write(pty.master(), chunk.data(), chunk.size());
            if (n > 0) {
                sent += static_cast<size_t>(n);
                still = 0;
            } else {
                ++still;
            }
            test::RunPendingEvents();
        }
        return sent < kOffered;
    };
    EXPECT_TRUE(offer()) << "the whole megabyte was taken";
    EXPECT_LE(dev.bytesWaiting(), size_t(QtSerialDevice::kUnheardBytes));

    size_t got = 0;
    dev.setDataHandler([&] {
        std::vector<uint8_t> buf(dev.bytesWaiting());
        got += dev.read(buf.data(), buf.size());
    });
    ASSERT_TRUE(test::RunEventsUntil([&] {
        offer();
        return got == sent && sent >= kOffered;
    }, 30000)) << got << " of " << sent;
}

TEST_F(QtSerialDeviceTest, OpenFailuresGiveTheSystemsReason) {
    EXPECT_FALSE(dev.open("/dev/harmovel-no-such-port"));
    EXPECT_NE(dev.lastError().find("No such file or directory"), std::string::npos)
        << dev.lastError();
    EXPECT_FALSE(dev.isOpen());

    // The port is not shared: a second opener is refused while the first holds it.
    ASSERT_TRUE(dev.open(pty.path()));
    QtSerialDevice other;
    EXPECT_FALSE(other.open(pty.path()));
    EXPECT_FALSE(other.lastError().empty());
    EXPECT_FALSE(dev.open(pty.path()));  // nor twice by the same device
    EXPECT_TRUE(dev.isOpen());
    EXPECT_TRUE(dev.close());
    EXPECT_TRUE(other.open(pty.path())) << other.lastError();
}

TEST_F(QtSerialDeviceTest, ClosedDeviceMovesNothing) {
    uint8_t b[4] = {};
    EXPECT_FALSE(dev.isOpen());
    EXPECT_EQ(dev.write(b, 4), 0u);
    EXPECT_EQ(dev.read(b, 4), 0u);
    EXPECT_EQ(dev.bytesWaiting(), 0u);
    EXPECT_FALSE(dev.applySettings(kOrganLine));
    EXPECT_FALSE(dev.purge());
}

TEST_F(QtSerialDeviceTest, PortNotifiesOnceAndTheReaderDrainsInOrder) {
    CSerialPort port(dev);
    std::vector<size_t> notices;
    std::vector<uint8_t> got;
    port.SetNotify([&](size_t n) {
        notices.push_back(n);
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
    });
    ASSERT_TRUE(OpenSerialPort(port, pty.path())) << port.LastError();
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    ASSERT_TRUE(pty.Send(bytes));
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() >= bytes.size(); }));
    EXPECT_EQ(got, bytes);
    ASSERT_FALSE(notices.empty());
    // Each notice counts bytes not yet announced; together they are the whole burst.
    EXPECT_EQ(std::accumulate(notices.begin(), notices.end(), size_t{0}), bytes.size());

    // The reply goes the other way through the same port.
    const std::vector<uint8_t> reply = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    EXPECT_EQ(port.Write(reply.data(), reply.size()), reply.size());
    EXPECT_EQ(pty.Receive(reply.size()), reply);

    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(dev.isOpen());
}

TEST(SerialDeviceList, ListsSystemLocationsInOrder) {
    test::EnsureQtApp();
    const auto names = platform::ListSerialDevices();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const auto& n : names) EXPECT_EQ(n.rfind("/", 0), 0u) << n;
}

}  // namespace
}  // namespace harmovel

namespace harmovel {
namespace {

// The far end going away: the organ's adapter pulled, or here the pseudo-terminal's master closed.
class QtSerialDeviceHangUpTest : public QtSerialDeviceTest {
  protected:
    void SetUp() override {
        QtSerialDeviceTest::SetUp();
        dev.setDataHandler([this] {
            auto more = ReadAll();
            got.insert(got.end(), more.begin(), more.end());
        });
        dev.setHangUpHandler([this](const std::string& reason) {
            reasons.push_back(reason);
            openWhenTold = dev.isOpen();
            gotWhenTold = got.size();
        });
    }
    std::vector<uint8_t> got;
    std::vector<std::string> reasons;
    bool openWhenTold = true;
    size_t gotWhenTold = 0;
};

TEST_F(QtSerialDeviceHangUpTest, TheFarEndClosingClosesTheDeviceAndIsToldOnce) {
    OpenOrganLine();
    ASSERT_TRUE(pty.Send({1, 2, 3}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() == 3; }));
    pty.CloseMaster();
    ASSERT_TRUE(test::RunEventsUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons, std::vector<std::string>{"the device hung up"});
    EXPECT_FALSE(openWhenTold) << "closed before it is told";
    EXPECT_EQ(gotWhenTold, 3u);
    EXPECT_FALSE(dev.isOpen());
    EXPECT_EQ(dev.lastError(), "the device hung up");
    // A closed device has no notifier left to fire: the loop goes idle and nothing more is told.
    test::RunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_EQ(got.size(), 3u);
    uint8_t b = 0;
    EXPECT_EQ(dev.read(&b, 1), 0u);
    EXPECT_EQ(dev.write(&b, 1), 0u);
    EXPECT_TRUE(dev.close());
}

TEST_F(QtSerialDeviceHangUpTest, AWriteIntoTheHangUpReturnsAndTheHangUpIsToldAfterwards) {
    OpenOrganLine();
    pty.CloseMaster();
    std::vector<uint8_t> block(100000, 0x55);
    EXPECT_LT(dev.write(block.data(), block.size()), block.size());
    EXPECT_TRUE(reasons.empty()) << "never from inside a write";
    ASSERT_TRUE(test::RunEventsUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(dev.isOpen());
}

TEST_F(QtSerialDeviceHangUpTest, OpensAgainWhenTheDeviceIsBack) {
    OpenOrganLine();
    pty.CloseMaster();
    ASSERT_TRUE(test::RunEventsUntil([&] { return !reasons.empty(); }));
    // The adapter comes back (as a new pseudo-terminal here).
    Pty back;
    ASSERT_TRUE(back.ok());
    ASSERT_TRUE(dev.open(back.path())) << dev.lastError();
    ASSERT_TRUE(dev.applySettings(kOrganLine));
    ASSERT_TRUE(back.Send({9, 8, 7}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<uint8_t>{9, 8, 7}));
    const uint8_t reply[] = {0xF0, 0xF7};
    EXPECT_EQ(dev.write(reply, sizeof reply), sizeof reply);
    EXPECT_EQ(back.Receive(2), (std::vector<uint8_t>{0xF0, 0xF7}));
    EXPECT_EQ(reasons.size(), 1u);
    // And it hangs up again.
    back.CloseMaster();
    ASSERT_TRUE(test::RunEventsUntil([&] { return reasons.size() == 2; }));
}

TEST_F(QtSerialDeviceHangUpTest, ClosingOnPurposeIsNoHangUp) {
    OpenOrganLine();
    EXPECT_TRUE(dev.close());
    pty.CloseMaster();
    test::RunEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(reasons.empty());
}

TEST_F(QtSerialDeviceHangUpTest, ThePortHearsOfItAndMarksItselfClosed) {
    CSerialPort port(dev);
    std::vector<std::string> told;
    port.SetNotify([&](size_t) {
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
    });
    port.SetDisconnectNotify([&](const std::string& reason) { told.push_back(reason); });
    ASSERT_TRUE(OpenSerialPort(port, pty.path())) << port.LastError();
    ASSERT_TRUE(pty.Send({0xF0, 0x7E, 0xF7}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() == 3; }));
    pty.CloseMaster();
    ASSERT_TRUE(test::RunEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::string>{"the device hung up"});
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.polling());
    EXPECT_TRUE(port.Close());
    // Back again under the same port object.
    Pty back;
    ASSERT_TRUE(back.ok());
    ASSERT_TRUE(OpenSerialPort(port, back.path())) << port.LastError();
    ASSERT_TRUE(back.Send({0x01}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() == 4; }));
}

}  // namespace
}  // namespace harmovel
