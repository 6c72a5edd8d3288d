/*
 * Each round of pumping moves scripted bytes, then organ output, into received_, and only then
 * calls the data handler, which can read them and write an answer. Writes reach the organ at once,
 * while its replies wait for a later round. A pending hang-up takes a round of its own once the
 * script is empty. The call counters go up before any failure is decided, so they count attempts.
 */
#include "support/sim_serial_device.h"

#include <algorithm>
#include <limits>

#include "sim/organ_simulator.h"

namespace harmovel::test {

void SimSerialDevice::inject(std::span<const uint8_t> bytes) {
    script_.insert(script_.end(), bytes.begin(), bytes.end());
}

void SimSerialDevice::preload(std::span<const uint8_t> bytes) {
    // Works on a closed device too, and open() does not empty the queue, so bytes preloaded before
    // opening are still there afterwards.
    received_.insert(received_.end(), bytes.begin(), bytes.end());
}

bool SimSerialDevice::quiet() const {
    // A pending hang-up or line error counts as work even without bytes. Bytes in received_ that
    // nobody has read do not, so they cannot keep pump() going.
    return script_.empty() && pendingErrors_ == 0 && !hangUpPending_ &&
           (organ_ == nullptr || organ_->pending() == 0);
}

void SimSerialDevice::deliverHangUp() {
    hangUpPending_ = false;
    // On a device already closed the hang-up is used up silently: no handler call, no count.
    if (!open_) return;
    // What the organ had still to say is lost with the line.
    if (organ_ != nullptr) organ_->takeAll();
    // The state is settled before the handler runs, so the handler finds the device closed and can
    // open it again.
    open_ = false;
    received_.clear();
    lineErrors_ = 0;
    error_ = hangUpReason_;
    ++hangUpsTold;
    // Calls a copy, so the handler may replace itself through setHangUpHandler while it runs.
    if (auto handler = hangUpHandler_) handler(hangUpReason_);
}

size_t SimSerialDevice::deliver() {
    // The script has first claim on the chunk. With a chunk size of 4, 3 scripted bytes and 5 from
    // the organ, this round carries the 3 and 1 of the organ's.
    size_t room = chunkSize_ == 0 ? std::numeric_limits<size_t>::max() : chunkSize_;
    std::vector<uint8_t> bytes(
        script_.begin(),
        script_.begin() + static_cast<std::ptrdiff_t>(std::min(room, script_.size())));
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(bytes.size()));
    room -= bytes.size();
    if (organ_ != nullptr && room > 0 && organ_->pending() > 0) {
        const size_t first = bytes.size();
        bytes.resize(first + std::min(room, organ_->pending()));
        // Cuts the buffer back to the number of bytes the organ really handed over.
        bytes.resize(first + organ_->take(bytes.data() + first, bytes.size() - first));
    }
    // While the device is closed the bytes are lost on the line, as they would be.
    if (open_) received_.insert(received_.end(), bytes.begin(), bytes.end());
    // Flags add up over rounds until takeLineErrors reads and clears them.
    lineErrors_ |= pendingErrors_;
    pendingErrors_ = 0;
    if (open_) {
        if (auto handler = handler_) handler();
    }
    return bytes.size();
}

bool SimSerialDevice::pumpOnce() {
    if (quiet()) return false;
    // With a chunk size of 4 and 10 scripted bytes, the hang-up comes in the fourth round. Organ
    // output does not delay it.
    if (hangUpPending_ && script_.empty())
        deliverHangUp();
    else
        deliver();
    return true;
}

size_t SimSerialDevice::pump(size_t maxRounds) {
    size_t delivered = 0;
    // The bound ends an exchange in which handler and organ keep answering each other.
    for (size_t round = 0; round < maxRounds && !quiet(); ++round) {
        if (hangUpPending_ && script_.empty())
            deliverHangUp();
        else
            delivered += deliver();
    }
    return delivered;
}

bool SimSerialDevice::open(const std::string& name) {
    ++openCount;
    error_.clear();
    if (open_) {
        error_ = "Device or resource busy";
        return false;
    }
    if (failOpen) {
        error_ = openError;
        return false;
    }
    openedName = name;
    open_ = true;
    return true;
}

bool SimSerialDevice::close() {
    ++closeCount;
    // A failed close leaves the device open, with its queue and line errors intact.
    if (failClose) {
        error_ = "Input/output error";
        return false;
    }
    open_ = false;
    received_.clear();
    lineErrors_ = 0;
    return true;
}

bool SimSerialDevice::applySettings(const platform::LineSettings& s) {
    ++applyCount;
    if (!open_ || failApplySettings) {
        error_ = open_ ? "Invalid argument" : "Bad file descriptor";
        return false;
    }
    settings = s;
    return true;
}

bool SimSerialDevice::purge() {
    ++purgeCount;
    if (!open_) return false;
    // Scripted bytes and organ output that have not arrived yet survive a purge.
    received_.clear();
    return true;
}

bool SimSerialDevice::flush() {
    ++flushCount;
    return open_;
}

size_t SimSerialDevice::read(uint8_t* buffer, size_t n) {
    if (!open_) return 0;
    const size_t count = std::min(n, received_.size());
    std::copy_n(received_.begin(), count, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

size_t SimSerialDevice::write(const uint8_t* buffer, size_t n) {
    if (!open_) return 0;
    written_.insert(written_.end(), buffer, buffer + n);
    if (organ_ != nullptr) organ_->receive(buffer, n);
    return n;
}

uint32_t SimSerialDevice::takeLineErrors() {
    const uint32_t flags = lineErrors_;
    lineErrors_ = 0;
    return flags;
}

}  // namespace harmovel::test
