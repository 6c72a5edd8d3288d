// The organ's side of the File Dump, byte by byte: what it answers to files from the editor and
// how it sends its memory areas, with each fault it can be told to make.
#include <gtest/gtest.h>

#include <functional>

#include "organ_stream.h"
#include "sim/sim_options.h"

namespace harmovel::simtest {
namespace {

constexpr uint8_t M = 0x7D;

// Builds a file header. The type must have four characters, because the length is then read at
// bytes 10 to 13 and the name from 14 up to the F7.
Bytes Header(const std::string& type, size_t length, const std::string& name) {
    Bytes b = {0xF0, 0x7E, 0x00, 0x07, 0x01, 0x00};
    for (char c : type) b.push_back(static_cast<uint8_t>(c));
    // The length goes out as four groups of seven bits, lowest first. 300 is 2 * 128 + 44, so it
    // becomes 2C 02 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (7 * i) & 0x7F));
    for (char c : name) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0xF7);
    return b;
}

// A data packet written from the layout: groups of seven behind a byte of their top bits.
Bytes Packet(uint8_t number, const Bytes& data, bool damage = false) {
    // The last 0 holds the place of the count byte, which is known only after the data is packed.
    Bytes b = {0xF0, 0x7E, 0x00, 0x07, 0x02, number, 0};
    size_t packed = 0;
    for (size_t g = 0; g < data.size(); g += 7) {
        uint8_t high = 0;
        size_t k = std::min<size_t>(7, data.size() - g);
        // The first byte's top bit lands in bit 6 and the seventh's in bit 0. The group 80 01
        // gives 40 as its leading byte, then 00 01.
        for (size_t i = 0; i < k; ++i) high |= (data[g + i] >> 7) << (6 - i);
        b.push_back(high);
        for (size_t i = 0; i < k; ++i) b.push_back(data[g + i] & 0x7F);
        packed += k + 1;
    }
    // The count is sent less one so that it fits seven bits: 112 data bytes pack into 16 groups of
    // 8, and 128 goes out as 127. Data must not be empty, or the count would wrap to 255.
    b[6] = static_cast<uint8_t>(packed - 1);
    uint8_t x = 0;
    // The checksum starts after F0 and covers the header bytes, number, count and packed data.
    for (size_t i = 1; i < b.size(); ++i) x ^= b[i];
    // Flipping the lowest bit makes the checksum wrong but keeps it a data byte, so the framing of
    // the message stays intact.
    b.push_back(damage ? x ^ 1 : x);
    b.push_back(0xF7);
    return b;
}

// The reverse of the packing in Packet. It does not look at the checksum, so callers check that
// themselves.
Bytes Unpack(const Bytes& packet) {
    Bytes out;
    const size_t packed = packet.at(6) + 1u;
    for (size_t g = 0; g < packed; g += 8)
        for (size_t i = 1; i < 8 && g + i < packed; ++i)
            out.push_back(static_cast<uint8_t>(packet[7 + g + i] | ((packet[7 + g] >> (7 - i) & 1) << 7)));
    return out;
}

// Handshakes share one shape and differ in kind: 7F acknowledges, 7E asks again, 7D cancels, 7C
// asks to wait. The byte p is the packet number, except that the organ's cancels carry a reason
// there.
Bytes Hs(uint8_t kind, uint8_t p) { return {0xF0, 0x7E, 0x00, kind, p, 0xF7}; }
const Bytes kEof = {0xF0, 0x7E, 0x00, 0x7B, 0x00, 0xF7};
Bytes Status(uint8_t s, uint8_t v) { return {0xF0, M, 0x2F, 0x01, 0x7E, s, v, 0xF7}; }

// A repeatable pattern. The factor 37 is odd, so 256 neighbouring bytes are all different, and
// values from 0x80 up occur early (index 4 gives 159), which exercises the packing of top bits.
Bytes Data(size_t n) {
    Bytes d(n);
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(i * 37 + 11);
    return d;
}

// Sends a file packet by packet, collecting every answer.
std::vector<Bytes> Upload(sim::OrganSimulator& organ, const std::string& type, const Bytes& data,
                          const std::string& name = "f") {
    std::vector<Bytes> answers = Ask(organ, Header(type, data.size(), name));
    // A full packet carries 112 bytes and the last one the rest: 300 bytes go as 112, 112 and 76.
    // An empty file sends no packet at all, only header and end.
    for (size_t at = 0, p = 0; at < data.size(); at += 112, ++p) {
        Bytes chunk(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(std::min(at + 112, data.size())));
        // Packet numbers have seven bits, so 127 is followed by 0.
        for (auto& a : Ask(organ, Packet(static_cast<uint8_t>(p % 128), chunk))) answers.push_back(a);
    }
    for (auto& a : Ask(organ, kEof)) answers.push_back(a);
    return answers;
}

// Progress in four steps, then the closing 0, 0. Tests compare the whole list, so order and count
// matter too.
const std::vector<Bytes> kInstalled = {Status(1, 25), Status(1, 50), Status(1, 75), Status(1, 100), Status(0, 0)};

TEST(SimFileDump, SaysItIsReadyWhenAskedToPrepare) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    const Bytes ready = {0xF0, M, 0x2F, 0x01, 0x7D, 0xF7};
    EXPECT_EQ(Ask(organ, {0xF0, M, 0x2F, 0x00, 0x7D, 0xF7}), std::vector<Bytes>{ready});
}

TEST(SimFileDump, TakesAFirmwareFileAnsweringEachPacketByNumberThenReportsTheInstallation) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    const Bytes data = Data(300);
    // The first acknowledgement answers the header and the other three answer packets 0, 1 and 2,
    // hence number 0 twice.
    std::vector<Bytes> expected = {Hs(0x7F, 0), Hs(0x7F, 0), Hs(0x7F, 1), Hs(0x7F, 2)};
    expected.insert(expected.end(), kInstalled.begin(), kInstalled.end());
    EXPECT_EQ(Upload(organ, "SYS ", data, "main.sys"), expected);
    ASSERT_EQ(organ.fileDump().filesReceived.size(), 1u);
    EXPECT_EQ(organ.fileDump().filesReceived[0].data, data);
    EXPECT_EQ(organ.fileDump().filesReceived[0].name, "main.sys");
    EXPECT_EQ(organ.firmwareInstalled, 1);
}

TEST(SimFileDump, RefusesWhatItCannotTakeWithItsErrorCode) {
    struct Case {
        const char* what;
        std::string type;
        size_t announced, sent;
        int error;
    } cases[] = {
        {"unknown type", "TXT ", 10, 10, 10},
        {"short of its length", "SYS ", 300, 200, 11},
        {"not an area image", "ALL ", 50, 50, 12},
        {"voice for a stop that has none", std::string("KEY") + char(127), 10, 10, 13},
        {"voice for stop 0", std::string("KEY") + char(0), 5, 5, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new organ for each case, so a refused transfer leaves nothing behind for the next one.
        sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
        // Answers to the header and packets are not checked here. The test asks only that the end
        // of file brings the error code.
        Ask(organ, Header(c.type, c.announced, "x"));
        const Bytes data = Data(c.sent);
        for (size_t at = 0, p = 0; at < data.size(); at += 112, ++p)
            Ask(organ, Packet(static_cast<uint8_t>(p), Bytes(data.begin() + at, data.begin() + std::min(at + 112, data.size()))));
        EXPECT_EQ(Ask(organ, kEof), std::vector<Bytes>{Status(2, static_cast<uint8_t>(c.error))});
    }
}

TEST(SimFileDump, AVoiceFileReplacesTheVoiceOfItsStopUnderTheFilesName) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    const auto& manual = organ.sections[1].voices[1].entry;
    // The number is copied out before the upload replaces the voice that the reference above
    // points into.
    const int stop = manual.stopNumber;
    // The last answer is the verdict, and 0, 0 means installed. The file name carries an extension
    // and a part count, neither of which may reach the voice's name.
    EXPECT_EQ(Upload(organ, std::string("KEY") + char(stop), Data(500), "Cornet V.key (2/3)").back(), Status(0, 0));
    EXPECT_EQ(FieldText(organ.findByStop(stop)->entry.name), "Cornet V");
    // Asks for the voices over the line as well, because the stored entry could be right while the
    // report still showed the old name.
    const auto reports = Ask(organ, {0xF0, M, 0x2F, 0x00, 0x05, 0xF7});
    bool seen = false;
    for (const auto& r : reports)
        if (IsReport(r, M, 0x05) && DecodeVoice(r).stop == stop) {
            EXPECT_EQ(DecodeVoice(r).name, "Cornet V");
            seen = true;
        }
    EXPECT_TRUE(seen);
    // A pedal voice does not go to a manual stop.
    EXPECT_EQ(Upload(organ, std::string("PED") + char(stop), Data(10)).back(), Status(2, 14));
}

TEST(SimFileDump, ChecksDamageAndNumbersOfWhatItReceives) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    Ask(organ, Header("SYS ", 300, "x"));
    const Bytes chunk = Data(112);
    // Each damaged copy of packet 0 is asked for again with the same number. The fourth ends the
    // transfer with a cancel of reason 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(organ, Packet(0, chunk, true)), std::vector<Bytes>{Hs(0x7E, 0)});
    EXPECT_EQ(Ask(organ, Packet(0, chunk, true)), std::vector<Bytes>{Hs(0x7D, 2)}) << "three times is enough";

    // A new header opens a new transfer after the cancelled one, starting again at packet 0.
    Ask(organ, Header("SYS ", 300, "x"));
    EXPECT_EQ(Ask(organ, Packet(0, chunk)), std::vector<Bytes>{Hs(0x7F, 0)});
    // A good checksum does not help a packet out of turn. The organ cancels with reason 1 rather
    // than asking again, and afterwards even the right packet 1 gets no answer.
    EXPECT_EQ(Ask(organ, Packet(2, chunk)), std::vector<Bytes>{Hs(0x7D, 1)}) << "packet 1 was due";
    EXPECT_TRUE(Ask(organ, Packet(1, chunk)).empty()) << "the transfer is over";
}

TEST(SimFileDump, EditorsCancelEndsWhatRuns) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    Ask(organ, Header("SYS ", 300, "x"));
    Ask(organ, Packet(0, Data(112)));
    // The cancel itself is not answered, and neither are the packet and end of file that follow.
    // The 112 bytes already taken must not show up as a received file.
    EXPECT_TRUE(Ask(organ, Hs(0x7D, 0)).empty());
    EXPECT_TRUE(Ask(organ, Packet(1, Data(112))).empty());
    EXPECT_TRUE(Ask(organ, kEof).empty());
    EXPECT_EQ(organ.fileDump().cancelsReceived, 1);
    EXPECT_TRUE(organ.fileDump().filesReceived.empty());
}

TEST(SimFileDump, SendsAnAreaPacketByPacketAsTheEditorAnswers) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    Bytes image;
    std::string name;
    // Fetches the area directly from the organ, as the measure for what arrives over the line.
    ASSERT_TRUE(organ.areaImage("MEM ", &image, &name));
    Bytes req = {0xF0, 0x7E, 0x00, 0x07, 0x03, 0x00, 'M', 'E', 'M', ' ', 0xF7};
    auto a = Ask(organ, req);
    ASSERT_EQ(a.size(), 1u);
    const Bytes& h = a[0];
    ASSERT_GE(h.size(), 15u);
    EXPECT_EQ(std::string(h.begin() + 6, h.begin() + 10), "MEM ");
    // Puts the four seven-bit groups together again, lowest first, the opposite of Header.
    const size_t length = h[10] | h[11] << 7 | h[12] << 14 | h[13] << 21;
    EXPECT_EQ(length, image.size());
    EXPECT_EQ(std::string(h.begin() + 14, h.end() - 1), name);
    Bytes got;
    bool top = false;
    // Here p is the number due next, and the editor acknowledges the one before it. The header is
    // acknowledged with 0, then packet 0 with 0, packet 1 with 1, and after the wrap p = 0 sends
    // 127. Only the end of file leaves the loop normally.
    for (uint8_t p = 0;; p = static_cast<uint8_t>((p + 1) % 128)) {
        auto next = Ask(organ, Hs(0x7F, got.empty() && p == 0 ? 0 : static_cast<uint8_t>((p + 127) % 128)));
        ASSERT_EQ(next.size(), 1u);
        if (next[0] == kEof) break;
        ASSERT_EQ(next[0].at(5), p);
        uint8_t x = 0;
        // The bound i + 2 leaves out the last two bytes, the checksum itself and F7.
        for (size_t i = 1; i + 2 < next[0].size(); ++i) x ^= next[0][i];
        EXPECT_EQ(x, next[0][next[0].size() - 2]);
        Bytes d = Unpack(next[0]);
        for (uint8_t b : d) top |= b >= 0x80;
        got.insert(got.end(), d.begin(), d.end());
        // Stops the loop if the organ keeps sending past the end of the area.
        ASSERT_LE(got.size(), image.size());
    }
    EXPECT_EQ(got, image);
    EXPECT_TRUE(top) << "the area has 8-bit data";
    // A packet holds at most 112 bytes, so more than 32000 need at least 286 packets. The numbers
    // therefore wrap past 127 twice in this test.
    EXPECT_GT(image.size(), 32000u);
}

TEST(SimFileDump, ResendsAPacketAfterANakAndGivesUpAfterThree) {
    sim::OrganSimulator organ(ConfigFor(0x61, 0x00));
    Ask(organ, {0xF0, 0x7E, 0x00, 0x07, 0x03, 0x00, 'S', 'E', 'T', ' ', 0xF7});
    const Bytes first = Ask(organ, Hs(0x7F, 0)).at(0);
    // The repeat must be the same packet byte for byte. As on the receiving side, three repeats
    // are granted and the fourth request brings a cancel with reason 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(organ, Hs(0x7E, 0)), std::vector<Bytes>{first});
    EXPECT_EQ(Ask(organ, Hs(0x7E, 0)), std::vector<Bytes>{Hs(0x7D, 2)});
}

TEST(SimFileDump, FaultsOfTheDownloadSide) {
    const Bytes req = {0xF0, 0x7E, 0x00, 0x07, 0x03, 0x00, 'A', 'L', 'L', ' ', 0xF7};
    // Requests the area, then sends the given number of acknowledgements: 0 for the header, then
    // 0, 1, 2 for the packets. The result starts with the header, so packet n stands at index n +
    // 1.
    auto run = [&](sim::SimFaults f, int answers) {
        sim::SimConfig c = ConfigFor(0x61, 0x00);
        c.faults = f;
        sim::OrganSimulator organ(c);
        std::vector<Bytes> out = Ask(organ, req);
        for (int i = 0; i < answers; ++i)
            for (auto& m : Ask(organ, Hs(0x7F, static_cast<uint8_t>(i == 0 ? 0 : i - 1)))) out.push_back(m);
        return out;
    };
    auto checksumOk = [](const Bytes& p) {
        uint8_t x = 0;
        for (size_t i = 1; i + 2 < p.size(); ++i) x ^= p[i];
        return x == p[p.size() - 2];
    };
    sim::SimFaults f;
    f.corruptPacket = 2;
    auto out = run(f, 3);
    EXPECT_TRUE(checksumOk(out.at(1)));
    // Index 3 is packet 2, the damaged one. Packet 0 at index 1 was checked to show that the fault
    // hits only its target.
    EXPECT_FALSE(checksumOk(out.at(3)));

    // Resetting the faults keeps each part of the test to a single one.
    f = {};
    f.wrongNumberPacket = 1;
    // Packet 1 stands at index 2 and claims to be number 6.
    EXPECT_EQ(run(f, 2).at(2).at(5), 6);

    f = {};
    f.cancelWithError = 5;
    f.cancelAtPacket = 1;
    // The second acknowledgement would have brought packet 1, and the cancel with code 5 comes in
    // its place.
    EXPECT_EQ(run(f, 2).back(), Hs(0x7D, 5));

    f = {};
    f.silentAfterPackets = 2;
    EXPECT_EQ(run(f, 5).size(), 3u) << "header and two packets, then nothing";

    f = {};
    f.endAfterPackets = 2;
    EXPECT_EQ(run(f, 3).back(), kEof);
}

TEST(SimFileDump, WaitAndStatusStepsFollowTheOrgansClock) {
    sim::SimConfig c = ConfigFor(0x61, 0x00);
    c.faults.waitAtPacket = 0;
    c.faults.waitMs = 1000;
    c.faults.statusStepMs = 200;
    sim::OrganSimulator organ(c);
    // Sets the organ's clock before anything is sent, so the wait of 1000 ms must end at 6000.
    organ.tick(5000);
    Ask(organ, Header("SYS ", 10, "x"));
    // The wait names the packet and stands in for its acknowledgement, which follows once the time
    // is up.
    EXPECT_EQ(Ask(organ, Packet(0, Data(10))), std::vector<Bytes>{Hs(0x7C, 0)});
    EXPECT_EQ(organ.nextEventMs(), 6000);
    // One millisecond early nothing may be sent yet.
    organ.tick(5999);
    EXPECT_EQ(organ.pending(), 0u);
    organ.tick(6000);
    EXPECT_EQ(SplitMessages(organ.takeAll()), std::vector<Bytes>{Hs(0x7F, 0)});
    // With a step time set, the installation reports no longer come at once with the end of file
    // but are spread over later ticks.
    EXPECT_TRUE(Ask(organ, kEof).empty());
    std::vector<Bytes> reports;
    // The loop ends when nextEventMs turns negative, which is how the organ says that nothing more
    // is scheduled.
    for (int64_t t = 6000; organ.nextEventMs() >= 0; t += 100) {
        organ.tick(t);
        for (auto& m : SplitMessages(organ.takeAll())) reports.push_back(m);
    }
    EXPECT_EQ(reports, kInstalled);
}

TEST(SimFileDump, TransferFaultsOnTheCommandLine) {
    struct Case {
        const char* arg;
        std::function<bool(const sim::SimFaults&)> check;
    } cases[] = {
        {"nak", [](const sim::SimFaults& f) { return f.nak; }},
        {"nak=4", [](const sim::SimFaults& f) { return f.nakPacket == 4 && f.nakTimes == 1; }},
        {"nak=4:3", [](const sim::SimFaults& f) { return f.nakPacket == 4 && f.nakTimes == 3; }},
        {"checksum", [](const sim::SimFaults& f) { return f.badChecksum; }},
        {"checksum=7:2", [](const sim::SimFaults& f) { return f.corruptPacket == 7 && f.corruptTimes == 2; }},
        {"packet-number=9", [](const sim::SimFaults& f) { return f.wrongNumberPacket == 9; }},
        {"cancel=12", [](const sim::SimFaults& f) { return f.cancelWithError == 12 && f.cancelAtPacket == -1; }},
        {"cancel=3@5", [](const sim::SimFaults& f) { return f.cancelWithError == 3 && f.cancelAtPacket == 5; }},
        {"wait=2:1500", [](const sim::SimFaults& f) { return f.waitAtPacket == 2 && f.waitMs == 1500; }},
        {"silent-after=6", [](const sim::SimFaults& f) { return f.silentAfterPackets == 6; }},
        {"end-after=1", [](const sim::SimFaults& f) { return f.endAfterPackets == 1; }},
        {"status-error=21", [](const sim::SimFaults& f) { return f.statusError == 21; }},
        {"status-step=250", [](const sim::SimFaults& f) { return f.statusStepMs == 250; }},
        {"erase-error=5", [](const sim::SimFaults& f) { return f.eraseError == 5; }},
        {"stall-after-code", [](const sim::SimFaults& f) { return f.stallAfterOrganCode; }},
        {"repeat-status-error=12", [](const sim::SimFaults& f) { return f.repeatStatusError == 12; }},
        {"repeat-identity", [](const sim::SimFaults& f) { return f.repeatIdentity; }},
        {"repeat-menu", [](const sim::SimFaults& f) { return f.repeatVoiceMenu; }},
        {"repeat-ms=20", [](const sim::SimFaults& f) { return f.repeatMs == 20; }},
        {"past-length", [](const sim::SimFaults& f) { return f.pastLength; }},
        {"repeat-packet=3", [](const sim::SimFaults& f) { return f.repeatPacket == 3; }},
        {"wait-every=2000", [](const sim::SimFaults& f) { return f.waitEveryMs == 2000; }},
        {"status-repeat=5000", [](const sim::SimFaults& f) { return f.statusRepeatMs == 5000; }},
        {"complete-early", [](const sim::SimFaults& f) { return f.completeEarly; }},
        {"stop-reading=400", [](const sim::SimFaults& f) { return f.stopReadingAfter == 400; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        // New options for each case, so a part left out shows its default: "nak=4" means one time,
        // and "cancel=12" leaves the packet at -1.
        sim::OrganSimOptions o;
        std::string error;
        ASSERT_TRUE(sim::ParseOrganSimArgs({"--model", "6100", "--fault", c.arg}, &o, &error)) << error;
        EXPECT_TRUE(c.check(o.config.faults));
    }
    // These break the syntax in different ways: a missing or non-numeric value, a value on a plain
    // switch, an unknown name, or a code such as 128 that does not fit a seven-bit data byte.
    for (const char* bad : {"nak=", "nak=x", "wait=3", "cancel=200", "cancel=3@", "status-error=128", "checksum=1:",
                            "silent-after", "end-after=-1", "naks", "erase-error=128", "repeat-identity=3",
                            "repeat-status-error", "repeat-status-error=128", "repeat-ms", "stall-after-code=1",
                            "past-length=2", "repeat-packet", "wait-every=x", "stop-reading",
                            "complete-early=1"}) {
        sim::OrganSimOptions o;
        std::string error;
        EXPECT_FALSE(sim::ParseOrganSimArgs({"--model", "6100", "--fault", bad}, &o, &error)) << bad;
        // The text is checked so that a refusal for some other reason, such as the model, does not
        // pass as a refused fault.
        EXPECT_NE(error.find("bad fault"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace harmovel::simtest
