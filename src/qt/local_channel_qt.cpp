// The local channel where there is no Unix socket: Qt's local server (a named pipe on Windows).
#include <QtGlobal>
#ifndef Q_OS_UNIX
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include "qt/local_channel.h"

namespace harmovel::platform {
namespace {

// Wraps one accepted socket and turns its signals into the peer's read and hang-up calls.
class QtPeer : public LocalPeer {
  public:
    explicit QtPeer(QLocalSocket* socket) : socket_(socket) {
        // As the socket's child, the peer can never outlive the pointer it holds.
        setParent(socket);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this] { Readable(); });
        QObject::connect(socket, &QLocalSocket::disconnected, this, [this] {
            // This runs inside the socket's own signal, so the deletion has to wait for the event
            // loop.
            socket_->deleteLater();
            HungUp();
        });
    }
    // Bytes that came with the connection, before anyone listened for them.
    void TakeWaiting() {
        if (socket_->bytesAvailable() > 0) Readable();
    }
    QByteArray ReadAll() override { return socket_->readAll(); }
    // The hang-up handler is reached through the disconnected signal, not from here.
    void Close() override { socket_->disconnectFromServer(); }

  private:
    QLocalSocket* socket_;
};

class QtListener : public LocalListener {
  public:
    bool Listen(const QString& name) override {
        // A listener already at work keeps its first name, whatever name is passed now.
        if (listening()) return true;
        // Only the same user may connect.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            // Several connections may be waiting by the time the signal is handled, so the queue
            // is emptied.
            while (QLocalSocket* socket = server_.nextPendingConnection()) {
                auto* peer = new QtPeer(socket);
                // The handler may run an event loop in which the peer is deleted; the guard then
                // skips the call below.
                QPointer<QtPeer> alive(peer);
                NewPeer(peer);
                if (alive) peer->TakeWaiting();
            }
        });
        return server_.listen(name);
    }
    bool listening() const override { return server_.isListening(); }

  private:
    QLocalServer server_;
};

}  // namespace

std::unique_ptr<LocalListener> LocalListener::Make() { return std::make_unique<QtListener>(); }

SendResult SendToListener(const QString& name, const QByteArray& request, int waitMs) {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(waitMs))
        return probe.error() == QLocalSocket::ConnectionRefusedError ? SendResult::Refused : SendResult::NoListener;
    probe.write(request);
    // Each step gets the full wait anew: with waitMs at 200, the three waits can take 600 ms
    // together.
    probe.waitForBytesWritten(waitMs);
    probe.disconnectFromServer();
    // With nothing left to send the socket may be closed already, and then there is nothing to
    // wait for.
    if (probe.state() != QLocalSocket::UnconnectedState) probe.waitForDisconnected(waitMs);
    return SendResult::Delivered;
}

void RemoveLeftOverListener(const QString& name) { QLocalServer::removeServer(name); }

}  // namespace harmovel::platform
#endif
