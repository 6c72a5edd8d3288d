#pragma once
// The MIDI monitor's window on Qt Widgets: a table over the monitor's record (one row a
// message: time, direction, text, bytes) with the filters, Pause, Clear, Copy and Save As
// above it. The table reads the record's rows as they are shown, so a record of 100,000
// messages costs the window nothing; a timer looks for changes ten times a second and keeps
// the newest row in sight unless the user has scrolled away from it.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/monitor_window.h"

class QTimer;

namespace harmovel::platform {

class MonitorTableModel;
class MonitorWindow;

class QtMonitorWindowHost : public MonitorWindowHost {
  public:
    // The window stays on top of `owner` (the console's window) but does not block it.
    explicit QtMonitorWindowHost(QWidget* owner);
    ~QtMonitorWindowHost() override;

    void ShowMonitorWindow(CMonitorLog& log, std::function<void()> closed) override;
    bool IsMonitorWindowShown() const override;
    void CloseMonitorWindow() override;

    // For tests: the window while it exists.
    MonitorWindow* window() const { return window_.get(); }

  private:
    QWidget* owner_;
    std::unique_ptr<MonitorWindow> window_;
};

}  // namespace harmovel::platform
