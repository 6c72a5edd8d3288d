#include "app/editor_app.h"

#include <memory>

#include <cstdio>

#include "console/console.h"
#include "gfx/png.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/serial_provider.h"
#include "views/about_panel.h"
#include "views/main_page.h"

namespace harmovel {

int ViewFromOptionName(const std::string& name) {
    struct Named {
        const char* name;
        int view;
    };
    static constexpr Named kViews[] = {
        {"param", CMainPage::kViewParamEdit},
        {"lp", CMainPage::kViewLpEdit},
        {"stops", CMainPage::kViewStopsMap},
        {"setup", CMainPage::kViewSetup},
    };
    for (const Named& v : kViews)
        if (name == v.name) return v.view;
    return 0;
}

CEditorApp::CEditorApp() = default;

CEditorApp::~CEditorApp() {
    // The console goes before the host it talks to, and the host stops calling it first.
    if (host_) host_->SetWindowEvents(nullptr);
    console_.reset();
    dialogs_.reset();
}

bool CEditorApp::InitInstance(const StartOptions& options) {
    host_ = std::make_unique<platform::QtHost>();
    if (!host_->ClaimSingleInstance()) return false;
    ports_ = std::make_unique<platform::QtSerialProvider>();
    dialogs_ = std::make_unique<platform::QtDialogHost>(&host_->window());
    console_ = std::make_unique<CConsole>(*host_, *ports_, dialogs_.get());
    if (options.demo) console_->UseDemoOrganForThisRun();
    if (!options.port.empty()) console_->UsePortForThisRun(options.port);
    host_->SetWindowEvents(console_.get());
    host_->ShowWindow();
    if (!console_->Create()) return false;
    if (!options.screenshot.empty()) WatchForScreenshot(options.screenshot, options.view);
    return true;
}

// Waits for the link and the end of the splash, then shows the view asked for (as the View
// menu would) and writes what the window shows.
void CEditorApp::WatchForScreenshot(const std::string& path, int view) {
    auto started = std::make_shared<int>(0);
    host_->StartTimer(100, platform::TimerKind::kPeriodic, [this, path, view, started] {
        // Once written, the window is closing: a tick before it has closed writes nothing more.
        if (exitCode_ != 0 || host_ == nullptr || *started < 0) return;
        if (console_->link().linked() && !console_->aboutPanel().shown) {
            *started = -1;
            if (view != 0) console_->mainPage().ViewSelector().SetValue(static_cast<float>(view));
            if (gfx::WritePng(console_->surface(), path)) {
                std::printf("%s\n", path.c_str());
                std::fflush(stdout);
            } else {
                std::fprintf(stderr, "harmovel-editor: cannot write %s\n", path.c_str());
                exitCode_ = 2;
            }
            host_->CloseWindow();
        } else if (++*started > 300) {
            std::fprintf(stderr, "harmovel-editor: no link to the organ within 30 s\n");
            exitCode_ = 2;
            host_->CloseWindow();
        }
    });
}

int CEditorApp::Run() {
    int rc = host_->Exec();
    return exitCode_ != 0 ? exitCode_ : rc;
}

}  // namespace harmovel
