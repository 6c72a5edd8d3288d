#include "qt/single_instance.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "qt/local_channel.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace harmovel::platform {
namespace {

// A request: "activate", then one "open FILE-URL" line per file, then "end". File URLs are
// percent-encoded, so no name can break a line; a request from an older start that ends after
// "activate" is taken when it hangs up.
constexpr char kActivate[] = "activate\n";
constexpr char kOpen[] = "open ";
constexpr char kEnd[] = "end\n";
constexpr int kWaitMs = 2000;  // for a running instance that is busy, not for a pace
constexpr qsizetype kMaxRequest = 256 * 1024;

QByteArray Request(const QStringList& files) {
    QByteArray request = kActivate;
    for (const QString& file : files)
        request += kOpen + QUrl::fromLocalFile(file).toEncoded() + '\n';
    return request + kEnd;
}

QStringList FilesOf(const QByteArray& request) {
    QStringList files;
    for (const QByteArray& line : request.mid(qsizetype(sizeof kActivate - 1)).split('\n')) {
        if (!line.startsWith(kOpen)) continue;
        const QUrl url = QUrl::fromEncoded(line.mid(qsizetype(sizeof kOpen - 1)), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

}  // namespace

QString InstanceName(const QString& user, const QString& platform, const QString& display) {
    // The screen number does not make another display: ":1" and ":1.0" are one.
    QString place = display;
    const qsizetype colon = place.lastIndexOf(u':');
    const qsizetype dot = place.lastIndexOf(u'.');
    if (colon >= 0 && dot > colon) place.truncate(dot);
    // A digest, so that any display name (with slashes, say) makes a safe socket name.
    const QByteArray where = (platform + u'|' + place).toUtf8();
    return QStringLiteral("harmovel-organ-editor-") + user + u'-' +
           QString::fromLatin1(
               QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16));
}

QString DefaultInstanceName() {
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QByteArray name = qEnvironmentVariable("USERNAME").toUtf8();
    const QString user = QString::fromLatin1(
        QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16));
#endif
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform.startsWith(QStringLiteral("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    else if (!platform.startsWith(QStringLiteral("windows")))
        display = qEnvironmentVariable("DISPLAY");
#ifdef Q_OS_WIN
    // Each log-on session has a desktop of its own.
    DWORD session = 0;
    if (ProcessIdToSessionId(GetCurrentProcessId(), &session)) display = QString::number(session);
#endif
    return InstanceName(user, platform, display);
}

SingleInstanceGuard::SingleInstanceGuard(QString name) : name_(std::move(name)) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::listening() const { return server_ && server_->listening(); }

bool SingleInstanceGuard::Claim(const QStringList& files) {
    if (listening()) return true;
    const SendResult sent = SendToListener(name_, Request(files), kWaitMs);
    if (sent == SendResult::Delivered) return false;
    // A name left behind by an instance that crashed refuses connections; only then is it
    // ours to remove. One that is merely slow to answer is left alone.
    if (sent == SendResult::Refused) RemoveLeftOverListener(name_);

    server_ = LocalListener::Make();
    server_->SetPeerHandler([this](LocalPeer* peer) { Accept(peer); });
    server_->Listen(name_);
    return true;
}

void SingleInstanceGuard::Accept(LocalPeer* peer) {
    auto request = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    auto take = [this, request, done] {
        if (*done) return;
        *done = true;
        if (onActivate_) onActivate_();
        const QStringList files = FilesOf(*request);
        if (!files.isEmpty() && onOpenFiles_) onOpenFiles_(files);
    };
    // The handlers may run a dialog of their own, whose event loop sees the peer hang up and
    // deletes it: after them it is used only if it is still there.
    QPointer<LocalPeer> alive(peer);
    auto serve = [peer, alive, request, done, take] {
        if (*done || !alive) return;
        *request += peer->ReadAll();
        const QByteArray activate = kActivate;
        const bool ours = request->size() >= activate.size() ? request->startsWith(activate)
                                                             : activate.startsWith(*request);
        if (!ours || request->size() > kMaxRequest) {
            *done = true;  // someone else's bytes ask for nothing
            peer->Close();
        } else if (request->endsWith(QByteArray("\n") + kEnd)) {
            take();
            if (alive) peer->Close();
        }
    };
    peer->SetReadHandler(serve);
    peer->SetHangUpHandler([request, take, serve] {
        serve();
        if (request->startsWith(kActivate)) take();
    });
}

}  // namespace harmovel::platform
