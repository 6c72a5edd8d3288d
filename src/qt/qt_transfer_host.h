#pragma once
// Timers and modal runs of a file transfer on Qt's event loop, for programs without a window:
// the command-line tool and the benchmarks. A modal run serves the loop until the transfer has
// ended, or until the owner's cut-short test holds (a signal, a device that hung up).
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "comm/transfer_view.h"

namespace harmovel::platform {

class QtTransferHost final : public TransferHost {
  public:
    QtTransferHost() = default;
    ~QtTransferHost() override;
    QtTransferHost(const QtTransferHost&) = delete;
    QtTransferHost& operator=(const QtTransferHost&) = delete;

    TimerId StartTimer(int periodMs, TimerKind kind, std::function<void()> callback) override;
    bool StopTimer(TimerId id) override;
    // False when `cutShort` ended the run first.
    bool RunModal(const std::function<bool()>& ended) override;

    // Checked after every event of a modal run; true ends the run as cut short.
    void SetCutShort(std::function<bool()> cutShort) { cutShort_ = std::move(cutShort); }

  private:
    TimerId next_ = 1;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    std::function<bool()> cutShort_;
};

}  // namespace harmovel::platform
