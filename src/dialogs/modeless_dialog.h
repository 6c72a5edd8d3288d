#pragma once
// What the capture, progress and wait dialogs share: they are shown while other code keeps
// running, and end either because that code ends them or because the user closes the box.
#include <functional>

namespace harmovel {

class ModelessDialog {
  public:
    // The platform's cancel result: close box, cancel key or EXIT.
    static constexpr int kResultClosed = 2;

    virtual ~ModelessDialog() = default;

    // Open again for another run of a reused instance.
    void Begin();
    // Ended by the code that waits on it; a dialog already ended keeps its first result.
    void End(int result);
    // The user closed the box.
    void UserClose();

    bool ended() const { return ended_; }
    int result() const { return result_; }
    bool closedByUser() const { return closedByUser_; }

    // Called once per run, when it ends in either way: for waiting code that is not polling.
    void SetOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

  private:
    void Finish(int result, bool byUser);

    bool ended_ = false;
    bool closedByUser_ = false;
    int result_ = 0;
    std::function<void()> onEnded_;
};

}  // namespace harmovel
