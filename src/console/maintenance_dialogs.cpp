/*
 * Passes the maintenance commands' messages and boxes to the platform and reports whether the user
 * closed a box. Each box pairs a dialog object owned here with a flag telling that the platform
 * shows it, and the platform's update and close calls are made only while that flag is set. The
 * dialog object stays after its box is closed, so closedByUser() can still be asked.
 */
#include "console/maintenance_dialogs.h"

#include <string>
#include <utility>

namespace harmovel {

CMaintenanceDialogs::CMaintenanceDialogs(platform::Host& host, platform::DialogHost* dialogs,
                                         StopLabelShow showStopLabel)
    : host_(host), dialogs_(dialogs), showStopLabel_(std::move(showStopLabel)) {}

CMaintenanceDialogs::~CMaintenanceDialogs() {
    // The platform must not keep a box whose dialog object is going away.
    if (dialogs_ && waitShown_) dialogs_->CloseWaitDialog();
    if (dialogs_ && captureShown_) dialogs_->CloseCaptureIdDialog();
}

bool CMaintenanceDialogs::AskQuestion(std::string_view text) {
    return host_.ShowMessage(platform::MessageKind::kQuestion, text) == platform::MessageAnswer::kYes;
}

void CMaintenanceDialogs::ShowNotice(std::string_view text) { host_.ShowMessage(platform::MessageKind::kNotice, text); }

void CMaintenanceDialogs::ShowWaitBox(Wait what) {
    if (!wait_) wait_ = std::make_unique<WaitDialog>();
    wait_->SetCaption(what == Wait::kStoring ? WaitDialog::kStoringCaption : WaitDialog::kErasingCaption);
    wait_->Begin();
    // Stays false without a dialog host or when the platform does not show the box; the dialog
    // object has begun all the same.
    waitShown_ = dialogs_ && dialogs_->ShowWaitDialog(*wait_);
}

bool CMaintenanceDialogs::WaitBoxClosedByUser() const { return wait_ && wait_->closedByUser(); }

void CMaintenanceDialogs::CloseWaitBox() {
    if (!wait_) return;
    // The dialog is ended even if it was never drawn. The flag below keeps a second call from
    // closing the platform's box again.
    wait_->End(0);
    if (dialogs_ && waitShown_) dialogs_->CloseWaitDialog();
    waitShown_ = false;
}

void CMaintenanceDialogs::ShowCaptureBox(std::string_view voiceName) {
    // A new box for each capture; the platform lets go of the last one first.
    if (dialogs_ && captureShown_) dialogs_->CloseCaptureIdDialog();
    captureShown_ = false;
    capture_ = std::make_unique<CaptureIdDialog>();
    capture_->StartCapture(voiceName);
    captureShown_ = dialogs_ && dialogs_->ShowCaptureIdDialog(*capture_);
}

void CMaintenanceDialogs::UpdateCapture() {
    // The flag is set only once capture_ exists, so the dereference needs no null test.
    if (dialogs_ && captureShown_) dialogs_->UpdateCaptureIdDialog(*capture_);
}

void CMaintenanceDialogs::ShowIdCaptured() {
    // Before the first capture there is no dialog to change, so the report is dropped.
    if (!capture_) return;
    capture_->ShowCaptured();
    UpdateCapture();
}

void CMaintenanceDialogs::ShowIdAlreadyUsed(int tabNumber) {
    if (!capture_) return;
    capture_->ShowAlreadyUsed(tabNumber);
    UpdateCapture();
}

void CMaintenanceDialogs::ShowCaptureNoAnswer() {
    if (!capture_) return;
    capture_->ShowNoAnswer();
    UpdateCapture();
}

bool CMaintenanceDialogs::CaptureBoxClosedByUser() const { return capture_ && capture_->closedByUser(); }

void CMaintenanceDialogs::CloseCaptureBox() {
    if (!capture_) return;
    capture_->End(0);
    if (dialogs_ && captureShown_) dialogs_->CloseCaptureIdDialog();
    captureShown_ = false;
}

void CMaintenanceDialogs::ShowStopLabel(int stopNumber, std::string_view label) {
    // The function given to the constructor must not be empty, as calling an empty one throws.
    showStopLabel_(stopNumber, label);
}

}  // namespace harmovel
