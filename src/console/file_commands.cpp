#include "console/file_commands.h"

#include <cstring>
#include <vector>

#include "comm/group_upload.h"
#include "model/config_diff.h"
#include "model/diff_edits.h"
#include "comm/maintenance.h"
#include "comm/organ_link.h"
#include "comm/transfer_engine.h"
#include "console/transfer_dialogs.h"
#include "console/work_file.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "files/group_file.h"
#include "files/parameter_export.h"
#include "files/voice_file.h"
#include "model/format.h"

namespace harmovel {

namespace {

using platform::FileDialogOptions;
using platform::MessageAnswer;
using Box = platform::MessageKind;

FileDialogOptions DumpDialog(files::DumpArea area) {
    const files::DumpAreaInfo& info = files::InfoOf(area);
    FileDialogOptions o;
    o.filter = files::kDumpFilter;
    o.defaultExtension = info.extension;
    o.filterIndex = info.filterIndex;
    o.hideReadOnly = true;
    return o;
}

FileDialogOptions VoiceDialog(std::string initialName = {}) {
    FileDialogOptions o;
    o.filter = files::kVoiceFilter;
    o.defaultExtension = files::kVoiceDefaultExtension;
    o.initialName = std::move(initialName);
    return o;
}

std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What a group upload asks of the editor: erasing through the maintenance commands, and the
// user's help when a voice file is not where the group says.
class GroupHooks : public GroupUploadHooks {
  public:
    GroupHooks(platform::Host& host, COrganLink& link, CMaintenance& maintenance, std::string folder)
        : host_(host), link_(link), maintenance_(maintenance), folder_(std::move(folder)) {}

    bool eraseOrgan(int argument) override { return maintenance_.eraseOrgan(argument); }

    Read ReadVoice(const GroupUploadStep& voice, Bytes* data) override {
        for (;;) {
            if (files::ReadWholeFile(files::JoinFolder(folder_, voice.fileName), data,
                                     files::kMaxTransferFileSize) == files::ReadStatus::kOk)
                return Read::kRead;
            // The user shows where the voice files are; that folder serves the rest of the group.
            auto chosen = host_.OpenFileDialog(VoiceDialog(voice.fileName));
            if (!chosen) {
                return Ask(files::kAskVoiceNotFoundFormat, voice.fileName) ? Read::kSkip : Read::kStop;
            }
            folder_ = files::FolderOf(*chosen);
        }
    }

    // Told once the group is over, with the others that were left out.
    void LeftOut(const GroupUploadStep&) override {}

    bool ContinueAfterFailure(const GroupUploadStep& voice) override {
        // The link is gone (the port hung up, and the user has been told): nothing more can go.
        if (!link_.linked()) return false;
        return Ask(files::kAskVoiceNotLoadedFormat, voice.fileName);
    }

  private:
    bool Ask(const char* format, const std::string& name) {
        return host_.ShowMessage(Box::kQuestion, FormatText(format, name.c_str())) == MessageAnswer::kYes;
    }

    platform::Host& host_;
    COrganLink& link_;
    CMaintenance& maintenance_;
    std::string folder_;
};

}  // namespace

platform::FileDialogOptions ConfigFileDialog() {
    platform::FileDialogOptions o;
    o.filter = files::kConfigFilter;
    o.defaultExtension = files::kConfigDefaultExtension;
    return o;
}

// Counts the commands in progress, so that a file handed over meanwhile waits.
struct CFileCommands::Busy {
    explicit Busy(CFileCommands& c) : c_(c) { ++c_.busy_; }
    ~Busy() { --c_.busy_; }
    CFileCommands& c_;
};

CFileCommands::CFileCommands(platform::Host& host, COrganLink& link, CTransferEngine& engine,
                             CTransferDialogs& transfers, CMaintenance& maintenance, FileWindow& window,
                             CWorkFile& workFile, platform::ChangesQuestion* questions, OrganSnapshots& snapshots)
    : host_(host),
      link_(link),
      engine_(engine),
      transfers_(transfers),
      maintenance_(maintenance),
      window_(window),
      workFile_(workFile),
      questions_(questions),
      snapshots_(snapshots) {}

const std::string& CFileCommands::openedPath() const { return workFile_.path(); }

bool CFileCommands::Notice(const char* text) {
    host_.ShowMessage(Box::kNotice, text);
    return false;
}

bool CFileCommands::Ask(const std::string& text) {
    return host_.ShowMessage(Box::kQuestion, text) == MessageAnswer::kYes;
}

bool CFileCommands::NeedLinked() {
    if (link_.linked() && link_.hasOrgan()) return true;
    return Notice(CMaintenance::kNotLinkedText);
}

// ---- Configuration files ----------------------------------------------------------------------

void CFileCommands::Open() {
    Busy busy(*this);
    auto path = host_.OpenFileDialog(ConfigFileDialog());
    if (path) OpenPath(*path);
}

bool CFileCommands::OpenPath(const std::string& path) {
    Busy busy(*this);
    // The whole file is read and checked before anything of the current model is touched.
    files::ConfigOpenResult read = files::OpenConfigurationFile(path);
    if (!read.config) return Notice(read.message);
    if (!ConfirmDiscardChanges()) return false;
    const bool wasLinked = link_.linked() && link_.hasOrgan();
    OrganInfo organ{};
    std::optional<files::ConfigurationFile> organNow;
    if (wasLinked) {
        organ = link_.organ()->info;
        organNow = files::ConfigurationOf(*link_.organ(), window_.SetupOptions(), window_.SetupValues());
    }
    window_.ShowConfiguration(*read.config);
    workFile_.Opened(path);
    if (!wasLinked) return true;
    if (Ask(files::kAskUploadConfiguration) && Ask(files::ConfigUploadQuestion(organ, *read.config))) {
        snapshots_.KeepReplaced(*organNow);
        // Either way the next link shows the organ holding what the file knew.
        snapshots_.ExpectRestoreOf(*read.config);
        if (!SendDifferences(*organNow, *read.config)) UploadConfiguration();
    } else {
        window_.UnlinkKeepingModel();
        host_.ShowMessage(Box::kInformation, files::kNotUploaded);
    }
    return true;
}

bool CFileCommands::SendDifferences(const files::ConfigurationFile& organ, const files::ConfigurationFile& file) {
    const ConfigurationSide a{organ.info, organ.sections, organ.setup}, b{file.info, file.sections, file.setup};
    const DiffEdits edits = EditsOf(DiffConfigurations(a, b), a, b);
    // What no message sets (a name, a voice moved or added) needs the whole upload.
    if (edits.edit.empty() || !edits.complete()) return false;
    const size_t n = edits.edit.changes.size();
    if (host_.AskChoice(FormatText(files::kAskSendDifferencesFormat, n), FormatText(files::kSendDifferencesFormat, n),
                        files::kUploadWhole) != MessageAnswer::kYes)
        return false;
    if (!link_.organ() || !link_.modelFromFile()) return true;  // replaced while the question was up
    link_.SendEdit(edits.edit);
    // Off and on again, as after an upload: the editor reads what the organ now holds.
    window_.SetLinkSwitch(0);
    window_.SetLinkSwitch(1);
    return true;
}

void CFileCommands::UploadConfiguration() {
    const OrganModel* model = link_.organ();
    // The organ may have announced itself while the questions were up, replacing the file.
    if (!model || !link_.modelFromFile()) return;
    window_.StoreSelectedVoice();
    ConfigUpload upload;
    upload.sections = model->sections;
    upload.options = window_.SetupOptions();
    upload.setup = window_.SetupValues();
    upload.info = model->info;
    // What the file does not know is the organ's own voicing: kept, unless the user says otherwise.
    int unknown = 0;
    for (const Section& s : model->sections)
        for (const VoiceEntry& v : s.voices) unknown += UnknownValuesOf(v).any();
    if (unknown > 0)
        upload.resetUnknown = host_.AskChoice(FormatText(files::kAskOrganCurvesFormat, unknown),
                                              files::kKeepOrganCurves, files::kResetOrganCurves) == MessageAnswer::kNo;
    if (!link_.organ() || !link_.modelFromFile()) return;  // replaced while the question was up
    // Done, the engine has had the editor link again; otherwise the organ holds part of the file
    // at most, and the editor, unlinked, keeps the file as it was. The library keeps the link
    // after it as the restored organ, with the curves the upload sent.
    snapshots_.ExpectRestoreOf(files::ConfigurationOf(*model, window_.SetupOptions(), window_.SetupValues()));
    if (engine_.RunConfigUpload(std::move(upload)) == TransferResult::kDone) return;
    snapshots_.ExpectRestoreOf(std::nullopt);
    if (link_.modelFromFile()) {
        window_.ReloadSelectedVoice();
        window_.UnlinkKeepingModel();
    }
}

bool CFileCommands::OpenHandedOver(const std::string& path) {
    Busy busy(*this);
    if (window_.LinkSwitchOn()) {
        if (!Ask(FormatText(kAskOpenWhileLinkedFormat, files::FileNameOf(path).c_str()))) return false;
    }
    // Refused files leave the link as it was.
    files::ConfigOpenResult read = files::OpenConfigurationFile(path);
    if (!read.config) return Notice(read.message);
    if (!ConfirmDiscardChanges()) return false;
    window_.SetLinkSwitch(0);
    window_.ShowConfiguration(*read.config);
    workFile_.Opened(path);
    return true;
}

bool CFileCommands::OpenOffline(const files::ConfigurationFile& config, const std::string& name) {
    Busy busy(*this);
    if (window_.LinkSwitchOn() && !Ask(FormatText(kAskOpenWhileLinkedFormat, name.c_str()))) return false;
    window_.SetLinkSwitch(0);
    window_.ShowConfiguration(config);
    return true;
}

void CFileCommands::Restore(const files::ConfigurationFile& config) {
    Busy busy(*this);
    if (!NeedLinked()) return;
    window_.StoreSelectedVoice();
    const files::ConfigurationFile replaced =
        files::ConfigurationOf(*link_.organ(), window_.SetupOptions(), window_.SetupValues());
    window_.ShowConfiguration(config);
    snapshots_.KeepReplaced(replaced);
    // As after Open: only the differences when an edit carries each of them, else the whole.
    snapshots_.ExpectRestoreOf(config);
    if (!SendDifferences(replaced, config)) UploadConfiguration();
}

bool CFileCommands::Save() {
    Busy busy(*this);
    if (!link_.organ()) return false;
    if (!workFile_.known()) return SaveAs();
    return SaveTo(workFile_.path());
}

bool CFileCommands::SaveAs() {
    Busy busy(*this);
    if (!link_.organ()) return false;
    FileDialogOptions o = ConfigFileDialog();
    o.initialName = workFile_.path();
    auto path = host_.SaveFileDialog(o);
    if (!path) return false;
    return SaveTo(*path);
}

bool CFileCommands::SaveTo(const std::string& path) {
    window_.StoreSelectedVoice();
    const OrganModel* model = link_.organ();
    if (!model) return false;
    const files::ConfigurationFile config = files::ConfigurationOf(*model, window_.SetupOptions(), window_.SetupValues());
    if (files::SaveResult r = files::SaveConfigurationFile(path, config); !r) {
        host_.ShowMessage(Box::kNotice, files::SaveFailureText(r.reason));
        return false;
    }
    workFile_.Saved(path);
    if (const size_t leftOut = model->sections.size() - config.sections.size(); leftOut > 0)
        window_.ShowStatus(FormatText(kSectionsLeftOutCaptionFormat, leftOut), kSectionsLeftOutValue);
    // A file's model offline is no state of an organ; the linked organ's is.
    if (link_.linked() && !link_.modelFromFile()) snapshots_.KeepOrgan(library::SnapshotSource::kSaved);
    return true;
}

bool CFileCommands::ConfirmDiscardChanges() {
    if (!workFile_.modified()) return true;
    if (questions_ == nullptr) return false;
    switch (questions_->AskSaveChanges(FormatText(kAskSaveChangesFormat, workFile_.name().c_str()))) {
        case platform::ChangesAnswer::kSave: return Save();
        case platform::ChangesAnswer::kDiscard: workFile_.DiscardChanges(); return true;
        case platform::ChangesAnswer::kCancel: return false;
    }
    return false;
}

void CFileCommands::KeepBeforeOverwrite() {
    if (link_.linked() && !link_.modelFromFile()) snapshots_.KeepOrgan(library::SnapshotSource::kBeforeOverwrite);
}

void CFileCommands::Export() {
    Busy busy(*this);
    FileDialogOptions o;
    o.filter = files::kExportFilter;
    o.defaultExtension = files::kExportDefaultExtension;
    int filter = 1;
    o.chosenFilter = &filter;
    auto path = host_.SaveFileDialog(o);
    if (!path) return;
    // The table shows what the screen and the organ show: the selected voice's controls first.
    window_.StoreSelectedVoice();
    if (files::SaveResult r = files::SaveParameterExport(*path, link_.organ(), files::ExportEncodingOfFilter(filter)); !r)
        host_.ShowMessage(Box::kNotice, files::SaveFailureText(r.reason));
}

// ---- Memory dumps and firmware -------------------------------------------------------------------

void CFileCommands::DownloadDump(files::DumpArea area) {
    Busy busy(*this);
    std::optional<files::DumpArea> chosen;
    std::string path;
    // The area follows the extension typed, whatever the menu item.
    while (!chosen) {
        auto p = host_.SaveFileDialog(DumpDialog(area));
        if (!p) return;
        path = *p;
        chosen = files::DumpAreaOfPath(path);
        if (!chosen) Notice(files::kFileNotSaved);
    }
    if (engine_.RunDumpDownload(files::InfoOf(*chosen).type) != TransferResult::kDone) return;
    const Bytes data = engine_.receivedData();
    // What the organ sent is kept until it is on the disk or the user lets it go.
    for (;;) {
        files::SaveResult r = files::SaveDumpFile(path, data);
        if (r) return;
        if (!Ask(files::SaveFailureText(r.reason) + "\n" + kAskSaveDownloadElsewhere)) return;
        for (;;) {
            FileDialogOptions o = DumpDialog(*chosen);
            o.initialName = files::FileNameOf(path);
            auto p = host_.SaveFileDialog(o);
            if (!p) return;
            // Another name of the same area: the bytes are that area's dump.
            if (files::DumpAreaOfPath(*p) == chosen) {
                path = *p;
                break;
            }
            Notice(files::kFileNotSaved);
        }
    }
}

void CFileCommands::UploadDump(files::DumpArea area) {
    Busy busy(*this);
    std::string path;
    std::optional<files::DumpArea> chosen;
    while (!chosen) {
        auto p = host_.OpenFileDialog(DumpDialog(area));
        if (!p) return;
        path = *p;
        chosen = files::DumpAreaOfPath(path);
        if (!chosen) Notice(files::kWrongDumpFormat);
    }
    files::ReadStatus read = files::ReadStatus::kOk;
    auto file = files::OpenTransferFile(path, &read);
    if (!file) {
        Notice(files::ReadFailureText(read == files::ReadStatus::kTooLarge));
        return;
    }
    if (!Ask(FormatText(files::kAskDumpUploadFormat, file->name.c_str(), files::InfoOf(*chosen).word))) return;
    KeepBeforeOverwrite();
    engine_.RunDumpUpload(*file->source, file->type, file->name, DumpUploadStart::kAskReady);
}

void CFileCommands::UpdateFirmware() {
    Busy busy(*this);
    FileDialogOptions o;
    o.filter = files::kFirmwareFilter;
    o.hideReadOnly = true;
    auto path = host_.OpenFileDialog(o);
    if (!path) return;
    // Raw bytes go on the line as they are: only whole SysEx messages may, or the organ would
    // read the rest of the file as whatever it happens to look like. So a SYX file is read and
    // checked whole; any other is read as its packets go out.
    files::ReadStatus read = files::ReadStatus::kOk;
    if (files::IsRawFirmwareType(files::FileTypeOf(*path))) {
        auto file = files::LoadTransferFile(*path, &read);
        if (!file) {
            Notice(files::ReadFailureText(read == files::ReadStatus::kTooLarge));
            return;
        }
        if (!files::IsSysExSequence(file->data)) {
            Notice(files::kWrongDumpFormat);
            return;
        }
        if (!Ask(files::kAskFirmwareUpdate)) return;
        KeepBeforeOverwrite();
        engine_.RunRawUpload(file->data);
        return;
    }
    auto file = files::OpenTransferFile(*path, &read);
    if (!file) {
        Notice(files::ReadFailureText(read == files::ReadStatus::kTooLarge));
        return;
    }
    if (!Ask(files::kAskFirmwareUpdate)) return;
    KeepBeforeOverwrite();
    const TransferResult r = engine_.RunDumpUpload(*file->source, file->type, file->name, DumpUploadStart::kAskReady);
    // The organ restarts with its new firmware; the user links again once it is back.
    window_.SetLinkSwitch(0);
    if (r == TransferResult::kDone) host_.ShowMessage(Box::kInformation, files::kFirmwareSentNotice);
}

// ---- Voices -------------------------------------------------------------------------------------

void CFileCommands::ImportVoice(int stopNumber) {
    Busy busy(*this);
    if (!NeedLinked()) return;
    auto path = host_.OpenFileDialog(VoiceDialog());
    if (!path) return;
    files::ReadStatus read = files::ReadStatus::kOk;
    auto file = files::LoadTransferFile(*path, &read);
    if (!file) {
        Notice(files::ReadFailureText(read == files::ReadStatus::kTooLarge));
        return;
    }
    auto type = files::IsVoiceFileType(file->type) ? files::VoiceTransferType(file->type, stopNumber) : std::nullopt;
    if (!type) {
        Notice(files::kWrongVoiceFormat);
        return;
    }
    VoiceEntry* voice = link_.selectedVoice();
    const std::string name = voice ? TrimmedRight(FieldText(voice->name)) : std::string();
    if (!Ask(FormatText(files::kAskVoiceLostFormat, name.c_str()))) return;
    // The stop shows no voice once the organ has taken the new one, until it reports it; after a
    // failure the organ still has the old voice, and so does the editor.
    if (voice) {
        const int stop = voice->stopNumber;
        const int layout = link_.organ()->info.layoutIndex;
        transfers_.OnNextSuccess([this, voice, stop, layout] {
            if (link_.selectedVoice() != voice) return;
            std::memset(voice->name, 0, sizeof voice->name);
            if (const StopSlot* slot = FindStopSlot(layout, stop)) window_.ShowStopTabText(stop, FieldText(slot->label));
        });
    }
    KeepBeforeOverwrite();
    engine_.RunDumpUpload(file->data, *type, file->name, DumpUploadStart::kAtOnce);
    transfers_.OnNextSuccess({});
}

void CFileCommands::ImportGroup() {
    Busy busy(*this);
    if (!NeedLinked()) return;
    FileDialogOptions o;
    o.filter = files::kGroupFilter;
    o.defaultExtension = files::kGroupDefaultExtension;
    auto path = host_.OpenFileDialog(o);
    if (!path) return;
    Bytes bytes;
    if (const auto read = files::ReadWholeFile(*path, &bytes, size_t{1} << 24); read != files::ReadStatus::kOk) {
        Notice(files::ReadFailureText(read == files::ReadStatus::kTooLarge));
        return;
    }
    // Refused as a whole before anything is asked or sent.
    auto group = files::ParseGroupFile(bytes, link_.organ()->info.layoutIndex);
    if (!group) {
        Notice(files::kWrongGroupFormat);
        return;
    }
    if (!Ask(files::kAskGroupUpload)) return;
    KeepBeforeOverwrite();
    GroupHooks hooks(host_, link_, maintenance_, files::FolderOf(*path));
    const GroupUploadResult r = RunGroupUpload(engine_, link_, PlanGroupUpload(*group), hooks);
    if (r.leftOut.empty()) return;
    std::string notice = files::kGroupLeftOutNotice;
    for (const std::string& note : r.leftOut) notice += "\n" + note;
    host_.ShowMessage(Box::kWarning, notice);
}

}  // namespace harmovel
