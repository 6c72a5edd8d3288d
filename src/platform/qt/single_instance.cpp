#include "platform/qt/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace harmovel::platform {
namespace {

constexpr char kActivate[] = "activate\n";
constexpr int kWaitMs = 2000;  // for a running instance that is busy, not for a pace
constexpr qint64 kMaxRequest = 64;

}  // namespace

QString DefaultInstanceName() {
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QByteArray name = qEnvironmentVariable("USERNAME").toUtf8();
    const QString user = QString::fromLatin1(
        QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16));
#endif
    return QStringLiteral("harmovel-organ-editor-") + user;
}

SingleInstanceGuard::SingleInstanceGuard(QString name) : name_(std::move(name)) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::listening() const { return server_ && server_->isListening(); }

bool SingleInstanceGuard::Claim() {
    if (listening()) return true;
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(kWaitMs)) {
        probe.write(kActivate, qint64(sizeof kActivate - 1));
        probe.waitForBytesWritten(kWaitMs);
        probe.disconnectFromServer();
        if (probe.state() != QLocalSocket::UnconnectedState) probe.waitForDisconnected(kWaitMs);
        return false;
    }
    // A socket left behind by an instance that crashed refuses connections; only then is it
    // ours to remove. One that is merely slow to answer is left alone.
    if (probe.error() == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(name_);

    server_ = std::make_unique<QLocalServer>();
    // Only the same user may ask this instance anything.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { Accept(); });
    server_->listen(name_);
    return true;
}

void SingleInstanceGuard::Accept() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        auto serve = [this, peer] {
            const QByteArray request = peer->peek(kMaxRequest);
            if (request.size() < qsizetype(sizeof kActivate - 1)) return;  // not all there yet
            peer->readAll();
            if (request.startsWith(kActivate) && onActivate_) onActivate_();
            peer->disconnectFromServer();
        };
        QObject::connect(peer, &QLocalSocket::readyRead, peer, serve);
        serve();  // the request may have come with the connection
    }
}

}  // namespace harmovel::platform
