#pragma once
// CLinkController: the window's line to the organ. It owns the serial port and the organ link,
// keeps the port settings, opens the port (asking for one in the Configuration dialog when it
// will not open), and runs each link attempt the Link switch asks for: the time-out is the
// link's own, on the host's timers; an organ that announces itself turns the switch on.
#include <string>
#include <string_view>

#include "comm/link_observers.h"
#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/serial_device.h"

namespace harmovel {

// Settings kept in group "Settings".
struct ConsoleSettings {
    int serialPortIndex = 1;        // "SerialPort": COM2 by default
    bool autoConnect = false;       // "AutoConnect"
    std::string serialPortName;     // "SerialPortName": the device path on this platform
    bool serialPortIndexStored = false;  // the settings held "SerialPort" (not a first start)
};

// What the link controller needs of the window.
class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    // The Link switch, as the user sees and turns it: turning it runs its own handling.
    virtual bool LinkSwitchOn() const = 0;
    virtual void SetLinkSwitch(int value) = 0;
    virtual void ShowLinkStatus(std::string_view caption, std::string_view value) = 0;
    // An attempt started or ended: what the user can reach follows.
    virtual void AttemptChanged() = 0;
};

class CLinkController : public LinkRequester {
public:
    static constexpr int kLinkTimeoutMs = 8000;

    // `dialogs` draws the Configuration dialog; without it the dialog cannot be shown.
    CLinkController(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs,
                    LinkWindow& window);
    ~CLinkController() override;
    CLinkController(const CLinkController&) = delete;
    CLinkController& operator=(const CLinkController&) = delete;

    COrganLink& link() { return link_; }
    // While the line is lent, what the port reads goes to `borrower` instead of the window's
    // link (a read of the organ beside it); null gives it back.
    void LendLine(COrganLink* borrower) { borrower_ = borrower; }
    const COrganLink& link() const { return link_; }
    CSerialPort& port() { return port_; }
    const ConsoleSettings& settings() const { return settings_; }
    ConsoleSettings& settings() { return settings_; }

    // The demo organ, linked at start, for this run only: the stored settings are not changed.
    void UseDemoOrganForThisRun();
    // This device for this run only, likewise.
    void UsePortForThisRun(const std::string& device);
    // What the user chose is stored; what was this run's only is not.
    void WriteSettings();

    bool OpenSerialPort();
    // Settings, Configuration: asks for a port until one opens or the user cancels.
    void RunConfiguration();

    // The Link switch went on: a port that closed is opened again, the organ is asked who it is.
    void StartAttempt();
    // The Link switch went off: not linked, and no time-out will report a failure the user did
    // not have. True when an attempt was running.
    bool EndLink();
    // The attempt ended (linked, refused, timed out): the console is the user's again.
    void AttemptOver();
    // From the Link switch going on until linked, refused or ended.
    bool attempting() const { return attempting_; }

    // ---- LinkRequester
    bool LinkWanted() const override { return window_.LinkSwitchOn(); }
    void OrganAnnounced() override { window_.SetLinkSwitch(1); }
    void LinkTimedOut() override;

private:
    void ReadSettings();

    platform::Host& host_;
    platform::SerialDeviceProvider& ports_;
    platform::DialogHost* dialogs_;
    LinkWindow& window_;
    CSerialPort port_;
    COrganLink link_;
    COrganLink* borrower_ = nullptr;
    ConsoleSettings settings_;
    ConsoleSettings stored_;        // as read, written back unless changed on purpose
    bool demoRun_ = false;   // the port (and, for the demo, the automatic link) are this run's only
    std::string runPortName_;
    bool runAutoConnect_ = false;
    bool portOpenFailed_ = false;  // the last open failed (rather than the device hanging up)
    bool attempting_ = false;
};

}  // namespace harmovel
