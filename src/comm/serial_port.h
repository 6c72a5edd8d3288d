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

    // The device the next Open uses; they store the value and return false on an open port.
    bool SetPortNumber(uint8_t n);       // true when closed, false when open
    bool SetPortName(std::string name);  // as SetPortNumber; an empty name means "COM%d"
    // Stores the line settings. On an open port they are applied at once and the result says
    // whether that worked; on a closed port the result is false, the settings waiting for Open.
    bool SetLineSettings(const platform::LineSettings& line);

    // The two notifications. Data available carries the count waiting; at most one is
    // outstanding until Read is called again. Line errors carry the device's flags.
    void SetNotify(DataAvailableHandler dataAvailable, LineErrorHandler lineError = {});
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
    const platform::LineSettings& lineSettings() const { return line_; }

  private:
    bool ApplyLineSettings();
    void OnHangUp(const std::string& reason);

    platform::SerialDevice* device_ = nullptr;
    DataAvailableHandler dataAvailable_;
    LineErrorHandler lineError_;
    DisconnectHandler disconnected_;

    uint8_t portNumber_ = 1;
    std::string portName_;
    platform::LineSettings line_;
    bool isOpen_ = false;
    bool polling_ = false;
    bool readArmed_ = false;
    bool paused_ = false;
};

// The organ's line: 115200 baud, 8 data bits, no parity, one stop bit, no handshake.
inline constexpr platform::LineSettings kOrganLine{platform::BaudRate::k115200, platform::DataBits::k8,
                                                   platform::Parity::kNone, platform::StopBits::kOne,
                                                   platform::FlowControl::kNone};
inline constexpr uint32_t kOrganBaudRate = static_cast<uint32_t>(kOrganLine.baudRate);

// Closes the port, stores the settings, opens it and starts polling; true when all of it worked.
// The caller sets the notifications beforehand. The name form sets the device name as well.
bool OpenSerialPort(CSerialPort& port, int portNumber, const platform::LineSettings& line = kOrganLine);
bool OpenSerialPort(CSerialPort& port, const std::string& portName, const platform::LineSettings& line = kOrganLine);

}  // namespace harmovel
