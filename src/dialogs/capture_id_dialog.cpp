/*
 * StartCapture sets both lines for a new run; each later answer replaces just the second.
 */
#include "dialogs/capture_id_dialog.h"

#include "model/format.h"

namespace harmovel {

void CaptureIdDialog::StartCapture(std::string_view voiceName) {
    // Clears the ended state, which a reused dialog would otherwise still report.
    Begin();
    line1_ = FormatText(kRegisterFormat, std::string(voiceName).c_str());
    line2_ = kPushRemoteText;
}

void CaptureIdDialog::ShowCaptured() { line2_ = kCapturedText; }

void CaptureIdDialog::ShowNoAnswer() { line2_ = kNoAnswerText; }

void CaptureIdDialog::ShowAlreadyUsed(int tabNumber) {
    line2_ = FormatText(kAlreadyUsedFormat, tabNumber);
}

}  // namespace harmovel
