#pragma once
// What a file transfer shows on the window: the progress box (a new one for each transfer, the
// last one closed first), the status line of the main view, the organ's and the transfer's
// errors as message boxes, and the re-link after a configuration upload.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/transfer_view.h"
#include "dialogs/progress_dialog.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "console/file_commands.h"

namespace harmovel {

class CTransferDialogs : public TransferView {
  public:
    // `dialogs` draws the box; without it no box is shown and only the transfer's own deadlines
    // end it. `window` shows the status line and turns the Link switch.
    CTransferDialogs(platform::Host& host, platform::DialogHost* dialogs, FileWindow& window);
    ~CTransferDialogs() override;
    CTransferDialogs(const CTransferDialogs&) = delete;
    CTransferDialogs& operator=(const CTransferDialogs&) = delete;

    // What the user's close of the box does: the engine's Cancel.
    void SetCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }
    // Done once, when the transfer about to start ends complete, before anything the organ says
    // after it is heard (the organ reports its voices again at once); dropped when it fails.
    void OnNextSuccess(std::function<void()> action) { onSuccess_ = std::move(action); }

    // ---- TransferView
    void OpenProgress(std::string_view title) override;
    void SetProgressTitle(std::string_view title) override;
    void SetProgressRange(int low, int high) override;
    void SetProgressPosition(int position) override;
    void CloseProgress(TransferResult result) override;
    void SetProgressBytes(size_t done, size_t total) override;
    void SetTimeLeft(int milliseconds) override;
    void SetStatus(std::string_view caption, std::string_view value) override;
    void ShowOrganError(int code) override;
    void ShowTransferError(std::string_view text) override;
    void Relink() override;

    // The box of the running or last transfer, for tests: null before the first.
    const ProgressDialog* progressDialog() const { return progress_.get(); }
    bool progressOpen() const { return shown_; }

  private:
    void Update();

    platform::Host& host_;
    platform::DialogHost* dialogs_;
    FileWindow& window_;
    std::unique_ptr<ProgressDialog> progress_;
    bool open_ = false;   // between OpenProgress and CloseProgress
    bool shown_ = false;  // the platform shows progress_
    std::function<void()> cancel_;
    std::function<void()> onSuccess_;
    // The caption the running transfer put in the status line, if it put one there: a transfer
    // that ends short of its end says so under it.
    std::optional<std::string> statusCaption_;
};

}  // namespace harmovel
