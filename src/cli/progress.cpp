/*
 * Turns a transfer's progress calls into console output. OpenProgress resets the state and the
 * clock, the setters store percent, bytes and time left in state_, and Draw renders them through
 * ProgressBarLine at a limited pace. Phase and Error may come in the middle of a transfer, so they
 * call EndBar first to get a line of their own. Without a terminal Draw does nothing, and what
 * remains is phase changes and errors.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cmath>

#include "cli/cli_texts.h"
#include "cli/text_out.h"
#include "dialogs/wait_dialog.h"
#include "model/format.h"
#include "resources/strings.h"

namespace harmovel::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

std::string RateText(double bytesPerSecond) {
    if (bytesPerSecond >= 1e6) return FormatText("%.1f MB/s", bytesPerSecond / 1e6);
    if (bytesPerSecond >= 1e3) return FormatText("%.1f kB/s", bytesPerSecond / 1e3);
    return FormatText("%.0f B/s", bytesPerSecond);
}

std::string DurationText(double seconds) {
    // 3725 s gives 1:02:05 and 65 s gives 1:05; a negative time counts as 0.
    const long s = std::lround(std::max(0.0, seconds));
    if (s >= 3600) return FormatText("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return FormatText("%ld:%02ld", s / 60, s % 60);
}

}  // namespace

std::string PhaseText(std::string_view title) {
    std::string out;
    for (char c : title) {
        if (c == ' ' || c == '\n' || c == '\t') {
            // A blank is kept only after a non-blank, which drops leading blanks and joins runs.
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return UserText(out);
}

std::string ProgressBarLine(const ProgressState& s, int barWidth) {
    const int percent = std::clamp(s.percent, 0, 100);
    // Rounds down: 45% of 24 cells is 10. The clamp keeps both string lengths from going negative,
    // which as size_t would be huge.
    const int filled = barWidth * percent / 100;
    std::string line = s.phase + " [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(barWidth - filled), '.') + "]" + FormatText(" %3d%%", percent);
    double left = s.timeLeftMs >= 0 ? s.timeLeftMs / 1000.0 : -1;
    if (s.bytesDone > 0 && s.seconds > 0) {
        const double rate = static_cast<double>(s.bytesDone) / s.seconds;
        line += "  " + RateText(rate);
        // The transfer's own time wins; otherwise the average rate decides: 4000 of 10000 bytes in
        // 2 s is 2000 B/s, so 3 s are left.
        if (left < 0 && s.bytesTotal >= s.bytesDone) left = static_cast<double>(s.bytesTotal - s.bytesDone) / rate;
    }
    if (left >= 0) line += "  " + DurationText(left) + " left";
    return line;
}

CliProgress::CliProgress(std::FILE* out, bool terminal, std::function<bool()> cutShort)
    : out_(out), terminal_(terminal), cutShort_(std::move(cutShort)) {}

void CliProgress::Phase(std::string_view text) {
    EndBar();
    std::fprintf(out_, "%s\n", PhaseText(text).c_str());
    std::fflush(out_);
}

void CliProgress::Error(std::string_view text) {
    EndBar();
    lastError_ = PhaseText(text);
    std::fprintf(out_, "harmovel-cli: %s\n", lastError_.c_str());
    std::fflush(out_);
}

void CliProgress::OpenProgress(std::string_view title) {
    open_ = true;
    state_ = ProgressState{};
    low_ = 0;
    high_ = 100;
    started_ = Clock::now();
    SetPhase(title);
}

void CliProgress::SetProgressTitle(std::string_view title) { SetPhase(title); }

void CliProgress::SetPhase(std::string_view title) {
    const std::string phase = PhaseText(title);
    // A repeated title prints nothing. OpenProgress empties the phase, so a new transfer with the
    // same title is told again.
    if (phase == state_.phase) return;
    state_.phase = phase;
    if (terminal_) {
        Draw(true);
    } else {
        std::fprintf(out_, "%s\n", phase.c_str());
        std::fflush(out_);
    }
}

void CliProgress::SetProgressRange(int low, int high) {
    low_ = low;
    high_ = std::max(high, low);
}

void CliProgress::SetProgressPosition(int position) {
    const long span = static_cast<long>(high_) - low_;
    // In a range of 20 to 60, position 30 is 25%. An empty range gives 0 instead of dividing by
    // zero.
    state_.percent = span > 0 ? static_cast<int>(100L * (position - low_) / span) : 0;
    Draw(false);
}

void CliProgress::SetProgressBytes(size_t done, size_t total) {
    state_.bytesDone = done;
    state_.bytesTotal = total;
    Draw(false);
}

void CliProgress::SetTimeLeft(int milliseconds) {
    state_.timeLeftMs = milliseconds;
    Draw(false);
}

void CliProgress::CloseProgress(TransferResult result) {
    if (result == TransferResult::kDone) state_.percent = 100;
    // Forced, or the pace limit could leave the bar short of its final state. Draw needs open_, so
    // that is cleared last.
    Draw(true);
    EndBar();
    open_ = false;
}

void CliProgress::ShowOrganError(int code) {
    Error(FormatText(text::kOrganError, PhaseText(resources::ErrorText(code)).c_str()));
}

void CliProgress::ShowTransferError(std::string_view text) { Error(text); }

void CliProgress::ShowWaitBox(Wait what) {
    Phase(what == Wait::kStoring ? WaitDialog::kStoringCaption : WaitDialog::kErasingCaption);
}

void CliProgress::CloseWaitBox() {}

void CliProgress::Draw(bool force) {
    if (!terminal_ || !open_) return;
    const Clock::time_point now = Clock::now();
    if (!force && now - drawn_ < kRedrawEvery) return;
    drawn_ = now;
    state_.seconds = std::chrono::duration<double>(now - started_).count();
    // Returns to the start of the line and clears what a longer previous bar left behind the new
    // text.
    std::fprintf(out_, "\r%s\x1b[K", ProgressBarLine(state_).c_str());
    std::fflush(out_);
    barShown_ = true;
}

void CliProgress::EndBar() {
    if (!barShown_) return;
    std::fputc('\n', out_);
    std::fflush(out_);
    barShown_ = false;
}

}  // namespace harmovel::cli
