#pragma once
// A byte pipe to the organ: a real serial device, or the in-process demo organ.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harmovel::platform {

enum class BaudRate : uint32_t { k9600 = 9600, k19200 = 19200, k38400 = 38400, k57600 = 57600, k115200 = 115200 };
enum class DataBits : uint8_t { k5 = 5, k6 = 6, k7 = 7, k8 = 8 };
enum class Parity : uint8_t { kNone, kOdd, kEven, kMark, kSpace };
enum class StopBits : uint8_t { kOne, kOneAndAHalf, kTwo };
// XON/XOFF uses the usual characters, 11 and 13 hex.
enum class FlowControl : uint8_t { kNone, kHardware, kXonXoff };

struct LineSettings {
    BaudRate baudRate = BaudRate::k9600;
    DataBits dataBits = DataBits::k8;
    Parity parity = Parity::kNone;
    StopBits stopBits = StopBits::kOne;
    FlowControl flowControl = FlowControl::kNone;
    bool operator==(const LineSettings&) const = default;
};

// Why a device gave up when the line took none of the bytes waiting to go out for its write
// time-out: the organ no longer reads (or holds the handshake for good).
inline constexpr char kStoppedReading[] = "the organ stopped reading";
inline constexpr int kDefaultWriteTimeoutMs = 5000;

// Line-error flags as takeLineErrors() reports them.
inline constexpr uint32_t kLineErrorOverflow = 0x01;  // the receive queue overflowed
inline constexpr uint32_t kLineErrorOverrun = 0x02;   // the receiver lost a character
inline constexpr uint32_t kLineErrorParity = 0x04;
inline constexpr uint32_t kLineErrorFraming = 0x08;
inline constexpr uint32_t kLineErrorBreak = 0x10;

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the named device for exclusive read and write; false with lastError() set on failure.
    virtual bool open(const std::string& name) = 0;
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool applySettings(const LineSettings& settings) = 0;
    // Discards what waits in both directions.
    virtual bool purge() = 0;
    virtual bool flush() = 0;
    // Never waits: returns what is there, up to n bytes; 0 on error.
    virtual size_t read(uint8_t* buffer, size_t n) = 0;
    // Takes the whole block and returns at once (a real device sends it as the line takes it, a
    // device that cannot keep up queues it); 0 on a closed device or an error.
    virtual size_t write(const uint8_t* buffer, size_t n) = 0;
    virtual size_t bytesWaiting() = 0;
    // Line-error flags gathered since the last call (framing, overrun, parity); clears them.
    virtual uint32_t takeLineErrors() = 0;
    // Called on the user-interface thread whenever new bytes have arrived.
    virtual void setDataHandler(std::function<void()> handler) = 0;
    // Called once on the user-interface thread when the device went away under the program (the
    // adapter pulled, the far end of a pseudo-terminal closed, an error that ends the device, a
    // line that takes nothing of what waits to be sent for the write time-out: kStoppedReading),
    // after the device has closed itself; never from inside one of its own operations. `reason`
    // is the system's account of it. A later open() starts afresh.
    virtual void setHangUpHandler(std::function<void(const std::string& reason)> handler) = 0;
    virtual std::string lastError() const = 0;
};

}  // namespace harmovel::platform

namespace harmovel::platform {

// The serial devices the user can choose from, and the device behind each name. The demo organ
// is one of them on every machine, so the editor can be tried without an instrument.
class SerialDeviceProvider {
public:
    virtual ~SerialDeviceProvider() = default;
    // Names as the Configuration dialog lists them: the devices present, then the demo organ.
    virtual std::vector<std::string> PortNames() = 0;
    // How the Configuration dialog shows a name: with the device's description where known.
    virtual std::string PortLabel(const std::string& name) { return name; }
    // The name that stands for the in-process demo organ.
    virtual std::string DemoPortName() const = 0;
    // Whether the named device is a USB serial adapter (the usual way to reach the organ).
    virtual bool IsUsbAdapter(const std::string& /*name*/) { return false; }
    // The device for a name of PortNames (or any device path); owned by the provider.
    virtual SerialDevice* DeviceFor(const std::string& name) = 0;
    // What the user can do about a device that would not open (empty when nothing useful is known).
    virtual std::string OpenFailureAdvice(const std::string& /*name*/, const std::string& /*error*/) { return {}; }
};

}  // namespace harmovel::platform
