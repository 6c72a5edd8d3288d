#pragma once
// A serial device for tests without Qt: the simulated organ on the far end of the line, or, with
// no organ, bytes a test scripts. Nothing moves until the test pumps, so every arrival and every
// notification happens at a point the test chooses.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace harmovel::sim {
class OrganSimulator;
}

namespace harmovel::test {

class SimSerialDevice : public platform::SerialDevice {
  public:
    static constexpr size_t kDefaultMaxRounds = 100000;

    explicit SimSerialDevice(sim::OrganSimulator* organ = nullptr) : organ_(organ) {}

    void attach(sim::OrganSimulator* organ) { organ_ = organ; }
    sim::OrganSimulator* organ() const { return organ_; }

    // Scripted arrivals, delivered by the next pump ahead of anything the organ sends.
    void inject(std::span<const uint8_t> bytes);
    void inject(std::initializer_list<uint8_t> bytes) {
        inject(std::span(bytes.begin(), bytes.size()));
    }
    // Bytes already in the receive queue, with no notification (stale input before a purge).
    void preload(std::span<const uint8_t> bytes);
    // Line-error flags the next pump reports, with or without bytes.
    void injectLineErrors(uint32_t flags) { pendingErrors_ |= flags; }
    // The device hangs up once what is scripted has been delivered: the pump after that closes
    // it and tells the hang-up handler with `reason`.
    void hangUp(std::string reason = "the device hung up") {
        hangUpReason_ = std::move(reason);
        hangUpPending_ = true;
    }
    int hangUpsTold = 0;

    // Bytes per delivery; 0 delivers all that has arrived at once.
    void setChunkSize(size_t n) { chunkSize_ = n; }
    // One delivery: moves up to one chunk to the receive queue and calls the data handler.
    // False when nothing arrived (no call).
    bool pumpOnce();
    // Delivers until the line is quiet: the handler's writes may make the organ answer again.
    // Returns the bytes delivered; stops after maxRounds deliveries (see quiet()).
    size_t pump(size_t maxRounds = kDefaultMaxRounds);
    // Nothing waits to arrive (neither scripted bytes nor organ output nor line errors).
    bool quiet() const;

    const std::vector<uint8_t>& written() const { return written_; }
    void clearWritten() { written_.clear(); }
    size_t queued() const { return received_.size(); }
    bool hasDataHandler() const { return static_cast<bool>(handler_); }

    // Failure switches.
    bool failOpen = false;
    bool failApplySettings = false;
    bool failClose = false;
    std::string openError = "No such file or directory";

    // What the driver asked for.
    int openCount = 0;
    int closeCount = 0;
    int applyCount = 0;
    int purgeCount = 0;
    int flushCount = 0;
    std::string openedName;
    platform::LineSettings settings;

    bool open(const std::string& name) override;
    bool close() override;
    bool isOpen() const override { return open_; }
    bool applySettings(const platform::LineSettings& settings) override;
    bool purge() override;
    bool flush() override;
    size_t read(uint8_t* buffer, size_t n) override;
    size_t write(const uint8_t* buffer, size_t n) override;
    size_t bytesWaiting() override { return open_ ? received_.size() : 0; }
    uint32_t takeLineErrors() override;
    void setDataHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void setHangUpHandler(std::function<void(const std::string& reason)> handler) override {
        hangUpHandler_ = std::move(handler);
    }
    bool hasHangUpHandler() const { return static_cast<bool>(hangUpHandler_); }
    std::string lastError() const override { return error_; }

  private:
    size_t deliver();
    void deliverHangUp();

    sim::OrganSimulator* organ_;
    std::deque<uint8_t> script_;
    std::deque<uint8_t> received_;
    std::vector<uint8_t> written_;
    uint32_t pendingErrors_ = 0;
    uint32_t lineErrors_ = 0;
    size_t chunkSize_ = 0;
    bool open_ = false;
    std::function<void()> handler_;
    std::function<void(const std::string&)> hangUpHandler_;
    bool hangUpPending_ = false;
    std::string hangUpReason_;
    std::string error_;
};

}  // namespace harmovel::test
