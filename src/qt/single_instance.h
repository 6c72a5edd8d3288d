#pragma once
// One running editor per user and display: the first start listens on a local channel
// (local_channel.h) named after the program, the user and the display; a later start finds it
// there, asks it to come to the front (and to open the files it was given, as a double click in
// a file manager does), and ends.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace harmovel::platform {

class LocalListener;
class LocalPeer;

class SingleInstanceGuard {
  public:
    // `name` is the socket's name; DefaultInstanceName() in the program, a private one in tests.
    explicit SingleInstanceGuard(QString name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True for the first instance, which from now on answers later starts. False when a
    // running instance took the request to come to the front and to open `files` (absolute
    // paths). A guard that cannot listen (no socket can be made) still lets the program run.
    bool Claim(const QStringList& files = {});

    // Called on the user-interface thread when a later start asks this instance to come forward.
    void SetActivationHandler(std::function<void()> handler) { onActivate_ = std::move(handler); }
    // Called after that with the files the later start was given, when there are any.
    void SetOpenFilesHandler(std::function<void(const QStringList&)> handler) {
        onOpenFiles_ = std::move(handler);
    }

    bool listening() const;
    const QString& name() const { return name_; }

  private:
    void Accept(LocalPeer* peer);

    QString name_;
    std::unique_ptr<LocalListener> server_;
    std::function<void()> onActivate_;
    std::function<void(const QStringList&)> onOpenFiles_;
};

// "harmovel-organ-editor-", the user and a digest of the windowing platform and display, so
// that each display (each X display, Wayland compositor or log-on session) has an editor of its
// own and the name is a safe socket name for anyone. `user` is a safe name already.
QString InstanceName(const QString& user, const QString& platform, const QString& display);
// InstanceName for this process: the numeric user id (a digest of the user name where there is
// none) and the display the application shows on. Needs a QGuiApplication.
QString DefaultInstanceName();

}  // namespace harmovel::platform
