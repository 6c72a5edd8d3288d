/*
 * Hooks a log into the link as its tap while the monitor window is open.
 */
#include "console/midi_monitor.h"

#include "comm/organ_link.h"

namespace harmovel {

CMidiMonitor::~CMidiMonitor() {
    if (host_ && log_) host_->CloseMonitorWindow();
    Closed();
}

void CMidiMonitor::Open() {
    if (!host_) return;
    if (!log_) log_ = std::make_unique<CMonitorLog>(link_);
    link_.SetTap(log_.get());
    host_->ShowMonitorWindow(*log_, [this] { Closed(); });
}

bool CMidiMonitor::listening() const { return log_ && link_.tap() == log_.get(); }

void CMidiMonitor::Closed() {
    // Another listener's tap is left alone, and a repeated call does nothing.
    if (listening()) link_.SetTap(nullptr);
}

}  // namespace harmovel
