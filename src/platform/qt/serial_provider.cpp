#include "platform/qt/serial_provider.h"

#include "platform/qt/demo_serial_device.h"
#include "platform/qt/qt_serial_device.h"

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

SerialDevice* QtSerialProvider::DeviceFor(const std::string& name) {
    auto it = devices_.find(name);
    if (it != devices_.end()) return it->second.get();
    std::unique_ptr<SerialDevice> device;
    if (name == kDemoName)
        device = std::make_unique<DemoSerialDevice>(demo_);
    else
        device = std::make_unique<QtSerialDevice>();
    SerialDevice* raw = device.get();
    devices_.emplace(name, std::move(device));
    return raw;
}

}  // namespace harmovel::platform
