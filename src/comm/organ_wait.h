#pragma once
// Waiting for the organ to report the outcome of a request (a store, an erase) in a wait box.
// The wait has a deadline, so an organ that never answers does not hold the editor for ever;
// the user may close the box as well.
#include <string_view>

#include "comm/transfer_view.h"

namespace harmovel {

class WaitView {
  public:
    virtual ~WaitView() = default;
    virtual void OpenWait(std::string_view caption) = 0;
    virtual void CloseWait() = 0;
    // The deadline passed (error box).
    virtual void ShowWaitError(std::string_view text) = 0;
};

class COrganWait {
  public:
    enum class Outcome : uint8_t { kAnswered, kTimedOut, kClosed };
    static constexpr int kDefaultTimeoutMs = 30000;

    COrganWait(TransferHost& host, WaitView& view) : host_(host), view_(view) {}
    ~COrganWait();

    // Opens the box and waits, serving timers and serial input, until Answer or Close is called
    // or `timeoutMs` pass (the box says so). Answers that come in before Run are not waited for.
    Outcome Run(std::string_view caption, int timeoutMs = kDefaultTimeoutMs);
    // The organ's report arrived (called by its message handler); nothing while no wait runs.
    void Answer() { End(Outcome::kAnswered); }
    // The user closed the box.
    void Close() { End(Outcome::kClosed); }
    bool waiting() const { return waiting_; }

  private:
    void End(Outcome outcome);

    TransferHost& host_;
    WaitView& view_;
    bool waiting_ = false;
    Outcome outcome_ = Outcome::kAnswered;
    platform::TimerId deadline_ = 0;
};

}  // namespace harmovel
