#pragma once
// The desktop the editor runs on, through Qt Widgets: the console window, its menu bar and
// popup menus, message boxes and file dialogs, modal runs on nested event loops, precise
// timers, the browser, settings and the single-instance guard. Needs a QApplication.
#include <QCursor>
#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/changes_question.h"
#include "platform/host.h"

class QEventLoop;
class QObject;
class QTimer;

namespace harmovel::platform {

class ConsoleWindow;
class SingleInstanceGuard;

inline constexpr char kApplicationTitle[] = "Harmovel Organ Editor";
inline constexpr char kSettingsOrganisation[] = "Harmovel";
inline constexpr char kSettingsApplication[] = "Harmovel Organ Editor";
inline constexpr char kSettingsGroup[] = "Settings";
// Shown with the address when no browser could be started for it.
inline constexpr char kNoBrowserText[] =
    "No web browser could be started for this address. Copy it into a browser to visit it:";
inline constexpr char kCopyAddressText[] = "Copy Address";

class QtHost : public Host, public ChangesQuestion {
  public:
    // `instanceName` names the single-instance socket; empty: DefaultInstanceName().
    explicit QtHost(std::string applicationTitle = kApplicationTitle, QString instanceName = {});
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // --- for the program's entry point
    // Centres the window on the screen and shows it with the keyboard focus in the client.
    void ShowWindow();
    // Runs `then` once the window's first frame is on the screen (ClientArea::AfterFirstFrame).
    void AfterFirstFrame(std::function<void()> then);
    // Runs the event loop until the window has closed; the program's exit code.
    int Exec();

    // --- what tests look at
    ConsoleWindow& window() { return *window_; }
    int cursorId() const { return cursorId_; }
    bool captured() const { return captured_; }
    size_t modalDepth() const { return modal_.size(); }
    // The program that opens web addresses and says by its exit code whether it could
    // (xdg-open on a Linux or BSD desktop); empty: the platform's own way, which tells no more
    // than that it started something.
    void SetBrowserCommand(QString program) { browserCommand_ = std::move(program); }
    const QString& browserCommand() const { return browserCommand_; }
    // Openers started whose answer has not come yet.
    size_t browsersAwaited() const { return browsersAwaited_; }
    // A run nobody watches (a screenshot run): message boxes are written to standard error,
    // after `program` and a colon, instead of waiting for a click; a question is answered No.
    void SetUnattended(std::string program) { unattendedProgram_ = std::move(program); }

    // --- Host
    void SetWindowEvents(WindowEvents* events) override;
    Rect ClientRect() const override;
    void Present(WindowPainter& painter, const Rect& area) override;
    void SetTitle(std::string_view title) override;
    void SetCursor(int cursorId) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void CloseWindow() override;
    void SetMenuBar(const Menu& menu) override;
    void EnableMenuBar(bool enable) override;
    bool EnableMenuBarItem(int position, bool enable) override;
    bool EnableMenuCommand(int command, bool enable) override;
    bool CheckMenuCommand(int command, bool checked) override;
    bool SetMenuCommandText(int command, std::string_view text) override;
    int TrackPopupMenu(const Menu& menu, int x, int y) override;
    MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                              std::string_view caption = {}) override;
    MessageAnswer AskChoice(std::string_view text, std::string_view first, std::string_view second) override;
    // ChangesQuestion: Save, Discard and Cancel, Save the default, Escape and the close box Cancel.
    ChangesAnswer AskSaveChanges(std::string_view text) override;
    std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) override;
    std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) override;
    bool RunModal(const std::function<bool()>& ended) override;
    TimerId StartTimer(int periodMs, TimerKind kind, std::function<void()> callback) override;
    bool StopTimer(TimerId id) override;
    bool OpenUrl(std::string_view address) override;
    int GetSettingInt(std::string_view key, int defaultValue) override;
    bool SetSettingInt(std::string_view key, int value) override;
    std::string GetSettingString(std::string_view key, std::string_view defaultValue) override;
    bool SetSettingString(std::string_view key, std::string_view value) override;
    bool ClaimSingleInstance() override;
    // As above; a second start also hands the running editor `files` to open (absolute paths).
    bool ClaimSingleInstance(const std::vector<std::string>& files);
    // In the first instance: what to do with the files a later start hands over.
    void SetOpenFilesHandler(std::function<void(const std::vector<std::string>&)> handler) {
        onOpenFiles_ = std::move(handler);
    }

  private:
    struct ModalRun {
        const std::function<bool()>* ended = nullptr;
        QEventLoop* loop = nullptr;
        bool finished = false;  // ended() held
    };
    struct TimerEntry {
        QTimer* timer = nullptr;  // deleted later: it may be stopped from its own callback
        std::shared_ptr<std::function<void()>> callback;
    };
    class InputHold;

    std::optional<std::string> FileDialog(const FileDialogOptions& options, bool save);
    void CheckModalEnded();
    void ConnectMenuBar();
    QCursor CursorFor(int cursorId);
    void ShowUnopenedAddress(const QString& address);

    std::string title_;
    QString instanceName_;
    std::unique_ptr<ConsoleWindow> window_;
    WindowEvents* events_ = nullptr;
    std::unique_ptr<QObject> context_;  // receiver of the host's own connections
    std::unique_ptr<InputHold> inputHold_;
    std::vector<ModalRun*> modal_;
    bool closing_ = false;
    std::map<TimerId, TimerEntry> timers_;
    TimerId nextTimerId_ = 1;
    int cursorId_ = 0;
    std::map<int, QCursor> cursors_;
    std::string unattendedProgram_;   // empty: message boxes are shown
    bool captured_ = false;
    bool grabbed_ = false;
    std::unique_ptr<SingleInstanceGuard> guard_;
    std::optional<bool> firstInstance_;
    QString browserCommand_;
    size_t browsersAwaited_ = 0;
    std::function<void(const std::vector<std::string>&)> onOpenFiles_;
};

}  // namespace harmovel::platform
