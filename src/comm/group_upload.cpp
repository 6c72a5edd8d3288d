#include "comm/group_upload.h"

#include "files/file_names.h"
#include "files/voice_file.h"

namespace harmovel {

std::vector<GroupUploadStep> PlanGroupUpload(const files::GroupFile& group) {
    std::vector<GroupUploadStep> steps;
    steps.reserve(group.steps.size());
    for (const files::GroupStep& s : group.steps) {
        GroupUploadStep step;
        switch (s.kind) {
            case files::GroupStep::Kind::kErase:
                step.kind = GroupUploadStep::Kind::kErase;
                step.eraseArgument = s.eraseArgument;
                break;
            case files::GroupStep::Kind::kNotVoiceStop:
                step.kind = GroupUploadStep::Kind::kLeaveOut;
                step.fileName = s.fileName;
                step.note = files::GroupSkipNote(s);
                break;
            case files::GroupStep::Kind::kVoice:
                step.kind = GroupUploadStep::Kind::kVoice;
                step.fileName = s.fileName;
                step.type = files::VoiceTransferType(files::FileTypeOf(s.fileName), s.stopNumber).value_or(std::string());
                step.displayName = files::GroupVoiceDisplayName(s);
                break;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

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
                continue;
            case GroupUploadHooks::Read::kStop:
                r.stopped = true;
                return r;
        }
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
