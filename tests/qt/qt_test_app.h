#pragma once
// The Qt application object the platform tests run under, and bounded waits on its event loop.
// One QApplication serves the whole test program: the widget tests need it, and it serves the
// serial tests as well as a QCoreApplication would.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

#include "support/private_home.h"

namespace harmovel::test {

// Makes the QApplication on first use, on the offscreen platform unless the environment names
// another (a developer may run the tests under Xvfb). It lives until the program ends, in a home
// of its own: Qt keeps settings and file-dialog history in the user's configuration otherwise.
inline void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr) return;
    UsePrivateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of finished tests may still be queued for deletion at exit.
    new QApplication(argc, argv);
}

// Runs the event loop until done() holds or the bound passes; the bound is a failure, not a pace.
inline bool RunEventsUntil(const std::function<bool()>& done, int boundMs = 10000) {
    QDeadlineTimer deadline(boundMs);
    QTimer tick;  // wakes the loop even when nothing else happens
    tick.start(10);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Lets whatever is already queued run, without waiting for anything new.
inline void RunPendingEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace harmovel::test
