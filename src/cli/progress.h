#pragma once
// What a transfer or an erase shows while the tool waits for the organ, on standard error: a
// progress bar with the rate and the time left, redrawn in place, when standard error is a
// terminal; otherwise one line per phase ("Erasing...", "Uploading: organ.all"), so a log reads
// well. Errors are told once, in the editor's words.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "comm/maintenance_screen.h"
#include "comm/transfer_view.h"

namespace harmovel::cli {

// A progress box's title as one line: blanks at the ends dropped, runs of blanks made one, and
// whatever could act on a terminal escaped.
std::string PhaseText(std::string_view title);

struct ProgressState {
    std::string phase;
    int percent = 0;           // 0..100
    size_t bytesDone = 0;      // 0 when the transfer counts no bytes
    size_t bytesTotal = 0;
    double seconds = 0;        // since the transfer started
    int timeLeftMs = -1;       // given by the transfer; -1 when it is to be estimated
};
// "Uploading: organ.all [#########...........]  45%  8.9 kB/s  0:12 left" in `barWidth` cells.
std::string ProgressBarLine(const ProgressState& state, int barWidth = 24);

class CliProgress final : public TransferView, public MaintenanceScreen {
  public:
    // `terminal`: draw a bar in place; otherwise one line per phase. `cutShort` tells when the
    // user has stopped waiting (a signal, a device gone), which counts as closing a box.
    CliProgress(std::FILE* out, bool terminal, std::function<bool()> cutShort = {});

    // The last error told, empty when none was; Clear before a new step.
    const std::string& lastError() const { return lastError_; }
    void ClearError() { lastError_.clear(); }
    // A configuration upload asked for the re-link.
    bool relinkAsked() const { return relinkAsked_; }

    // A phase of the tool's own (linking again, checking).
    void Phase(std::string_view text);
    // An error in the tool's words: "harmovel-cli: text".
    void Error(std::string_view text);

    // TransferView
    void OpenProgress(std::string_view title) override;
    void SetProgressTitle(std::string_view title) override;
    void SetProgressRange(int low, int high) override;
    void SetProgressPosition(int position) override;
    void CloseProgress(TransferResult result) override;
    void SetProgressBytes(size_t done, size_t total) override;
    void SetTimeLeft(int milliseconds) override;
    void SetStatus(std::string_view, std::string_view) override {}
    void ShowOrganError(int code) override;
    void ShowTransferError(std::string_view text) override;
    void Relink() override { relinkAsked_ = true; }

    // MaintenanceScreen: only the erase of a group upload uses it; nothing asks questions.
    bool AskQuestion(std::string_view) override { return false; }
    void ShowNotice(std::string_view text) override { Error(text); }
    void ShowWaitBox(Wait what) override;
    bool WaitBoxClosedByUser() const override { return cutShort_ && cutShort_(); }
    void CloseWaitBox() override;
    void ShowCaptureBox(std::string_view) override {}
    void ShowIdCaptured() override {}
    void ShowIdAlreadyUsed(int) override {}
    void ShowCaptureNoAnswer() override {}
    bool CaptureBoxClosedByUser() const override { return true; }
    void CloseCaptureBox() override {}
    void ShowStopLabel(int, std::string_view) override {}

  private:
    using Clock = std::chrono::steady_clock;
    void SetPhase(std::string_view title);
    void Draw(bool force);
    void EndBar();

    std::FILE* out_;
    bool terminal_;
    std::function<bool()> cutShort_;
    bool open_ = false;
    bool barShown_ = false;
    ProgressState state_;
    int low_ = 0, high_ = 100;
    Clock::time_point started_{};
    Clock::time_point drawn_{};
    std::string lastError_;
    bool relinkAsked_ = false;
};

}  // namespace harmovel::cli
