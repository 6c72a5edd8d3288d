#pragma once
// A real serial device through Qt SerialPort: a USB adapter, a built-in port, or the
// pseudo-terminal the simulated organ serves. Full paths ("/dev/pts/3") are used as they are.
#include <QSerialPort>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace harmovel::platform {

class QtSerialDevice : public SerialDevice {
  public:
    // While no data handler listens, Qt takes no more than this from the line and then stops
    // reading it: a line that keeps talking to nobody costs nothing.
    static constexpr qint64 kUnheardBytes = 4096;

    QtSerialDevice();
    ~QtSerialDevice() override;

    bool open(const std::string& name) override;
    bool close() override;
    bool isOpen() const override;
    bool applySettings(const LineSettings& settings) override;
    bool purge() override;
    bool flush() override;
    size_t read(uint8_t* buffer, size_t n) override;
    size_t write(const uint8_t* buffer, size_t n) override;
    size_t bytesWaiting() override;
    uint32_t takeLineErrors() override;
    void setDataHandler(std::function<void()> handler) override;
    void setHangUpHandler(std::function<void(const std::string& reason)> handler) override;
    std::string lastError() const override;

    // How long the line may take none of the bytes waiting to go out before the device gives up
    // (kStoppedReading, told as a hang-up); a close waits for them at most this long, and at most
    // kCloseDrainMs.
    static constexpr int kCloseDrainMs = 2000;
    void setWriteTimeout(int milliseconds) { writeTimeoutMs_ = milliseconds > 0 ? milliseconds : kDefaultWriteTimeoutMs; }

  private:
    bool Fail();
    bool ReadErrorCounts(std::array<int, 4>& counts) const;
    void OnError(QSerialPort::SerialPortError error);
    // Why the open device has gone, if it has: hung up, failed for good or at end of file.
    std::string HangUpReason(QSerialPort::SerialPortError error);
    void HangUp();
    // Ends the open device as a hang-up with this reason: closed now, told from the event loop.
    void GiveUp(std::string reason);
    void WatchWrites();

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
    // Runs while bytes wait to go out; each byte the line takes starts it again.
    QTimer writeWatch_;
    int writeTimeoutMs_ = kDefaultWriteTimeoutMs;
};

// The system locations of the serial devices present, sorted.
std::vector<std::string> ListSerialDevices();

}  // namespace harmovel::platform
