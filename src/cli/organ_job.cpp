/*
 * Joins one session, its link, the transfer engine and the maintenance commands, and turns the way
 * their work ends into an exit code. The host and the progress display share one test for stopping
 * early: a signal has arrived or the session has recorded a disconnect. That test also decides
 * which failure is told, ahead of the transfer's own error.
 */
#include "cli/organ_job.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/deadlines.h"
#include "cli/exit_codes.h"
#include "qt/terminal.h"

namespace harmovel::cli {

// The ready and answer waits take the timeout as it is, so a short one shortens them. The other
// three are only ever raised: a default longer than the timeout stays.
TransferLimits TransferLimitsFor(double timeoutSeconds) {
    const int ms = TimeoutMs(timeoutSeconds);
    TransferLimits l;
    l.readyMs = ms;
    l.answerMs = ms;
    l.firstPacketMs = std::max(l.firstPacketMs, ms);
    l.waitMs = std::max(l.waitMs, ms);
    l.statusMs = std::max(l.statusMs, ms);
    return l;
}

namespace {

TransferLimits LimitsFor(const CommonOptions& options) {
    TransferLimits l = TransferLimitsFor(options.timeout);
    if (options.configTickMs) l.configTickMs = *options.configTickMs;
    return l;
}

}  // namespace

// Members are built in the order the class declares them, so the session exists before the engine
// and the maintenance object take its link, and the host and progress before both. The maintenance
// timeouts keep their defaults as a floor, like the slow transfer waits.
OrganJob::OrganJob(const CommonOptions& options)
    : session_(options),
      progress_(stderr, platform::IsTerminal(stderr), [this] { return CutShort(); }),
      engine_(session_.link(), host_, progress_, LimitsFor(options)),
      maintenance_(session_.link(), progress_, host_) {
    host_.SetCutShort([this] { return CutShort(); });
    CMaintenance::Timeouts t;
    const int ms = TransferLimitsFor(options.timeout).answerMs;
    t.storeMs = std::max(t.storeMs, ms);
    t.eraseMs = std::max(t.eraseMs, ms);
    t.captureMs = std::max(t.captureMs, ms);
    maintenance_.SetTimeouts(t);
    engine_.Attach([this](MessageKind kind, ByteSpan msg) { maintenance_.OnMessage(kind, msg); });
}

bool OrganJob::CutShort() const {
    return CliSession::interruptedBy() != 0 || !session_.disconnectReason().empty();
}

int OrganJob::Link() { return session_.Link(); }

void OrganJob::KeepBeforeOverwrite() {
    if (const OrganModel* organ = link().organ())
        session_.library().KeepOrgan(*organ, session_.setup().values, library::SnapshotSource::kBeforeOverwrite);
}

// The old organ is dropped first; the session's port stays open, so its Link goes straight on to
// ask for the description again.
int OrganJob::Relink() {
    progress_.Phase(text::kLinkingAgain);
    session_.link().ForgetOrgan();
    return session_.Link();
}

int OrganJob::ExitForCutShort() {
    if (CliSession::interruptedBy() != 0) {
        progress_.Error(text::kInterrupted);
        return kExitDevice;
    }
    session_.ReportDisconnect();
    return kExitDevice;
}

// Success is tested first, so a signal that arrives as the transfer completes does not turn it
// into a failure. The general message is for a failure that left no error text.
int OrganJob::ExitFor(TransferResult result) {
    if (result == TransferResult::kDone) return kExitOk;
    if (CutShort()) return ExitForCutShort();
    if (progress_.lastError().empty()) progress_.Error(text::kFailedWithoutReason);
    return kExitTransferFailed;
}

int OrganJob::ExitForMaintenance(MaintenanceResult result) {
    if (result == MaintenanceResult::kDone) return kExitOk;
    if (CutShort()) return ExitForCutShort();
    // The erase has told the user why (its notice), except when it could not even start.
    if (progress_.lastError().empty()) progress_.Error(text::kFailedWithoutReason);
    return kExitTransferFailed;
}

}  // namespace harmovel::cli
