#pragma once
// SIGTERM, SIGINT and SIGHUP, turned into a call on the user-interface thread. A program ended by
// one of them then ends as it does when the user quits: its ports closed, their lock files and
// its instance socket removed. Only the signal handler's write runs outside the event loop.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace harmovel::platform {

class TerminationSignals {
  public:
    // From now on the signals call `handler` with the signal's number, on the thread that made
    // this object, from its event loop. One at a time per program.
    explicit TerminationSignals(std::function<void(int signal)> handler);
    // The signals do what they did before.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be taken over (no pipe); the program still runs.
    bool active() const { return notifier_ != nullptr; }

  private:
    void OnReadable();

    std::function<void(int)> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace harmovel::platform
