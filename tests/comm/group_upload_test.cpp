// A group of voices and erase steps against the simulated organ, and waits with a deadline.
#include "comm/group_upload.h"

#include <gtest/gtest.h>

#include "comm/organ_wait.h"
#include "comm/transfer_texts.h"
#include "model/format.h"
#include "transfer_rig.h"

namespace harmovel::test {
namespace {

// Plays the part of the files, the eraser and the user for a group upload. Every callback adds one
// line to the log, so a test can compare the exact order of the steps.
struct Hooks : GroupUploadHooks {
    std::vector<std::string> log;
    bool eraseOk = true;
    std::map<std::string, Read> reads;  // by file name; kRead when absent
    bool goOn = true;
    bool eraseOrgan(int argument) override {
        log.push_back("erase " + std::to_string(argument));
        return eraseOk;
    }
    Read ReadVoice(const GroupUploadStep& v, Bytes* data) override {
        log.push_back("read " + v.fileName);
        // A scripted result returns before any data is filled in. Other voices get 300 bytes that
        // depend on the length of the file name, 9 for Flute.key and 8 for Oboe.key.
        auto it = reads.find(v.fileName);
        if (it != reads.end()) return it->second;
        *data = Pattern(300, static_cast<uint32_t>(v.fileName.size()));
        return Read::kRead;
    }
    bool ContinueAfterFailure(const GroupUploadStep& v) override {
        log.push_back("failed " + v.fileName);
        return goOn;
    }
    void LeftOut(const GroupUploadStep& v) override { log.push_back("left out " + v.fileName + ": " + v.note); }
};

GroupUploadStep Voice(const std::string& name, int stop, const char* kind = "KEY") {
    GroupUploadStep s;
    s.fileName = name;
    // The stop number is appended as one raw character, not as digits: stop 20 gives "KEY"
    // followed by the byte 20.
    s.type = std::string(kind) + static_cast<char>(stop);
    // This text, not the bare file name, is what the organ receives as the name of the file.
    s.displayName = name + " (x/y)";
    return s;
}

GroupUploadStep Erase(int argument) {
    GroupUploadStep s;
    s.kind = GroupUploadStep::Kind::kErase;
    s.eraseArgument = argument;
    return s;
}

TEST(GroupUpload, StepsRunInOrderAndAFailedVoiceAsksWhetherToGoOn) {
    TransferRig rig;
    rig.Link();
    // One stop each from sections 1, 2 and 0. The one from section 0 serves as the target that the
    // organ refuses for a KEY voice.
    const int a = rig.organ.sections[1].voices[0].entry.stopNumber;
    const int b = rig.organ.sections[2].voices[0].entry.stopNumber;
    const int pedal = rig.organ.sections[0].voices[0].entry.stopNumber;
    Hooks hooks;
    // A skipped read counts as skipped, not as failed, so the user is not asked whether to go on.
    hooks.reads["missing.key"] = GroupUploadHooks::Read::kSkip;
    rig.Written();
    GroupUploadResult r = RunGroupUpload(
        rig.engine, rig.link,
        {Erase(0), Voice("Flute.key", a), Voice("missing.key", b), Voice("Wrong.key", pedal), Voice("Oboe.key", b)},
        hooks);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"erase 0", "read Flute.key", "read missing.key", "read Wrong.key",
                                                   "failed Wrong.key", "read Oboe.key"}));
    // Of the four voices, Flute and Oboe load, missing.key is skipped and Wrong.key fails. The
    // erase step appears in none of the counts.
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(FieldText(rig.link.organ()->findByStop(a)->name), "Flute");
    EXPECT_EQ(FieldText(rig.link.organ()->findByStop(b)->name), "Oboe");
    const auto& files = rig.organ.fileDump().filesReceived;
    // Three files, not two: Wrong.key is sent in full and recorded by the organ before it is
    // refused with error 14.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "Flute.key (x/y)");
    EXPECT_EQ(rig.view.organErrors, std::vector<int>{14});
}

TEST(GroupUpload, AVoiceTheOrganCannotTakeIsLeftOutInItsTurnAndTheOthersGo) {
    TransferRig rig;
    rig.Link();
    const int a = rig.organ.sections[1].voices[0].entry.stopNumber;
    const int b = rig.organ.sections[2].voices[0].entry.stopNumber;
    // Such a step needs neither type nor data. It is only reported through LeftOut() when its turn
    // comes, and its file is not read.
    GroupUploadStep left;
    left.kind = GroupUploadStep::Kind::kLeaveOut;
    left.fileName = "Tuba.key";
    left.note = "stop 17: not a voice stop of this organ, skipped";
    Hooks hooks;
    GroupUploadResult r = RunGroupUpload(rig.engine, rig.link, {Voice("Flute.key", a), left, Voice("Oboe.key", b)}, hooks);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"read Flute.key",
                                                   "left out Tuba.key: stop 17: not a voice stop of this organ, skipped",
                                                   "read Oboe.key"}));
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.failed, 0);
    // A voice left out is not counted as skipped; its note goes into r.leftOut instead.
    EXPECT_EQ(r.skipped, 0);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.leftOut, std::vector<std::string>{left.note});
    EXPECT_EQ(rig.organ.fileDump().filesReceived.size(), 2u) << "nothing of the voice left out went";
}

TEST(GroupUpload, AFailedEraseOrANoEndsTheGroup) {
    TransferRig rig;
    rig.Link();
    const int a = rig.organ.sections[1].voices[0].entry.stopNumber;
    const int pedal = rig.organ.sections[0].voices[0].entry.stopNumber;
    Hooks hooks;
    // The erase between the two voices fails, so A.key stays loaded and B.key is not even read.
    hooks.eraseOk = false;
    GroupUploadResult r = RunGroupUpload(rig.engine, rig.link, {Voice("A.key", a), Erase(3), Voice("B.key", a)}, hooks);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"read A.key", "erase 3"}));

    Hooks no;
    no.goOn = false;
    r = RunGroupUpload(rig.engine, rig.link, {Voice("W.key", pedal), Voice("B.key", a)}, no);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(no.log, (std::vector<std::string>{"read W.key", "failed W.key"}));

    Hooks stop;
    // A read that says stop ends the group without the question: the log has no "failed" line,
    // unlike the case above.
    stop.reads["A.key"] = GroupUploadHooks::Read::kStop;
    r = RunGroupUpload(rig.engine, rig.link, {Voice("A.key", a), Voice("B.key", a)}, stop);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(stop.log, std::vector<std::string>{"read A.key"});
}

struct RecordingWaitView : WaitView {
    std::vector<std::string> log;
    void OpenWait(std::string_view c) override { log.push_back("open " + std::string(c)); }
    void CloseWait() override { log.push_back("close"); }
    void ShowWaitError(std::string_view t) override { log.push_back("error " + std::string(t)); }
};


// Runs one wait object three times in a row, so each run also shows that nothing of the run before
// it is left over. Times add up on the host's clock: 300 ms, then 400, then 5400.
TEST(OrganWait, EndsWithTheAnswerTheUserOrTheDeadline) {
    TestHost host;
    HostTransferHost th(host);
    RecordingWaitView view;
    COrganWait wait(th, view);

    // The answer is due at 300 ms, well before the limit of 5000, so the wait must end at exactly
    // 300.
    host.StartTimer(300, platform::TimerKind::kOneShot, [&] { wait.Answer(); });
    EXPECT_EQ(wait.Run("  Storing:  Please, Wait...", 5000), COrganWait::Outcome::kAnswered);
    EXPECT_EQ(host.Now(), 300);
    EXPECT_EQ(view.log, (std::vector<std::string>{"open   Storing:  Please, Wait...", "close"}));

    view.log.clear();
    wait.Answer();  // no wait runs: nothing happens, and the next wait is not over before it starts
    host.StartTimer(100, platform::TimerKind::kOneShot, [&] { wait.Close(); });
    EXPECT_EQ(wait.Run("x", 5000), COrganWait::Outcome::kClosed);
    EXPECT_EQ(host.Now(), 400);

    view.log.clear();
    EXPECT_EQ(wait.Run("  Erasing:  Please, Wait...", 5000), COrganWait::Outcome::kTimedOut);
    // The third wait starts at 400 and runs its full 5000 ms. The error text names the limit in
    // seconds, hence the 5, and is shown after the box has closed.
    EXPECT_EQ(host.Now(), 5400);
    EXPECT_EQ(view.log, (std::vector<std::string>{"open   Erasing:  Please, Wait...", "close",
                                                  "error " + FormatText(transfer_text::kNoResultFormat, 5)}));
    // The first two waits ended early, so this also proves that their deadline timers were
    // stopped.
    EXPECT_EQ(host.RunningTimers(), 0u);
}

}  // namespace
}  // namespace harmovel::test
