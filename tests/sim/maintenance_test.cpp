// The organ's maintenance answers: store, erase and capture results, the capture waiting for a
// remote register, split modes set at the console, and what the voices report after a change.
#include <gtest/gtest.h>

#include <algorithm>

#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

constexpr uint8_t M = 0x7D;
const Bytes kStore = {0xF0, M, 0x2F, 0x00, 0x50, 0xF7};
const Bytes kVoices = {0xF0, M, 0x2F, 0x00, 0x05, 0xF7};

Bytes Capture(int stopNumber) { return {0xF0, M, 0x2F, 0x00, 0x40, static_cast<uint8_t>(stopNumber - 1), 0xF7}; }
Bytes Erase(uint8_t g) { return {0xF0, M, 0x2F, 0x00, 0x51, g, 0xF7}; }
Bytes CaptureResult(uint8_t result, uint8_t tab) { return {0xF0, M, 0x2F, 0x01, 0x40, result, tab, 0xF7}; }

// The voice report of `stop` among the answers to a voice request.
DecodedVoice ReportedVoice(sim::OrganSimulator& organ, int stop) {
    for (const Bytes& m : Ask(organ, kVoices))
        if (IsReport(m, M, 0x05) && DecodeVoice(m).stop == stop) return DecodeVoice(m);
    ADD_FAILURE() << "no voice report for stop " << stop;
    return {};
}

TEST(SimMaintenance, StoreKeepsTheVoicesAndSaysSo) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));
    organ.sections.at(0).voices.at(0).entry.volume = 71;
    EXPECT_EQ(Ask(organ, kStore), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x50, 0x01, 0xF7}}));
    EXPECT_EQ(organ.stores, 1);
    ASSERT_EQ(organ.storedSections.size(), organ.sections.size());
    EXPECT_EQ(organ.storedSections.at(0).voices.at(0).entry.volume, 71);

    // A failing store reports 0 and keeps nothing.
    organ.faults().storeFails = true;
    organ.sections.at(0).voices.at(0).entry.volume = 50;
    EXPECT_EQ(Ask(organ, kStore), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x50, 0x00, 0xF7}}));
    EXPECT_EQ(organ.stores, 1);
    EXPECT_EQ(organ.storedSections.at(0).voices.at(0).entry.volume, 71);
}

TEST(SimMaintenance, EraseAnswersWithTheAreaAndItsError) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    EXPECT_EQ(Ask(organ, Erase(0x05)), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x51, 0x05, 0x00, 0xF7}}));
    EXPECT_EQ(Ask(organ, Erase(0x7F)), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x51, 0x7F, 0x00, 0xF7}}));
    organ.faults().eraseError = 20;
    EXPECT_EQ(Ask(organ, Erase(0x06)), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x51, 0x06, 20, 0xF7}}));
    EXPECT_EQ(organ.erasedAreas, (std::vector<int>{5, 0x7F}));
    // A request cut short is no request.
    EXPECT_TRUE(Ask(organ, {0xF0, M, 0x2F, 0x00, 0x51, 0xF7}).empty());
}

TEST(SimMaintenance, QuietOrganAnswersNoMaintenanceRequest) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    organ.faults().ignoreMaintenance = true;
    const int stop = organ.voiceStops().at(0);
    EXPECT_TRUE(Ask(organ, kStore).empty());
    EXPECT_TRUE(Ask(organ, Erase(1)).empty());
    EXPECT_TRUE(Ask(organ, Capture(stop)).empty());
    EXPECT_FALSE(organ.pushRemoteRegister(9));
    EXPECT_EQ(organ.stores, 0);
    EXPECT_TRUE(organ.erasedAreas.empty());
    // Everything else is still answered.
    EXPECT_FALSE(Ask(organ, kVoices).empty());
}

TEST(SimMaintenance, CaptureWaitsForTheRemoteRegister) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));
    organ.faults().captureWaitsForPush = true;
    const std::vector<int> stops = organ.voiceStops();
    const int first = stops.at(2), second = stops.at(5);

    EXPECT_FALSE(organ.pushRemoteRegister(30)) << "nothing waits yet";
    EXPECT_TRUE(Ask(organ, Capture(first)).empty());
    EXPECT_EQ(organ.armedCaptureStop, first);
    ASSERT_TRUE(organ.pushRemoteRegister(30));
    EXPECT_EQ(SplitMessages(organ.takeAll()), (std::vector<Bytes>{CaptureResult(0, static_cast<uint8_t>(first - 1))}));
    EXPECT_EQ(organ.remoteRegisterOfStop.at(first), 30);
    EXPECT_FALSE(organ.pushRemoteRegister(30)) << "one push per request";

    // The same remote register for another stop: already used by the first stop's tab.
    Send(organ, Capture(second));
    ASSERT_TRUE(organ.pushRemoteRegister(30));
    EXPECT_EQ(SplitMessages(organ.takeAll()), (std::vector<Bytes>{CaptureResult(1, static_cast<uint8_t>(first - 1))}));
    EXPECT_EQ(organ.remoteRegisterOfStop.count(second), 0u);

    // Capturing again for the same stop may take the register it already has.
    Send(organ, Capture(first));
    ASSERT_TRUE(organ.pushRemoteRegister(30));
    EXPECT_EQ(SplitMessages(organ.takeAll()), (std::vector<Bytes>{CaptureResult(0, static_cast<uint8_t>(first - 1))}));
}

TEST(SimMaintenance, SplitModesSetAtTheConsoleAreReported) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    const int stop = organ.voiceStops().at(3);
    sim::SimVoice& v = *organ.findByStop(stop);
    const uint8_t channel = v.entry.channel;
    const uint8_t s = static_cast<uint8_t>(stop - 1);

    ASSERT_TRUE(organ.changeSplitModeAtConsole(stop, 6));
    EXPECT_EQ(v.splitMode, 6);
    EXPECT_EQ(v.entry.channel, channel);
    organ.changeSplitChannelModeAtConsole(1);
    EXPECT_EQ(organ.splitChannelMode, 1);
    ASSERT_TRUE(organ.changeSplitModeAtConsole(stop, 14));
    EXPECT_EQ(v.entry.channel, 14) << "in split channel mode the split mode is the channel";
    EXPECT_EQ(SplitMessages(organ.takeAll()), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x53, s, 6, 0xF7},
                                                                   {0xF0, M, 0x2F, 0x55, 1, 0xF7},
                                                                   {0xF0, M, 0x2F, 0x53, s, 14, 0xF7}}));
    // Modes past "15" and stops without a voice are refused, and nothing is sent.
    EXPECT_FALSE(organ.changeSplitModeAtConsole(stop, 15));
    EXPECT_FALSE(organ.changeSplitModeAtConsole(31, 2));
    EXPECT_EQ(organ.pending(), 0u);
    // The channel the voices report follows.
    EXPECT_EQ(ReportedVoice(organ, stop).channel, 14);
}

TEST(SimMaintenance, VoicesReportedAgainShowSplitChangeAndSorting) {
    sim::OrganSimulator organ(ConfigFor(0x60, 0x00, 9));
    const auto& voices = organ.sections.at(2).voices;
    const int a = voices.at(0).entry.stopNumber, b = voices.at(1).entry.stopNumber;

    // The editor's split mode in split channel mode moves the voice's channel.
    organ.splitChannelMode = 1;
    Send(organ, {0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(a - 1), 0x09, 0xF7});
    EXPECT_EQ(organ.pending(), 0u) << "a split mode is not answered";
    EXPECT_EQ(ReportedVoice(organ, a).channel, 9);

    // A voice change is reported with the library voice's name and type.
    Send(organ, {0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(b), 4, 1, 0xF7});
    DecodedVoice changed = ReportedVoice(organ, b);
    EXPECT_EQ(changed.name, organ.voiceMenu.at(4).items.at(1));
    EXPECT_EQ(changed.type, 4);

    // Sorting a voice onto a stop without one moves it there; its old stop is no longer reported.
    int empty = 0;
    for (int n = 1; n < 100 && !empty; ++n)
        if (!organ.findByStop(n) && n != a) empty = n;
    ASSERT_NE(empty, 0);
    Send(organ, {0xF0, M, 0x2F, 0x50, 0x01, static_cast<uint8_t>(empty), static_cast<uint8_t>(a), 0xF7});
    EXPECT_EQ(organ.pending(), 0u);
    std::vector<int> reported;
    for (const Bytes& m : Ask(organ, kVoices))
        if (IsReport(m, M, 0x05)) reported.push_back(DecodeVoice(m).stop);
    EXPECT_NE(std::find(reported.begin(), reported.end(), empty), reported.end());
    EXPECT_EQ(std::find(reported.begin(), reported.end(), a), reported.end());
}

}  // namespace
}  // namespace harmovel::simtest
