#pragma once
// The serial port to the organ. It keeps the line settings, opens the device with them, hands
// each block to the device whole (never waiting for the line), reads without waiting and tells its owner, on the user-interface thread,
// that bytes are waiting. The device itself is supplied by the owner (a real serial device or the
// demo organ), so the same driver serves the editor, the command-line tool and the tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/serial_device.h"

namespace harmovel {

// What the user is told when the device goes away under an open port.
inline constexpr char kPortDisconnectedText[] = "the organ's port was disconnected";

class CSerialPort {
  public:
    using DataAvailableHandler = std::function<void(size_t waiting)>;
    using LineErrorHandler = std::function<void(uint32_t flags)>;
    using DisconnectHandler = std::function<void(const std::string& reason)>;

    CSerialPort() = default;
    explicit CSerialPort(platform::SerialDevice& device) : device_(&device) {}
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Chooses the device the next Open uses; refused (false) while the port is open.
    bool SetDevice(platform::SerialDevice* device);
    platform::SerialDevice* device() const { return device_; }

    // Setters store the value. On an open port they apply it at once and return whether that
    // worked; on a closed port they return false, the value waiting for the next Open.
    bool SetPortNumber(uint8_t n);       // true when closed, false when open
    bool SetPortName(std::string name);  // as SetPortNumber; an empty name means "COM%d"
    bool SetBaudRate(uint32_t baud);
    bool SetByteSize(uint8_t bits);
    bool SetParity(uint8_t code);    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    bool SetStopBits(uint8_t code);  // 0 one, 1 one and a half, 2 two
    bool SetFlowControl(int mode);   // 0 none, 1 hardware handshake, 2 XON/XOFF
    bool SetInputQueueSize(uint32_t bytes);
    bool SetOutputQueueSize(uint32_t bytes);

    // The two notifications. Data available carries the count waiting; at most one is
    // outstanding until Read is called again. Line errors carry the device's flags.
    void SetNotify(DataAvailableHandler dataAvailable, LineErrorHandler lineError = {});
    void SetNotifyWindow(DataAvailableHandler dataAvailable, LineErrorHandler lineError = {}) {
        SetNotify(std::move(dataAvailable), std::move(lineError));
    }
    // Told once, on the user-interface thread, when the device hangs up under the open port. By
    // then the port has marked itself closed and stopped polling; Open works again once the
    // device is back. `reason` is the device's account of it.
    void SetDisconnectNotify(DisconnectHandler disconnected);

    bool Open();
    bool Close();
    bool StartPolling();
    bool StopPolling();
    // Never waits; 0 when nothing is there or on error. Arms the next data-available notice.
    size_t Read(uint8_t* buffer, size_t n);
    // The device takes the whole block at once and sends it as the line takes it; 0 on a closed
    // port. A line that takes nothing for the device's write time-out ends as a hang-up. A port
    // whose reading is paused starts reading again first, with what waits discarded.
    size_t Write(const uint8_t* buffer, size_t n);

    // Stops reading the open port until the next Write (or Open): for a line that keeps talking
    // while nobody needs what it says. The device stops taking bytes from the line as well.
    void PauseReading();
    bool readingPaused() const { return paused_; }

    // One poll of the receive side. The device's data handler calls it when bytes arrive; a
    // host may call it from a timer as well, it is harmless when nothing waits.
    void Poll();

    // The device name the next Open uses.
    std::string DeviceName() const;
    // The device's reason for the last failure.
    std::string LastError() const;

    bool isOpen() const { return isOpen_; }
    bool polling() const { return polling_; }
    bool readArmed() const { return readArmed_; }
    uint8_t portNumber() const { return portNumber_; }
    const std::string& portName() const { return portName_; }
    uint32_t baudRate() const { return baudRate_; }
    uint8_t byteSize() const { return byteSize_; }
    uint8_t parity() const { return parity_; }
    uint8_t stopBits() const { return stopBits_; }
    int flowControl() const { return flowControl_; }
    uint8_t xonChar() const { return xonChar_; }
    uint8_t xoffChar() const { return xoffChar_; }
    uint32_t inputQueueSize() const { return inputQueueSize_; }
    uint32_t outputQueueSize() const { return outputQueueSize_; }
    uint32_t pollPeriod() const { return pollPeriod_; }

    platform::LineSettings lineSettings() const;

  private:
    bool ApplyLineSettings();
    bool ApplyQueueSizes();
    void OnHangUp(const std::string& reason);

    platform::SerialDevice* device_ = nullptr;
    DataAvailableHandler dataAvailable_;
    LineErrorHandler lineError_;
    DisconnectHandler disconnected_;

    uint8_t portNumber_ = 1;
    std::string portName_;
    uint32_t baudRate_ = 9600;
    uint8_t byteSize_ = 8;
    uint8_t parity_ = 0;
    uint8_t stopBits_ = 0;
    int flowControl_ = 0;
    uint8_t xonChar_ = 0x11;
    uint8_t xoffChar_ = 0x13;
    uint32_t inputQueueSize_ = 2048;
    uint32_t outputQueueSize_ = 2048;
    bool isOpen_ = false;
    // Kept for the settings' sake: arrivals are announced by the device, not by a timer.
    uint32_t pollPeriod_ = 5;
    bool polling_ = false;
    bool readArmed_ = false;
    bool paused_ = false;
};

// Settings the editor always uses for the organ's line.
inline constexpr uint32_t kOrganBaudRate = 115200;
inline constexpr uint32_t kOrganQueueSize = 16384;

// Closes the port, stores the settings, opens it and starts polling; true when all of it worked.
// The caller sets the notifications beforehand. The name form sets the device name as well.
bool OpenSerialPort(CSerialPort& port, int portNumber, uint32_t baud, uint8_t dataBits,
                    uint8_t stopBits, uint8_t parity, int flow);
bool OpenSerialPort(CSerialPort& port, const std::string& portName, uint32_t baud, uint8_t dataBits,
                    uint8_t stopBits, uint8_t parity, int flow);

}  // namespace harmovel
