// File Dump downloads from the simulated organ: every area, damaged and misnumbered packets, an
// early end, silence, and headers that claim more than comes.
#include <gtest/gtest.h>

#include <random>

#include "comm/transfer_texts.h"
#include "model/format.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

namespace tt = transfer_text;

// Fetches the organ's own image of an area as the expected result. It uses EXPECT because gtest's
// ASSERT cannot be used in a function that returns a value. The area type is four characters,
// padded with a space.
Bytes AreaOf(sim::OrganSimulator& organ, const char* type) {
    Bytes image;
    std::string name;
    EXPECT_TRUE(organ.areaImage(type, &image, &name));
    return image;
}

TEST(DumpDownload, EveryAreaArrivesWholeAndEachPacketIsAnsweredAtOnce) {
    for (const char* type : {"ALL ", "SET ", "MEM "}) {
        SCOPED_TRACE(type);
        TransferRig rig;
        const Bytes expected = AreaOf(rig.organ, type);
        // The engine takes the three-letter form, so the padding space is cut off here. The
        // request it sends and the type it reports back carry the four characters again.
        ASSERT_EQ(rig.engine.RunDumpDownload(std::string(type, 3)), TransferResult::kDone);
        EXPECT_EQ(rig.engine.receivedData(), expected);
        EXPECT_EQ(rig.engine.receivedType(), type);
        EXPECT_EQ(rig.engine.receivedLength(), expected.size());
        EXPECT_EQ(rig.host.Now(), 0) << "no timer paces a download";
        const auto w = rig.Written();
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w[0], BuildDumpRequest(type, ""));
        // Rounds up to whole packets of 112 bytes: 250 bytes would give 361 / 112 = 3 packets.
        const size_t packets = (expected.size() + 111) / 112;
        ASSERT_EQ(w.size(), packets + 2) << "the request, the header's ACK, one ACK per packet";
        // Entry 1 acknowledges the header with number 0, and entry 2 the first packet, also number
        // 0. Packet numbers have seven bits: entry 129 carries 127 and entry 130 starts again at
        // 0.
        for (size_t i = 1; i < w.size(); ++i)
            EXPECT_EQ(w[i], BuildHandshake(kHandshakeAck, static_cast<uint8_t>(i == 1 ? 0 : (i - 2) % 128)));
        EXPECT_EQ(rig.view.title, FormatText(tt::kDownloadingTitleFormat, rig.engine.receivedName().c_str()));
        EXPECT_EQ(rig.view.position, 100);
        EXPECT_EQ(rig.view.bytesDone, expected.size());
    }
}

TEST(DumpDownload, ProgressGoesUpWithTheBytesReceived) {
    TransferRig rig;
    ASSERT_EQ(rig.engine.RunDumpDownload("MEM"), TransferResult::kDone);
    // Starts below zero so that a first position of 0 passes. Equal neighbours are allowed; only a
    // step backwards is an error.
    int last = -1;
    for (const auto& e : rig.view.Of("position")) {
        EXPECT_GE(e.a, last);
        EXPECT_LE(e.a, 100);
        last = e.a;
    }
    EXPECT_GT(rig.view.Of("position").size(), 100u);
}

TEST(DumpDownload, DamagedPacketsAreAskedForAgainThreeTimesThenTheDownloadStops) {
    // With 3 damaged arrivals, three NAKs go out and the fourth copy is good. With 4, the fourth
    // copy is damaged too, no NAK is left, and the download ends with a cancel; that is why both
    // cases expect 3 NAKs.
    struct Case {
        int times;
        TransferResult result;
        int naks;
    } cases[] = {{1, TransferResult::kDone, 1}, {3, TransferResult::kDone, 3}, {4, TransferResult::kFailed, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        config.faults.corruptPacket = 4;
        config.faults.corruptTimes = c.times;
        TransferRig rig(config);
        const Bytes expected = AreaOf(rig.organ, "ALL ");
        EXPECT_EQ(rig.engine.RunDumpDownload("ALL"), c.result);
        int naks = 0;
        bool cancelled = false;
        for (const Bytes& m : rig.Written()) {
            if (IsHandshake(m, kHandshakeNak)) {
                // In a handshake message, byte 4 is the packet number, just before the closing F7.
                EXPECT_EQ(m[4], 4) << "the NAK names the damaged packet";
                ++naks;
            }
            // Looks for the cancel among all messages written. It must appear exactly when the
            // download did not succeed.
            cancelled |= m == ParseHex("F0 7E 00 7D 00 F7");
        }
        EXPECT_EQ(naks, c.naks);
        EXPECT_EQ(cancelled, c.result != TransferResult::kDone);
        if (c.result == TransferResult::kDone) {
            EXPECT_EQ(rig.engine.receivedData(), expected);
        } else {
            EXPECT_TRUE(rig.engine.receivedData().empty()) << "nothing of a failed download is kept";
            EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kDamagedFormat, 4)});
            EXPECT_EQ(rig.organ.fileDump().cancelsReceived, 1);
        }
    }
}

TEST(DumpDownload, APacketWithTheWrongNumberStopsTheDownload) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.wrongNumberPacket = 3;
    TransferRig rig(config);
    EXPECT_EQ(rig.engine.RunDumpDownload("ALL"), TransferResult::kFailed);
    // The packet that should be number 3 comes as number 8. It is neither stored nor skipped over:
    // the download ends, and the last message to the organ is a cancel.
    EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kWrongPacketFormat, 8, 3)});
    EXPECT_TRUE(rig.engine.receivedData().empty());
    EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7"));
}

TEST(DumpDownload, AFileThatEndsShortIsAFailureAndNothingIsKept) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.endAfterPackets = 2;
    TransferRig rig(config);
    const size_t length = AreaOf(rig.organ, "ALL ").size();
    EXPECT_EQ(rig.engine.RunDumpDownload("ALL"), TransferResult::kFailed);
    // Two packets of 112 bytes make the 224 that did arrive, set against the length the header
    // announced.
    EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kEndedEarlyFormat, size_t{224}, length)});
    EXPECT_TRUE(rig.engine.receivedData().empty());
    EXPECT_EQ(rig.view.closedWith, TransferResult::kFailed);
}

TEST(DumpDownload, SilenceInTheMiddleEndsTheDownloadAfterTheDeadline) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.silentAfterPackets = 5;
    TransferRig rig(config);
    EXPECT_EQ(rig.engine.RunDumpDownload("MEM"), TransferResult::kFailed);
    // Packets take no virtual time here, so the clock shows nothing but the wait for the missing
    // packet: 5000 ms, given as 5 in the message.
    EXPECT_EQ(rig.host.Now(), 5000);
    EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kNoAnswerFormat, 5)});
}

TEST(DumpDownload, ACancelFromTheOrganEndsTheDownloadWithItsError) {
    struct Case {
        const char* type;
        int code, at, error;
    } cases[] = {{"ALL", 3, 2, 3}, {"XYZ", -1, -1, 10}};  // an area the organ has not: FILE ERROR #10
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        config.faults.cancelWithError = c.code;
        config.faults.cancelAtPacket = c.at;
        TransferRig rig(config);
        EXPECT_EQ(rig.engine.RunDumpDownload(c.type), TransferResult::kFailed);
        // An error number sent by the organ reaches the view by its own route, apart from the
        // texts the engine writes for failures it finds itself.
        EXPECT_EQ(rig.view.organErrors, std::vector<int>{c.error});
        EXPECT_TRUE(rig.engine.receivedData().empty());
    }
}

TEST(DumpDownload, AWaitFromTheOrganGivesItLonger) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.waitAtPacket = 1;
    // Longer than the 5000 ms after which silence ends a download, so this succeeds only because
    // the WAIT message extends the deadline.
    config.faults.waitMs = 12000;
    TransferRig rig(config);
    const Bytes expected = AreaOf(rig.organ, "SET ");
    EXPECT_EQ(rig.engine.RunDumpDownload("SET"), TransferResult::kDone);
    EXPECT_EQ(rig.engine.receivedData(), expected);
    EXPECT_EQ(rig.host.Now(), 12000);
}

TEST(DumpDownload, TheUserMayCloseTheBox) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.waitAtPacket = 1;
    config.faults.waitMs = 12000;
    TransferRig rig(config);
    // The organ's wait keeps the transfer running while this timer fires at 100 ms. Without it the
    // download would be over at virtual time 0, with nothing left to cancel.
    rig.host.StartTimer(100, platform::TimerKind::kOneShot, [&] { rig.engine.Cancel(); });
    // Closing is a result of its own, not a failure: no error is shown, but the organ is still
    // told to stop and the partial data is dropped.
    EXPECT_EQ(rig.engine.RunDumpDownload("SET"), TransferResult::kClosed);
    EXPECT_TRUE(rig.engine.receivedData().empty());
    EXPECT_EQ(rig.organ.fileDump().cancelsReceived, 1);
    EXPECT_TRUE(rig.view.errors.empty());
}

// ---- Scripted answers.

struct ScriptedRig : TransferRig {
    // With the organ detached nothing replies by itself, so the engine sees exactly the messages a
    // test passes to Answer.
    ScriptedRig() { device.attach(nullptr); }
    void Answer(const Bytes& b) {
        device.inject(b);
        // Pumping at once means the engine has dealt with the message by the time Answer returns,
        // and its state can be checked right away.
        device.pump();
    }
    void Answer(const std::string& hex) { Answer(ParseHex(hex)); }
};

TEST(DumpDownload, HeadersAndPacketsNobodyAskedForAreDropped) {
    ScriptedRig rig;
    const uint8_t d[3] = {1, 2, 3};
    // A complete and valid dump of 3 bytes, header, packet and end, but no transfer was started.
    // The engine must stay silent, without even an ACK.
    rig.Answer("F0 7E 00 07 01 00 41 4C 4C 20 03 00 00 00 F7");
    rig.Answer(BuildDumpPacket(0, d, 3));
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_TRUE(rig.Written().empty());
    EXPECT_TRUE(rig.view.events.empty());
    EXPECT_TRUE(rig.engine.receivedData().empty());
}

TEST(DumpDownload, AHeaderClaimingAHugeFileReservesNoMoreThanArrives) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpDownload("ALL"));
    rig.Answer("F0 7E 00 07 01 00 41 4C 4C 20 7F 7F 7F 7F F7");  // 2^28 - 1 bytes
    EXPECT_EQ(rig.engine.receivedLength(), (size_t{1} << 28) - 1);
    // The announced length is only a claim by the sender. It is stored for progress and for the
    // final check, but the buffer set aside beforehand stays within 1 MiB.
    EXPECT_LE(rig.engine.receivedData().capacity(), size_t{1} << 20);
    const Bytes d = Pattern(112);
    rig.Answer(BuildDumpPacket(0, d.data(), d.size()));
    EXPECT_EQ(rig.view.position, 0) << "112 bytes of 2^28 are not yet one percent";
    // The end of the file with 112 of 268435455 bytes received counts as ending short.
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_EQ(rig.engine.result(), TransferResult::kFailed);
}

TEST(DumpDownload, AnEmptyDumpIsDoneWithoutDividingByItsLength) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpDownload("SET"));
    rig.Answer("F0 7E 00 07 01 00 53 45 54 20 00 00 00 00 F7");
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_EQ(rig.engine.result(), TransferResult::kDone);
    EXPECT_TRUE(rig.engine.receivedData().empty());
    // Zero bytes out of zero has no percentage, so the position has to be set to 100 without the
    // usual division.
    EXPECT_EQ(rig.view.position, 100);
}

TEST(DumpDownload, APacketSentAgainBecauseOurAnswerWasLostIsAnsweredNotStored) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpDownload("SET"));
    // The length comes in groups of seven bits, lowest first: 60 is 96 and 01 counts 128, together
    // 224, which is two full packets.
    rig.Answer("F0 7E 00 07 01 00 53 45 54 20 60 01 00 00 F7");  // 224 bytes
    const Bytes d = Pattern(224);
    rig.Answer(BuildDumpPacket(0, d.data(), 112));
    // Written hands over what has been sent so far and clears it. The request and the first ACKs
    // are taken out here, so the next call shows only the reply to the repeated packet.
    rig.Written();
    // The engine now expects packet 1. Number 0 is the one it took last, so it treats this as a
    // repeat: it acknowledges it again, or the organ would not move on, but does not append the
    // data twice.
    rig.Answer(BuildDumpPacket(0, d.data(), 112));
    EXPECT_EQ(rig.Written(), std::vector<Bytes>{BuildHandshake(kHandshakeAck, 0)});
    rig.Answer(BuildDumpPacket(1, d.data() + 112, 112));
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_EQ(rig.engine.result(), TransferResult::kDone);
    EXPECT_EQ(rig.engine.receivedData(), d);
}

TEST(DumpDownload, BytesBeyondTheAnnouncedLengthAreNotStoredAndAFurtherPacketIsAFailure) {
    // The packet that completes the file may carry more than the rest: only the rest is kept.
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpDownload("SET"));
    rig.Answer("F0 7E 00 07 01 00 53 45 54 20 0A 00 00 00 F7");  // 10 bytes
    const Bytes d = Pattern(224);
    // Only 10 of these 112 bytes belong to the file; the other 102 are dropped and the packet
    // still counts as good.
    rig.Answer(BuildDumpPacket(0, d.data(), 112));
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_EQ(rig.engine.result(), TransferResult::kDone);
    EXPECT_EQ(rig.engine.receivedData(), Bytes(d.begin(), d.begin() + 10));

    // A packet after all of the length is in is not part of the file.
    ScriptedRig past;
    ASSERT_TRUE(past.engine.StartDumpDownload("SET"));
    past.Answer("F0 7E 00 07 01 00 53 45 54 20 0A 00 00 00 F7");
    past.Answer(BuildDumpPacket(0, d.data(), 112));
    // This packet is intact and correctly numbered. It fails only because the 10 announced bytes
    // are already in, and the data kept until then is thrown away with it.
    past.Answer(BuildDumpPacket(1, d.data() + 112, 112));
    EXPECT_FALSE(past.engine.running());
    EXPECT_EQ(past.engine.result(), TransferResult::kFailed);
    EXPECT_EQ(past.view.errors, std::vector<std::string>{FormatText(tt::kPastLengthFormat, size_t{10})});
    EXPECT_TRUE(past.engine.receivedData().empty());
    EXPECT_EQ(past.Written().back(), BuildHandshake(kHandshakeCancel, 0));
}

TEST(DumpDownload, EndOfFileBeforeAnyHeaderIsAFailure) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpDownload("SET"));
    // If a missing header were taken as a length of zero, this would pass as an empty dump. The
    // engine has to tell the two apart.
    rig.Answer("F0 7E 00 7B 00 F7");
    EXPECT_EQ(rig.engine.result(), TransferResult::kFailed);
}

}  // namespace
}  // namespace harmovel::test

namespace harmovel::test {
namespace {

// Whatever arrives in whatever order, a transfer ends, keeps within what was announced and
// leaves no timer behind.
TEST(TransferEngine, RandomAnswersNeverBreakATransfer) {
    // The fixed seed gives the same messages in every run, so a round that fails can be repeated.
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        TransferRig rig;
        rig.device.attach(nullptr);
        const bool download = round % 2 == 0;
        if (download) {
            ASSERT_TRUE(rig.engine.StartDumpDownload("ALL"));
        } else {
            // Sizes run from 0 to 699 bytes, so uploads of an empty file and of up to seven
            // packets both occur.
            ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(rng() % 700), "SYS", "x", DumpUploadStart::kAtOnce));
        }
        for (int i = 0; i < 40 && rig.engine.running(); ++i) {
            Bytes m;
            switch (rng() % 6) {
                case 0: {
                    const size_t announced = rng() % 600;
                    m = ParseHex("F0 7E 00 07 01 00 41 4C 4C 20");
                    // Splits the length into four groups of seven bits, lowest first: 300 becomes
                    // 2C 02 00 00, since 44 + 2 * 128 = 300. The shift binds tighter than the
                    // mask.
                    for (int s = 0; s < 4; ++s) m.push_back(static_cast<uint8_t>(announced >> (7 * s) & 0x7F));
                    m.push_back(0xF7);
                    break;
                }
                case 1: {
                    Bytes d = Pattern(1 + rng() % 112, static_cast<uint32_t>(rng()));
                    m = BuildDumpPacket(static_cast<uint8_t>(rng() % 4), d.data(), d.size());
                    // Changes the byte before the closing F7. Flipping 0x11 leaves the top bit
                    // clear, so the message still arrives whole and only its content is wrong.
                    if (rng() % 3 == 0) m[m.size() - 2] ^= 0x11;
                    if (rng() % 5 == 0) {  // cut short
                        // Sets the length to between 7 and 11 bytes and closes it with a new F7,
                        // so it still reaches the engine as a complete message.
                        m.resize(7 + rng() % 5);
                        m.push_back(0xF7);
                    }
                    break;
                }
                case 2:
                    m = BuildDumpEof();
                    break;
                case 3:
                    // Picks one of the four codes 7C to 7F with a number from 0 to 3, close enough
                    // to what a short transfer expects that some of them match.
                    m = BuildHandshake(static_cast<uint8_t>(0x7C + rng() % 4), static_cast<uint8_t>(rng() % 4));
                    break;
                case 4:
                    m = {0xF0, kDefaultManufacturerId, 0x2F, 0x01, 0x7E, static_cast<uint8_t>(rng() % 4),
                         static_cast<uint8_t>(rng() % 128), 0xF7};
                    break;
                default:
                    m = {0xF0, kDefaultManufacturerId, 0x2F, 0x01, 0x7D, 0xF7};
                    break;
            }
            rig.device.inject(m);
            rig.device.pump();
            // Moves the clock in about one step out of four, by up to 6999 ms. That can pass the
            // 5000 ms silence limit, so deadlines also run out between messages.
            if (rng() % 4 == 0) rig.host.AdvanceTime(rng() % 7000);
            if (download) {
                // Checked after every message and not just at the end, so going over the announced
                // length even for a moment is caught.
                EXPECT_LE(rig.engine.receivedData().size(), rig.engine.receivedLength());
            }
        }
        // Lets whatever wait is still pending run out. After it the transfer must be over, its box
        // closed and its timers gone, even if the messages stopped halfway.
        rig.host.AdvanceTime(70000);
        EXPECT_FALSE(rig.engine.running());
        EXPECT_FALSE(rig.view.open);
        EXPECT_EQ(rig.host.RunningTimers(), 0u);
        if (download && rig.engine.result() == TransferResult::kDone) {
            EXPECT_EQ(rig.engine.receivedData().size(), rig.engine.receivedLength());
        }
    }
}

}  // namespace
}  // namespace harmovel::test
