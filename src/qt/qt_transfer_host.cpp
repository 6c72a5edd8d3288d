#include "qt/qt_transfer_host.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace harmovel::platform {

QtTransferHost::~QtTransferHost() {
    for (auto& [id, timer] : timers_) timer->stop();
}

TimerId QtTransferHost::StartTimer(int periodMs, TimerKind kind, std::function<void()> callback) {
    const TimerId id = next_++;
    auto t = std::make_unique<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    t->setSingleShot(kind == TimerKind::kOneShot);
    QObject::connect(t.get(), &QTimer::timeout, [this, id, cb = std::move(callback), kind] {
        // The callback may stop or start timers; a one-shot is gone before it runs. The timer
        // object itself goes later, since its signal is still being delivered.
        if (kind == TimerKind::kOneShot) StopTimer(id);
        cb();
    });
    t->start(periodMs);
    timers_[id] = std::move(t);
    return id;
}

bool QtTransferHost::StopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    it->second->stop();
    it->second.release()->deleteLater();
    timers_.erase(it);
    return true;
}

bool QtTransferHost::RunModal(const std::function<bool()>& ended) {
    // Every timer tick and every arrival from the port is an event, so the test after each batch
    // of events sees the end as soon as it happens.
    for (;;) {
        if (ended()) return true;
        if (cutShort_ && cutShort_()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace harmovel::platform
