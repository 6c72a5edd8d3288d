#pragma once
// The demo organ: the simulated organ inside the program, reached through the same device
// interface as a real one. What the editor writes goes straight to the organ; the organ's answer
// arrives from the event loop, at once or paced at the organ's line rate.
#include <QTimer>
#include <deque>
#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "sim/line_pacer.h"
#include "sim/organ_simulator.h"

namespace harmovel::platform {

class DemoSerialDevice : public SerialDevice {
  public:
    static constexpr uint32_t kLineRate = 115200;  // baud, 10 bits per byte on the line

    explicit DemoSerialDevice(const sim::SimConfig& config = {}, bool paced = false);
    ~DemoSerialDevice() override;

    // Any name opens the demo organ. The organ is made at the first open and kept, like an
    // instrument that stays on while the cable is unplugged.
    bool open(const std::string& name) override;
    bool close() override;
    bool isOpen() const override { return open_; }
    bool applySettings(const LineSettings& settings) override;
    bool purge() override;
    bool flush() override;
    size_t read(uint8_t* buffer, size_t n) override;
    size_t write(const uint8_t* buffer, size_t n) override;
    size_t bytesWaiting() override;
    uint32_t takeLineErrors() override { return 0; }
    void setDataHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // The demo organ's cable is never pulled, except by HangUp.
    void setHangUpHandler(std::function<void(const std::string& reason)> handler) override {
        hangUpHandler_ = std::move(handler);
    }
    std::string lastError() const override { return error_; }

    // As if the cable were pulled: the device closes and, from the event loop, tells its
    // hang-up handler. The organ stays on.
    void HangUp(const std::string& reason);

    // The organ behind the line; nullptr before the first open. After acting on it directly
    // (a change at its console), call Kick so that its report goes out.
    sim::OrganSimulator* organ() { return organ_.get(); }
    void Kick();
    bool paced() const { return paced_; }
    const LineSettings& settings() const { return settings_; }

  private:
    void Deliver();

    sim::SimConfig config_;
    bool paced_;
    std::unique_ptr<sim::OrganSimulator> organ_;
    bool open_ = false;
    LineSettings settings_;
    std::deque<uint8_t> received_;
    std::function<void()> handler_;
    std::function<void(const std::string&)> hangUpHandler_;
    std::string error_;
    QTimer timer_;
    // Paced delivery keeps an absolute schedule per burst, so timer jitter never slows the line.
    sim::LinePacer pacer_{kLineRate, 10};
};

}  // namespace harmovel::platform
