#pragma once
// Which device the editor opens when nobody has just chosen one.
#include <optional>
#include <string>

#include "platform/serial_device.h"

namespace harmovel {

// The device stored by name; else, from settings that kept only the list position
// ("SerialPort"), the device at that position, unless it is the demo organ; else the first USB
// serial adapter, else the first serial device. The demo organ is opened only when it was chosen
// by name. Empty when there is no device to open.
std::string PortToOpen(const std::string& storedName, std::optional<int> storedIndex,
                       platform::SerialDeviceProvider& ports);

}  // namespace harmovel
