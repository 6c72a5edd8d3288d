#pragma once
// The Capture ID dialog: two lines telling the user what the organ is waiting for, and EXIT.
// The code that asked the organ keeps it shown, changes the lines as the organ answers, and
// learns of EXIT by polling ended() or through the ended callback.
#include <string>
#include <string_view>

#include "dialogs/modeless_dialog.h"

namespace harmovel {

class CaptureIdDialog : public ModelessDialog {
  public:
    static constexpr char kTitle[] = "  Capture ID...";
    static constexpr char kExitText[] = "EXIT";
    static constexpr char kRegisterFormat[] = "CAPTURE ID FOR LOCAL REGISTER %s. ";
    static constexpr char kPushRemoteText[] = "Please, push REMOTE REGISTER...";
    static constexpr char kCapturedText[] =
        "ID CAPTURED!                        please, press EXIT";
    static constexpr char kAlreadyUsedFormat[] = "ID ALREADY USED by Tab  %d,          press EXIT";
    static constexpr char kNoAnswerText[] = "NO ANSWER FROM THE ORGAN!           please, press EXIT";

    static constexpr int kWidthDlu = 186;
    static constexpr int kHeightDlu = 59;
    static constexpr int kLineWidthDlu = 166;

    const std::string& line1() const { return line1_; }
    const std::string& line2() const { return line2_; }
    void SetLine1(std::string text) { line1_ = std::move(text); }
    void SetLine2(std::string text) { line2_ = std::move(text); }

    // The lines of a new capture for the local register of voice `voiceName`.
    void StartCapture(std::string_view voiceName);
    // The organ's answers: the remote register was taken, or is already in use by a tab.
    void ShowCaptured();
    void ShowAlreadyUsed(int tabNumber);
    // The organ has not answered in the time it is given.
    void ShowNoAnswer();

    // EXIT, the close box or the cancel key.
    void Exit() { UserClose(); }

  private:
    std::string line1_;
    std::string line2_;
};

}  // namespace harmovel
