#pragma once
// A real serial device through Qt SerialPort: a USB adapter, a built-in port, or the
// pseudo-terminal the simulated organ serves. Full paths ("/dev/pts/3") are used as they are.
#include <QSerialPort>
#include <array>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace harmovel::platform {

class QtSerialDevice : public SerialDevice {
  public:
    QtSerialDevice();
    ~QtSerialDevice() override;

    bool open(const std::string& name) override;
    bool close() override;
    bool isOpen() const override;
    bool applySettings(const LineSettings& settings) override;
    bool setQueueSizes(size_t input, size_t output) override;
    bool purge() override;
    bool flush() override;
    size_t read(uint8_t* buffer, size_t n) override;
    size_t write(const uint8_t* buffer, size_t n) override;
    size_t bytesWaiting() override;
    uint32_t takeLineErrors() override;
    void setDataHandler(std::function<void()> handler) override;
    void setHangUpHandler(std::function<void(const std::string& reason)> handler) override;
    std::string lastError() const override;

  private:
    bool Fail();
    bool ReadErrorCounts(std::array<int, 4>& counts) const;
    void OnError(QSerialPort::SerialPortError error);
    // Why the open device has gone, if it has: hung up, failed for good or at end of file.
    std::string HangUpReason(QSerialPort::SerialPortError error);
    void HangUp();

    QSerialPort port_;
    std::function<void()> handler_;
    std::function<void(const std::string&)> hangUpHandler_;
    std::string error_;
    // A hang-up found and about to be told; what it was, and what had arrived before it, still
    // to be read once the device has closed.
    bool hangUpPending_ = false;
    std::string hangUpReason_;
    QByteArray leftover_;
    // Read failures since bytes last arrived, for a device that neither reads nor says why.
    int readFailures_ = 0;
    // Frame, overrun, parity and break counts at the last takeLineErrors().
    std::array<int, 4> errorCounts_{};
};

// The system locations of the serial devices present, sorted.
std::vector<std::string> ListSerialDevices();

}  // namespace harmovel::platform
