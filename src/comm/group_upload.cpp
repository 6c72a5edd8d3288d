/*
 * Walks the steps in order: erases go to the hooks, left-out voices are noted, and each other
 * voice is read through the hooks and its bytes handed to the transfer engine. The counts and
 * notes gathered so far are returned even when the group stops early.
 */
#include "comm/group_upload.h"


namespace harmovel {

GroupUploadResult RunGroupUpload(CTransferEngine& engine, COrganLink& link, const std::vector<GroupUploadStep>& steps,
                                 GroupUploadHooks& hooks) {
    GroupUploadResult r;
    for (const GroupUploadStep& step : steps) {
        if (step.kind == GroupUploadStep::Kind::kErase) {
            if (!hooks.eraseOrgan(step.eraseArgument)) {
                r.stopped = true;
                return r;
            }
            continue;
        }
        if (step.kind == GroupUploadStep::Kind::kLeaveOut) {
            hooks.LeftOut(step);
            r.leftOut.push_back(step.note);
            continue;
        }
        Bytes data;
        switch (hooks.ReadVoice(step, &data)) {
            case GroupUploadHooks::Read::kRead:
                break;
            case GroupUploadHooks::Read::kSkip:
                ++r.skipped;
                // Continues the for loop, not the switch, so nothing is uploaded for this step.
                continue;
            case GroupUploadHooks::Read::kStop:
                r.stopped = true;
                return r;
        }
        // Any result other than kDone counts as a failed voice.
        if (engine.RunDumpUpload(data, step.type, step.displayName, DumpUploadStart::kAtOnce) == TransferResult::kDone) {
            ++r.loaded;
            continue;
        }
        ++r.failed;
        link.RequestVoicesAgain();
        if (!hooks.ContinueAfterFailure(step)) {
            r.stopped = true;
            return r;
        }
    }
    return r;
}

}  // namespace harmovel
