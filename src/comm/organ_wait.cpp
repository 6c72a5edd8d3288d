/*
 * Run opens the box, arms a one-shot deadline and sits in the host's modal loop until End clears
 * waiting_; answer, user and timer all leave through End, and the first one decides the outcome.
 */
#include "comm/organ_wait.h"

#include "comm/transfer_texts.h"
#include "model/format.h"

namespace harmovel {

COrganWait::~COrganWait() {
    if (deadline_) host_.StopTimer(deadline_);
}

COrganWait::Outcome COrganWait::Run(std::string_view caption, int timeoutMs) {
    if (waiting_) return Outcome::kClosed;
    waiting_ = true;
    view_.OpenWait(caption);
    deadline_ = host_.StartTimer(timeoutMs, platform::TimerKind::kOneShot, [this] {
        // The timer has fired, so End must not stop its id again.
        deadline_ = 0;
        End(Outcome::kTimedOut);
    });
    if (!host_.RunModal([this] { return !waiting_; })) End(Outcome::kClosed);
    if (outcome_ == Outcome::kTimedOut)
        view_.ShowWaitError(FormatText(transfer_text::kNoResultFormat, (timeoutMs + 999) / 1000));
    return outcome_;
}

void COrganWait::End(Outcome outcome) {
    if (!waiting_) return;
    waiting_ = false;
    outcome_ = outcome;
    if (deadline_) host_.StopTimer(deadline_);
    deadline_ = 0;
    view_.CloseWait();
}

}  // namespace harmovel
