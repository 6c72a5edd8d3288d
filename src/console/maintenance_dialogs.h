#pragma once
// What the maintenance commands show, on the window: questions and notices as message boxes,
// the wait box (one for the whole run, its caption set for each use), the capture box (a new
// one for each capture, the last one closed first) and the caption of one stop tab.
#include <functional>
#include <memory>
#include <string_view>

#include "comm/maintenance_screen.h"
#include "dialogs/capture_id_dialog.h"
#include "dialogs/wait_dialog.h"
#include "platform/dialogs.h"
#include "platform/host.h"

namespace harmovel {

class CMaintenanceDialogs : public MaintenanceScreen {
  public:
    // `dialogs` draws the boxes; without it they are not shown and only their time-outs end
    // the waits. `showStopLabel` shows a caption on a stop's tab.
    using StopLabelShow = std::function<void(int stopNumber, std::string_view label)>;
    CMaintenanceDialogs(platform::Host& host, platform::DialogHost* dialogs, StopLabelShow showStopLabel);
    ~CMaintenanceDialogs() override;
    CMaintenanceDialogs(const CMaintenanceDialogs&) = delete;
    CMaintenanceDialogs& operator=(const CMaintenanceDialogs&) = delete;

    bool AskQuestion(std::string_view text) override;
    void ShowNotice(std::string_view text) override;
    void ShowWaitBox(Wait what) override;
    bool WaitBoxClosedByUser() const override;
    void CloseWaitBox() override;
    void ShowCaptureBox(std::string_view voiceName) override;
    void ShowIdCaptured() override;
    void ShowIdAlreadyUsed(int tabNumber) override;
    void ShowCaptureNoAnswer() override;
    bool CaptureBoxClosedByUser() const override;
    void CloseCaptureBox() override;
    void ShowStopLabel(int stopNumber, std::string_view label) override;

    // The boxes, for tests: null until first needed.
    const WaitDialog* waitDialog() const { return wait_.get(); }
    const CaptureIdDialog* captureDialog() const { return capture_.get(); }

  private:
    void UpdateCapture();

    platform::Host& host_;
    platform::DialogHost* dialogs_;
    StopLabelShow showStopLabel_;
    std::unique_ptr<WaitDialog> wait_;
    bool waitShown_ = false;
    std::unique_ptr<CaptureIdDialog> capture_;
    bool captureShown_ = false;
};

}  // namespace harmovel
