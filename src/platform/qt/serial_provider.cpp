/*
 * Lists the ports a user can pick, makes the device behind a name, and turns a failed open into
 * advice. Devices are made on first request and kept by name in a map, so asking again for a name
 * gives the same object, which the provider owns. The demo organ's name is not a device path, so
 * the code compares it before it asks the system about ports or files.
 */
#include "platform/qt/serial_provider.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSerialPortInfo>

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

// The description comes first, then the manufacturer, then the bare name: "/dev/ttyUSB0" described
// as "USB Serial" shows as "/dev/ttyUSB0  (USB Serial)". A path the system does not list keeps its
// bare name.
std::string QtSerialProvider::PortLabel(const std::string& name) {
    if (name == kDemoName) return name;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation().toStdString() != name) continue;
        std::string description = info.description().toStdString();
        if (description.empty()) description = info.manufacturer().toStdString();
        return description.empty() ? name : name + "  (" + description + ")";
    }
    return name;
}

SerialDevice* QtSerialProvider::DeviceFor(const std::string& name) {
    auto it = devices_.find(name);
    if (it != devices_.end()) return it->second.get();
    std::unique_ptr<SerialDevice> device;
    if (name == kDemoName)
        device = std::make_unique<DemoSerialDevice>(demo_);
    else
        device = std::make_unique<QtSerialDevice>();
    // Taken before the move, which leaves `device` null.
    SerialDevice* raw = device.get();
    devices_.emplace(name, std::move(device));
    return raw;
}

// The first cause that fits wins: missing file, then missing rights, then the wording of `error`.
std::string QtSerialProvider::OpenFailureAdvice(const std::string& name, const std::string& error) {
    if (name == kDemoName) return {};
    struct stat st{};
    if (stat(name.c_str(), &st) != 0) return "The device " + name + " is not there: is the cable plugged in?";
    if (access(name.c_str(), R_OK | W_OK) != 0) {
        const group* g = getgrgid(st.st_gid);
        // A group id without an entry in the group database is shown as its number.
        std::string group = g ? g->gr_name : std::to_string(st.st_gid);
        return "You may not use " + name + ": it belongs to the group \"" + group +
               "\". Add your user to that group (sudo usermod -aG " + group +
               " $USER), then log out and in again.";
    }
    if (error.find("lock") != std::string::npos || error.find("busy") != std::string::npos)
        return "The device " + name + " is in use by another program.";
    return error.empty() ? std::string() : "The system says: " + error;
}

}  // namespace harmovel::platform
