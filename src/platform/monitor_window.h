#pragma once
// The MIDI monitor's window: modeless, beside the console, drawn by the desktop. It shows the
// rows of a monitor record (its class lives with the link, which it listens to) and works its
// filters, Pause, Clear, Copy and Save As on that record; it reads the record as it changes.
#include <functional>

namespace harmovel {
class CMonitorLog;
}  // namespace harmovel

namespace harmovel::platform {

class MonitorWindowHost {
  public:
    virtual ~MonitorWindowHost() = default;
    // Shows the window for `log`, or brings it to the front when it is shown. `closed` is
    // called when the user closes it; the log must outlive the window (CloseMonitorWindow).
    virtual void ShowMonitorWindow(CMonitorLog& log, std::function<void()> closed) = 0;
    virtual bool IsMonitorWindowShown() const = 0;
    // Closes it without calling `closed`.
    virtual void CloseMonitorWindow() = 0;
};

}  // namespace harmovel::platform
