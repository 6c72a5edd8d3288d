#pragma once
// One running editor per user: the first start listens on a local socket named after the user
// and the program; a later start finds it there, asks it to come to the front, and ends.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace harmovel::platform {

class SingleInstanceGuard {
  public:
    // `name` is the socket's name; DefaultInstanceName() in the program, a private one in tests.
    explicit SingleInstanceGuard(QString name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True for the first instance, which from now on answers later starts. False when a
    // running instance took the request to come to the front. A guard that cannot listen
    // (no socket can be made) still lets the program run.
    bool Claim();

    // Called on the user-interface thread when a later start asks this instance to come forward.
    void SetActivationHandler(std::function<void()> handler) { onActivate_ = std::move(handler); }

    bool listening() const;
    const QString& name() const { return name_; }

  private:
    void Accept();

    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onActivate_;
};

// "harmovel-organ-editor-" and the user: the numeric user id, or a digest of the user name
// where there is none, so the name is a safe socket name for anyone.
QString DefaultInstanceName();

}  // namespace harmovel::platform
