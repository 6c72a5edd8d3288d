#pragma once
// What a file transfer needs around it: timers and a modal wait from the platform, and a place
// to show its progress, its status texts and its errors. The editor shows a progress box and
// message boxes; the command-line tool writes to its standard error. Both implement these.
#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/host.h"

namespace harmovel {

// How a transfer ended; the values are the progress box's results.
enum class TransferResult : int {
    kDone = 0,    // the organ took the whole file, or the whole file arrived
    kFailed = 1,  // the organ refused, reported an error, or stopped answering
    kClosed = 2,  // the user closed the box (or the modal run was cut short)
};

// Timers delivered on the user-interface thread, as platform::Host gives them, and a modal wait.
class TransferHost : public platform::Timers {
  public:
    // Serves timers and serial input until `ended` is true; false when the run was cut short.
    virtual bool RunModal(const std::function<bool()>& ended) = 0;
};

// The editor's platform host serves a transfer as it is.
class HostTransferHost final : public TransferHost {
  public:
    explicit HostTransferHost(platform::Host& host) : host_(host) {}
    platform::TimerId StartTimer(int periodMs, platform::TimerKind kind, std::function<void()> callback) override {
        return host_.StartTimer(periodMs, kind, std::move(callback));
    }
    bool StopTimer(platform::TimerId id) override { return host_.StopTimer(id); }
    bool RunModal(const std::function<bool()>& ended) override { return host_.RunModal(ended); }

  private:
    platform::Host& host_;
};

class TransferView {
  public:
    virtual ~TransferView() = default;

    // The progress box: opened when a transfer starts (with its first title), closed when the
    // transfer ends. While it is open the user may close it: the owner then calls
    // CTransferEngine::Cancel.
    virtual void OpenProgress(std::string_view title) = 0;
    virtual void SetProgressTitle(std::string_view title) = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void CloseProgress(TransferResult result) = 0;
    // Bytes moved so far: acknowledged by the organ (uploads) or received (downloads).
    virtual void SetProgressBytes(size_t done, size_t total) = 0;
    // Raw and configuration uploads go at a fixed pace: the time until they are done.
    virtual void SetTimeLeft(int milliseconds) = 0;

    // The status line of the main view.
    virtual void SetStatus(std::string_view caption, std::string_view value) = 0;

    // Error boxes: an error code the organ reported (shown with its error text), or a failure
    // the transfer found itself (a text of transfer_texts.h).
    virtual void ShowOrganError(int code) = 0;
    virtual void ShowTransferError(std::string_view text) = 0;

    // A configuration upload is complete: the editor unlinks and links again, so that it shows
    // what the organ now holds.
    virtual void Relink() = 0;
};

}  // namespace harmovel
