/*
 * Carries out the maintenance commands, each testing its arguments, the link and, where needed,
 * the selected voice before it sends through the link. Store and erase send first and then block
 * in a modal run; OnMessage, called meanwhile, records the answer that ends it. They share one
 * waiting operation and one answer, so only one of them can wait at a time. Capture keeps flags of
 * its own, and its box stays until the user closes it or the modal run is ended. Commands whose
 * effect shows only in the voice reports ask for those reports again.
 */
#include "comm/maintenance.h"

#include <algorithm>
#include <string>

#include "comm/messages.h"
#include "comm/organ_link.h"
#include "model/format.h"
#include "model/layouts.h"

namespace harmovel {

// host_ is bound to the adapter inside platformHost_, so platformHost_ must stay declared before
// host_: members are initialised in the order of their declaration.
CMaintenance::CMaintenance(COrganLink& link, MaintenanceScreen& screen, platform::Host& host)
    : link_(link), screen_(screen), platformHost_(std::in_place, host), host_(*platformHost_) {}

// platformHost_ stays empty here; the caller's host is used directly and must outlive this object.
CMaintenance::CMaintenance(COrganLink& link, MaintenanceScreen& screen, TransferHost& host)
    : link_(link), screen_(screen), host_(host) {}

// ---- Checks every command makes -------------------------------------------------------------

MaintenanceResult CMaintenance::NeedLinked() {
    if (link_.linked() && link_.hasOrgan()) return MaintenanceResult::kDone;
    screen_.ShowNotice(kNotLinkedText);
    return MaintenanceResult::kNotLinked;
}

MaintenanceResult CMaintenance::NeedVoice() {
    if (link_.selectedVoice()) return MaintenanceResult::kDone;
    screen_.ShowNotice(kNoVoiceText);
    return MaintenanceResult::kNoVoice;
}

// ---- Organ finishings -----------------------------------------------------------------------

MaintenanceResult CMaintenance::RunFinishing(const char* question, int location, bool (COrganLink::*send)(int),
                                             int sendArgument) {
    // Tested before the link, so a bad location returns kInvalid without any notice or question.
    if (location < 1 || location > kFinishingLocations) return MaintenanceResult::kInvalid;
    // Asking first and then finding the organ gone would be a Yes that does nothing.
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (!screen_.AskQuestion(FormatText(question, location))) return MaintenanceResult::kDeclined;
    (link_.*send)(sendArgument);
    return MaintenanceResult::kDone;
}

MaintenanceResult CMaintenance::RunFactory(const char* question, bool (COrganLink::*send)()) {
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (!screen_.AskQuestion(question)) return MaintenanceResult::kDeclined;
    (link_.*send)();
    return MaintenanceResult::kDone;
}

MaintenanceResult CMaintenance::storeFinishing(int location) {
    // The user counts locations from 1 and the request from 0: location 1 is sent as 0, location 4
    // as 3. The question shows the user's number.
    return RunFinishing(kStoreFinishingQuestion, location, &COrganLink::SendFinishingStore, location - 1);
}

MaintenanceResult CMaintenance::recallFinishing(int location) {
    return RunFinishing(kRecallFinishingQuestion, location, &COrganLink::SendFinishingRecall, location - 1);
}

MaintenanceResult CMaintenance::storeFactorySettings() {
    return RunFactory(kStoreFactoryQuestion, &COrganLink::SendFactoryStore);
}

MaintenanceResult CMaintenance::recallFactorySettings() {
    return RunFactory(kRecallFactoryQuestion, &COrganLink::SendFactoryRecall);
}

// ---- Store and erase ------------------------------------------------------------------------

MaintenanceResult CMaintenance::WaitForAnswer(Op op, MaintenanceScreen::Wait box, int timeoutMs,
                                              const char* errorText) {
    // OnMessage takes a result only while waiting_ names its operation, so these must be set
    // before the modal run. Clearing answer_ keeps an older result from ending this wait.
    waiting_ = op;
    answer_ = Answer::kNone;
    screen_.ShowWaitBox(box);
    bool timedOut = false;
    platform::TimerId timer =
        host_.StartTimer(std::max(timeoutMs, 1), platform::TimerKind::kOneShot, [&timedOut] { timedOut = true; });
    // A link that ends (the port hung up) ends the wait too: no answer can come any more, and
    // the user has been told why.
    bool ran = host_.RunModal([&] {
        return answer_ != Answer::kNone || timedOut || screen_.WaitBoxClosedByUser() || !link_.linked();
    });
    // The timer's callback holds a reference to the local timedOut, so the timer must not outlive
    // this function.
    host_.StopTimer(timer);
    // The answer and the closed state are taken before the reset and before CloseWaitBox, so the
    // outcome does not depend on what those change.
    const Answer answer = answer_;
    const bool closed = screen_.WaitBoxClosedByUser() || !link_.linked();
    waiting_ = Op::kNone;
    answer_ = Answer::kNone;
    screen_.CloseWaitBox();

    // An answer outranks everything else: if success arrives just as the time-out fires or the
    // user closes the box, the result is still kDone.
    if (answer == Answer::kSuccess) return MaintenanceResult::kDone;
    if (answer == Answer::kFailure) {
        screen_.ShowNotice(errorText);
        return MaintenanceResult::kRefused;
    }
    // The user's close (or the program closing) ends the wait without an answer.
    if (closed || !ran) return MaintenanceResult::kClosed;
    screen_.ShowNotice(kNoAnswerText);
    return MaintenanceResult::kNoAnswer;
}

MaintenanceResult CMaintenance::storeToOrgan() {
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    // The modal run of a first store or erase can let another command in. A second wait would
    // overwrite waiting_ and answer_ under the first, so it is turned away before anything is
    // sent.
    if (waiting()) return MaintenanceResult::kBusy;
    // Without a voice the request cannot go out, and a box waiting for its answer would wait
    // for nothing.
    if (MaintenanceResult r = NeedVoice(); r != MaintenanceResult::kDone) return r;
    if (!link_.SendStoreRequest()) return MaintenanceResult::kNoVoice;
    return WaitForAnswer(Op::kStore, MaintenanceScreen::Wait::kStoring, timeouts_.storeMs, kStoreErrorText);
}

MaintenanceResult CMaintenance::eraseArea(int g) {
    // The area must fit the seven bits of a MIDI data byte. Unlike a store, an erase needs no
    // selected voice.
    if (g < 0 || g > 0x7F) return MaintenanceResult::kInvalid;
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (waiting()) return MaintenanceResult::kBusy;
    link_.SendEraseRequest(g);
    return WaitForAnswer(Op::kErase, MaintenanceScreen::Wait::kErasing, timeouts_.eraseMs, kEraseErrorText);
}

// ---- Capture ID -----------------------------------------------------------------------------

MaintenanceResult CMaintenance::captureId() {
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (captureBoxOpen_) return MaintenanceResult::kBusy;
    if (MaintenanceResult r = NeedVoice(); r != MaintenanceResult::kDone) return r;
    const std::string name = FieldText(link_.selectedVoice()->name);
    if (!link_.SendCaptureIdRequest()) return MaintenanceResult::kNoVoice;

    // Stays set from the first capture on, so OnMessage still takes a result that arrives after
    // the box is closed.
    captureStarted_ = true;
    captureAnswered_ = false;
    captureSucceeded_ = false;
    captureBoxOpen_ = true;
    screen_.ShowCaptureBox(name);
    bool timedOut = false;
    platform::TimerId timer =
        host_.StartTimer(std::max(timeouts_.captureMs, 1), platform::TimerKind::kOneShot, [this, &timedOut] {
            timedOut = true;
            // The box stays for the user to read and leave; it only stops promising an answer.
            if (!captureAnswered_ && !screen_.CaptureBoxClosedByUser()) screen_.ShowCaptureNoAnswer();
        });
    // The time-out does not end this run; it only changes what the box says.
    bool ran = host_.RunModal([this] { return screen_.CaptureBoxClosedByUser(); });
    host_.StopTimer(timer);
    captureBoxOpen_ = false;
    // The run ended without the user's close, so the box is still open and has to be taken down
    // here.
    if (!ran) screen_.CloseCaptureBox();

    // Tested before timedOut, because the answer may come late while the box is still open: a
    // success after the time-out returns kDone, not kNoAnswer.
    if (captureAnswered_) return captureSucceeded_ ? MaintenanceResult::kDone : MaintenanceResult::kRefused;
    return timedOut ? MaintenanceResult::kNoAnswer : MaintenanceResult::kClosed;
}

// ---- Stop tab commands ----------------------------------------------------------------------

MaintenanceResult CMaintenance::setSplitMode(int k) {
    if (k < 0 || k >= kSplitModes) return MaintenanceResult::kInvalid;
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (MaintenanceResult r = NeedVoice(); r != MaintenanceResult::kDone) return r;
    VoiceEntry& v = *link_.selectedVoice();
    link_.SendSplitMode(k);
    link_.SetSplitModeByStop(v.stopNumber, static_cast<uint8_t>(k));
    // With splitChannelMode() at 1 the mode number is also the voice's channel, so k = 4 sets
    // channel 4; otherwise the channel is left alone.
    if (link_.splitChannelMode() == 1) v.channel = static_cast<uint8_t>(k);
    link_.RequestVoicesAgain();
    return MaintenanceResult::kDone;
}

MaintenanceResult CMaintenance::changeVoice(int submenu, int item) {
    // Keeping item below kVoiceMenuItems makes each command number belong to one submenu: submenu
    // 2, item 3 is the base + 2 * kVoiceMenuItems + 3, and no other pair gives that.
    if (submenu < 0 || item < 0 || item >= kVoiceMenuItems) return MaintenanceResult::kInvalid;
    // Only an item the organ put in its voice menu names a voice it has.
    const int command = kVoiceMenuCommandBase + kVoiceMenuItems * submenu + item;
    const auto& menu = link_.voiceMenu();
    // The size test comes first and cuts the expression short, so a submenu beyond the menu is
    // never indexed.
    bool known = static_cast<size_t>(submenu) < menu.size() &&
                 std::any_of(menu[static_cast<size_t>(submenu)].items.begin(),
                             menu[static_cast<size_t>(submenu)].items.end(),
                             [command](const VoiceMenuItem& i) { return i.command == command; });
    if (!known) return MaintenanceResult::kInvalid;
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    if (MaintenanceResult r = NeedVoice(); r != MaintenanceResult::kDone) return r;
    link_.SendChangeVoice(submenu, item);
    // The organ changes the voice silently; only its voice reports show the new one.
    link_.RequestVoicesAgain();
    return MaintenanceResult::kDone;
}

MaintenanceResult CMaintenance::sortManually(int tabStop, int chosenStop) {
    // Sorting a voice onto its own tab would only blank the tab's caption.
    if (tabStop < 1 || tabStop > 0x7F || chosenStop < 1 || chosenStop > 0x7F || tabStop == chosenStop)
        return MaintenanceResult::kInvalid;
    if (MaintenanceResult r = NeedLinked(); r != MaintenanceResult::kDone) return r;
    // NeedLinked has confirmed that there is an organ, so organ() is used without a test. A stop
    // without a slot in this layout has no label to put back, and the sorting is sent all the
    // same.
    if (const StopSlot* slot = FindStopSlot(link_.organ()->info.layoutIndex, chosenStop))
        screen_.ShowStopLabel(chosenStop, FieldText(slot->label));
    link_.SendManualSorting(1, tabStop, chosenStop);
    // The organ moves the voices silently; its voice reports put them on their new tabs.
    link_.RequestVoicesAgain();
    return MaintenanceResult::kDone;
}

// ---- The organ's answers --------------------------------------------------------------------

bool CMaintenance::OnMessage(MessageKind kind, std::span<const uint8_t> msg) {
    switch (kind) {
        case MessageKind::kStoreResult:
            // The first readable result counts. One that cannot be parsed leaves answer_ at kNone,
            // so the wait goes on until another result, the close or the time-out.
            if (waiting_ == Op::kStore && answer_ == Answer::kNone)
                if (auto r = ParseStoreResult(msg)) answer_ = r->success() ? Answer::kSuccess : Answer::kFailure;
            return true;
        case MessageKind::kEraseResult:
            if (waiting_ == Op::kErase && answer_ == Answer::kNone)
                if (auto r = ParseEraseResult(msg)) answer_ = r->success() ? Answer::kSuccess : Answer::kFailure;
            return true;
        case MessageKind::kCaptureResult: {
            if (!captureStarted_) return true;
            auto r = ParseCaptureResult(msg);
            if (!r) return true;
            // Once the box is closed a result still sets the flags and has the voices reported
            // again, but no longer touches the box.
            const bool shown = captureBoxOpen_ && !screen_.CaptureBoxClosedByUser();
            // A later capture result replaces an earlier one, unlike for store and erase: a 1
            // followed by a 0 while the box is open ends as kDone.
            if (r->result == 0) {
                captureAnswered_ = true;
                captureSucceeded_ = true;
                if (shown) screen_.ShowIdCaptured();
                if (link_.linked()) link_.RequestVoicesAgain();
            } else if (r->result == 1) {
                captureAnswered_ = true;
                captureSucceeded_ = false;
                // tabIndex counts from 0 and the box from 1, so index 0 is shown as tab 1.
                if (shown) screen_.ShowIdAlreadyUsed(r->tabIndex + 1);
            }
            // A result other than 0 or 1 leaves the flags as they were, so the time-out can still
            // report that no answer came.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace harmovel
