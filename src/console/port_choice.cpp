/*
 * Chooses which serial port to open: the stored name if there is one, else the port at the stored
 * index, else the first USB adapter, else the first port left, passing over the demo port in all
 * but the first case.
 */
#include "console/port_choice.h"

#include <algorithm>
#include <vector>

namespace harmovel {

std::string PortToOpen(const std::string& storedName, std::optional<int> storedIndex,
                       platform::SerialDeviceProvider& ports) {
    // Returned without a look at the ports present now.
    if (!storedName.empty()) return storedName;
    const std::vector<std::string> names = ports.PortNames();
    const std::string demo = ports.DemoPortName();
    if (storedIndex && *storedIndex >= 0 && *storedIndex < static_cast<int>(names.size())) {
        const std::string& at = names[static_cast<size_t>(*storedIndex)];
        if (at != demo) return at;
    }
    std::vector<std::string> devices;
    std::copy_if(names.begin(), names.end(), std::back_inserter(devices),
                 [&](const std::string& n) { return n != demo; });
    auto usb = std::find_if(devices.begin(), devices.end(),
                            [&](const std::string& n) { return ports.IsUsbAdapter(n); });
    if (usb != devices.end()) return *usb;
    return devices.empty() ? std::string() : devices.front();
}

}  // namespace harmovel
