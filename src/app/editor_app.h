#pragma once
// CEditorApp: the program's start-up. One instance only; the settings are read when the console
// is made and written when it closes; the fonts come from the program's own resources.
#include <memory>
#include <string>

namespace harmovel {

namespace platform {
class QtHost;
class QtSerialProvider;
class QtDialogHost;
class TerminationSignals;
}  // namespace platform
class CConsole;

struct StartOptions {
    bool demo = false;        // link to the built-in demo organ for this run, leaving the settings as they are
    std::string port;         // use this device for this run
    std::string screenshot;   // once linked, write the console to this PNG and end
};

class CEditorApp {
public:
    CEditorApp();
    ~CEditorApp();
    // False when another instance runs (it has been brought to the front) or the window failed.
    bool InitInstance(const StartOptions& options);
    int Run();

private:
    void WatchForScreenshot(const std::string& path);
    // Asked to end by a signal: as if the user closed the window.
    void OnTerminationSignal();

    std::unique_ptr<platform::QtHost> host_;
    std::unique_ptr<platform::QtSerialProvider> ports_;
    std::unique_ptr<platform::QtDialogHost> dialogs_;
    std::unique_ptr<CConsole> console_;
    std::unique_ptr<platform::TerminationSignals> signals_;
    int exitCode_ = 0;
};

}  // namespace harmovel
