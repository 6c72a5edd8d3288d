// The maintenance commands against the simulated organ, on the test host's virtual clock.
#include "comm/maintenance.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/format.h"
#include "model/layouts.h"
#include "support/hex.h"
#include "support/link_fixture.h"
#include "support/test_host.h"

namespace harmovel::test {
namespace {

// The manufacturer byte for messages written as byte lists; in the ParseHex strings the letter M
// stands in the same place.
constexpr uint8_t M = kDefaultManufacturerId;

// The user in front of the screen: answers questions from a script, closes boxes when told to,
// and keeps a log of everything shown, in order.
class ScriptedMaintenanceScreen : public MaintenanceScreen {
  public:
    explicit ScriptedMaintenanceScreen(TestHost& host) : host_(host) {}

    std::vector<std::string> log;
    std::deque<bool> answers;        // Yes / No, in turn; an unscripted question fails
    int64_t closeWaitAfterMs = -1;   // the user closes the wait box this long after it opened
    int64_t exitCaptureAfterMs = -1; // the user presses EXIT this long after the box opened
    bool exitWhenCaptureAnswered = true;   // ... or as soon as line 2 has the organ's answer

    bool waitShown = false;
    bool captureShown = false;

    bool AskQuestion(std::string_view text) override {
        log.push_back("question: " + std::string(text));
        // front() on an empty deque is undefined, so a missing answer is reported as a test
        // failure and taken as No.
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text;
            return false;
        }
        bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void ShowNotice(std::string_view text) override { log.push_back("notice: " + std::string(text)); }

    void ShowWaitBox(Wait what) override {
        log.push_back(what == Wait::kStoring ? "wait: storing" : "wait: erasing");
        waitShown = true;
        waitOpenedAt_ = host_.Now();
    }
    // The user's click is not an event but is worked out from the clock at each poll: with 800,
    // the answer turns true 800 ms after the box opened. A negative value means the user never
    // closes it.
    bool WaitBoxClosedByUser() const override {
        return waitShown && closeWaitAfterMs >= 0 && host_.Now() - waitOpenedAt_ >= closeWaitAfterMs;
    }
    void CloseWaitBox() override {
        log.push_back("wait closed");
        waitShown = false;
    }

    void ShowCaptureBox(std::string_view voiceName) override {
        log.push_back("capture: " + std::string(voiceName));
        captureShown = true;
        // Forgets the answer of an earlier capture; otherwise the new box would count as closed at
        // its first poll.
        captureAnswered_ = false;
        captureOpenedAt_ = host_.Now();
    }
    void ShowIdCaptured() override {
        log.push_back("captured");
        captureAnswered_ = true;
    }
    void ShowIdAlreadyUsed(int tab) override {
        log.push_back("already used by " + std::to_string(tab));
        captureAnswered_ = true;
    }
    // The time-out counts as an answer too, so with exitWhenCaptureAnswered the user leaves the
    // box after it just as after a real result.
    void ShowCaptureNoAnswer() override {
        log.push_back("capture: no answer");
        captureAnswered_ = true;
    }
    // With exitWhenCaptureAnswered the first answer is enough to close the box. Without it only
    // the time since opening counts, which lets a test keep the box open past an answer or a
    // time-out.
    bool CaptureBoxClosedByUser() const override {
        if (!captureShown) return false;
        if (exitWhenCaptureAnswered && captureAnswered_) return true;
        return exitCaptureAfterMs >= 0 && host_.Now() - captureOpenedAt_ >= exitCaptureAfterMs;
    }
    // The capture box normally ends by the user's EXIT. The log line makes a box closed by the
    // command itself show up in the compared logs.
    void CloseCaptureBox() override { log.push_back("capture closed"); }

    void ShowStopLabel(int stopNumber, std::string_view label) override {
        log.push_back("label " + std::to_string(stopNumber) + ": " + std::string(label));
    }

  private:
    TestHost& host_;
    int64_t waitOpenedAt_ = 0;
    int64_t captureOpenedAt_ = 0;
    bool captureAnswered_ = false;
};

// A linked editor: the organ link, the maintenance commands and the user, with the organ's
// answers delivered at every round of a modal run.
struct MaintenanceRig {
    explicit MaintenanceRig(const sim::SimConfig& config = ModelConfig(0x6B, 0x00))
        : rig(config), screen(host), maintenance(rig.link, screen, host) {
        // This is the route by which the organ's store, erase and capture results reach the
        // commands; a waiting command depends on it.
        rig.link.SetOtherHandler([this](MessageKind k, std::span<const uint8_t> m) { maintenance.OnMessage(k, m); });
        host.modalPump = [this] {
            // The hook runs ahead of the pump, so what it injects or pushes is delivered in the
            // same round, at the same clock time.
            if (pumpHook) pumpHook();
            rig.device.pump();
        };
        rig.Link();
        // Linking has its own traffic; dropping it here lets Sent() show the test's messages
        // alone.
        rig.device.clearWritten();
    }

    // Makes the voice of `stop` the selected voice, as a click on its tab does.
    VoiceEntry& Select(int stop) {
        // The stop must belong to a voice of the linked organ, since callers get a reference and
        // not a pointer.
        VoiceEntry* v = rig.link.organ()->findByStop(stop);
        EXPECT_NE(v, nullptr) << "stop " << stop;
        rig.link.SetSelectedVoice(v);
        return *v;
    }
    // The fourth voice stop, chosen for no special property; at() throws if an organ model has
    // fewer.
    VoiceEntry& SelectSome() { return Select(rig.organ.voiceStops().at(3)); }

    // What the editor sent, message by message.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> out;
        Bytes cur;
        for (uint8_t b : rig.device.written()) {
            // A start byte discards whatever was collected before it, and a message is passed on
            // only at its end byte. A message cut short therefore never appears in the result.
            if (b == 0xF0) cur.clear();
            cur.push_back(b);
            if (b == 0xF7) out.push_back(cur);
        }
        return out;
    }
    // Looks for the request that makes the organ report its voices again. It may stand anywhere
    // among the messages, so tests can use this where other traffic is mixed in.
    bool SentVoiceRequest() const {
        for (const Bytes& m : Sent())
            if (m == ParseHex("F0 M 2F 00 05 F7")) return true;
        return false;
    }
    // Takes away both the link and the organ model, as if no organ had been linked.
    void Unlink() {
        rig.link.ClearLinked();
        rig.link.ForgetOrgan();
    }

    // The host comes first because the screen keeps a reference to it and the commands are built
    // with it. The commands come after the link and the screen for the same reason.
    TestHost host;
    LinkRig rig;
    ScriptedMaintenanceScreen screen;
    CMaintenance maintenance;
    std::function<void()> pumpHook;
};

using R = MaintenanceResult;

// ---- Organ finishings -----------------------------------------------------------------------

TEST(Maintenance, FinishingsAskTheirQuestionAndSendOnlyOnYes) {
    struct Case {
        const char* what;
        std::function<R(CMaintenance&)> run;
        std::string question;
        const char* message;
    };
    // The question shows the location as the user counts it, from 1, while the message carries it
    // from 0: location 3 asks about "3" and sends 02 as its last data byte.
    auto store = [](int n) { return FormatText(CMaintenance::kStoreFinishingQuestion, n); };
    auto recall = [](int n) { return FormatText(CMaintenance::kRecallFinishingQuestion, n); };
    const Case cases[] = {
        {"store 1", [](CMaintenance& m) { return m.storeFinishing(1); }, store(1), "F0 M 2F 56 00 F7"},
        {"store 3", [](CMaintenance& m) { return m.storeFinishing(3); }, store(3), "F0 M 2F 56 02 F7"},
        {"store 4", [](CMaintenance& m) { return m.storeFinishing(4); }, store(4), "F0 M 2F 56 03 F7"},
        {"recall 1", [](CMaintenance& m) { return m.recallFinishing(1); }, recall(1), "F0 M 2F 57 00 F7"},
        {"recall 4", [](CMaintenance& m) { return m.recallFinishing(4); }, recall(4), "F0 M 2F 57 03 F7"},
        {"store factory", [](CMaintenance& m) { return m.storeFactorySettings(); },
         CMaintenance::kStoreFactoryQuestion, "F0 M 2F 58 F7"},
        {"recall factory", [](CMaintenance& m) { return m.recallFactorySettings(); },
         CMaintenance::kRecallFactoryQuestion, "F0 M 2F 59 F7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaintenanceRig t;
        // The same command runs twice on one rig, first answered No and then Yes. Any message
        // after the first run, or a second one after Yes, would fail the comparison.
        t.screen.answers = {false, true};
        EXPECT_EQ(c.run(t.maintenance), R::kDeclined);
        EXPECT_TRUE(t.Sent().empty()) << "No sends nothing";
        EXPECT_EQ(c.run(t.maintenance), R::kDone);
        EXPECT_EQ(t.Sent(), std::vector<Bytes>{ParseHex(c.message)});
        EXPECT_EQ(t.screen.log, (std::vector<std::string>{"question: " + c.question, "question: " + c.question}));
    }
}

TEST(Maintenance, FinishingQuestionTextsNameTheLocation) {
    // The texts are spelled out here, with the blank before the line break and the one at the end.
    // The other tests use the constants and would follow a change unnoticed.
    EXPECT_EQ(FormatText(CMaintenance::kStoreFinishingQuestion, 3),
              "The current organ finishing will be stored to location:3. \nDo you want to proceed? ");
    EXPECT_EQ(FormatText(CMaintenance::kRecallFinishingQuestion, 2),
              "The current organ finishing will be recalled from location:2. \nDo you want to proceed? ");
}

TEST(Maintenance, FinishingsWithoutALinkSayWhyAndAskNothing) {
    MaintenanceRig t;
    // No answers are scripted, so a question asked before the link is checked would fail the test
    // by itself.
    t.Unlink();
    EXPECT_EQ(t.maintenance.storeFinishing(2), R::kNotLinked);
    EXPECT_EQ(t.maintenance.recallFactorySettings(), R::kNotLinked);
    EXPECT_TRUE(t.Sent().empty());
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{std::string("notice: ") + CMaintenance::kNotLinkedText,
                                                     std::string("notice: ") + CMaintenance::kNotLinkedText}));
    // Locations outside 1..4 are no command at all.
    MaintenanceRig u;
    // This rig is linked, so the refusal can only come from the location. It comes without a
    // notice, unlike the missing link.
    EXPECT_EQ(u.maintenance.storeFinishing(0), R::kInvalid);
    EXPECT_EQ(u.maintenance.recallFinishing(5), R::kInvalid);
    EXPECT_TRUE(u.screen.log.empty());
    EXPECT_TRUE(u.Sent().empty());
}

// ---- Store to organ -------------------------------------------------------------------------

TEST(Maintenance, StoreWaitsForTheOrgansResult) {
    MaintenanceRig t;
    t.SelectSome();
    // The call returns only when the wait is over: it sends the request, opens the box and runs
    // modally while the pump delivers the organ's result, then closes the box.
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kDone);
    EXPECT_EQ(t.Sent(), std::vector<Bytes>{ParseHex("F0 M 2F 00 50 F7")});
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"wait: storing", "wait closed"}));
    EXPECT_EQ(t.rig.organ.stores, 1);
    EXPECT_FALSE(t.maintenance.waiting());
    EXPECT_EQ(t.host.RunningTimers(), 0u) << "the time-out is stopped";

    // A second store reuses the box.
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kDone);
    EXPECT_EQ(t.rig.organ.stores, 2);
}

TEST(Maintenance, StoreFailureIsShownAfterTheBoxCloses) {
    MaintenanceRig t;
    t.rig.organ.faults().storeFails = true;
    t.SelectSome();
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kRefused);
    // The notice has to come after "wait closed", so that the error does not appear on top of a
    // box that is still waiting.
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"wait: storing", "wait closed",
                                                     std::string("notice: ") + CMaintenance::kStoreErrorText}));
}

TEST(Maintenance, StoreWithoutAVoiceSendsNothingAndSaysWhy) {
    MaintenanceRig t;
    t.rig.link.SetSelectedVoice(nullptr);
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kNoVoice);
    EXPECT_TRUE(t.Sent().empty());
    EXPECT_EQ(t.host.modalRuns, 0) << "no wait box";
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{std::string("notice: ") + CMaintenance::kNoVoiceText}));
}

TEST(Maintenance, StoreWithoutALinkSendsNothing) {
    MaintenanceRig t;
    // A voice is selected before the link goes, so that the result tells of the link and not of a
    // missing voice.
    t.SelectSome();
    t.Unlink();
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kNotLinked);
    EXPECT_TRUE(t.Sent().empty());
    EXPECT_EQ(t.host.modalRuns, 0);
}

TEST(Maintenance, StoreGivesUpWhenTheOrganStaysSilent) {
    MaintenanceRig t;
    // Three different limits, so that the 5000 ms measured below can only be the first of them,
    // the one for storing.
    t.maintenance.SetTimeouts({5000, 7000, 9000});
    t.rig.organ.faults().ignoreMaintenance = true;
    t.SelectSome();
    const int64_t start = t.host.Now();
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kNoAnswer);
    EXPECT_EQ(t.host.Now() - start, 5000);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"wait: storing", "wait closed",
                                                     std::string("notice: ") + CMaintenance::kNoAnswerText}));
    // The answer that comes too late finds nothing waiting; the next store gets its own answer.
    t.rig.Deliver({0xF0, M, 0x2F, 0x01, 0x50, 0x00, 0xF7});
    t.rig.organ.faults().ignoreMaintenance = false;
    t.screen.log.clear();
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kDone);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"wait: storing", "wait closed"}));
}

TEST(Maintenance, StoreBoxClosedByTheUserIsNoSuccess) {
    MaintenanceRig t;
    t.rig.organ.faults().ignoreMaintenance = true;
    // The organ is silent and the user leaves after 1200 ms. Nothing is known about the store
    // then, so the result is neither done nor refused and no notice follows.
    t.screen.closeWaitAfterMs = 1200;
    t.SelectSome();
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kClosed);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"wait: storing", "wait closed"}));
}

TEST(Maintenance, OnlyTheAwaitedResultEndsTheWait) {
    MaintenanceRig t;
    t.maintenance.SetTimeouts({3000, 3000, 3000});
    // The organ's own answer is held back, so only the injected messages could end the wait.
    t.rig.organ.faults().ignoreMaintenance = true;
    t.SelectSome();
    // An erase result and a store result of the wrong length arrive while the store waits.
    int round = 0;
    t.pumpHook = [&] {
        // By the second round the wait is under way, so the messages meet a store that is really
        // waiting. A valid store result has one status byte after 50; this one has none.
        if (++round == 2) {
            t.rig.device.inject({0xF0, M, 0x2F, 0x01, 0x51, 0x00, 0x00, 0xF7});
            t.rig.device.inject({0xF0, M, 0x2F, 0x01, 0x50, 0xF7});
        }
    };
    EXPECT_EQ(t.maintenance.storeToOrgan(), R::kNoAnswer);
    // Results with nothing waiting are taken and dropped.
    EXPECT_TRUE(t.maintenance.OnMessage(MessageKind::kStoreResult, ParseHex("F0 M 2F 01 50 01 F7")));
    // The return value tells whether the message was one for these commands. A voice report is
    // not, even though no command is waiting.
    EXPECT_FALSE(t.maintenance.OnMessage(MessageKind::kVoiceReport, ParseHex("F0 M 2F 01 05 F7")));
}

// ---- Erase ----------------------------------------------------------------------------------

TEST(Maintenance, EraseSucceedsOnlyWhenTheOrganSaysSo) {
    struct Case {
        const char* what;
        int eraseError;
        bool silent;
        int64_t closeAfter;
        bool linked;
        R result;
        std::vector<std::string> log;
    };
    const std::string wait = "wait: erasing", closed = "wait closed";
    const std::string error = std::string("notice: ") + CMaintenance::kEraseErrorText;
    const std::string noAnswer = std::string("notice: ") + CMaintenance::kNoAnswerText;
    const std::string notLinked = std::string("notice: ") + CMaintenance::kNotLinkedText;
    // Every error code other than 0 is a refusal, so 20 and 1 both give the same result and the
    // same notice. A closeAfter of -1 means the user leaves the box alone.
    const Case cases[] = {
        {"erased", 0, false, -1, true, R::kDone, {wait, closed}},
        {"organ error", 20, false, -1, true, R::kRefused, {wait, closed, error}},
        {"error code 1", 1, false, -1, true, R::kRefused, {wait, closed, error}},
        {"closed by the user", 0, true, 800, true, R::kClosed, {wait, closed}},
        {"no answer", 0, true, -1, true, R::kNoAnswer, {wait, closed, noAnswer}},
        {"not linked", 0, false, -1, false, R::kNotLinked, {notLinked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaintenanceRig t;
        t.rig.organ.faults().eraseError = c.eraseError;
        t.rig.organ.faults().ignoreMaintenance = c.silent;
        t.screen.closeWaitAfterMs = c.closeAfter;
        if (!c.linked) t.Unlink();
        EXPECT_EQ(t.maintenance.eraseArea(9), c.result);
        EXPECT_EQ(t.screen.log, c.log);
        // The area goes out unchanged as the last data byte, 09 for area 9. Without a link there
        // must be no message at all.
        EXPECT_EQ(t.Sent(), c.linked ? std::vector<Bytes>{ParseHex("F0 M 2F 00 51 09 F7")} : std::vector<Bytes>{});
        // What a group upload sees: only the organ's success counts.
        t.screen.log.clear();
        t.rig.device.clearWritten();
        // The command runs a second time under the same conditions; the user's 800 ms count again
        // from the new box. Closed, silent and refused erases all become false here.
        EXPECT_EQ(t.maintenance.eraseOrgan(9), c.result == R::kDone);
    }
}

TEST(Maintenance, EraseNeedsNoVoiceButAnAreaInRange) {
    MaintenanceRig t;
    t.rig.link.SetSelectedVoice(nullptr);
    EXPECT_TRUE(t.maintenance.eraseOrgan(0));
    // A data byte of such a message has seven bits, so 127 is the largest area that can be sent;
    // 128 and -1 are refused below before anything goes out.
    EXPECT_TRUE(t.maintenance.eraseOrgan(127));
    EXPECT_EQ(t.rig.organ.erasedAreas, (std::vector<int>{0, 127}));
    t.rig.device.clearWritten();
    EXPECT_EQ(t.maintenance.eraseArea(128), R::kInvalid);
    EXPECT_EQ(t.maintenance.eraseArea(-1), R::kInvalid);
    EXPECT_TRUE(t.Sent().empty());
}

// ---- Capture ID -----------------------------------------------------------------------------

TEST(Maintenance, CaptureShowsTheAnswerAndHasTheVoicesReportedAgain) {
    MaintenanceRig t;
    VoiceEntry& v = t.SelectSome();
    // The name is copied before the capture, because the voice reports asked for at its end may
    // rewrite the entry that v refers to.
    const std::string name = FieldText(v.name);
    EXPECT_EQ(t.maintenance.captureId(), R::kDone);
    std::vector<Bytes> sent = t.Sent();
    ASSERT_GE(sent.size(), 2u);
    // Capture sends the stop counted from 0, so stop 12 would go out as 11. The request for the
    // voices comes second, once the organ has accepted the capture.
    EXPECT_EQ(sent[0], (Bytes{0xF0, M, 0x2F, 0x00, 0x40, static_cast<uint8_t>(v.stopNumber - 1), 0xF7}));
    EXPECT_EQ(sent[1], ParseHex("F0 M 2F 00 05 F7"));
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"capture: " + name, "captured"}));
    EXPECT_EQ(t.rig.organ.remoteRegisterOfStop.count(v.stopNumber), 1u);
    EXPECT_EQ(t.host.RunningTimers(), 0u);
}

TEST(Maintenance, CaptureOfARegisterInUseNamesTheTab) {
    sim::SimConfig config = ModelConfig(0x6B, 0x00);
    // The organ counts the tab from 0 and the screen from 1: 4 here is shown as "already used by
    // 5" below.
    config.faults.captureAlreadyUsedBy = 4;
    MaintenanceRig t(config);
    VoiceEntry& v = t.SelectSome();
    EXPECT_EQ(t.maintenance.captureId(), R::kRefused);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"capture: " + FieldText(v.name), "already used by 5"}));
    // A refused capture changes nothing at the organ, so there is no reason to ask for the voices
    // again.
    EXPECT_FALSE(t.SentVoiceRequest());
}

TEST(Maintenance, CaptureWaitsForTheOrganistAtTheRemoteRegister) {
    MaintenanceRig t;
    // Makes the organ hold its answer until pushRemoteRegister() is called.
    t.rig.organ.faults().captureWaitsForPush = true;
    VoiceEntry& v = t.SelectSome();
    // The organist pushes the remote register 4 s after the box opened.
    const int64_t start = t.host.Now();
    t.pumpHook = [&] {
        // The comparison for equality needs a clock that stops at exactly 4000 ms, which the
        // host's virtual clock does; the register is then pushed in that round.
        if (t.host.Now() - start == 4000) t.rig.organ.pushRemoteRegister(77);
    };
    EXPECT_EQ(t.maintenance.captureId(), R::kDone);
    // The push, the delivery of the result and the user's EXIT all fall in the same round, so no
    // further time may pass.
    EXPECT_EQ(t.host.Now() - start, 4000);
    EXPECT_EQ(t.rig.organ.remoteRegisterOfStop.at(v.stopNumber), 77);
    EXPECT_TRUE(t.SentVoiceRequest());
}

TEST(Maintenance, CaptureWithoutAnAnswerSaysSoAndWaitsForExit) {
    MaintenanceRig t;
    // All three limits lie before the user's EXIT at 10000 ms, so the time-out is reported while
    // the box is still open.
    t.maintenance.SetTimeouts({1000, 1000, 6000});
    t.rig.organ.faults().captureWaitsForPush = true;
    t.screen.exitWhenCaptureAnswered = false;
    t.screen.exitCaptureAfterMs = 10000;
    VoiceEntry& v = t.SelectSome();
    const int64_t start = t.host.Now();
    // The result is still "no answer" although it was the user who closed the box in the end: the
    // time-out came first and decides.
    EXPECT_EQ(t.maintenance.captureId(), R::kNoAnswer);
    EXPECT_EQ(t.host.Now() - start, 10000) << "the box stays until EXIT";
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"capture: " + FieldText(v.name), "capture: no answer"}));
}

TEST(Maintenance, CaptureResultAfterExitChangesNothingShownButIsTaken) {
    MaintenanceRig t;
    t.rig.organ.faults().captureWaitsForPush = true;
    t.screen.exitWhenCaptureAnswered = false;
    t.screen.exitCaptureAfterMs = 500;
    VoiceEntry& v = t.SelectSome();
    EXPECT_EQ(t.maintenance.captureId(), R::kClosed);
    // Leaving the box does not cancel the capture at the organ. The command stays marked as
    // started, so that a late result is still accepted.
    EXPECT_TRUE(t.maintenance.captureStarted());
    t.rig.device.clearWritten();
    // The register is pushed after EXIT.
    ASSERT_TRUE(t.rig.organ.pushRemoteRegister(12));
    t.rig.device.pump();
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"capture: " + FieldText(v.name)}));
    // The late result shows nothing on the screen, but the voices are requested again because the
    // organ's assignment has changed.
    EXPECT_TRUE(t.SentVoiceRequest());
}

TEST(Maintenance, CaptureResultsNobodyAskedForAndOddResultsChangeNothing) {
    MaintenanceRig t;
    // The same kind of result as after a capture, but none was started here, so it must cause
    // neither a display nor a request.
    t.rig.Deliver({0xF0, M, 0x2F, 0x01, 0x40, 0x00, 0x03, 0xF7});
    EXPECT_FALSE(t.SentVoiceRequest());
    EXPECT_TRUE(t.screen.log.empty());

    t.rig.organ.faults().ignoreMaintenance = true;
    t.maintenance.SetTimeouts({1000, 1000, 2000});
    t.screen.exitWhenCaptureAnswered = false;
    t.screen.exitCaptureAfterMs = 3000;
    t.SelectSome();
    int round = 0;
    t.pumpHook = [&] {
        // The first byte after 40 is 02 here, where the result above had 00. Such a result is
        // dropped and the wait goes on until its time-out, with EXIT at 3000 ms.
        if (++round == 3) t.rig.device.inject({0xF0, M, 0x2F, 0x01, 0x40, 0x02, 0x03, 0xF7});
    };
    EXPECT_EQ(t.maintenance.captureId(), R::kNoAnswer);
    ASSERT_EQ(t.screen.log.size(), 2u);
    EXPECT_EQ(t.screen.log[1], "capture: no answer");
    EXPECT_FALSE(t.SentVoiceRequest());
}

TEST(Maintenance, CaptureWithoutAVoiceSendsNothingAndOpensNoBox) {
    MaintenanceRig t;
    t.rig.link.SetSelectedVoice(nullptr);
    EXPECT_EQ(t.maintenance.captureId(), R::kNoVoice);
    EXPECT_TRUE(t.Sent().empty());
    EXPECT_EQ(t.host.modalRuns, 0);
    // Had the capture been marked as started, a stray result arriving later would be taken for its
    // answer.
    EXPECT_FALSE(t.maintenance.captureStarted());
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{std::string("notice: ") + CMaintenance::kNoVoiceText}));
}

// ---- Split mode, change voice, manual sorting -------------------------------------------------

TEST(Maintenance, SplitModeIsSentRecordedAndTheVoicesAskedForAgain) {
    struct Case {
        int k;
        uint8_t channelMode;
    };
    // 0 and 14 are the ends of the menu, both with channel mode 0; the third case uses channel
    // mode 1, where the split mode also sets the voice's channel.
    for (const Case c : {Case{0, 0}, Case{14, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.k);
        MaintenanceRig t;
        if (c.channelMode) {
            // The mode has to be set on both sides: the message tells the editor, the assignment
            // below tells the simulated organ. Otherwise its later voice reports would disagree
            // with the editor.
            t.rig.Deliver({0xF0, M, 0x2F, 0x55, c.channelMode, 0xF7});
            t.rig.organ.splitChannelMode = c.channelMode;
            t.rig.device.clearWritten();
        }
        VoiceEntry& v = t.SelectSome();
        // Channel and stop are copied now, because both the command and the reports that follow
        // can change the record.
        const uint8_t channel = v.channel;
        const int stop = v.stopNumber;
        EXPECT_EQ(t.maintenance.setSplitMode(c.k), R::kDone);
        EXPECT_EQ(t.Sent(), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(stop - 1),
                                                 static_cast<uint8_t>(c.k), 0xF7},
                                                ParseHex("F0 M 2F 00 05 F7")}));
        // The editor records the new mode at once, without waiting for the organ: nothing has been
        // pumped since the command sent it.
        EXPECT_EQ(t.rig.link.splitModeByStop(stop), c.k);
        // In channel mode 1 the channel follows the split mode, 6 in this case; in mode 0 it keeps
        // its old value.
        EXPECT_EQ(v.channel, c.channelMode == 1 ? c.k : channel);
        // The organ's voice reports refill the record with what the organ now has.
        t.rig.device.pump();
        EXPECT_EQ(t.rig.organ.findByStop(stop)->splitMode, c.k);
        EXPECT_EQ(t.rig.link.organ()->findByStop(stop)->channel, c.channelMode == 1 ? c.k : channel);
    }
}

TEST(Maintenance, SplitModeOutsideTheMenuOrWithoutAVoiceSendsNothing) {
    MaintenanceRig t;
    t.SelectSome();
    // 15 and -1 lie just outside the menu of 0..14. They are tried with a voice selected, and the
    // valid 2 without one, so each refusal has a single cause.
    EXPECT_EQ(t.maintenance.setSplitMode(15), R::kInvalid);
    EXPECT_EQ(t.maintenance.setSplitMode(-1), R::kInvalid);
    t.rig.link.SetSelectedVoice(nullptr);
    EXPECT_EQ(t.maintenance.setSplitMode(2), R::kNoVoice);
    EXPECT_TRUE(t.Sent().empty());
}

TEST(Maintenance, ChangeVoiceTakesAnItemOfTheOrgansMenuAndShowsTheNewVoice) {
    MaintenanceRig t;
    VoiceEntry& v = t.SelectSome();
    const int stop = v.stopNumber;
    ASSERT_GT(t.rig.link.voiceMenu().size(), 3u);
    EXPECT_EQ(t.maintenance.changeVoice(3, 1), R::kDone);
    // Here the stop goes out as it is, not reduced by one as for capture and split mode. After it
    // come the menu and the item in that menu, both counted from 0.
    EXPECT_EQ(t.Sent(), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(stop), 3, 1, 0xF7},
                                            ParseHex("F0 M 2F 00 05 F7")}));
    t.rig.device.pump();
    const VoiceEntry* now = t.rig.link.organ()->findByStop(stop);
    ASSERT_NE(now, nullptr);
    // The voice record keeps at most 19 characters of a name, so the menu text is cut to that
    // length before comparing.
    EXPECT_EQ(FieldText(now->name), t.rig.organ.voiceMenu.at(3).items.at(1).substr(0, 19));
    EXPECT_EQ(now->voiceType, 3);
    // Only the first ten characters are looked for, anywhere in the text shown, so that whatever
    // surrounds or shortens the name does not matter.
    EXPECT_NE(t.rig.seen.voiceNames[stop].find(FieldText(now->name).substr(0, 10)), std::string::npos);

    // Items the organ's menu does not have are no command.
    t.rig.device.clearWritten();
    EXPECT_EQ(t.maintenance.changeVoice(3, 99), R::kInvalid);
    // The menu's size is the first index past its end, the closest wrong value above.
    EXPECT_EQ(t.maintenance.changeVoice(static_cast<int>(t.rig.link.voiceMenu().size()), 0), R::kInvalid);
    EXPECT_EQ(t.maintenance.changeVoice(-1, 0), R::kInvalid);
    EXPECT_TRUE(t.Sent().empty());
}

TEST(Maintenance, ManualSortingRelabelsTheTabLeftAndSends) {
    MaintenanceRig t(ModelConfig(0x62, 0x00));  // layout 0
    const auto& voices = t.rig.link.organ()->sections.at(1).voices;
    // Two different voices of one section: the tab that is to change and the voice chosen for it.
    // Both numbers are sent unchanged, the tab first.
    const int onTab = voices.at(0).stopNumber, chosen = voices.at(2).stopNumber;
    EXPECT_EQ(t.maintenance.sortManually(onTab, chosen), R::kDone);
    const std::string label = FieldText(FindStopSlot(0, chosen)->label);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"label " + std::to_string(chosen) + ": " + label}));
    EXPECT_EQ(t.Sent(), (std::vector<Bytes>{{0xF0, M, 0x2F, 0x50, 0x01, static_cast<uint8_t>(onTab),
                                             static_cast<uint8_t>(chosen), 0xF7},
                                            ParseHex("F0 M 2F 00 05 F7")}));
    // The organ swapped the two; its reports put each voice on its new tab.
    const std::string chosenName = FieldText(voices.at(2).name);
    // The entries still hold their old voices up to this point. The reports delivered here rewrite
    // them, so chosenName had to be read before.
    t.rig.device.pump();
    EXPECT_NE(t.rig.seen.voiceNames[onTab].find(chosenName.substr(0, 10)), std::string::npos);
    EXPECT_EQ(FieldText(t.rig.link.organ()->findByStop(onTab)->name), chosenName);
}

TEST(Maintenance, ManualSortingFindsTheButtonByItsNumber) {
    // Layouts 15 and 16 show "34" on the button of stop 36 and have no button for stop 35.
    MaintenanceRig t(ModelConfig(0x71, 0x00));
    ASSERT_EQ(t.rig.link.organ()->info.layoutIndex, 15);
    const int onTab = t.rig.link.organ()->sections.at(1).voices.at(0).stopNumber;
    // The label comes from the slot found by the stop number, not by the position of the button or
    // the number printed on it.
    EXPECT_EQ(t.maintenance.sortManually(onTab, 36), R::kDone);
    // A stop without a button is no error: the sorting is still sent and done, only the label is
    // left out. That is why the log below has a single line, from stop 36.
    EXPECT_EQ(t.maintenance.sortManually(onTab, 35), R::kDone);
    EXPECT_EQ(t.screen.log, (std::vector<std::string>{"label 36:    34  Swell to Gr"}));
}

TEST(Maintenance, ManualSortingOfAVoiceOntoItsOwnTabOrWithoutALinkDoesNothing) {
    MaintenanceRig t;
    const int stop = t.rig.organ.voiceStops().at(2);
    // Stops run from 1 to 127, so 0 and 128 are both refused, as is a voice put on the tab it
    // already has. None of these gives a notice.
    EXPECT_EQ(t.maintenance.sortManually(stop, stop), R::kInvalid);
    EXPECT_EQ(t.maintenance.sortManually(0, stop), R::kInvalid);
    EXPECT_EQ(t.maintenance.sortManually(stop, 128), R::kInvalid);
    EXPECT_TRUE(t.screen.log.empty());
    t.Unlink();
    // Two different, valid stops, so that the missing link is the only thing left to refuse.
    EXPECT_EQ(t.maintenance.sortManually(stop, t.rig.organ.voiceStops().at(3)), R::kNotLinked);
    EXPECT_TRUE(t.Sent().empty());
}

}  // namespace
}  // namespace harmovel::test
