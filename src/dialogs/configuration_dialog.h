#pragma once
// The Configuration dialog: which serial port the editor opens, and whether it links to the
// organ right after start-up. The list holds the ports the user can choose from; the chosen
// one is kept both by its index ("SerialPort") and, where device names are not fixed, by its
// name ("SerialPortName").
#include <string>
#include <string_view>
#include <vector>

namespace harmovel {

class ConfigurationDialog {
  public:
    static constexpr char kTitle[] = "  Configuration";
    static constexpr char kPortGroupText[] = " RS-232 ";
    static constexpr char kPortLabel[] = "Port:";
    static constexpr char kOptionsGroupText[] = " OPTIONS ";
    static constexpr char kAutoLinkText[] = "      Auto-Link On Startup";
    static constexpr char kOkText[] = "OK";
    static constexpr char kCancelText[] = "Cancel";
    // Shown by the Configuration command when the chosen port does not open.
    static constexpr char kPortErrorText[] = "RS-232 Port Error";

    // Template size in dialog units.
    static constexpr int kWidthDlu = 143;
    static constexpr int kHeightDlu = 108;

    // The fixed list of a machine whose ports are numbered: "COM1" .. "COM16".
    static std::vector<std::string> ComPortNames();

    explicit ConfigurationDialog(std::vector<std::string> portNames);

    // Takes the current settings. The stored name wins where it is given, since device lists
    // change between runs; a name no longer present selects nothing rather than another device.
    void Initialise(int serialPortIndex, std::string_view serialPortName, bool autoConnect);

    // The port that would not open, why, and what the user can do about it: the dialog says so
    // above the list, and shows the device in the list (chosen) even where the system does not
    // list it, so the user sees what was tried. Call after Initialise.
    void ReportOpenFailure(const std::string& device, const std::string& reason,
                           const std::string& advice);
    // Empty unless a failure was reported.
    const std::string& openFailureText() const { return openFailure_; }
    // The device open now: shown in the list (chosen) even where the system does not list it,
    // a pseudo-terminal given for this run, say. Call after Initialise.
    void ShowPortInUse(const std::string& device);

    const std::vector<std::string>& portNames() const { return portNames_; }
    // What the list shows for each port (the name with the device's description); the names
    // themselves when no labels were given.
    void SetPortLabels(std::vector<std::string> labels) { portLabels_ = std::move(labels); }
    std::string portLabel(size_t i) const {
        return i < portLabels_.size() && !portLabels_[i].empty() ? portLabels_[i] : portNames_.at(i);
    }
    int portIndex() const { return portIndex_; }  // -1: nothing selected
    std::string portName() const;                 // empty when nothing is selected
    bool autoLink() const { return autoLink_; }

    // -1 clears the selection; anything else outside the list is refused.
    bool SelectPort(int index);
    // A device typed in: the listed port it names (by name or as the list shows it), or a new
    // entry for it; surrounding blanks are dropped, and an empty text chooses nothing.
    void EnterPort(std::string_view text);
    void SetAutoLink(bool on) { autoLink_ = on; }

    // OK: the values now shown are the result.
    void Accept() { accepted_ = true; }
    // Cancel: back to the values of Initialise, so nothing the user touched is taken.
    void Cancel();
    bool accepted() const { return accepted_; }

    // After OK, writes the result to the caller's settings; false (and nothing written) otherwise.
    bool ApplyTo(int& serialPortIndex, std::string& serialPortName, bool& autoConnect) const;

  private:
    // The position of `device` in the list, added at the end when it is not listed.
    int ListedIndex(const std::string& device);

    std::vector<std::string> portNames_;
    std::vector<std::string> portLabels_;
    int portIndex_ = -1;
    bool autoLink_ = false;
    int initialPortIndex_ = -1;
    bool initialAutoLink_ = false;
    bool accepted_ = false;
    std::string openFailure_;
};

}  // namespace harmovel
