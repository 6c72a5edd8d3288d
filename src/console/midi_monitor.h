#pragma once
// View > MIDI Monitor: the monitor's record of the line, listening to the link while its
// window is open, and the window that shows it.
#include <memory>

#include "comm/monitor_log.h"
#include "platform/monitor_window.h"

namespace harmovel {

class COrganLink;

class CMidiMonitor {
  public:
    explicit CMidiMonitor(COrganLink& link) : link_(link) {}
    ~CMidiMonitor();
    CMidiMonitor(const CMidiMonitor&) = delete;
    CMidiMonitor& operator=(const CMidiMonitor&) = delete;

    // The desktop's window for it; without one the command shows nothing. The host outlives
    // this object, which closes its window when it goes.
    void SetWindowHost(platform::MonitorWindowHost* host) { host_ = host; }
    // Opens the window, or brings it to the front. The record starts with the first opening
    // (its times count from then) and is kept while the window is closed, which stops the
    // listening; opening it again goes on with it.
    void Open();
    bool listening() const;
    const CMonitorLog* log() const { return log_.get(); }

  private:
    void Closed();

    COrganLink& link_;
    platform::MonitorWindowHost* host_ = nullptr;
    std::unique_ptr<CMonitorLog> log_;
};

}  // namespace harmovel
