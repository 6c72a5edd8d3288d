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
}  // namespace platform
class CConsole;

struct StartOptions {
    bool demo = false;        // link to the built-in demo organ for this run, leaving the settings as they are
    std::string port;         // use this device for this run
    std::string screenshot;   // once linked, write the console to this PNG and end
    int view = 0;             // the view the screenshot shows (CMainPage::View); 0 for the start view
};

// The view named on the command line ("param", "lp", "stops", "setup"); 0 for an unknown name.
int ViewFromOptionName(const std::string& name);

class CEditorApp {
public:
    CEditorApp();
    ~CEditorApp();
    // False when another instance runs (it has been brought to the front) or the window failed.
    bool InitInstance(const StartOptions& options);
    int Run();

private:
    void WatchForScreenshot(const std::string& path, int view);

    std::unique_ptr<platform::QtHost> host_;
    std::unique_ptr<platform::QtSerialProvider> ports_;
    std::unique_ptr<platform::QtDialogHost> dialogs_;
    std::unique_ptr<CConsole> console_;
    int exitCode_ = 0;
};

}  // namespace harmovel
