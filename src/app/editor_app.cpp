#include "app/editor_app.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "console/console.h"
#include "qt/monitor_window.h"
#include "gfx/png.h"
#include "qt/main_window.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_host.h"
#include "qt/qt_library_window.h"
#include "qt/serial_provider.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "qt/termination_signals.h"
#include "resources/pictures_install.h"

namespace harmovel {

namespace {
constexpr int kExitNothingShown = 2;  // no organ, no file, or no picture
constexpr int kScreenshotWaitTicks = 300;  // of 100 ms
constexpr int kHandOverRetryMs = 250;
}  // namespace

CEditorApp::CEditorApp() = default;

CEditorApp::~CEditorApp() {
    signals_.reset();
    // The console goes before the host it talks to, and the host stops calling it first.
    if (host_) host_->SetWindowEvents(nullptr);
    console_.reset();
    monitorWindows_.reset();
    dialogs_.reset();
}

bool CEditorApp::InitInstance(const StartOptions& options) {
    // The window's icon is the one built into the program, not painted at start.
    resources::InstallAllPictures();
    host_ = std::make_unique<platform::QtHost>();
    // Nobody answers a message box in a screenshot run either: it goes to standard error.
    if (options.OneShot()) host_->SetUnattended("harmovel-editor");
    // A screenshot run does its one thing beside an editor that may be running, sharing
    // nothing with it; any other start hands its file to the running editor and ends.
    if (!options.OneShot()) {
        std::vector<std::string> files;
        if (!options.configuration.empty()) files.push_back(options.configuration);
        if (!host_->ClaimSingleInstance(files)) {
            std::fprintf(stderr, "harmovel-editor: the editor is already running; its window has been brought to the front%s.\n",
                         files.empty() ? "" : " and handed the file");
            if (options.demo || !options.port.empty())
                std::fprintf(stderr, "harmovel-editor: --demo and --port take effect at a new start: close the running editor first.\n");
            exitCode_ = 0;
            return false;
        }
        host_->SetOpenFilesHandler([this](const std::vector<std::string>& paths) {
            if (!paths.empty()) HandOverConfiguration(paths.front());
        });
    }
    ports_ = std::make_unique<platform::QtSerialProvider>();
    // Nobody answers a dialog in a screenshot run: a port that will not open ends it instead.
    if (!options.OneShot()) dialogs_ = std::make_unique<platform::QtDialogHost>(&host_->window());
    console_ = std::make_unique<CConsole>(*host_, *ports_, dialogs_.get(), host_.get());
    // The organ library's window stays beside the console; a screenshot run opens none.
    if (!options.OneShot()) {
        libraryWindows_ = std::make_unique<platform::QtLibraryWindowMaker>(&host_->window());
        console_->SetLibraryWindowMaker(libraryWindows_.get());
    }
    if (options.demo) console_->UseDemoOrganForThisRun();
    if (options.noSplash) console_->SkipSplashForThisRun();
    if (!options.port.empty()) console_->UsePortForThisRun(options.port);
    if (!options.OneShot()) {
        monitorWindows_ = std::make_unique<platform::QtMonitorWindowHost>(&host_->window());
        console_->midiMonitor().SetWindowHost(monitorWindows_.get());
    }
    // The file given opens without an organ: no automatic link in this run. A screenshot run
    // with a file shows the file's configuration offline; without one, the linked console.
    const bool openFile = !options.configuration.empty();
    if (openFile) console_->SuppressAutoLinkForThisRun();
    host_->SetWindowEvents(console_.get());
    signals_ = std::make_unique<platform::TerminationSignals>([this](int) { OnTerminationSignal(); });
    host_->ShowWindow();
    if (!options.OneShot()) {
        // The port (a walk over the machine's devices when none is stored, the Configuration
        // dialog when none opens) and the file given wait until the first frame is on the
        // screen, and so does a file handed over meanwhile.
        if (!console_->ShowFirstFrame()) {
            exitCode_ = 1;
            return false;
        }
        host_->AfterFirstFrame([this, file = options.configuration] {
            if (!console_) return;
            // Unsaved edits an earlier run left behind come first, before the port and the
            // file given: recovered, they are not to be replaced by an automatic link, and the
            // file given replaces them only after the user has been asked about them.
            if (console_->OfferRecovery() > 0) console_->SuppressAutoLinkForThisRun();
            console_->ConnectAtStart();
            started_ = true;
            // A file handed over meanwhile came later than the one given: it replaces it.
            if (configuration_.empty()) configuration_ = file;
            OpenWaitingConfiguration();
        });
        return true;
    }
    // A screenshot run does it all at once: what it shows is decided before the loop runs.
    if (!console_->Create()) {
        exitCode_ = 1;
        return false;
    }
    if (openFile) {
        // Opened here and now: a refused file has been said on standard error.
        if (!console_->OpenHandedOverFile(options.configuration) || !console_->link().modelFromFile()) {
            exitCode_ = kExitNothingShown;
            return false;
        }
        WatchForScreenshot(options.screenshot, options.view);
    } else {
        CSerialPort& port = console_->port();
        if (!port.isOpen() && port.device() == nullptr) {
            std::fprintf(stderr, "harmovel-editor: no serial device to open: give --port DEVICE, or --demo\n");
            exitCode_ = kExitNothingShown;
            return false;
        }
        if (!port.isOpen()) {
            std::fprintf(stderr, "harmovel-editor: cannot open %s: %s\n", port.DeviceName().c_str(),
                         port.LastError().c_str());
            const std::string advice = ports_->OpenFailureAdvice(port.DeviceName(), port.LastError());
            if (!advice.empty()) std::fprintf(stderr, "%s\n", advice.c_str());
            exitCode_ = kExitNothingShown;
            return false;
        }
        // Whatever the Auto-Link setting says: a screenshot shows the linked console.
        if (!console_->LinkSwitchOn()) console_->SetLinkSwitch(1);
        WatchForScreenshot(options.screenshot, options.view);
    }
    return true;
}

// Handed over by a later start: opened once the hand-over itself is done, so that the questions
// the opening may ask do not run inside the code that took the file in.
void CEditorApp::HandOverConfiguration(const std::string& path) {
    configuration_ = path;
    if (retryPending_) return;
    retryPending_ = true;
    QTimer::singleShot(0, &host_->window(), [this] {
        retryPending_ = false;
        OpenWaitingConfiguration();
    });
}

// A file given or handed over while the start has not finished, or while a dialog, a message
// box, a transfer or a wait on the organ is up waits until it has ended: replacing the model
// under a running command would pull it away from that command. A later file replaces one
// still waiting.
void CEditorApp::OpenWaitingConfiguration() {
    if (configuration_.empty() || !console_ || !started_) return;
    if (QThread::currentThread()->loopLevel() > 1 || !console_->CanOpenHandedOverFile()) {
        if (!retryPending_) {
            retryPending_ = true;
            QTimer::singleShot(kHandOverRetryMs, &host_->window(), [this] {
                retryPending_ = false;
                OpenWaitingConfiguration();
            });
        }
        return;
    }
    const std::string path = std::exchange(configuration_, {});
    console_->OpenHandedOverFile(path);
}

// Waits for the link (or the file's configuration, shown offline) and the end of the splash,
// then shows the view asked for (as the View menu would) and writes what the window shows.
void CEditorApp::WatchForScreenshot(const std::string& path, int view) {
    auto ticks = std::make_shared<int>(0);
    auto timer = std::make_shared<platform::TimerId>(0);
    *timer = host_->StartTimer(100, platform::TimerKind::kPeriodic, [this, path, view, ticks, timer] {
        if (host_ == nullptr) return;
        auto end = [&] {
            host_->StopTimer(*timer);  // written once, even if the window takes a while to close
            host_->CloseWindow();
        };
        const bool shown = console_->link().linked() || console_->link().modelFromFile();
        if (shown && !console_->aboutPanel().IsShown()) {
            if (view != 0) console_->mainPage().ViewSelector().SetValue(static_cast<float>(view));
            if (gfx::WritePng(console_->Picture(), path)) {
                std::printf("%s\n", path.c_str());
                std::fflush(stdout);
            } else {
                std::fprintf(stderr, "harmovel-editor: cannot write %s\n", path.c_str());
                exitCode_ = kExitNothingShown;
            }
            end();
        } else if (!console_->LinkSwitchOn() && !console_->link().modelFromFile()) {
            // The link attempt ran out of time and put the switch back, or the port closed under
            // it (which the console has said).
            if (console_->port().isOpen())
                std::fprintf(stderr, "harmovel-editor: no answer from the organ on %s\n",
                             console_->port().DeviceName().c_str());
            exitCode_ = kExitNothingShown;
            end();
        } else if (++*ticks > kScreenshotWaitTicks) {
            std::fprintf(stderr, "harmovel-editor: no link to the organ within %d s\n",
                         kScreenshotWaitTicks / 10);
            exitCode_ = kExitNothingShown;
            end();
        }
    });
}

void CEditorApp::OnTerminationSignal() {
    // Closing the window unwinds any modal run first; a message box or a dialog still up is
    // ended with the event loops. The console then goes with this object, closing its port.
    // Nobody may be there to answer a question: unsaved edits stay in the journal, offered at
    // the next start.
    console_->CloseKeepingUnsavedWork();
    host_->CloseWindow();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

int CEditorApp::Run() {
    int rc = host_->Exec();
    return exitCode_ != 0 ? exitCode_ : rc;
}

}  // namespace harmovel
