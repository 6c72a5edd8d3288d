// download, upload, firmware, import-voice and group: files moved with the MIDI File Dump (or,
// for a SYX firmware file, as they are).
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/organ_job.h"
#include "cli/text_out.h"
#include "comm/group_upload.h"
#include "files/dump_file.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "files/group_file.h"
#include "files/voice_file.h"
#include "model/format.h"
#include "model/layouts.h"

namespace harmovel::cli {

namespace {

constexpr uint8_t kVoiceStopKind = 1;

// The refusal of a file that could not be read or opened for sending (told): its exit code.
int RefuseRead(const std::string& path, files::ReadStatus read) {
    if (read == files::ReadStatus::kTooLarge)
        return RefuseFile(path, files::kFileTooLarge, FormatText(text::kTransferLimit, files::kMaxTransferFileSize));
    return RefuseFile(path, files::kFileNotFound);
}

// The file to send, read whole, or the exit code of its refusal (told).
int LoadFile(const std::string& path, files::TransferFile* out) {
    files::ReadStatus read = files::ReadStatus::kOk;
    auto f = files::LoadTransferFile(path, &read);
    if (!f) return RefuseRead(path, read);
    *out = std::move(*f);
    return kExitOk;
}

// The file to send with the File Dump, open and read as it goes, or the exit code of its refusal.
int OpenFile(const std::string& path, files::TransferFileSource* out) {
    files::ReadStatus read = files::ReadStatus::kOk;
    auto f = files::OpenTransferFile(path, &read);
    if (!f) return RefuseRead(path, read);
    *out = std::move(*f);
    return kExitOk;
}

bool IsVoiceStop(int layoutIndex, int stop) {
    const StopSlot* slot = FindStopSlot(layoutIndex, stop);
    return slot && slot->kind == kVoiceStopKind;
}

// The group's voices read from its folder as their turn comes; a file that has gone since the
// check before the start ends the group. Nothing is asked: whatever goes wrong stops the group.
class CliGroupHooks : public GroupUploadHooks {
  public:
    CliGroupHooks(OrganJob& job, std::string folder) : job_(job), folder_(std::move(folder)) {}

    bool eraseOrgan(int argument) override {
        eraseResult_ = job_.maintenance().eraseArea(argument);
        return eraseResult_ == MaintenanceResult::kDone;
    }
    Read ReadVoice(const GroupUploadStep& voice, Bytes* data) override {
        if (files::ReadWholeFile(files::JoinFolder(folder_, voice.fileName), data, files::kMaxTransferFileSize) ==
            files::ReadStatus::kOk)
            return Read::kRead;
        job_.progress().Error(FormatText(files::kAskVoiceNotFoundFormat, UserText(voice.fileName).c_str()));
        return Read::kStop;
    }
    bool ContinueAfterFailure(const GroupUploadStep&) override { return false; }
    void LeftOut(const GroupUploadStep& step) override { job_.progress().Phase(step.note); }

    MaintenanceResult eraseResult() const { return eraseResult_; }

  private:
    OrganJob& job_;
    std::string folder_;
    // Starts as kDone so that a group without an erase step, or one that stopped before reaching
    // it, does not look like a failed erase.
    MaintenanceResult eraseResult_ = MaintenanceResult::kDone;
};

}  // namespace

int RunDownload(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    const auto area = files::DumpAreaOfPath(path);
    if (!area) return RefuseFile(path, files::kFileNotSaved, text::kDumpNameRule);
    if (int rc = CheckWritable(path, options); rc != kExitOk) return rc;
    const files::DumpAreaInfo& info = files::InfoOf(*area);

    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    if (int rc = job.ExitFor(job.engine().RunDumpDownload(info.type)); rc != kExitOk) return rc;
    job.session().port().Close();
    const Bytes& data = job.engine().receivedData();
    // The file appears only once all of it is written; a failure leaves nothing behind.
    if (files::SaveResult r = files::SaveDumpFile(path, data); !r)
        return RefuseFile(path, files::SaveFailureText(r.reason));
    Result(text::kDownloaded, UserText(path).c_str(), data.size(), info.word);
    return kExitOk;
}

int RunUpload(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    const auto area = files::DumpAreaOfPath(path);
    if (!area) return RefuseFile(path, files::kWrongDumpFormat, text::kDumpNameRule);
    files::TransferFileSource file;
    if (int rc = OpenFile(path, &file); rc != kExitOk) return rc;
    const files::DumpAreaInfo& info = files::InfoOf(*area);
    if (int rc = NeedYes(options, FormatText(text::kUploadLoses, "upload", info.word, UserText(file.name).c_str(),
                                             info.word));
        rc != kExitOk)
        return rc;

    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    job.KeepBeforeOverwrite();
    const TransferResult r = job.engine().RunDumpUpload(*file.source, file.type, file.name, DumpUploadStart::kAskReady);
    if (int rc = job.ExitFor(r); rc != kExitOk) return rc;
    Result(text::kUploaded, UserText(path).c_str(), file.source->size());
    return kExitOk;
}

int RunFirmware(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    // A SYX file goes out as it is and is checked whole first; any other goes with the File Dump.
    const bool raw = files::IsRawFirmwareType(files::FileTypeOf(path));
    files::TransferFile whole;
    files::TransferFileSource dump;
    if (int rc = raw ? LoadFile(path, &whole) : OpenFile(path, &dump); rc != kExitOk) return rc;
    if (raw && !files::IsSysExSequence(whole.data)) return RefuseFile(path, files::kWrongDumpFormat, text::kSysExRule);
    const std::string& name = raw ? whole.name : dump.name;
    if (int rc = NeedYes(options, FormatText(text::kFirmwareLoses, "firmware", UserText(name).c_str())); rc != kExitOk)
        return rc;

    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    job.KeepBeforeOverwrite();
    const TransferResult r = raw ? job.engine().RunRawUpload(whole.data)
                                 : job.engine().RunDumpUpload(*dump.source, dump.type, dump.name, DumpUploadStart::kAskReady);
    if (int rc = job.ExitFor(r); rc != kExitOk) return rc;
    Result(raw ? text::kRawFirmwareSent : text::kFirmwareSent, UserText(path).c_str(),
           raw ? whole.data.size() : dump.source->size());
    return kExitOk;
}

int RunImportVoice(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    files::TransferFile file;
    if (int rc = LoadFile(path, &file); rc != kExitOk) return rc;
    if (!files::IsVoiceFileType(file.type)) return RefuseFile(path, files::kWrongVoiceFormat, text::kVoiceNameRule);
    if (int rc = NeedYes(options, FormatText(text::kImportLoses, "import-voice", options.stop, UserText(file.name).c_str()));
        rc != kExitOk)
        return rc;

    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    OrganModel& organ = *job.link().organ();
    if (!IsVoiceStop(organ.info.layoutIndex, options.stop)) {
        std::fprintf(stderr, "harmovel-cli: ");
        std::fprintf(stderr, text::kNoVoiceStop, options.stop, organ.info.layoutIndex);
        std::fprintf(stderr, "\n");
        return kExitUsage;
    }
    if (const VoiceEntry* v = organ.findByStop(options.stop))
        job.progress().Phase(FormatText(text::kReplacingVoice, options.stop, TerminalText(FieldText(v->name)).c_str()));
    const std::string type = *files::VoiceTransferType(file.type, options.stop);
    job.KeepBeforeOverwrite();
    const TransferResult r = job.engine().RunDumpUpload(file.data, type, file.name, DumpUploadStart::kAtOnce);
    if (int rc = job.ExitFor(r); rc != kExitOk) return rc;
    Result(text::kVoiceLoaded, UserText(path).c_str(), options.stop);
    return kExitOk;
}

int RunGroup(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    Bytes bytes;
    if (const auto read = files::ReadWholeFile(path, &bytes); read != files::ReadStatus::kOk)
        return RefuseFile(path, files::ReadFailureText(read == files::ReadStatus::kTooLarge));
    if (!files::HasGroupId(bytes)) return RefuseFile(path, files::kWrongGroupFormat);
    if (int rc = NeedYes(options, FormatText(text::kGroupLoses, "group", UserText(files::FileNameOf(path)).c_str()));
        rc != kExitOk)
        return rc;

    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    std::string why;
    const auto group = files::ParseGroupFile(bytes, job.link().organ()->info.layoutIndex, &why);
    if (!group) return RefuseFile(path, files::kWrongGroupFormat, why);

    // Every voice file must be there before the organ is erased.
    const std::string folder = files::FolderOf(path);
    const std::vector<GroupUploadStep> steps = PlanGroupUpload(*group);
    for (const GroupUploadStep& step : steps) {
        if (step.kind != GroupUploadStep::Kind::kVoice) continue;
        Bytes probe;
        const std::string voicePath = files::JoinFolder(folder, step.fileName);
        if (files::ReadWholeFile(voicePath, &probe, files::kMaxTransferFileSize) != files::ReadStatus::kOk) {
            std::fprintf(stderr, "harmovel-cli: ");
            std::fprintf(stderr, text::kVoiceFilesMissing, UserText(path).c_str(), UserText(step.fileName).c_str());
            std::fprintf(stderr, "\n");
            return kExitFileRefused;
        }
    }

    job.KeepBeforeOverwrite();
    CliGroupHooks hooks(job, folder);
    const GroupUploadResult r = RunGroupUpload(job.engine(), job.link(), steps, hooks);
    if (hooks.eraseResult() != MaintenanceResult::kDone) return job.ExitForMaintenance(hooks.eraseResult());
    if (r.failed > 0) return job.ExitFor(job.engine().result());
    if (r.stopped || r.skipped > 0) return job.ExitFor(TransferResult::kFailed);
    Result(text::kGroupLoaded, UserText(path).c_str(), CountText(static_cast<size_t>(r.loaded), "voice").c_str());
    for (const std::string& note : r.leftOut) Result(text::kGroupLeftOut, UserText(path).c_str(), note.c_str());
    return kExitOk;
}

}  // namespace harmovel::cli
