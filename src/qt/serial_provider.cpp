/*
 * Offers the machine's serial ports and a simulated organ under one set of names, and hands out
 * one device object per name. A real port's name is its system location, which the label and USB
 * look-ups compare against a fresh port scan on each call. Devices are made on first request and
 * stay in a map owned by the provider.
 */
#include "qt/serial_provider.h"

#include <QSerialPortInfo>

#include "qt/demo_serial_device.h"
#include "qt/device_access.h"
#include "qt/qt_serial_device.h"

namespace harmovel::platform {

QtSerialProvider::QtSerialProvider(const sim::SimConfig& demoOrgan) : demo_(demoOrgan) {}
QtSerialProvider::~QtSerialProvider() = default;

sim::SimConfig QtSerialProvider::DefaultDemoOrgan() {
    sim::SimConfig c;
    c.modelHigh = 0x61;
    c.modelLow = 0x00;
    return c;
}

std::vector<std::string> QtSerialProvider::PortNames() {
    std::vector<std::string> names = ListSerialDevices();
    names.push_back(kDemoName);
    return names;
}

std::string QtSerialProvider::PortLabel(const std::string& name) {
    if (name == kDemoName) return name;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation().toStdString() != name) continue;
        std::string description = info.description().toStdString();
        if (description.empty()) description = info.manufacturer().toStdString();
        return description.empty() ? name : name + "  (" + description + ")";
    }
    // An unplugged or unlisted port, such as a pseudo-terminal, keeps its bare name.
    return name;
}

bool QtSerialProvider::IsUsbAdapter(const std::string& name) {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.systemLocation().toStdString() == name)
            return info.hasVendorIdentifier() || info.portName().startsWith(QStringLiteral("ttyUSB")) ||
                   info.portName().startsWith(QStringLiteral("ttyACM"));
    return false;
}

// The pointer is borrowed and lasts as long as the provider. Asking again for a name returns the
// same object, open or not. The name is not checked against the ports present, and nothing is
// opened here.
SerialDevice* QtSerialProvider::DeviceFor(const std::string& name) {
    auto it = devices_.find(name);
    if (it != devices_.end()) return it->second.get();
    std::unique_ptr<SerialDevice> device;
    if (name == kDemoName)
        device = std::make_unique<DemoSerialDevice>(demo_);
    else
        device = std::make_unique<QtSerialDevice>();
    // Taken before the move below leaves `device` null.
    SerialDevice* raw = device.get();
    devices_.emplace(name, std::move(device));
    return raw;
}

std::string QtSerialProvider::OpenFailureAdvice(const std::string& name, const std::string& error) {
    if (name == kDemoName) return {};
    return DeviceOpenAdvice(name, error, ProbeDeviceAccess(name));
}

}  // namespace harmovel::platform
