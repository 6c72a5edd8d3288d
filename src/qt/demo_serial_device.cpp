#include "qt/demo_serial_device.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace harmovel::platform {

namespace {
// The organ's own clock: what it does later (after a WAIT, while installing) falls due on it.
int64_t OrganClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(sim::LinePacer::Clock::now().time_since_epoch())
        .count();
}
}  // namespace

DemoSerialDevice::DemoSerialDevice(const sim::SimConfig& config, bool paced)
    : config_(config), paced_(paced) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Deliver(); });
}

DemoSerialDevice::~DemoSerialDevice() { timer_.stop(); }

bool DemoSerialDevice::open(const std::string&) {
    error_.clear();
    if (open_) {
        error_ = "The device is already open";
        return false;
    }
    if (!organ_) organ_ = std::make_unique<sim::OrganSimulator>(config_);
    // Whatever the organ said while nobody listened is lost on the line.
    organ_->takeAll();
    received_.clear();
    pacer_ = sim::LinePacer(kLineRate, 10);
    open_ = true;
    return true;
}

bool DemoSerialDevice::close() {
    timer_.stop();
    if (organ_) organ_->takeAll();
    received_.clear();
    open_ = false;
    return true;
}

void DemoSerialDevice::HangUp(const std::string& reason) {
    if (!open_) return;
    close();
    error_ = reason;
    QMetaObject::invokeMethod(
        &timer_,
        [this, reason] {
            // Only if nobody has opened the device again since.
            if (open_) return;
            if (auto handler = hangUpHandler_) handler(reason);
        },
        Qt::QueuedConnection);
}

bool DemoSerialDevice::applySettings(const LineSettings& settings) {
    if (!open_) return false;
    settings_ = settings;
    return true;
}

bool DemoSerialDevice::purge() {
    if (!open_) return false;
    received_.clear();
    return true;
}

bool DemoSerialDevice::flush() { return open_; }

size_t DemoSerialDevice::read(uint8_t* buffer, size_t n) {
    if (!open_) return 0;
    const size_t count = std::min(n, received_.size());
    std::copy_n(received_.begin(), count, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

size_t DemoSerialDevice::write(const uint8_t* buffer, size_t n) {
    if (!open_ || n == 0) return 0;
    organ_->tick(OrganClockMs());  // what it schedules in answer counts from now
    organ_->receive(buffer, n);
    Kick();
    return n;
}

size_t DemoSerialDevice::bytesWaiting() { return open_ ? received_.size() : 0; }

void DemoSerialDevice::Kick() {
    // The answer comes from the event loop, never from inside the write that caused it.
    if (open_ && !timer_.isActive()) timer_.start(0);
}

void DemoSerialDevice::Deliver() {
    if (!open_ || !organ_) return;
    organ_->tick(OrganClockMs());
    std::vector<uint8_t> bytes;
    if (!paced_) {
        bytes = organ_->takeAll();
    } else {
        bytes.resize(pacer_.due(sim::LinePacer::Clock::now(), organ_->pending()));
        bytes.resize(organ_->take(bytes.data(), bytes.size()));
        pacer_.sent(bytes.size());
    }
    if (!bytes.empty()) {
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        // A copy: the handler may replace itself while it runs.
        if (auto handler = handler_) handler();
    }
    if (!open_ || timer_.isActive()) return;
    const size_t pending = organ_->pending();
    if (pending == 0) {
        if (paced_) pacer_.due(sim::LinePacer::Clock::now(), 0);  // the line may fall idle
        const int64_t next = organ_->nextEventMs();
        if (next >= 0) timer_.start(static_cast<int>(std::max<int64_t>(0, next - OrganClockMs())));
        return;
    }
    int delayMs = 0;
    if (paced_) {
        const auto wait = pacer_.untilNext(sim::LinePacer::Clock::now());
        delayMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    }
    timer_.start(delayMs);
}

}  // namespace harmovel::platform
