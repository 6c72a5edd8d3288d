#include "app/editor_app.h"

#include "console/console.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/serial_provider.h"

namespace harmovel {

CEditorApp::CEditorApp() = default;

CEditorApp::~CEditorApp() {
    // The console goes before the host it talks to, and the host stops calling it first.
    if (host_) host_->SetWindowEvents(nullptr);
    console_.reset();
}

bool CEditorApp::InitInstance(const StartOptions& options) {
    host_ = std::make_unique<platform::QtHost>();
    if (!host_->ClaimSingleInstance()) return false;
    ports_ = std::make_unique<platform::QtSerialProvider>();
    console_ = std::make_unique<CConsole>(*host_, *ports_);
    if (options.demo) console_->UseDemoOrganForThisRun();
    host_->SetWindowEvents(console_.get());
    host_->ShowWindow();
    return console_->Create();
}

int CEditorApp::Run() { return host_->Exec(); }

}  // namespace harmovel
