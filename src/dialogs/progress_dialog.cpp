/*
 * Keeps a bar's position inside its range and turns position and remaining time into the
 * percentage and text to show.
 */
#include "dialogs/progress_dialog.h"

#include <algorithm>
#include <cstdint>

#include "model/format.h"

namespace harmovel {

void ProgressDialog::SetRange(int low, int high) {
    low_ = low;
    // std::clamp needs low_ <= high_, so a range of 9..4 becomes the empty range 9..9.
    high_ = std::max(low, high);
    position_ = std::clamp(position_, low_, high_);
}

void ProgressDialog::SetPosition(int position) { position_ = std::clamp(position, low_, high_); }

void ProgressDialog::Advance(int delta) {
    // Wide arithmetic: byte counts of large files come close to the int range.
    const int64_t next = static_cast<int64_t>(position_) + delta;
    position_ = static_cast<int>(std::clamp<int64_t>(next, low_, high_));
}

int ProgressDialog::percent() const {
    if (high_ <= low_) return 0;
    // 64-bit, because done * 100 leaves the int range above about 21 million.
    const int64_t done = static_cast<int64_t>(position_) - low_;
    const int64_t span = static_cast<int64_t>(high_) - low_;
    return static_cast<int>(done * 100 / span);
}

void ProgressDialog::SetTimeLeft(int milliseconds) {
    if (milliseconds < 0) {
        timeLeft_.clear();
        return;
    }
    // The remainder test rounds up without overflow: 64001 ms gives 64 + 1 = 65, shown as 1:05.
    const int seconds = milliseconds / 1000 + (milliseconds % 1000 != 0);
    timeLeft_ = FormatText(kTimeLeftFormat, seconds / 60, seconds % 60);
}

}  // namespace harmovel
