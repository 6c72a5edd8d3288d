#pragma once
// The progress box of a file or memory transfer: a caption and one bar. The transfer code sets
// the caption, the range and the position from its timer and ends the dialog with 0 (done) or
// 1 (failed); the user may close the box, which ends it with kResultClosed.
#include <string>

#include "dialogs/modeless_dialog.h"

namespace harmovel {

class ProgressDialog : public ModelessDialog {
  public:
    static constexpr char kInitialTitle[] = "  Waiting...";
    static constexpr int kResultDone = 0;
    static constexpr int kResultFailed = 1;

    static constexpr int kWidthDlu = 200;
    static constexpr int kHeightDlu = 35;
    static constexpr int kBarWidthDlu = 185;
    static constexpr int kBarHeightDlu = 11;

    const std::string& title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // A range of 0..n counts n steps; an upside-down range is taken as empty. The position is
    // kept inside the range, as a progress bar keeps it.
    void SetRange(int low, int high);
    void SetPosition(int position);
    void Advance(int delta);
    // One step: one unit of the range.
    void StepIt() { Advance(1); }

    int low() const { return low_; }
    int high() const { return high_; }
    int position() const { return position_; }
    // 0..100, truncated; 0 for an empty range.
    int percent() const;

    // Uploads that go at a fixed pace know when they will be done: the time left is shown in
    // the bar ("1:05 left", whole seconds rounded up). A negative time shows nothing.
    static constexpr char kTimeLeftFormat[] = "%d:%2.2d left";
    void SetTimeLeft(int milliseconds);
    const std::string& timeLeftText() const { return timeLeft_; }

  private:
    std::string title_ = kInitialTitle;
    std::string timeLeft_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};

}  // namespace harmovel
