#pragma once
// CEditorApp: the program's start-up. One instance only; the settings are read when the console
// is made and written when it closes; the fonts come from the program's own resources.
#include <memory>
#include <string>

#include "app/start_options.h"

namespace harmovel {

namespace platform {
class QtHost;
class QtSerialProvider;
class QtDialogHost;
class QtMonitorWindowHost;
class QtLibraryWindowMaker;
class TerminationSignals;
}  // namespace platform
class CConsole;

class CEditorApp {
public:
    CEditorApp();
    ~CEditorApp();
    // False when the program should end at once with exitCode(): another instance runs (it
    // has been brought to the front, and handed the configuration file), the window failed, or
    // a screenshot run cannot reach its organ.
    bool InitInstance(const StartOptions& options);
    int Run();
    int exitCode() const { return exitCode_; }

    // A configuration file given on the command line or handed over by a later start that
    // waits to be opened; empty when none waits.
    const std::string& configurationToOpen() const { return configuration_; }

private:
    void HandOverConfiguration(const std::string& path);
    void OpenWaitingConfiguration();
    void WatchForScreenshot(const std::string& path, int view);
    // Asked to end by a signal: as if the user closed the window.
    void OnTerminationSignal();

    std::unique_ptr<platform::QtHost> host_;
    std::unique_ptr<platform::QtSerialProvider> ports_;
    std::unique_ptr<platform::QtDialogHost> dialogs_;
    std::unique_ptr<platform::QtMonitorWindowHost> monitorWindows_;
    std::unique_ptr<platform::QtLibraryWindowMaker> libraryWindows_;
    std::unique_ptr<CConsole> console_;
    std::string configuration_;
    bool retryPending_ = false;
    bool started_ = false;  // the port opened (or asked for) after the first frame
    std::unique_ptr<platform::TerminationSignals> signals_;
    int exitCode_ = 0;
};

}  // namespace harmovel
