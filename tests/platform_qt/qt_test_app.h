#pragma once
// The Qt application object the platform tests run under, and bounded waits on its event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

namespace harmovel::test {

// Makes a QCoreApplication unless one (possibly a GUI one) exists already.
inline void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "test_platform_qt";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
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
