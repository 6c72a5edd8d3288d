#pragma once
// One conversation with the organ for a subcommand: opens the port named on the command line (or
// the demo organ), links with deadlines, and serves the event loop while the subcommand waits for
// the organ. Every failure is told on standard error once, and turned into the exit code.
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "cli/describe.h"
#include "cli/library_use.h"
#include "cli/options.h"
#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "model/layouts.h"

namespace harmovel::platform {
class SerialDevice;
}

namespace harmovel::cli {

class CliSession {
  public:
    // How a wait on the organ ended.
    enum class Wait {
        kDone,          // what was waited for happened
        kSilence,       // nothing arrived for --timeout seconds
        kDeadline,      // the whole wait took longer than it was given
        kDisconnected,  // the device hung up
        kInterrupted,   // a signal asked the tool to end
    };

    // A termination signal arrived: every wait ends, so the port is closed before the tool ends.
    static void Interrupt(int signal) { interruptedBy_ = signal; }
    // The signal that asked the tool to end; 0 when none did.
    static int interruptedBy() { return interruptedBy_; }
    // The interruption was the command's normal end (a listener's Ctrl-C): the tool ends as
    // after any finished command, with its exit code.
    static void ForgetInterrupt() { interruptedBy_ = 0; }

    // Needs a QCoreApplication.
    explicit CliSession(const CommonOptions& options);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Opens the port; kExitOk, or kExitDevice after saying why it would not open.
    int Open();
    // Opens the port if needed and links: identity, then the whole description, and what the
    // library knew of the curves and key ranges the organ does not report. kExitOk once
    // linked; otherwise the failure has been told and its exit code is returned.
    int Link();

    // Serves the event loop until done() holds, nothing has arrived for --timeout seconds, the
    // wait has lasted `overallSeconds`, the device hangs up or a signal interrupts. done() is checked after every
    // event, so handlers that complete the wait need not stop anything.
    Wait RunUntil(const std::function<bool()>& done, double overallSeconds);
    // The same with a deadline that may move while the wait goes on (seconds from its start, read
    // after every event), for answers whose length the organ announces as it goes.
    Wait RunUntil(const std::function<bool()>& done, const std::function<double()>& overallSeconds);

    // From now on nothing is written to the line, whatever the link would answer: for the
    // commands that only listen to it.
    void ListenOnly() { listenOnly_ = true; }

    COrganLink& link() { return link_; }
    CliLibrary& library() { return library_; }
    CSerialPort& port() { return port_; }
    const CommonOptions& options() const { return options_; }
    const SetupValues& setup() const { return observer_.setup; }
    // The organ as the messages name it: "the organ on /dev/ttyUSB0", or "the demo organ".
    const std::string& organName() const { return organ_; }
    // The reason the device gave for hanging up; empty while it has not.
    const std::string& disconnectReason() const { return disconnectReason_; }
    // Tells the user that the port was disconnected, and why; the exit code is kExitDevice.
    void ReportDisconnect() const;

  private:
    // What the link tells, kept for the subcommands: how the attempt goes, and the settings.
    class Observer : public LinkStateObserver, public SetupObserver {
      public:
        explicit Observer(const COrganLink& link) : link_(link) {}
        void Linked(std::string_view) override { complete = true; }
        void LinkRefused(std::string_view text) override { warning = text; }
        void SetupValueChanged(const SetupParameter& setting, int value) override;

        bool complete = false;
        std::string warning;
        SetupValues setup;

      private:
        const COrganLink& link_;
    };

    void OnData();
    int ReportLinkFailure(Wait wait, double seconds);

    CommonOptions options_;
    std::unique_ptr<platform::SerialDevice> device_;
    CSerialPort port_;
    COrganLink link_;
    Observer observer_;
    CliLibrary library_;
    std::string organ_;
    bool silent_ = false;
    bool listenOnly_ = false;
    std::string disconnectReason_;
    QTimer silence_;
    static inline int interruptedBy_ = 0;
};

}  // namespace harmovel::cli
