/*
 * Runs CSerialPort against a simulated device whose faults, arrivals and hang-ups the tests
 * control. Bytes queued with inject move when the device is pumped, come out as one notice with a
 * count, and are taken with port.Read; draining them arms the port for its next notice. Starting
 * to poll discards what was waiting, so the tests open, start polling, inject and pump in that
 * order. One test puts a simulated organ behind the device, so that a write brings real answers in
 * small pieces. The last group checks what a port does, and whom it tells, when its device goes
 * away.
 */
#include "comm/serial_port.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "sim/organ_simulator.h"
#include "support/sim_serial_device.h"

namespace harmovel {
namespace {

using test::SimSerialDevice;

// The values wrap after 255: Sequence(300) ends with 43, which is 299 - 256. Neighbouring bytes
// differ, so a lost or swapped byte shows up in a comparison.
std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

class SerialPortTest : public ::testing::Test {
  protected:
    SerialPortTest() {
        // These handlers only record. They do not read, so a data notice stays outstanding until
        // the test drains the port itself, and several tests depend on that.
        port.SetNotify([this](size_t n) { notices.push_back(n); },
                       [this](uint32_t f) { lineErrors.push_back(f); });
    }

    // An ASSERT that fails in here returns from this helper only; the calling test carries on with
    // its next line.
    void OpenAndPoll() {
        ASSERT_TRUE(port.Open());
        ASSERT_TRUE(port.StartPolling());
    }

    // The loop ends on a Read that returns 0, so it takes everything queued, including bytes that
    // came after the last notice was given.
    std::vector<uint8_t> DrainByteByByte() {
        std::vector<uint8_t> got;
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
        return got;
    }

    SimSerialDevice dev;
    // Must stay below dev: members are destroyed in reverse order, and the port closes its device
    // when it is destroyed, so the device has to outlive it.
    CSerialPort port{dev};
    std::vector<size_t> notices;
    std::vector<uint32_t> lineErrors;
};

TEST_F(SerialPortTest, StartsClosedWithTheDefaultLine) {
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.polling());
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(port.DeviceName(), "COM1");
    // This comparison follows the struct's own defaults and would still pass if they changed. The
    // two checks after it pin 9600 baud and 8 data bits.
    EXPECT_EQ(port.lineSettings(), platform::LineSettings{});
    EXPECT_EQ(port.lineSettings().baudRate, platform::BaudRate::k9600);
    EXPECT_EQ(port.lineSettings().dataBits, platform::DataBits::k8);
}

// A line unlike the default in every field.
platform::LineSettings OtherLine() {
    return {platform::BaudRate::k38400, platform::DataBits::k7, platform::Parity::kEven, platform::StopBits::kTwo,
            platform::FlowControl::kHardware};
}

TEST_F(SerialPortTest, LineSettingsOnAClosedPortAreStoredForTheNextOpen) {
    // False here means "not applied", not "rejected": the device has seen nothing yet, but the
    // settings are kept and Open applies them.
    EXPECT_FALSE(port.SetLineSettings(OtherLine()));
    EXPECT_EQ(dev.applyCount, 0);
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(dev.settings, OtherLine());
}

TEST_F(SerialPortTest, LineSettingsOnAnOpenPortApplyAtOnceAndReportTheOutcome) {
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.SetLineSettings(OtherLine()));
    EXPECT_EQ(dev.settings, OtherLine());
    dev.failApplySettings = true;
    // A refused change is reported through the return value alone. The port stays open, unlike a
    // refusal during Open, which closes the device again.
    EXPECT_FALSE(port.SetLineSettings(kOrganLine));
    EXPECT_TRUE(port.isOpen());
}

TEST_F(SerialPortTest, PortNumberTakesEffectOnlyAtTheNextOpen) {
    EXPECT_TRUE(port.SetPortNumber(2));
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(dev.openedName, "COM2");

    // The setter returns false because the change could not take effect on the open port, yet 3 is
    // stored. The device stays on COM2 until the port is closed and opened again.
    EXPECT_FALSE(port.SetPortNumber(3));
    EXPECT_EQ(port.portNumber(), 3);
    EXPECT_TRUE(port.Open());  // already open: the same device stays in use
    EXPECT_EQ(dev.openCount, 1);
    EXPECT_EQ(dev.openedName, "COM2");

    ASSERT_TRUE(port.Close());
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(dev.openedName, "COM3");
}

TEST_F(SerialPortTest, PortNameWinsOverTheNumberWhenSet) {
    EXPECT_TRUE(port.SetPortName("/dev/pts/7"));
    // The number is remembered even while a name hides it, which is why COM4 appears below without
    // being set again.
    EXPECT_TRUE(port.SetPortNumber(4));
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(dev.openedName, "/dev/pts/7");
    // False only because the port is open. The change is stored all the same, and the reopening
    // further down goes by it.
    EXPECT_FALSE(port.SetPortName(""));
    ASSERT_TRUE(port.Close());
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(dev.openedName, "COM4");
}

TEST_F(SerialPortTest, FailedOpenLeavesThePortClosed) {
    struct Case {
        const char* name;
        // A pointer to one of the simulator's fault flags, so the same loop body can switch a
        // different failure on and off for each case.
        bool SimSerialDevice::*fault;
        int closesExpected;  // a device that did open is closed again
    };
    const Case cases[] = {
        {"open", &SimSerialDevice::failOpen, 0},
        {"line settings", &SimSerialDevice::failApplySettings, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and port for each case, so closeCount starts at zero and counts only this
        // case's closes.
        SimSerialDevice d;
        CSerialPort p(d);
        d.*c.fault = true;
        EXPECT_FALSE(p.Open());
        EXPECT_FALSE(p.isOpen());
        EXPECT_FALSE(d.isOpen());
        EXPECT_EQ(d.closeCount, c.closesExpected);
        EXPECT_FALSE(p.StartPolling());
        EXPECT_FALSE(p.LastError().empty());
        // With the fault gone the same port must open, which shows that the failed attempt left no
        // state behind that blocks a retry.
        d.*c.fault = false;
        EXPECT_TRUE(p.Open());
    }
}

TEST_F(SerialPortTest, OpenFailureCarriesTheDevicesReason) {
    dev.failOpen = true;
    dev.openError = "Permission denied";
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.LastError(), "Permission denied");
}

TEST_F(SerialPortTest, NoDeviceMeansNoOpen) {
    CSerialPort p;
    EXPECT_FALSE(p.Open());
    // A port built without a device can be given one later, as long as it is closed. The refused
    // nullptr below leaves the first device in place.
    EXPECT_TRUE(p.SetDevice(&dev));
    EXPECT_TRUE(p.Open());
    EXPECT_FALSE(p.SetDevice(nullptr));  // not while open
    EXPECT_EQ(p.device(), &dev);
}

TEST_F(SerialPortTest, StartPollingNeedsAnOpenPortAndRunsOnce) {
    EXPECT_FALSE(port.StartPolling());
    ASSERT_TRUE(port.Open());
    const std::vector<uint8_t> stale = {1, 2, 3};
    dev.preload(stale);
    EXPECT_TRUE(port.StartPolling());
    EXPECT_TRUE(port.polling());
    EXPECT_TRUE(port.readArmed());
    EXPECT_EQ(dev.purgeCount, 1);
    EXPECT_EQ(dev.queued(), 0u);  // what waited before polling is discarded
    // A second start must not purge again, or it would throw away bytes that arrived since the
    // first one.
    EXPECT_FALSE(port.StartPolling());
    EXPECT_EQ(dev.purgeCount, 1);

    dev.inject({9});
    dev.pump();
    EXPECT_EQ(notices, std::vector<size_t>{1});  // one poll, not two
}

TEST_F(SerialPortTest, StopPollingFlushesAndSilences) {
    // False means there was no polling to stop. The same answer comes again below, once the first
    // real stop has been made.
    EXPECT_FALSE(port.StopPolling());
    OpenAndPoll();
    EXPECT_TRUE(port.StopPolling());
    EXPECT_FALSE(port.polling());
    EXPECT_EQ(dev.flushCount, 1);
    EXPECT_FALSE(dev.hasDataHandler());
    EXPECT_FALSE(port.StopPolling());
    EXPECT_TRUE(port.isOpen());
    // The port is still open, so these bytes do reach the device's queue; they go unannounced
    // because no handler is attached any more.
    dev.inject({1, 2});
    dev.pump();
    EXPECT_TRUE(notices.empty());
}

// A paused port hears nothing until it writes; then it reads again, without what came meanwhile.
TEST_F(SerialPortTest, APausedPortReadsAgainAtTheNextWriteWithoutWhatCameMeanwhile) {
    OpenAndPoll();
    port.PauseReading();
    EXPECT_TRUE(port.readingPaused());
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(dev.hasDataHandler());
    dev.inject({1, 2, 3});
    dev.pump();
    EXPECT_TRUE(notices.empty());
    const uint8_t request[] = {0xF0, 0xF7};
    // The write is what ends the pause. Bytes 1, 2 and 3 are discarded at this point, so what is
    // read afterwards is only what came after the request: the single 4.
    EXPECT_EQ(port.Write(request, 2), 2u);
    EXPECT_FALSE(port.readingPaused());
    EXPECT_TRUE(port.polling());
    dev.inject({4});
    dev.pump();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(DrainByteByByte(), std::vector<uint8_t>{4});
    // A port opened again reads from the start.
    port.PauseReading();
    // Close itself clears the pause, before any new Open.
    ASSERT_TRUE(port.Close());
    EXPECT_FALSE(port.readingPaused());
}

TEST_F(SerialPortTest, CloseStopsPollingAndClosesTheDevice) {
    EXPECT_TRUE(port.Close());  // closed already: nothing to do
    EXPECT_EQ(dev.closeCount, 0);
    OpenAndPoll();
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.polling());
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(dev.hasDataHandler());
    EXPECT_EQ(dev.closeCount, 1);
    // Reopening does not resume polling by itself.
    ASSERT_TRUE(port.Open());
    EXPECT_FALSE(port.polling());
}

TEST_F(SerialPortTest, CloseThatFailsKeepsThePortOpen) {
    OpenAndPoll();
    dev.failClose = true;
    // Polling has already stopped although the device would not close. The port is then open but
    // silent, and a later Close can finish the job.
    EXPECT_FALSE(port.Close());
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(port.polling());
    dev.failClose = false;
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(dev.isOpen());
}

TEST_F(SerialPortTest, DestroyingThePortClosesItAndReleasesTheDevice) {
    {
        // The inner scope destroys the port while the device lives on. A handler left on the
        // device would call into a port that no longer exists.
        CSerialPort p(dev);
        ASSERT_TRUE(p.Open());
        ASSERT_TRUE(p.StartPolling());
        EXPECT_TRUE(dev.hasDataHandler());
    }
    EXPECT_FALSE(dev.isOpen());
    EXPECT_FALSE(dev.hasDataHandler());
}

TEST_F(SerialPortTest, BurstGivesOneNoticeAndIsDrainedByteByByte) {
    OpenAndPoll();
    const auto burst = Sequence(300);
    dev.inject(burst);
    // No chunk size is set, so a single step delivers all 300 bytes under one notice. After it the
    // port is disarmed until somebody reads.
    ASSERT_TRUE(dev.pumpOnce());
    EXPECT_EQ(notices, std::vector<size_t>{300});
    EXPECT_FALSE(port.readArmed());

    // More bytes before the reader comes: no second notice while one is outstanding.
    dev.inject({0xAA, 0xBB});
    dev.pump();
    EXPECT_EQ(notices.size(), 1u);

    auto expected = burst;
    expected.push_back(0xAA);
    expected.push_back(0xBB);
    // The notice said 300 but 302 bytes come out. The count is what was there when the notice was
    // given, not a limit, so a reader has to go on until Read returns 0.
    EXPECT_EQ(DrainByteByByte(), expected);
    EXPECT_TRUE(port.readArmed());

    dev.inject({0xCC});
    dev.pump();
    EXPECT_EQ(notices, (std::vector<size_t>{300, 1}));
}

TEST_F(SerialPortTest, ChunkedArrivalsKeepTheirOrderAcrossNotices) {
    std::vector<uint8_t> got;
    // This handler drains inside the notice, so the port is armed again before the next chunk
    // arrives and every chunk gets a notice of its own.
    port.SetNotify([&](size_t n) {
        notices.push_back(n);
        auto more = DrainByteByByte();
        got.insert(got.end(), more.begin(), more.end());
    });
    OpenAndPoll();
    dev.setChunkSize(16);
    const auto burst = Sequence(300);
    dev.inject(burst);
    dev.pump();
    EXPECT_TRUE(dev.quiet());
    EXPECT_EQ(got, burst);
    // 300 bytes in chunks of 16 make 18 full chunks and one of 12. The rounded-up division gives
    // 315 / 16 = 19 notices, and the last one reports 300 % 16 = 12.
    EXPECT_EQ(notices.size(), (300u + 15) / 16);
    EXPECT_EQ(notices.back(), 300u % 16);
}

TEST_F(SerialPortTest, LineErrorsAreReportedWhileArmed) {
    OpenAndPoll();
    // Two flags that arrive together are reported in one call as a combined mask, not as two
    // calls.
    dev.injectLineErrors(platform::kLineErrorFraming | platform::kLineErrorOverrun);
    dev.pump();
    EXPECT_EQ(lineErrors,
              std::vector<uint32_t>{platform::kLineErrorFraming | platform::kLineErrorOverrun});
    EXPECT_TRUE(notices.empty());  // no bytes, no data notice
    EXPECT_TRUE(port.readArmed());

    // With a data notice outstanding the poll collects nothing, errors included.
    dev.inject({1});
    dev.pump();
    dev.injectLineErrors(platform::kLineErrorParity);
    dev.inject({2});
    dev.pump();
    EXPECT_EQ(lineErrors.size(), 1u);
    EXPECT_EQ(DrainByteByByte(), (std::vector<uint8_t>{1, 2}));
    // Draining has armed the port, so this poll delivers the parity error that was held back. The
    // notices are for bytes 1 and 3; byte 2 arrived under the first notice and got none of its
    // own.
    dev.inject({3});
    dev.pump();
    EXPECT_EQ(lineErrors.back(), platform::kLineErrorParity);
    EXPECT_EQ(notices, (std::vector<size_t>{1, 1}));
}

TEST_F(SerialPortTest, ALineErrorHandlerThatClosesThePortEndsThePoll) {
    port.SetNotify([this](size_t n) { notices.push_back(n); },
                   [this](uint32_t f) {
                       lineErrors.push_back(f);
                       // Errors are reported before the data of the same poll. The poll therefore
                       // has to check, after this handler returns, that the port is still open, or
                       // it would announce three bytes on a closed port.
                       port.Close();
                   });
    OpenAndPoll();
    dev.injectLineErrors(platform::kLineErrorBreak);
    dev.inject({1, 2, 3});
    dev.pumpOnce();
    EXPECT_EQ(lineErrors.size(), 1u);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SerialPortTest, ReadAndWriteOnAClosedPortMoveNothing) {
    uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.Write(b, 4), 0u);
    EXPECT_EQ(port.Read(b, 4), 0u);
    EXPECT_TRUE(dev.written().empty());
}

TEST_F(SerialPortTest, WriteHandsTheWholeBlockToTheDevice) {
    OpenAndPoll();
    const auto block = Sequence(1000);
    EXPECT_EQ(port.Write(block.data(), block.size()), 1000u);
    EXPECT_EQ(dev.written(), block);
}

TEST_F(SerialPortTest, ReadTakesUpToTheAskedCount) {
    OpenAndPoll();
    dev.inject({1, 2, 3, 4, 5});
    dev.pump();
    uint8_t b[8] = {};
    EXPECT_EQ(port.Read(b, 3), 3u);
    // Five bytes came and three have been taken, so asking for 8 yields 2. They are written from
    // the start of the buffer, over the earlier 1 and 2.
    EXPECT_EQ(port.Read(b, 8), 2u);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(port.Read(b, 8), 0u);
}

TEST_F(SerialPortTest, OpenSerialPortReopensWithTheOrgansLine) {
    ASSERT_TRUE(port.Open());
    // Called on an open port, this closes it first, since neither a new number nor a new device
    // name takes effect while it is open. It then applies the organ's line and starts polling,
    // which accounts for the one purge.
    ASSERT_TRUE(OpenSerialPort(port, 3));
    EXPECT_EQ(dev.closeCount, 1);
    EXPECT_EQ(dev.openedName, "COM3");
    EXPECT_EQ(dev.settings.baudRate, platform::BaudRate::k115200);
    EXPECT_EQ(dev.settings.dataBits, platform::DataBits::k8);
    EXPECT_EQ(dev.settings.parity, platform::Parity::kNone);
    EXPECT_EQ(dev.settings.stopBits, platform::StopBits::kOne);
    EXPECT_EQ(dev.settings.flowControl, platform::FlowControl::kNone);
    EXPECT_TRUE(port.polling());
    EXPECT_EQ(dev.purgeCount, 1);

    ASSERT_TRUE(OpenSerialPort(port, "/dev/ttyUSB0"));
    EXPECT_EQ(dev.openedName, "/dev/ttyUSB0");
    EXPECT_TRUE(port.polling());
}

TEST_F(SerialPortTest, OpenSerialPortFailureLeavesThePortClosed) {
    ASSERT_TRUE(OpenSerialPort(port, 1));
    dev.failOpen = true;
    // The working COM1 connection is given up before COM2 is tried, and there is no falling back
    // to it. The new number and the organ's line stay stored for a later Open.
    EXPECT_FALSE(OpenSerialPort(port, 2));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.polling());
    EXPECT_EQ(port.portNumber(), 2);
    EXPECT_EQ(port.lineSettings(), kOrganLine);
}

TEST(SerialPortWithOrgan, AnswersArriveInPiecesAndRepliesKeepTheLineGoing) {
    sim::SimConfig config;
    config.manufacturerId = 0x7D;
    sim::OrganSimulator organ(config);
    // The device keeps using the organ it is given, so the organ is declared first and destroyed
    // last.
    SimSerialDevice dev(&organ);
    dev.setChunkSize(4);
    CSerialPort port(dev);
    std::vector<uint8_t> got;
    int notices = 0;
    bool describeSent = false;
    // The handler reads and also writes to the port from inside its own notice, so the port must
    // cope with being called again before the notice has returned.
    port.SetNotify([&](size_t) {
        ++notices;
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
        // Once the identity reply is in, ask for the description from inside the notice.
        if (!describeSent && got.size() >= 15) {
            const uint8_t describe[] = {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7};
            port.Write(describe, sizeof describe);
            // The received bytes keep growing past 15, so without this flag every later notice
            // would send the request again. The organ's count of exactly two received messages
            // checks it.
            describeSent = true;
        }
    });
    ASSERT_TRUE(OpenSerialPort(port, 1));
    const uint8_t identity[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    EXPECT_EQ(port.Write(identity, sizeof identity), sizeof identity);
    dev.pump();
    EXPECT_TRUE(dev.quiet());
    ASSERT_GT(got.size(), 15u);
    EXPECT_EQ(got[0], 0xF0);
    EXPECT_EQ(got[4], 0x02);  // identity reply first
    EXPECT_EQ(got.back(), 0xF7);
    // Deliveries of at most 4 bytes, each drained at once: one notice per delivery.
    EXPECT_GE(static_cast<size_t>(notices), got.size() / 4);
    EXPECT_TRUE(organ.described());
    EXPECT_EQ(organ.received.size(), 2u);
}

}  // namespace
}  // namespace harmovel

namespace harmovel {
namespace {

// Adds a hang-up handler to the base fixture. It takes a snapshot of the port's state at the
// moment of the call, because the state after the pump would not show whether the port was closed
// before or after telling.
class SerialPortHangUpTest : public SerialPortTest {
  protected:
    SerialPortHangUpTest() {
        port.SetDisconnectNotify([this](const std::string& reason) {
            reasons.push_back(reason);
            openWhenTold = port.isOpen();
            pollingWhenTold = port.polling();
        });
    }
    std::vector<std::string> reasons;
    // Both flags start as true, so finding them false proves that the handler ran and saw the port
    // closed and silent.
    bool openWhenTold = true;
    bool pollingWhenTold = true;
};

TEST_F(SerialPortHangUpTest, TellsOnceWithThePortClosedAndSilent) {
    OpenAndPoll();
    dev.inject({1, 2, 3});
    dev.hangUp("the device hung up");
    dev.pump();
    // The bytes before the hang-up were announced and could be read then.
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_EQ(reasons, std::vector<std::string>{"the device hung up"});
    EXPECT_FALSE(openWhenTold);
    EXPECT_FALSE(pollingWhenTold);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.polling());
    EXPECT_FALSE(dev.hasDataHandler());
    EXPECT_FALSE(dev.hasHangUpHandler());
    // Nothing more comes from a dead device, and writing to it does nothing.
    uint8_t b = 0;
    // The three announced bytes were never read. With the port closed by the hang-up they can no
    // longer be fetched.
    EXPECT_EQ(port.Read(&b, 1), 0u);
    const uint8_t request[] = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    EXPECT_EQ(port.Write(request, sizeof request), 0u);
    EXPECT_FALSE(port.StartPolling());
    dev.inject({4, 5});
    dev.pump();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(reasons.size(), 1u);
    // Close has nothing left to do: it does not touch the device again.
    const int closes = dev.closeCount;
    EXPECT_TRUE(port.Close());
    EXPECT_EQ(dev.closeCount, closes);
}

TEST_F(SerialPortHangUpTest, OpensAgainOnceTheDeviceIsBack) {
    OpenAndPoll();
    // Without an argument the simulator gives "the device hung up" as the reason, as the list at
    // the end of this test shows.
    dev.hangUp();
    dev.pump();
    ASSERT_EQ(reasons.size(), 1u);
    // No Close is needed in between, because the hang-up has already left the port closed. Polling
    // does have to be started again.
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(port.StartPolling());
    dev.inject({7, 8, 9});
    dev.pump();
    EXPECT_EQ(DrainByteByByte(), (std::vector<uint8_t>{7, 8, 9}));
    // And a second hang-up is told again.
    dev.hangUp("input/output error");
    dev.pump();
    EXPECT_EQ(reasons, (std::vector<std::string>{"the device hung up", "input/output error"}));
}

TEST_F(SerialPortHangUpTest, APortClosedOnPurposeHearsNoHangUp) {
    OpenAndPoll();
    ASSERT_TRUE(port.Close());
    EXPECT_FALSE(dev.hasHangUpHandler());
    // The device is held open elsewhere and hangs up: not this port's news.
    ASSERT_TRUE(dev.open("COM1"));
    dev.hangUp();
    dev.pump();
    EXPECT_TRUE(reasons.empty());
}

TEST_F(SerialPortHangUpTest, AnOpenPortThatIsNotPollingHearsOfTheHangUpToo) {
    ASSERT_TRUE(port.Open());
    // Polling was never started here, so the port must begin listening for hang-ups in Open and
    // not in StartPolling.
    dev.hangUp();
    dev.pump();
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortHangUp, ThePortMayBeDestroyedInItsOwnNotification) {
    SimSerialDevice dev;
    auto port = std::make_unique<CSerialPort>(dev);
    int told = 0;
    port->SetDisconnectNotify([&](const std::string&) {
        ++told;
        // This destroys the port while it is still in the middle of telling. Once the handler
        // returns, the port's code may not touch any of its members.
        port.reset();
    });
    ASSERT_TRUE(port->Open());
    ASSERT_TRUE(port->StartPolling());
    dev.hangUp();
    dev.pump();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(port, nullptr);
    EXPECT_FALSE(dev.hasHangUpHandler());
}

}  // namespace
}  // namespace harmovel
