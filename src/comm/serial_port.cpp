#include "comm/serial_port.h"

#include <cstdio>
#include <utility>

namespace harmovel {

// Close stops polling first, which takes the port's data handler off the device even when the
// device refuses to close; the hang-up handler must not outlive the port either.
CSerialPort::~CSerialPort() {
    Close();
    if (isOpen_) device_->setHangUpHandler({});
}

bool CSerialPort::SetDevice(platform::SerialDevice* device) {
    if (isOpen_) return false;
    device_ = device;
    return true;
}

bool CSerialPort::SetPortNumber(uint8_t n) {
    portNumber_ = n;
    return !isOpen_;
}

bool CSerialPort::SetPortName(std::string name) {
    portName_ = std::move(name);
    return !isOpen_;
}

bool CSerialPort::SetLineSettings(const platform::LineSettings& line) {
    line_ = line;
    return isOpen_ && ApplyLineSettings();
}

void CSerialPort::SetNotify(DataAvailableHandler dataAvailable, LineErrorHandler lineError) {
    dataAvailable_ = std::move(dataAvailable);
    lineError_ = std::move(lineError);
}

void CSerialPort::SetDisconnectNotify(DisconnectHandler disconnected) {
    disconnected_ = std::move(disconnected);
}

bool CSerialPort::ApplyLineSettings() { return device_->applySettings(line_); }

std::string CSerialPort::DeviceName() const {
    if (!portName_.empty()) return portName_;
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", portNumber_);
    return name;
}

std::string CSerialPort::LastError() const {
    return device_ != nullptr ? device_->lastError() : std::string("No serial device");
}

bool CSerialPort::Open() {
    if (isOpen_) return true;
    if (device_ == nullptr || !device_->open(DeviceName())) return false;
    if (!ApplyLineSettings()) {
        // A half-configured port is of no use; leave it closed so the next Open starts afresh.
        device_->close();
        return false;
    }
    isOpen_ = true;
    paused_ = false;
    device_->setHangUpHandler([this](const std::string& reason) { OnHangUp(reason); });
    return true;
}

bool CSerialPort::Close() {
    if (!isOpen_) return true;
    // Polling stops first so the flush still reaches an open device and no notice arrives for
    // a device that is going away.
    StopPolling();
    device_->setHangUpHandler({});
    if (!device_->close()) {
        device_->setHangUpHandler([this](const std::string& reason) { OnHangUp(reason); });
        return false;
    }
    isOpen_ = false;
    paused_ = false;
    return true;
}

void CSerialPort::OnHangUp(const std::string& reason) {
    if (!isOpen_) return;
    // The device has closed itself: there is nothing to flush or close any more, only to stop
    // listening to it and to say so once.
    polling_ = false;
    readArmed_ = false;
    isOpen_ = false;
    paused_ = false;
    device_->setDataHandler({});
    device_->setHangUpHandler({});
    if (auto handler = disconnected_) handler(reason);
}

bool CSerialPort::StartPolling() {
    if (!isOpen_ || polling_) return false;
    device_->purge();
    readArmed_ = true;
    polling_ = true;
    device_->setDataHandler([this] { Poll(); });
    return true;
}

bool CSerialPort::StopPolling() {
    if (!polling_) return false;
    polling_ = false;
    device_->setDataHandler({});
    device_->flush();
    return true;
}

void CSerialPort::Poll() {
    // A notice is still outstanding: the reader will empty the queue and re-arm.
    if (!polling_ || !readArmed_) return;
    const uint32_t errors = device_->takeLineErrors();
    if (errors != 0 && lineError_) {
        // Copies: the handler may replace the notifications or close the port.
        auto handler = lineError_;
        handler(errors);
        if (!polling_ || !readArmed_) return;
    }
    const size_t waiting = device_->bytesWaiting();
    if (waiting == 0) return;
    readArmed_ = false;
    if (dataAvailable_) {
        auto handler = dataAvailable_;
        handler(waiting);
    }
}

size_t CSerialPort::Read(uint8_t* buffer, size_t n) {
    readArmed_ = true;
    if (!isOpen_ || n == 0) return 0;
    return device_->read(buffer, n);
}

size_t CSerialPort::Write(const uint8_t* buffer, size_t n) {
    if (!isOpen_ || n == 0) return 0;
    // The editor asks something: what the line said meanwhile is no answer to it.
    if (paused_) {
        paused_ = false;
        StartPolling();
    }
    return device_->write(buffer, n);
}

void CSerialPort::PauseReading() {
    if (!isOpen_ || paused_) return;
    StopPolling();
    readArmed_ = false;
    paused_ = true;
}

bool OpenSerialPort(CSerialPort& port, int portNumber, const platform::LineSettings& line) {
    port.Close();
    // Both act on the closed port, so they only store.
    port.SetPortNumber(static_cast<uint8_t>(portNumber));
    port.SetLineSettings(line);
    if (!port.Open()) return false;
    return port.StartPolling();
}

bool OpenSerialPort(CSerialPort& port, const std::string& portName, const platform::LineSettings& line) {
    port.Close();
    port.SetPortName(portName);
    return OpenSerialPort(port, port.portNumber(), line);
}

}  // namespace harmovel
