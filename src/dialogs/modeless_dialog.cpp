#include "dialogs/modeless_dialog.h"

namespace harmovel {

void ModelessDialog::Begin() {
    ended_ = false;
    closedByUser_ = false;
    result_ = 0;
}

void ModelessDialog::End(int result) { Finish(result, false); }

void ModelessDialog::UserClose() { Finish(kResultClosed, true); }

void ModelessDialog::Finish(int result, bool byUser) {
    if (ended_) return;
    ended_ = true;
    closedByUser_ = byUser;
    result_ = result;
    // Called through a copy, so the callback may replace itself.
    if (onEnded_) {
        std::function<void()> call = onEnded_;
        call();
    }
}

}  // namespace harmovel
