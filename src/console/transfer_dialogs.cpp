#include "console/transfer_dialogs.h"

#include <string>

#include "comm/transfer_texts.h"
#include "resources/strings.h"

namespace harmovel {

CTransferDialogs::CTransferDialogs(platform::Host& host, platform::DialogHost* dialogs, FileWindow& window)
    : host_(host), dialogs_(dialogs), window_(window) {}

CTransferDialogs::~CTransferDialogs() {
    // The platform must not keep a box whose dialog object is going away.
    if (dialogs_ && shown_) dialogs_->CloseProgressDialog();
}

void CTransferDialogs::OpenProgress(std::string_view title) {
    if (dialogs_ && shown_) dialogs_->CloseProgressDialog();
    shown_ = false;
    statusCaption_.reset();
    progress_ = std::make_unique<ProgressDialog>();
    progress_->SetTitle(std::string(title));
    progress_->Begin();
    // The user's close ends the transfer; the engine then closes the box through CloseProgress.
    progress_->SetOnEnded([this] {
        if (open_ && progress_->closedByUser() && cancel_) cancel_();
    });
    open_ = true;
    shown_ = dialogs_ && dialogs_->ShowProgressDialog(*progress_);
}

void CTransferDialogs::Update() {
    if (open_ && dialogs_ && shown_) dialogs_->UpdateProgressDialog(*progress_);
}

void CTransferDialogs::SetProgressTitle(std::string_view title) {
    if (!open_) return;
    progress_->SetTitle(std::string(title));
    Update();
}

void CTransferDialogs::SetProgressRange(int low, int high) {
    if (!open_) return;
    progress_->SetRange(low, high);
    Update();
}

void CTransferDialogs::SetProgressPosition(int position) {
    if (!open_) return;
    progress_->SetPosition(position);
    Update();
}

void CTransferDialogs::SetProgressBytes(size_t, size_t) {
    // The engine moves the bar by the share of these bytes itself (SetProgressPosition), the
    // same for every view; the box shows no counts of its own.
}

void CTransferDialogs::SetTimeLeft(int milliseconds) {
    if (!open_) return;
    const std::string before = progress_->timeLeftText();
    progress_->SetTimeLeft(milliseconds);
    if (progress_->timeLeftText() != before) Update();
}

void CTransferDialogs::CloseProgress(TransferResult result) {
    if (!open_) return;
    open_ = false;
    progress_->End(static_cast<int>(result));
    if (dialogs_ && shown_) dialogs_->CloseProgressDialog();
    shown_ = false;
    // What the status line said of this transfer ("Erasing...") is no longer so.
    if (statusCaption_ && result != TransferResult::kDone)
        window_.ShowStatus(*statusCaption_, result == TransferResult::kClosed ? transfer_text::kStoppedValue
                                                                               : transfer_text::kErrorValue);
    statusCaption_.reset();
    std::function<void()> action = std::move(onSuccess_);
    onSuccess_ = {};
    if (result == TransferResult::kDone && action) action();
}

void CTransferDialogs::SetStatus(std::string_view caption, std::string_view value) {
    window_.ShowStatus(std::string(caption), std::string(value));
    if (open_) statusCaption_ = std::string(caption);
}

void CTransferDialogs::ShowOrganError(int code) {
    host_.ShowMessage(platform::MessageKind::kNotice, resources::ErrorText(code));
}

void CTransferDialogs::ShowTransferError(std::string_view text) { host_.ShowMessage(platform::MessageKind::kNotice, text); }

void CTransferDialogs::Relink() {
    // Off and on again: the editor forgets the configuration and reads what the organ now holds.
    window_.SetLinkSwitch(0);
    window_.SetLinkSwitch(1);
}

}  // namespace harmovel
