/*
 * Holds the choices of the configuration dialog, a serial port and the link-on-startup switch,
 * apart from whatever draws them. Initialise sets the shown values together with a second copy
 * that Cancel goes back to. The selection is an index into the port list, with -1 for none, and
 * the list can grow when a device is reported or typed in. ApplyTo hands the result to the
 * caller's settings once Accept has been called.
 */
#include "dialogs/configuration_dialog.h"

#include <algorithm>
#include <utility>

#include "model/format.h"

namespace harmovel {

namespace {
constexpr int kComPortCount = 16;
}

std::vector<std::string> ConfigurationDialog::ComPortNames() {
    std::vector<std::string> names;
    names.reserve(kComPortCount);
    for (int i = 1; i <= kComPortCount; ++i) names.push_back(FormatText("COM%d", i));
    return names;
}

ConfigurationDialog::ConfigurationDialog(std::vector<std::string> portNames)
    : portNames_(std::move(portNames)) {}

void ConfigurationDialog::Initialise(int serialPortIndex, std::string_view serialPortName,
                                     bool autoConnect) {
    // A given name decides alone: with "COM3" stored and index 0, the result is 2 when COM3 is
    // listed and -1 when it is not. The index counts only when the name is empty.
    int index = -1;
    if (!serialPortName.empty()) {
        auto it = std::find(portNames_.begin(), portNames_.end(), serialPortName);
        if (it != portNames_.end()) index = static_cast<int>(it - portNames_.begin());
    } else if (serialPortIndex >= 0 && serialPortIndex < static_cast<int>(portNames_.size())) {
        index = serialPortIndex;
    }
    portIndex_ = initialPortIndex_ = index;
    autoLink_ = initialAutoLink_ = autoConnect;
    accepted_ = false;
}

void ConfigurationDialog::ReportOpenFailure(const std::string& device, const std::string& reason,
                                            const std::string& advice) {
    if (device.empty()) return;
    openFailure_ = device + " could not be opened";
    openFailure_ += reason.empty() ? "." : ": " + reason + ".";
    if (!advice.empty()) openFailure_ += "\n" + advice;
    // Moving the initial index too makes Cancel return to this device and not to the one
    // Initialise chose.
    portIndex_ = initialPortIndex_ = ListedIndex(device);
}

void ConfigurationDialog::ShowPortInUse(const std::string& device) {
    if (device.empty()) return;
    portIndex_ = initialPortIndex_ = ListedIndex(device);
}

int ConfigurationDialog::ListedIndex(const std::string& device) {
    auto it = std::find(portNames_.begin(), portNames_.end(), device);
    if (it == portNames_.end()) {
        // Appending leaves the indices already held valid. The new entry has no label of its own,
        // so portLabel falls back to its name.
        portNames_.push_back(device);
        it = portNames_.end() - 1;
    }
    return static_cast<int>(it - portNames_.begin());
}

void ConfigurationDialog::EnterPort(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        portIndex_ = -1;
        return;
    }
    // For "  COM3 " the first non-blank is at 2 and the last at 5, which gives 4 characters.
    const std::string device(text.substr(first, text.find_last_not_of(" \t") - first + 1));
    for (size_t i = 0; i < portNames_.size(); ++i) {
        if (portNames_[i] == device || portLabel(i) == device) {
            portIndex_ = static_cast<int>(i);
            return;
        }
    }
    portIndex_ = ListedIndex(device);
}

std::string ConfigurationDialog::portName() const {
    if (portIndex_ < 0 || portIndex_ >= static_cast<int>(portNames_.size())) return {};
    return portNames_[static_cast<size_t>(portIndex_)];
}

bool ConfigurationDialog::SelectPort(int index) {
    // The cast keeps the comparison signed; against an unsigned size, -1 would count as a huge
    // index and be refused.
    if (index < -1 || index >= static_cast<int>(portNames_.size())) return false;
    portIndex_ = index;
    return true;
}

void ConfigurationDialog::Cancel() {
    portIndex_ = initialPortIndex_;
    autoLink_ = initialAutoLink_;
    accepted_ = false;
}

bool ConfigurationDialog::ApplyTo(int& serialPortIndex, std::string& serialPortName,
                                  bool& autoConnect) const {
    if (!accepted_) return false;
    serialPortIndex = portIndex_;
    serialPortName = portName();
    autoConnect = autoLink_;
    return true;
}

}  // namespace harmovel
