#include "app/editor_app.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "gfx/png.h"
#include "views/about_panel.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/serial_provider.h"
#include "platform/qt/termination_signals.h"

namespace harmovel {

CEditorApp::CEditorApp() = default;

CEditorApp::~CEditorApp() {
    signals_.reset();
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
    signals_ = std::make_unique<platform::TerminationSignals>([this](int) { OnTerminationSignal(); });
    host_->ShowWindow();
    if (!console_->Create()) return false;
    if (!options.screenshot.empty()) WatchForScreenshot(options.screenshot);
    return true;
}

// Waits for the link and the end of the splash, then writes what the window shows.
void CEditorApp::WatchForScreenshot(const std::string& path) {
    auto started = std::make_shared<int>(0);
    host_->StartTimer(100, platform::TimerKind::kPeriodic, [this, path, started] {
        if (exitCode_ != 0 || host_ == nullptr) return;
        if (console_->link().linked() && !console_->aboutPanel().shown) {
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

void CEditorApp::OnTerminationSignal() {
    // Closing the window unwinds any modal run first; a message box or a dialog still up is
    // ended with the event loops. The console then goes with this object, closing its port.
    host_->CloseWindow();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

int CEditorApp::Run() {
    int rc = host_->Exec();
    return exitCode_ != 0 ? exitCode_ : rc;
}

}  // namespace harmovel
