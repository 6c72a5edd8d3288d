// The local channel on Unix: a stream socket in the temporary folder, as Qt's local server makes
// it, served through socket notifiers on the event loop. Keeping the network module out of the
// program keeps it, and the libraries it brings, out of every start.
#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "qt/local_channel.h"

namespace harmovel::platform {
namespace {

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;  // a peer gone is an error, not a signal
#else
constexpr int kSendFlags = 0;
#endif

QByteArray PathOf(const QString& name) { return QFile::encodeName(QDir(QDir::tempPath()).filePath(name)); }

std::optional<sockaddr_un> AddressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

int NewSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
    pollfd p{fd, events, 0};
    int n;
    do n = ::poll(&p, 1, int(deadline.remainingTime()));
    while (n < 0 && errno == EINTR);
    return n > 0;
}

class UnixPeer : public LocalPeer {
  public:
    explicit UnixPeer(int fd, QObject* parent) : fd_(fd), notifier_(fd, QSocketNotifier::Read) {
        setParent(parent);
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Take(); });
    }
    ~UnixPeer() override { Shut(); }

    QByteArray ReadAll() override { return std::exchange(bytes_, {}); }
    void Close() override {
        Shut();
        HungUp();
    }

    // Reads what is there; the first bytes may have come with the connection.
    void Take() {
        if (fd_ < 0) return;
        bool ended = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                bytes_.append(buffer, qsizetype(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        QPointer<UnixPeer> alive(this);
        if (!bytes_.isEmpty()) Readable();
        if (alive && ended) Close();
    }

  private:
    void Shut() {
        if (fd_ < 0) return;
        notifier_.setEnabled(false);
        ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    QSocketNotifier notifier_;
    QByteArray bytes_;
};

class UnixListener : public LocalListener {
  public:
    ~UnixListener() override {
        if (fd_ < 0) return;
        notifier_.reset();
        ::close(fd_);
        ::unlink(path_.constData());
    }

    bool listening() const override { return fd_ >= 0; }

    bool Listen(const QString& name) override {
        if (listening()) return true;
        path_ = PathOf(name);
        const auto address = AddressOf(path_);
        if (!address) return false;
        // Made in a folder only this user may enter, readable by the user alone, then moved to
        // its name: no one else can connect in between.
        QByteArray folder = path_ + ".XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) return false;
        const QByteArray inside = folder + "/s";
        const auto insideAddress = AddressOf(inside);
        const int fd = NewSocket();
        bool ok = fd >= 0 && insideAddress &&
                  ::bind(fd, reinterpret_cast<const sockaddr*>(&*insideAddress), sizeof *insideAddress) == 0 &&
                  ::chmod(inside.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, SOMAXCONN) == 0 &&
                  ::rename(inside.constData(), path_.constData()) == 0;
        ::unlink(inside.constData());
        ::rmdir(folder.constData());
        if (!ok) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        fd_ = fd;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &peers_, [this] { Accept(); });
        return true;
    }

  private:
    void Accept() {
        for (;;) {
            const int fd = ::accept(fd_, nullptr, nullptr);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return;
            }
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            auto* peer = new UnixPeer(fd, &peers_);
            QPointer<UnixPeer> alive(peer);
            NewPeer(peer);
            if (alive) peer->Take();
        }
    }

    int fd_ = -1;
    QByteArray path_;
    QObject peers_;  // the peers' parent, and the context of the listener's notifications
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<LocalListener> LocalListener::Make() { return std::make_unique<UnixListener>(); }

SendResult SendToListener(const QString& name, const QByteArray& request, int waitMs) {
    const auto address = AddressOf(PathOf(name));
    if (!address) return SendResult::NoListener;
    const int fd = NewSocket();
    if (fd < 0) return SendResult::NoListener;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) break;
        if (errno == EINTR) continue;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t size = sizeof error;
            if (!WaitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
                error != 0) {
                ::close(fd);
                return error == ECONNREFUSED ? SendResult::Refused : SendResult::NoListener;
            }
            break;
        }
        // A listener whose queue is full is busy, not gone: it is asked again until the wait ends.
        if (errno == EAGAIN && !deadline.hasExpired()) {
            QThread::msleep(10);
            continue;
        }
        const int error = errno;
        ::close(fd);
        return error == ECONNREFUSED ? SendResult::Refused : SendResult::NoListener;
    }
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), kSendFlags);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline)) {
            continue;
        } else {
            break;  // the listener went, or did not take the bytes in time: it was there all the same
        }
    }
    ::close(fd);
    return SendResult::Delivered;
}

void RemoveLeftOverListener(const QString& name) { ::unlink(PathOf(name).constData()); }

}  // namespace harmovel::platform
#endif
