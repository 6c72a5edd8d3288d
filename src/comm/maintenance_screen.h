#pragma once
// What the organ's maintenance commands show while they run: questions and notices, the wait
// box of a store or an erase, the capture box and one stop tab's caption. The window implements
// it with its message boxes and dialogs; the texts of the boxes belong to those dialogs, so the
// commands say what happened in the organ's terms.
#include <cstdint>
#include <string_view>

namespace harmovel {

class MaintenanceScreen {
  public:
    virtual ~MaintenanceScreen() = default;

    // A question with Yes and No (warning icon); true for Yes.
    virtual bool AskQuestion(std::string_view text) = 0;
    // A notice with OK (error icon).
    virtual void ShowNotice(std::string_view text) = 0;

    // The wait box: what the organ is busy with decides its caption. One box serves the run.
    enum class Wait : uint8_t { kStoring, kErasing };
    virtual void ShowWaitBox(Wait what) = 0;
    // True once the user has closed the box shown (close box, cancel key).
    virtual bool WaitBoxClosedByUser() const = 0;
    virtual void CloseWaitBox() = 0;

    // The capture box for the local register of voice `voiceName`; a new one replaces the last.
    virtual void ShowCaptureBox(std::string_view voiceName) = 0;
    // The organ's answers while it is open, and the lack of one.
    virtual void ShowIdCaptured() = 0;
    virtual void ShowIdAlreadyUsed(int tabNumber) = 0;
    virtual void ShowCaptureNoAnswer() = 0;
    // True once the user has left it with EXIT (or its close box).
    virtual bool CaptureBoxClosedByUser() const = 0;
    virtual void CloseCaptureBox() = 0;

    // The stop tab of stop `stopNumber` shows `label`: its voice has been moved away.
    virtual void ShowStopLabel(int stopNumber, std::string_view label) = 0;
};

}  // namespace harmovel
