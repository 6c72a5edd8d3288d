#pragma once
// A group of voices loaded into the organ in one go: erase steps and voice files in the group's
// order, each voice a File Dump of its own. What needs the user or another part of the editor
// (reading the voice files, finding their folder, erasing, asking whether to go on) is left to
// the hooks, so the editor and the command-line tool run the same sequence.
#include <string>
#include <vector>

#include "comm/transfer_engine.h"
#include "model/group_upload_step.h"

namespace harmovel {

class GroupUploadHooks {
  public:
    virtual ~GroupUploadHooks() = default;
    // The organ's erase command with this argument, waiting for its result; false ends the
    // group (the erase command has said why).
    virtual bool eraseOrgan(int argument) = 0;
    enum class Read : uint8_t { kRead, kSkip, kStop };
    // The voice file's bytes into `data`; kSkip goes on with the next step, kStop ends the group
    // (the hook has asked the user, who may also have chosen another folder).
    virtual Read ReadVoice(const GroupUploadStep& voice, Bytes* data) = 0;
    // A voice was not loaded: true goes on with the next step.
    virtual bool ContinueAfterFailure(const GroupUploadStep& voice) = 0;
    // A voice the organ cannot take is left out, when its turn comes (step.note says why).
    virtual void LeftOut(const GroupUploadStep& step) = 0;
};

struct GroupUploadResult {
    int loaded = 0;   // voices the organ took
    int failed = 0;   // voices that went wrong
    int skipped = 0;  // voices left out because their file could not be read
    bool stopped = false;  // the group ended before its last step
    std::vector<std::string> leftOut;  // the notes of the voices the organ cannot take, in order
};

// Runs the steps in order. After a voice that was not loaded the organ is asked for its voices
// again, so the editor shows what it really has.
GroupUploadResult RunGroupUpload(CTransferEngine& engine, COrganLink& link, const std::vector<GroupUploadStep>& steps,
                                 GroupUploadHooks& hooks);

}  // namespace harmovel
