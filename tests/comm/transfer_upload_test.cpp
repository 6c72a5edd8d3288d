// File Dump uploads against the simulated organ: packets, handshakes, faults and deadlines.
#include <gtest/gtest.h>

#include "comm/transfer_texts.h"
#include "model/format.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

namespace tt = transfer_text;

struct SizeCase {
    size_t bytes;
    size_t packets;
};

TEST(DumpUpload, EachFileGoesOutInAsManyPacketsAsItNeedsNumberedRoundTheWrap) {
    // A packet carries at most 112 data bytes, so 112 fit in one and 113 need two. 30016 is
    // exactly 268 full packets, enough to take the 7-bit number past 127 twice.
    const SizeCase cases[] = {{1, 1}, {112, 1}, {113, 2}, {224, 2}, {30016, 268}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TransferRig rig;
        const Bytes data = Pattern(c.bytes, static_cast<uint32_t>(c.bytes));
        EXPECT_EQ(rig.engine.RunDumpUpload(data, "SYS", "update.sys", DumpUploadStart::kAskReady), TransferResult::kDone);
        const auto& files = rig.organ.fileDump().filesReceived;
        ASSERT_EQ(files.size(), 1u);
        // The three-letter type arrives padded with a space to four characters.
        EXPECT_EQ(files[0].type, "SYS ");
        EXPECT_EQ(files[0].name, "update.sys");
        EXPECT_EQ(files[0].data, data);
        std::vector<int> numbers;
        size_t last = 0;
        for (const Bytes& m : rig.Written())
            if (IsPacket(m)) {
                numbers.push_back(m[5]);
                last = m.size();
            }
        ASSERT_EQ(numbers.size(), c.packets);
        // Numbers start at 0 and return to 0 after 127, so the 268 packets end on number 11.
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i % 128));
        // What is left for the last packet: 113 bytes leave 1, and 224 leave a full 112.
        const size_t tail = c.bytes - (c.packets - 1) * 112;
        // Every group of up to seven data bytes costs one more byte for their top bits, and the
        // frame adds 9. A tail of 1 gives 9 + 1 + 1 = 11, a full one 9 + 112 + 16 = 137.
        EXPECT_EQ(last, 9 + tail + (tail + 6) / 7) << "the last packet carries the rest";
        EXPECT_EQ(rig.view.closedWith, TransferResult::kDone);
        EXPECT_EQ(rig.view.bytesDone, c.bytes);
    }
}

// Sending is driven by the organ's acknowledgements and not by a timer; a packet held back until
// the next tick would push the clock well past the limit checked here.
TEST(DumpUpload, TheNextPacketGoesOutAsSoonAsTheOrganAcknowledges) {
    TransferRig rig;
    const Bytes data = Pattern(268 * 112);
    ASSERT_EQ(rig.engine.RunDumpUpload(data, "SYS", "big.sys", DumpUploadStart::kAtOnce), TransferResult::kDone);
    // 268 packets and the installing reports went by without the clock moving a single tick.
    EXPECT_LE(rig.host.Now(), 1);
    EXPECT_EQ(rig.organ.fileDump().packetsReceived, 268);
}

TEST(DumpUpload, OrderOfMessagesStatusTextsAndTitles) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.statusStepMs = 700;
    TransferRig rig(config);
    rig.Link();
    rig.Written();
    const Bytes data = Pattern(500);
    ASSERT_EQ(rig.engine.RunDumpUpload(data, "SYS", "update.sys", DumpUploadStart::kAskReady), TransferResult::kDone)
        << testing::PrintToString(rig.view.errors) << testing::PrintToString(rig.view.organErrors);
    const auto written = rig.Written();
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(written[0], ParseHex("F0 M 2F 00 7D F7"));
    EXPECT_TRUE(IsHeader(written[1]));
    EXPECT_EQ(Bytes(written[1].begin() + 6, written[1].begin() + 14), ParseHex("53 59 53 20 74 03 00 00"));
    EXPECT_EQ(std::string(written[1].begin() + 14, written[1].end() - 1), "update.sys");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsPacket(written[2 + i]));
    EXPECT_TRUE(IsEof(written[7]));
    // After the organ's last report the editor asks for the voices again.
    EXPECT_EQ(written.back(), ParseHex("F0 M 2F 00 05 F7"));

    EXPECT_EQ(rig.view.Titles(), (std::vector<std::string>{
                                     "  Erasing...",
                                     "  Sending update.sys",
                                     "  Uploading:   update.sys",
                                     "  Uploading:   update.sys",
                                     "  Uploading:   update.sys",
                                     "  Installing:   update.sys    Please, Wait...",
                                 }));
    std::vector<std::string> statuses;
    for (const auto& e : rig.view.Of("status")) statuses.push_back(e.text);
    const std::string caption = "File:          update.sys|";
    EXPECT_EQ(statuses, (std::vector<std::string>{
                            caption + "Erasing...               ",
                            caption + "Sending...            22%",
                            caption + "Sending...            44%",
                            caption + "Sending...            67%",
                            caption + "Sending...            89%",
                            caption + "Sending...           100%",
                            caption + "Uploading...          25%",
                            caption + "Uploading...          50%",
                            caption + "Uploading...          75%",
                            caption + "Installing...            ",
                            caption + "Complete!!!          100%",
                        }));
    EXPECT_EQ(rig.view.Of("open").at(0).text, "  Waiting...");
    EXPECT_EQ(rig.view.position, 100);
    EXPECT_EQ(rig.view.Of("close").at(0).at, 5 * 700) << "the box closes with the organ's last report";
}

TEST(DumpUpload, AnEmptyFileIsAHeaderAndEndOfFile) {
    TransferRig rig;
    // No ready request goes out with kAtOnce, and this rig is not linked, so no request for the
    // voices follows either. That makes exactly two messages.
    ASSERT_EQ(rig.engine.RunDumpUpload({}, "BIN", "empty.bin", DumpUploadStart::kAtOnce), TransferResult::kDone);
    const auto written = rig.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(IsHeader(written[0]));
    EXPECT_EQ(Bytes(written[0].begin() + 10, written[0].begin() + 14), ParseHex("00 00 00 00"));
    EXPECT_TRUE(IsEof(written[1]));
    EXPECT_EQ(rig.organ.fileDump().filesReceived.at(0).data.size(), 0u);
}

TEST(DumpUpload, ARefusedPacketIsSentAgainAFewTimesOnly) {
    // The first send may be followed by three repeats. Three refusals still succeed on the fourth
    // send; a fourth refusal ends the upload, and so 50 give the same four sends as 4.
    struct Case {
        int naks;
        TransferResult result;
        int sends;
    } cases[] = {{1, TransferResult::kDone, 2}, {2, TransferResult::kDone, 3}, {3, TransferResult::kDone, 4},
                 {4, TransferResult::kFailed, 4}, {50, TransferResult::kFailed, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naks);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        config.faults.nakPacket = 5;
        config.faults.nakTimes = c.naks;
        TransferRig rig(config);
        const Bytes data = Pattern(112 * 8);
        EXPECT_EQ(rig.engine.RunDumpUpload(data, "SYS", "x.sys", DumpUploadStart::kAtOnce), c.result);
        int sends = 0;
        bool cancelled = false;
        for (const Bytes& m : rig.Written()) {
            // The file has eight packets, so number 5 belongs to just one of them and any further
            // match is a repeat.
            sends += IsPacket(m) && m[5] == 5;
            cancelled |= m == ParseHex("F0 7E 00 7D 00 F7");
        }
        EXPECT_EQ(sends, c.sends);
        // The organ is told to cancel exactly when the upload fails; a finished one must not be
        // followed by a CANCEL.
        EXPECT_EQ(cancelled, c.result != TransferResult::kDone);
        if (c.result == TransferResult::kFailed) {
            EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kRefusedFormat, 4)});
        } else {
            // The repeats must not leave the packet in the file twice.
            EXPECT_EQ(rig.organ.fileDump().filesReceived.at(0).data, data);
        }
    }
}

TEST(DumpUpload, ACancelFromTheOrganShowsItsErrorAndIsAnsweredWithCancel) {
    struct Case {
        int code, at;
    } cases[] = {{10, -1}, {12, 0}, {22, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        config.faults.cancelWithError = c.code;
        config.faults.cancelAtPacket = c.at;
        TransferRig rig(config);
        // 1000 bytes need nine packets, so the cancel at packet 3 comes with most of the file
        // still to go.
        EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(1000), "SYS", "x.sys", DumpUploadStart::kAtOnce),
                  TransferResult::kFailed);
        EXPECT_EQ(rig.view.organErrors, std::vector<int>{c.code});
        // The organ's own error is the only one shown; the engine adds no text of its own.
        EXPECT_TRUE(rig.view.errors.empty());
        EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7"));
        EXPECT_FALSE(rig.engine.running());
        EXPECT_EQ(rig.host.RunningTimers(), 0u);
    }
}

TEST(DumpUpload, AWaitGivesTheOrganLongerThanAnOrdinaryAnswer) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.waitAtPacket = 2;
    config.faults.waitMs = 20000;  // far beyond the ordinary 5 s, within the 30 s of a WAIT
    TransferRig rig(config);
    const Bytes data = Pattern(112 * 5);
    EXPECT_EQ(rig.engine.RunDumpUpload(data, "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kDone);
    EXPECT_EQ(rig.organ.fileDump().filesReceived.at(0).data, data);
    EXPECT_GE(rig.host.Now(), 20000);

    // One second beyond the WAIT deadline. The upload fails at 30000 ms, before the organ would
    // have gone on, and the message names 30 seconds and not the ordinary 5.
    config.faults.waitMs = 31000;
    TransferRig late(config);
    EXPECT_EQ(late.engine.RunDumpUpload(data, "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kFailed);
    EXPECT_EQ(late.view.errors, std::vector<std::string>{FormatText(tt::kNoAnswerFormat, 30)});
    EXPECT_EQ(late.view.Of("close").at(0).at, 30000);
}

TEST(DumpUpload, AnOrganThatFallsSilentEndsTheUploadAfterTheDeadline) {
    struct Case {
        int after;
        int64_t failsAt;
        int seconds;
    } cases[] = {{0, 30000, 30}, {3, 5000, 5}};  // the first packet's answer may take the erase time
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        sim::SimConfig config = ModelConfig(0x61, 0x00);
        config.faults.silentAfterPackets = c.after;
        TransferRig rig(config);
        EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(1000), "SYS", "x.sys", DumpUploadStart::kAtOnce),
                  TransferResult::kFailed);
        // The exchanges before the silence take no virtual time, so the clock shows the deadline
        // alone.
        EXPECT_EQ(rig.host.Now(), c.failsAt);
        EXPECT_EQ(rig.view.errors, std::vector<std::string>{FormatText(tt::kNoAnswerFormat, c.seconds)});
        EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7"));
    }
}

TEST(DumpUpload, AnOrganThatNeverSaysItIsReadyGetsNothing) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.silent = true;
    TransferRig rig(config);
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(10), "ALL", "x.all", DumpUploadStart::kAskReady), TransferResult::kFailed);
    EXPECT_EQ(rig.host.Now(), 5000);
    EXPECT_EQ(rig.view.errors, std::vector<std::string>{tt::kNotReady});
    // Without the ready report nothing of the file may go out, not even its header.
    for (const Bytes& m : rig.Written()) EXPECT_FALSE(IsHeader(m) || IsPacket(m));
}

TEST(DumpUpload, InstallingMayTakeLongAsLongAsTheOrganReportsProgress) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.statusStepMs = 50000;  // five reports, 250 s in all, each within the 60 s deadline
    TransferRig rig(config);
    // Raised above the 250000 ms this run takes on the virtual clock.
    rig.host.modalBoundMs = 400000;
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(100), "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kDone);
    // The deadline starts afresh with each report; counted once for the whole installation, it
    // would end the upload at 60000 ms.
    EXPECT_EQ(rig.host.Now(), 250000);
}

TEST(DumpUpload, AnErrorAfterEndOfFileFailsWithTheOrgansText) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    // The error comes after the organ has taken the whole file, so delivering the data is not
    // enough for success.
    config.faults.statusError = 23;
    TransferRig rig(config);
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(300), "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kFailed);
    EXPECT_EQ(rig.view.organErrors, std::vector<int>{23});
    EXPECT_EQ(rig.view.status.second, "Error!!!");
}

TEST(DumpUpload, TheUserMayCloseTheBoxAtAnyTime) {
    sim::SimConfig config = ModelConfig(0x61, 0x00);
    config.faults.waitAtPacket = 1;
    config.faults.waitMs = 10000;
    TransferRig rig(config);
    // 2500 ms falls inside the organ's 10000 ms wait, when the engine has nothing to send and is
    // only waiting for an answer.
    rig.host.StartTimer(2500, platform::TimerKind::kOneShot, [&] { rig.engine.Cancel(); });
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(1000), "SYS", "x.sys", DumpUploadStart::kAtOnce), TransferResult::kClosed);
    EXPECT_EQ(rig.host.Now(), 2500);
    // Closing by the user is a result of its own, kClosed, and shows no error of either kind.
    EXPECT_TRUE(rig.view.errors.empty());
    EXPECT_TRUE(rig.view.organErrors.empty());
    EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7"));
    EXPECT_EQ(rig.organ.fileDump().cancelsReceived, 1);
    EXPECT_EQ(rig.host.RunningTimers(), 0u);
}

TEST(DumpUpload, AVoiceFileLandsInItsStopAndTheLinkSeesItAfterTheVoicesAreAskedAgain) {
    TransferRig rig;
    rig.Link();
    const int stop = rig.organ.sections[1].voices[2].entry.stopNumber;
    // The fourth character of the type is the stop number itself as a byte, not its digits.
    const std::string type = std::string("KEY") + static_cast<char>(stop);
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(4000), type, "Trompette.key (1/2)", DumpUploadStart::kAtOnce),
              TransferResult::kDone);
    // The organ keeps the name without the extension and the part count after it.
    EXPECT_EQ(FieldText(rig.organ.findByStop(stop)->entry.name), "Trompette");
    // Looked up only after the upload, because the voices have been asked for again by then and
    // the model may have changed.
    const VoiceEntry* mine = rig.link.organ()->findByStop(stop);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(FieldText(mine->name), "Trompette");
    EXPECT_EQ(mine->volume, rig.organ.findByStop(stop)->entry.volume);

    // A manual voice for a pedal stop is refused by the organ with its own error.
    const int pedalStop = rig.organ.sections[0].voices[0].entry.stopNumber;
    // Guards the next check: were this not a pedal section, the refusal would have no cause.
    ASSERT_TRUE(rig.organ.sections[0].pedal);
    EXPECT_EQ(rig.engine.RunDumpUpload(Pattern(10), std::string("KEY") + static_cast<char>(pedalStop), "x.key",
                                       DumpUploadStart::kAtOnce),
              TransferResult::kFailed);
    // A single entry also shows that the first upload raised no organ error.
    EXPECT_EQ(rig.view.organErrors, std::vector<int>{14});
}

// ---- Against scripted answers: what the engine does with answers no organ should give.

struct ScriptedRig : TransferRig {
    // Takes the simulated organ off the line, so the engine hears only what a test injects. Tests
    // begin with the Start calls, which return and leave the answers to the test, where a modal
    // run would wait for them.
    ScriptedRig() { device.attach(nullptr); }
    void Answer(const std::string& hex) {
        // The answer is delivered before this returns, so the engine's reaction can be read from
        // Written() right away.
        device.inject(ParseHex(hex));
        device.pump();
    }
};

TEST(DumpUpload, AnswersNamingAnotherPacketChangeNothing) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(300), "SYS", "x.sys", DumpUploadStart::kAtOnce));
    rig.Written();
    rig.Answer("F0 7E 00 7F 05 F7");  // an ACK for a packet that was never sent
    EXPECT_TRUE(rig.Written().empty());
    rig.Answer("F0 7E 00 7F 00 F7");  // the header's
    auto w = rig.Written();
    ASSERT_EQ(w.size(), 1u);
    ASSERT_TRUE(IsPacket(w[0]));
    // The header and the first packet are both acknowledged with number 0. The ACK just given
    // counts for the header, and the next one with the same number counts for this packet.
    EXPECT_EQ(w[0][5], 0);
    // Packet 0 is the one outstanding, so neither an ACK nor a NAK for 1 may move the upload on or
    // cause a repeat.
    rig.Answer("F0 7E 00 7F 01 F7");  // a stray one
    rig.Answer("F0 7E 00 7E 01 F7");
    EXPECT_TRUE(rig.Written().empty());
    // A dump header arriving now is not a download and leaves the file being sent alone.
    rig.Answer("F0 7E 00 07 01 00 41 4C 4C 20 10 00 00 00 F7");
    rig.Answer("F0 7E 00 7F 00 F7");
    w = rig.Written();
    ASSERT_EQ(w.size(), 1u);
    // Packet 1 starts at byte 112 of the 300 and is full; it also shows that the dump header in
    // between did not replace the data being sent.
    EXPECT_EQ(w[0], BuildDumpPacket(1, Pattern(300).data() + 112, 112));
    rig.engine.Cancel();
}

TEST(DumpUpload, ARefusedHeaderIsSentAgainAFewTimesOnly) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(10), "SYS", "x.sys", DumpUploadStart::kAtOnce));
    rig.Written();
    // Three refusals, three repeats: together with the first send the header goes out four times,
    // the same limit as for a packet.
    for (int i = 0; i < 3; ++i) {
        rig.Answer("F0 7E 00 7E 00 F7");
        auto w = rig.Written();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_TRUE(IsHeader(w.back()));
    }
    // The fourth refusal ends the transfer from inside the delivery, with no deadline to wait for.
    rig.Answer("F0 7E 00 7E 00 F7");
    EXPECT_FALSE(rig.engine.running());
    EXPECT_EQ(rig.engine.result(), TransferResult::kFailed);
    EXPECT_EQ(rig.Written().back(), ParseHex("F0 7E 00 7D 00 F7"));
}

TEST(DumpUpload, AReadyReportCountsOnlyWhileTheUploadWaitsForIt) {
    ScriptedRig rig;
    rig.Answer("F0 M 2F 01 7D F7");  // nothing runs
    EXPECT_TRUE(rig.Written().empty());
    ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(10), "SYS", "x.sys", DumpUploadStart::kAtOnce));
    rig.Written();
    rig.Answer("F0 M 2F 01 7D F7");  // the header is already out: no second one
    EXPECT_TRUE(rig.Written().empty());
    rig.engine.Cancel();
    // The same report that was ignored twice now releases the header, because this start mode asks
    // for it first.
    ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(10), "SYS", "x.sys", DumpUploadStart::kAskReady));
    EXPECT_EQ(rig.Written().back(), ParseHex("F0 M 2F 00 7D F7"));
    rig.Answer("F0 M 2F 01 7D F7");
    EXPECT_TRUE(IsHeader(rig.Written().at(0)));
    rig.engine.Cancel();
}

TEST(TransferEngine, MessagesThatAreNotAboutTransfersGoOn) {
    TransferRig rig;
    rig.Link();
    rig.Deliver({0xF0, kDefaultManufacturerId, 0x2F, 0x01, 0x50, 0x01, 0xF7});  // store result
    rig.Deliver({0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7});                          // a stray ACK
    // The store result is passed on to the attached handler. The ACK is not, although no transfer
    // is running: handshakes stop at the engine.
    EXPECT_EQ(rig.others, std::vector<MessageKind>{MessageKind::kStoreResult});
}

// A second transfer is turned away at once, whichever kind it is, and the first goes on
// undisturbed. The refused calls open no progress box, hence the single "open" event.
TEST(TransferEngine, OneTransferAtATime) {
    ScriptedRig rig;
    ASSERT_TRUE(rig.engine.StartDumpUpload(Pattern(10), "SYS", "x.sys", DumpUploadStart::kAtOnce));
    EXPECT_FALSE(rig.engine.StartDumpDownload("ALL"));
    EXPECT_FALSE(rig.engine.StartRawUpload(Pattern(10)));
    EXPECT_EQ(rig.engine.RunConfigUpload({}), TransferResult::kFailed);
    EXPECT_TRUE(rig.engine.running());
    EXPECT_EQ(rig.view.Of("open").size(), 1u);
    rig.engine.Cancel();
}

}  // namespace
}  // namespace harmovel::test
