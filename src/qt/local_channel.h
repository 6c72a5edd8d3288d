#pragma once
// A channel between starts of the program on one machine, named like a file: the first start
// listens on it, a later one sends it one request and hangs up. Only the same user may connect.
// On Unix it is a socket in the temporary folder, served on the event loop; elsewhere it is Qt's
// local server (local_channel_qt.cpp). The channel knows nothing of what the bytes say.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace harmovel::platform {

// One connection from a later start. It lives until it has hung up and the event loop has
// turned: a handler that runs an event loop of its own may see it go (hold it in a QPointer).
class LocalPeer : public QObject {
  public:
    // The bytes that came since the last call.
    virtual QByteArray ReadAll() = 0;
    // Hangs up; the hang-up handler runs at once, if it has not run already.
    virtual void Close() = 0;

    void SetReadHandler(std::function<void()> handler) { onRead_ = std::move(handler); }
    void SetHangUpHandler(std::function<void()> handler) { onHangUp_ = std::move(handler); }

  protected:
    // The handlers run from a copy: one that runs an event loop may outlive the peer.
    void Readable();
    // Runs the hang-up handler once and deletes the peer when the loop next turns.
    void HungUp();

  private:
    std::function<void()> onRead_;
    std::function<void()> onHangUp_;
    bool hungUp_ = false;
};

class LocalListener {
  public:
    virtual ~LocalListener() = default;
    // Listens on `name` (stops listening, and removes the name, when destroyed).
    virtual bool Listen(const QString& name) = 0;
    virtual bool listening() const = 0;
    // Called for each new connection; the listener owns the peer.
    void SetPeerHandler(std::function<void(LocalPeer*)> handler) { onPeer_ = std::move(handler); }

    static std::unique_ptr<LocalListener> Make();

  protected:
    void NewPeer(LocalPeer* peer) {
        if (onPeer_) onPeer_(peer);
    }

  private:
    std::function<void(LocalPeer*)> onPeer_;
};

enum class SendResult {
    Delivered,  // someone listened and took the bytes
    Refused,    // the name is there but nobody listens: left by a program that ended badly
    NoListener, // nothing by that name, or nothing answered within the wait
};

// Connects to `name`, writes `request` and hangs up, waiting at most `waitMs` for each step.
SendResult SendToListener(const QString& name, const QByteArray& request, int waitMs);

// Removes a name nobody listens on (after SendResult::Refused).
void RemoveLeftOverListener(const QString& name);

}  // namespace harmovel::platform
