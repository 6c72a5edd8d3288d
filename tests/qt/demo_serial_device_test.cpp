/*
 * Runs the simulated organ behind its serial device and checks when its bytes arrive as well as
 * what they are. A test opens the device, sets a handler, writes a request and turns the event
 * loop until the answer is in, because write itself delivers nothing. Listener drains the device
 * at each delivery and counts them; two tests put a CSerialPort on top of the device instead. The
 * organ appears with the first open and survives a close, while bytes still on their way are
 * dropped.
 */
#include "qt/demo_serial_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "qt/qt_test_app.h"

namespace harmovel {
namespace {

using platform::DemoSerialDevice;

constexpr uint8_t kManufacturer = 0x7D;
// A MIDI identity request: F0 and F7 frame it, 7F addresses whichever device is listening, and 06
// 01 asks for the identity.
const std::vector<uint8_t> kIdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
// The answer to this one exceeds 100 bytes, long enough for paced delivery to split it.
const std::vector<uint8_t> kDescribeRequest = {0xF0, kManufacturer, 0x2F, 0x00, 0x00, 0xF7};

sim::SimConfig Config() {
    sim::SimConfig c;
    c.modelHigh = 0x62;
    c.modelLow = 0x00;
    c.manufacturerId = kManufacturer;
    // Each device built from this gets the same settings, seed included, so the streams of two
    // devices can be compared byte for byte.
    c.seed = 7;
    return c;
}

// Collects what the demo organ sends, counting the deliveries.
struct Listener {
    explicit Listener(DemoSerialDevice& d) : dev(d) {
        // The handler holds this, so a listener must not be copied or moved and must outlive the
        // last delivery.
        dev.setDataHandler([this] {
            ++deliveries;
            // Sized by what is waiting, then cut to what read() returned, so a short read leaves
            // no padding zeros in got.
            std::vector<uint8_t> more(dev.bytesWaiting());
            more.resize(dev.read(more.data(), more.size()));
            got.insert(got.end(), more.begin(), more.end());
        });
    }
    // What the organ has let go of is delivered in the same step.
    bool WaitForQuiet() {
        // Needs an opened device, since organ() is null before the first open.
        return test::RunEventsUntil([this] { return dev.organ()->pending() == 0; });
    }
    DemoSerialDevice& dev;
    std::vector<uint8_t> got;
    int deliveries = 0;
};

class DemoSerialDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureQtApp(); }
};

TEST_F(DemoSerialDeviceTest, AnswersAnIdentityRequestFromTheEventLoop) {
    DemoSerialDevice dev(Config());
    EXPECT_EQ(dev.organ(), nullptr);
    ASSERT_TRUE(dev.open("demo"));
    ASSERT_NE(dev.organ(), nullptr);
    Listener l(dev);
    EXPECT_EQ(dev.write(kIdentityRequest.data(), kIdentityRequest.size()), kIdentityRequest.size());
    // Never from inside the write.
    EXPECT_EQ(dev.bytesWaiting(), 0u);
    EXPECT_EQ(l.deliveries, 0);
    // The wait ends at 15 bytes or more; the exact size is asserted afterwards, so surplus bytes
    // in the same delivery fail too.
    ASSERT_TRUE(test::RunEventsUntil([&] { return l.got.size() >= 15; }));
    ASSERT_EQ(l.got.size(), 15u);
    const std::vector<uint8_t> head = {0xF0, 0x7E, 0x00, 0x06, 0x02, kManufacturer};
    EXPECT_EQ(std::vector<uint8_t>(l.got.begin(), l.got.begin() + 6), head);
    // Bytes 8 and 9 carry modelHigh and modelLow from Config().
    EXPECT_EQ(l.got[8], 0x62);
    EXPECT_EQ(l.got[9], 0x00);
    EXPECT_EQ(l.got.back(), 0xF7);
    EXPECT_EQ(l.deliveries, 1);
}

TEST_F(DemoSerialDeviceTest, PacedDeliveryComesInPiecesWithTheSameBytes) {
    DemoSerialDevice immediate(Config());
    DemoSerialDevice paced(Config(), true);
    EXPECT_TRUE(paced.paced());
    std::vector<uint8_t> streams[2];
    int deliveries[2] = {};
    DemoSerialDevice* devs[2] = {&immediate, &paced};
    // The devices take the same request in turn: index 0 delivers at once, index 1 is paced.
    for (int i = 0; i < 2; ++i) {
        DemoSerialDevice& dev = *devs[i];
        ASSERT_TRUE(dev.open("demo"));
        Listener l(dev);
        dev.write(kDescribeRequest.data(), kDescribeRequest.size());
        ASSERT_TRUE(l.WaitForQuiet());
        ASSERT_TRUE(dev.organ()->described());
        streams[i] = l.got;
        deliveries[i] = l.deliveries;
    }
    ASSERT_GT(streams[0].size(), 100u);
    EXPECT_EQ(streams[1], streams[0]);
    EXPECT_EQ(deliveries[0], 1);
    // A burst starts with the first byte alone; the rest follows at the line's pace.
    EXPECT_GT(deliveries[1], 1);
}

TEST_F(DemoSerialDeviceTest, ConsoleChangesGoOutAfterAKick) {
    DemoSerialDevice dev(Config());
    ASSERT_TRUE(dev.open("demo"));
    Listener l(dev);
    // The announcement is made on the organ itself, not through write(), and Kick() then gets the
    // device to deliver it.
    dev.organ()->announceIdentity();
    dev.Kick();
    ASSERT_TRUE(l.WaitForQuiet());
    ASSERT_EQ(l.got.size(), 15u);
    EXPECT_EQ(l.got[4], 0x02);
}

TEST_F(DemoSerialDeviceTest, ClosingDropsWhatIsOnTheWayAndKeepsTheOrgan) {
    DemoSerialDevice dev(Config());
    ASSERT_TRUE(dev.open("demo"));
    sim::OrganSimulator* organ = dev.organ();
    Listener l(dev);
    dev.write(kIdentityRequest.data(), kIdentityRequest.size());
    EXPECT_TRUE(dev.close());
    // Gives a delivery left over from before the close its chance to run, so that a count of 0
    // means something.
    test::RunPendingEvents();
    EXPECT_EQ(l.deliveries, 0);
    EXPECT_EQ(dev.bytesWaiting(), 0u);
    EXPECT_EQ(dev.write(kIdentityRequest.data(), kIdentityRequest.size()), 0u);

    ASSERT_TRUE(dev.open("demo"));
    // The same pointer shows that reopening did not build a new organ.
    EXPECT_EQ(dev.organ(), organ);
    EXPECT_FALSE(dev.open("demo"));  // once is enough
    EXPECT_FALSE(dev.lastError().empty());
}

TEST_F(DemoSerialDeviceTest, LinksThroughTheSerialPort) {
    DemoSerialDevice dev(Config(), true);
    CSerialPort port(dev);
    std::vector<uint8_t> got;
    // The size passed in is ignored: reading byte by byte until Read gives nothing empties the
    // port whatever the count was.
    port.SetNotify([&](size_t) {
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
    });
    ASSERT_TRUE(OpenSerialPort(port, "demo"));
    EXPECT_EQ(dev.settings(), kOrganLine);
    port.Write(kIdentityRequest.data(), kIdentityRequest.size());
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() >= 15; }));
    EXPECT_EQ(got.size(), 15u);
    EXPECT_EQ(got[5], kManufacturer);
}

TEST_F(DemoSerialDeviceTest, AHangUpClosesTheDeviceAndIsToldFromTheEventLoopOnce) {
    DemoSerialDevice dev(Config());
    CSerialPort port(dev);
    std::vector<std::string> told;
    port.SetDisconnectNotify([&](const std::string& reason) { told.push_back(reason); });
    ASSERT_TRUE(OpenSerialPort(port, "demo"));
    // The device is closed by the time HangUp returns, but the reason is passed on later, so the
    // caller is not re-entered.
    dev.HangUp("cable pulled");
    EXPECT_FALSE(dev.isOpen());
    EXPECT_TRUE(told.empty()) << "not from inside the call";
    ASSERT_TRUE(test::RunEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::string>{"cable pulled"});
    EXPECT_FALSE(port.isOpen());
    dev.HangUp("again");   // a closed device cannot hang up
    test::RunPendingEvents();
    EXPECT_EQ(told.size(), 1u);
    // The organ stayed on: plugged in again, it answers.
    std::vector<uint8_t> got;
    port.SetNotify([&](size_t) {
        uint8_t b = 0;
        while (port.Read(&b, 1) == 1) got.push_back(b);
    });
    ASSERT_TRUE(OpenSerialPort(port, "demo"));
    port.Write(kIdentityRequest.data(), kIdentityRequest.size());
    ASSERT_TRUE(test::RunEventsUntil([&] { return got.size() >= 15; }));
}

TEST_F(DemoSerialDeviceTest, AHangUpFollowedAtOnceByAnOpenIsNotToldLate) {
    DemoSerialDevice dev(Config());
    int told = 0;
    dev.setHangUpHandler([&](const std::string&) { ++told; });
    ASSERT_TRUE(dev.open("demo"));
    dev.HangUp("cable pulled");
    // The report of the hang-up is still queued when the device opens again, and it must not reach
    // the handler after that.
    ASSERT_TRUE(dev.open("demo"));
    test::RunPendingEvents();
    EXPECT_EQ(told, 0) << "the device that is open now has not hung up";
    EXPECT_TRUE(dev.isOpen());
}

TEST_F(DemoSerialDeviceTest, WhatTheOrganDoesLaterArrivesOnItsClock) {
    sim::SimConfig config = Config();
    config.faults.statusStepMs = 40;  // the installation reports come one by one
    DemoSerialDevice dev(config);
    ASSERT_TRUE(dev.open("demo"));
    Listener l(dev);
    const std::vector<uint8_t> header = {0xF0, 0x7E, 0x00, 0x07, 0x01, 0x00, 'S', 'Y', 'S', ' ', 3, 0, 0, 0, 'f', 0xF7};
    std::vector<uint8_t> sealed = {0xF0, 0x7E, 0x00, 0x07, 0x02, 0x00, 0x03, 0x00, 1, 2, 3, 0, 0xF7};
    uint8_t x = 0;
    // The checksum is the XOR of bytes 1 to 10, without the leading F0: 7E^00^07^02^00^03^00 is
    // 78, and the data 1^2^3 cancels to 0, so byte 11 becomes 78.
    for (size_t i = 1; i < 11; ++i) x ^= sealed[i];
    sealed[11] = x;
    const std::vector<uint8_t> eof = {0xF0, 0x7E, 0x00, 0x7B, 0x00, 0xF7};
    dev.write(header.data(), header.size());
    dev.write(sealed.data(), sealed.size());
    dev.write(eof.data(), eof.size());
    const std::vector<uint8_t> complete = {0xF0, kManufacturer, 0x2F, 0x01, 0x7E, 0x00, 0x00, 0xF7};
    auto ends = [&] {
        // The size test comes first, because end() - 8 is valid only once 8 bytes, the length of
        // complete, are there.
        return l.got.size() >= complete.size() && std::equal(complete.begin(), complete.end(), l.got.end() - 8);
    };
    ASSERT_TRUE(test::RunEventsUntil(ends));
    // Two ACKs at once, then the five reports, each in a delivery of its own.
    EXPECT_EQ(l.got.size(), 12u + 5 * 8u);
    // A lower bound: one delivery for the ACKs and five for the reports. The two 6-byte ACKs may
    // also come separately.
    EXPECT_GE(l.deliveries, 6);
    // The organ keeps the bare data, without the framing, the length or the checksum.
    EXPECT_EQ(dev.organ()->fileDump().filesReceived.at(0).data, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace harmovel
