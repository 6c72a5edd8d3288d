#include "console/link_controller.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "console/port_choice.h"
#include "dialogs/configuration_dialog.h"

namespace harmovel {

CLinkController::CLinkController(platform::Host& host, platform::SerialDeviceProvider& ports,
                                 platform::DialogHost* dialogs, LinkWindow& window)
    : host_(host),
      ports_(ports),
      dialogs_(dialogs),
      window_(window),
      link_([this](const uint8_t* p, size_t n) { return port_.Write(p, n); }) {
    link_.SetRequester(*this, host_, kLinkTimeoutMs);
    ReadSettings();
    port_.SetNotify([this](size_t) { (borrower_ ? *borrower_ : link_).OnSerialData(port_); });
}

CLinkController::~CLinkController() {
    link_.EndLink();
    port_.Close();
}

void CLinkController::ReadSettings() {
    constexpr int kNotStored = std::numeric_limits<int>::min();
    const int index = host_.GetSettingInt("SerialPort", kNotStored);
    settings_.serialPortIndexStored = index != kNotStored;
    settings_.serialPortIndex = settings_.serialPortIndexStored ? index : ConsoleSettings{}.serialPortIndex;
    settings_.autoConnect = host_.GetSettingInt("AutoConnect", 0) != 0;
    settings_.serialPortName = host_.GetSettingString("SerialPortName", "");
    int m = host_.GetSettingInt("ManufacturerId", kDefaultManufacturerId);
    link_.SetManufacturerId(static_cast<uint8_t>(m >= 0 && m <= 0x7F ? m : kDefaultManufacturerId));
    stored_ = settings_;
}

void CLinkController::UseDemoOrganForThisRun() {
    demoRun_ = true;
    runPortName_ = settings_.serialPortName = ports_.DemoPortName();
    runAutoConnect_ = settings_.autoConnect = true;
}

void CLinkController::UsePortForThisRun(const std::string& device) {
    demoRun_ = true;
    runPortName_ = settings_.serialPortName = device;
}

void CLinkController::WriteSettings() {
    if (demoRun_) {
        // Only what the user changed on purpose during a demo run is kept.
        if (settings_.serialPortName == runPortName_) settings_.serialPortName = stored_.serialPortName;
        if (settings_.autoConnect && runAutoConnect_) settings_.autoConnect = stored_.autoConnect;
    }
    host_.SetSettingInt("SerialPort", settings_.serialPortIndex);
    host_.SetSettingInt("AutoConnect", settings_.autoConnect ? 1 : 0);
    host_.SetSettingString("SerialPortName", settings_.serialPortName);
}

bool CLinkController::OpenSerialPort() {
    const std::string name =
        PortToOpen(settings_.serialPortName,
                   settings_.serialPortIndexStored ? std::optional(settings_.serialPortIndex) : std::nullopt, ports_);
    port_.Close();
    // The window names the demo organ wherever it names the organ.
    link_.SetLineName(name == ports_.DemoPortName() ? name : std::string());
    if (name.empty()) {
        // No device to try: the Configuration dialog asks for one.
        port_.SetDevice(nullptr);
        port_.SetPortName({});
        portOpenFailed_ = false;
        return false;
    }
    port_.SetDevice(ports_.DeviceFor(name));
    portOpenFailed_ = !harmovel::OpenSerialPort(port_, name);
    if (!portOpenFailed_ && settings_.serialPortName.empty()) {
        // Found, not chosen: from now on the port is known by its name.
        settings_.serialPortName = name;
        const std::vector<std::string> names = ports_.PortNames();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) settings_.serialPortIndex = static_cast<int>(at - names.begin());
    }
    return !portOpenFailed_;
}

// Asks for a port until one opens or the user cancels.
void CLinkController::RunConfiguration() {
    for (;;) {
        std::vector<std::string> names = ports_.PortNames();
        std::vector<std::string> labels;
        for (const auto& n : names) labels.push_back(ports_.PortLabel(n));
        ConfigurationDialog dialog(names);
        dialog.SetPortLabels(std::move(labels));
        // A position without a name chose nothing at start (it never chooses the demo organ).
        dialog.Initialise(settings_.serialPortName.empty() ? -1 : settings_.serialPortIndex, settings_.serialPortName,
                          settings_.autoConnect);
        if (port_.isOpen()) dialog.ShowPortInUse(port_.DeviceName());
        if (!port_.isOpen() && portOpenFailed_)  // why the dialog comes up: the device that failed, and why
            dialog.ReportOpenFailure(port_.DeviceName(), port_.LastError(),
                                     ports_.OpenFailureAdvice(port_.DeviceName(), port_.LastError()));
        if (!dialogs_ || !dialogs_->RunConfigurationDialog(dialog)) return;
        dialog.ApplyTo(settings_.serialPortIndex, settings_.serialPortName, settings_.autoConnect);
        // A choice made in the dialog is the user's own, also during a demo run.
        runPortName_.clear();
        runAutoConnect_ = false;
        window_.SetLinkSwitch(0);
        if (OpenSerialPort()) return;
        std::string text = ConfigurationDialog::kPortErrorText;
        std::string advice = ports_.OpenFailureAdvice(port_.DeviceName(), port_.LastError());
        if (!advice.empty()) text += "\n\n" + advice;
        host_.ShowMessage(platform::MessageKind::kNotice, text);
    }
}

// ---- Link attempts --------------------------------------------------------------------------

void CLinkController::StartAttempt() {
    // A port that closed (its device hung up, or it never opened) is opened again first: the
    // adapter may be back. If it still will not open, the attempt ends with the time-out.
    if (!port_.isOpen()) OpenSerialPort();
    attempting_ = true;
    window_.AttemptChanged();
    window_.ShowLinkStatus("Link To Organ", "Please,Wait...");
    link_.StartLink();
}

bool CLinkController::EndLink() {
    link_.EndLink();
    return attempting_;
}

void CLinkController::AttemptOver() {
    attempting_ = false;
    window_.AttemptChanged();
}

void CLinkController::LinkTimedOut() {
    window_.SetLinkSwitch(0);
    window_.ShowLinkStatus("Please, connect RS-232 ", "to the organ and retry ");
    AttemptOver();
}

}  // namespace harmovel
