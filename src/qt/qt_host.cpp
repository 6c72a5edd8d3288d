/*
 * Carries out the program's window, menu, dialog, timer, browser and settings requests on Qt
 * Widgets, around one console window. Menu choices are queued and reach the program through
 * events_. Modal runs stack nested event loops in modal_; while that stack is not empty, an
 * application-wide filter keeps user input from the console window. The topmost run's end
 * condition is asked when the dispatcher is about to block, after a timer callback and on a 50 ms
 * poll. Closing during a run sets closing_, which unwinds the whole stack before the window
 * closes. Signal connections made here use context_ as their receiver, so they end with it.
 */
#include "qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "qt/main_window.h"
#include "qt/qt_file_filter.h"
#include "qt/qt_menu.h"
#include "qt/qt_text.h"
#include "qt/single_instance.h"
#include "resources/cursors.h"

namespace harmovel::platform {
namespace {

// Setting keys and values (device paths among them) are UTF-8.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QSettings OpenSettings() {
    // QSettings cannot be copied; the object is built straight in the caller's variable, so this
    // has to stay a single return expression.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QLatin1String(kSettingsOrganisation), QLatin1String(kSettingsApplication));
}

// Applies `f` to every menu of the bar, submenus included.
template <typename F>
void ForEachMenu(const QList<QAction*>& actions, const F& f) {
    for (QAction* a : actions) {
        if (QMenu* m = a->menu()) {
            f(*m);
            ForEachMenu(m->actions(), f);
        }
    }
}

// A painted picture as an image with alpha: pixels of `key` are transparent.
QImage KeyedImage(const gfx::Surface& picture, gfx::Colour key) {
    QImage image(picture.width(), picture.height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* from = picture.Row(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The surface keeps red in the lowest byte and QRgb keeps it in the third, so the
            // channels are swapped: 0x0000FF becomes opaque red, 0xFFFF0000. The top byte is
            // masked off on both sides, so it plays no part in matching the key.
            const uint32_t c = from[x] & 0xFFFFFFu;
            to[x] = c == (key & 0xFFFFFFu)
                        ? 0u
                        : qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
    }
    return image;
}

// On false `cursor` is left as the caller set it, which is how CursorFor falls back to the arrow.
bool LoadCursor(int cursorId, QCursor& cursor) {
    const resources::CursorPicture* picture = resources::FindCursor(cursorId);
    if (picture == nullptr || picture->image.empty()) return false;
    cursor = QCursor(QPixmap::fromImage(KeyedImage(picture->image, picture->key)),
                     picture->hotSpot.x, picture->hotSpot.y);
    return true;
}


// Desktops of the freedesktop kind open addresses through xdg-open; the platform only starts it
// and cannot tell whether a browser came up, so the editor runs it itself and reads its answer.
QString DefaultBrowserCommand() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Other platform plugins, and desktops where xdg-open is not found, give an empty command;
    // OpenUrl then goes through QDesktopServices instead.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#endif
    return {};
}

}  // namespace

// Holds back the user's input to the console window during a modal run, as the platform
// does for a window that owns a modal dialog; other windows (the dialog) are not touched.
class QtHost::InputHold : public QObject {
  public:
    explicit InputHold(QWidget& window) : window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and so sees events for objects that are not widgets
        // too; the cast below needs this test first.
        if (!watched->isWidgetType()) return false;
        const auto* w = static_cast<QWidget*>(watched);
        // A dialog parented to the console window is a window of its own, so window() tells its
        // controls apart from those of the console.
        if (w->window() != &window_) return false;
        switch (event->type()) {
            case QEvent::Close:
                // Swallowing the event alone is not enough: a close event counts as accepted
                // unless it is ignored, and the window would still close.
                event->ignore();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            // Painting, resizing, timers and the like still get through, so the console window
            // stays up to date during the run.
            default:
                return false;
        }
    }

  private:
    QWidget& window_;
};

// A QApplication must exist before this runs, as widgets are created here. An empty instance name
// selects DefaultInstanceName(). The window has to be made before the input hold, which keeps a
// reference to it.
QtHost::QtHost(std::string applicationTitle, QString instanceName)
    : title_(std::move(applicationTitle)),
      instanceName_(instanceName.isEmpty() ? DefaultInstanceName() : std::move(instanceName)),
      window_(std::make_unique<ConsoleWindow>()),
      context_(std::make_unique<QObject>()),
      inputHold_(std::make_unique<InputHold>(*window_)),
      browserCommand_(DefaultBrowserCommand()) {
    window_->setWindowTitle(FromLatin1Text(title_));
    window_->client().setCursor(Qt::ArrowCursor);
    if (const gfx::Surface* icon = resources::FindIcon(resources::Icon::kProgram); icon && !icon->empty()) {
        // The icon's top left pixel serves as its transparent colour.
        window_->setWindowIcon(QPixmap::fromImage(KeyedImage(*icon, icon->Row(0)[0])));
    }
    // A modal run ends as soon as the loop has nothing left to do after ended() came true.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
        // aboutToBlock comes each time the loop is about to sleep, also outside modal runs, where
        // CheckModalEnded returns at once.
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, context_.get(),
                         [this] { CheckModalEnded(); });
    }
}

QtHost::~QtHost() {
    // A browser started for the user outlives the editor: the processes watched for their
    // answer are let go rather than ended with their QProcess.
    for (QProcess* p : context_->findChildren<QProcess*>()) {
        // The handlers capture this host, so they are cut off before the process object is left
        // behind without a parent. With its parent kept, it would be deleted along with context_,
        // and deleting a QProcess kills its program.
        p->disconnect();
        p->setParent(nullptr);
    }
    for (auto& [id, entry] : timers_) delete entry.timer;
    timers_.clear();
    if (!modal_.empty()) qApp->removeEventFilter(inputHold_.get());
    window_->SetEvents(nullptr);
}

void QtHost::ShowWindow() {
    window_->CentreOnScreen();
    window_->show();
    window_->client().setFocus();
}

void QtHost::AfterFirstFrame(std::function<void()> then) { window_->client().AfterFirstFrame(std::move(then)); }

int QtHost::Exec() { return QApplication::exec(); }

// --- the window

void QtHost::SetWindowEvents(WindowEvents* events) {
    // Kept here for menu commands and check marks, and passed to the window for its own events.
    // Null is allowed here: the menu handlers test events_ each time they run.
    events_ = events;
    window_->SetEvents(events);
}

Rect QtHost::ClientRect() const {
    const ClientArea& c = window_->client();
    return {0, 0, c.width(), c.height()};
}

void QtHost::Present(WindowPainter& painter, const Rect& area) {
    window_->client().Present(painter, area);
}

void QtHost::SetTitle(std::string_view title) { window_->setWindowTitle(FromLatin1Text(title)); }

QCursor QtHost::CursorFor(int cursorId) {
    if (cursorId == 0) return QCursor(Qt::ArrowCursor);
    // Each cursor picture is converted once. A number without a picture is cached as the arrow, so
    // it is not looked up again either.
    auto it = cursors_.find(cursorId);
    if (it != cursors_.end()) return it->second;
    QCursor cursor(Qt::ArrowCursor);
    LoadCursor(cursorId, cursor);  // an unknown number keeps the arrow
    return cursors_.emplace(cursorId, cursor).first->second;
}

void QtHost::SetCursor(int cursorId) {
    if (cursorId == cursorId_) return;
    cursorId_ = cursorId;
    window_->client().setCursor(CursorFor(cursorId));
}

// While a button is held Qt already sends every mouse event to the client, wherever the
// pointer goes; a grab is needed only for a capture taken without a button held.
void QtHost::SetCapture() {
    captured_ = true;
    // grabbed_ records whether a grab was really taken, so that a second call does not grab again
    // and ReleaseCapture gives back only what was taken here.
    if (QApplication::mouseButtons() == Qt::NoButton && !grabbed_) {
        window_->client().grabMouse();
        grabbed_ = true;
    }
}

void QtHost::ReleaseCapture() {
    captured_ = false;
    if (grabbed_) {
        window_->client().releaseMouse();
        grabbed_ = false;
    }
}

void QtHost::CloseWindow() {
    if (modal_.empty()) {
        window_->close();
        return;
    }
    // Unwind the modal runs first; the window closes once the last of them has returned.
    closing_ = true;
    // All loops are told to exit at once, but they return from the innermost outwards, since an
    // outer exec() cannot return while an inner one is still on the call stack.
    for (ModalRun* run : modal_) run->loop->exit(0);
}

// --- menus

void QtHost::ConnectMenuBar() {
    QMenuBar* bar = window_->menuBar();
    auto connectAction = [this](QAction* a) {
        // The command number is captured by value rather than the action, so a queued delivery
        // does not depend on the action still existing. Entries with command 0 get no handler.
        const int command = CommandOf(a);
        if (command == 0) return;
        QObject::connect(a, &QAction::triggered, context_.get(), [this, command] {
            // Delivered once the menu has closed, as a command message would be.
            QMetaObject::invokeMethod(
                context_.get(),
                [this, command] {
                    if (events_) events_->OnCommand(command);
                },
                Qt::QueuedConnection);
        });
    };
    for (QAction* a : bar->actions()) connectAction(a);
    ForEachMenu(bar->actions(), [&](QMenu& m) {
        for (QAction* a : m.actions()) connectAction(a);
        // Check marks are asked for just before a menu opens, so the program need not announce
        // each change. The captured menu is also the sender, so the reference cannot outlive it.
        QObject::connect(&m, &QMenu::aboutToShow, context_.get(), [this, &m] {
            RefreshCheckMarks(m, [this](int command) {
                return events_ != nullptr && events_->IsCommandChecked(command);
            });
        });
    });
}

void QtHost::SetMenuBar(const Menu& menu) {
    FillQMenuBar(*window_->menuBar(), menu);
    ConnectMenuBar();
}

void QtHost::EnableMenuBar(bool enable) {
    for (QAction* a : window_->menuBar()->actions()) a->setEnabled(enable);
}

bool QtHost::EnableMenuBarItem(int position, bool enable) {
    // Positions count the bar's top-level entries from 0; one outside the bar changes nothing and
    // answers false.
    const QList<QAction*> top = window_->menuBar()->actions();
    if (position < 0 || position >= top.size()) return false;
    top[position]->setEnabled(enable);
    return true;
}

bool QtHost::EnableMenuCommand(int command, bool enable) {
    // The search starts from the bar's top-level actions; when it finds nothing the menu stays as
    // it was and the caller gets false. CheckMenuCommand and SetMenuCommandText follow the same
    // rule.
    QAction* a = FindCommandAction(window_->menuBar()->actions(), command);
    if (a == nullptr) return false;
    a->setEnabled(enable);
    return true;
}

bool QtHost::CheckMenuCommand(int command, bool checked) {
    QAction* a = FindCommandAction(window_->menuBar()->actions(), command);
    if (a == nullptr) return false;
    SetItemChecked(*a, checked);
    return true;
}

bool QtHost::SetMenuCommandText(int command, std::string_view text) {
    QAction* a = FindCommandAction(window_->menuBar()->actions(), command);
    if (a == nullptr) return false;
    a->setText(FromLatin1Text(text));
    return true;
}

int QtHost::TrackPopupMenu(const Menu& menu, int x, int y) {
    QMenu popup(window_.get());
    FillQMenu(popup, menu.items);
    // The position is relative to the client area and must be turned into screen coordinates for
    // exec(). The call blocks until the popup closes; exec() returns a null action when nothing
    // was chosen, so CommandOf is handed null in that case.
    return CommandOf(popup.exec(window_->client().mapToGlobal(QPoint(x, y))));
}

// --- message boxes and file dialogs

MessageAnswer QtHost::ShowMessage(MessageKind kind, std::string_view text,
                                  std::string_view caption) {
    // With a program name set for unattended use no box is opened, since nobody could close it.
    // The text goes to stderr and a question counts as answered No, the same answer that Escape
    // gives in the box.
    if (!unattendedProgram_.empty()) {
        // Organ texts may be in it: as the box would show them, never as terminal commands.
        QString shown = FromMixedText(text);
        // Line breaks stay; other control characters, tabs and escape codes included, are printed
        // as '?'.
        for (QChar& c : shown)
            if (c != QLatin1Char('\n') && c.category() == QChar::Other_Control) c = QLatin1Char('?');
        std::fprintf(stderr, "%s: %s\n", unattendedProgram_.c_str(), shown.toUtf8().constData());
        return kind == MessageKind::kQuestion ? MessageAnswer::kNo : MessageAnswer::kOk;
    }
    QMessageBox box(window_.get());
    box.setWindowTitle(caption.empty() ? FromLatin1Text(title_) : FromMixedText(caption));
    box.setTextFormat(Qt::PlainText);  // texts may carry the organ's names, never markup
    box.setText(FromMixedText(text));
    switch (kind) {
        case MessageKind::kNotice:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageKind::kQuestion:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MessageKind::kInformation:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageKind::kWarning:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    box.exec();
    if (kind != MessageKind::kQuestion) return MessageAnswer::kOk;
    // Only a click on Yes, or its keyboard equivalent, gives kYes; dismissing the box counts as No
    // through the escape button.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::kYes
                                                               : MessageAnswer::kNo;
}

// kYes stands for the first button and kNo for the second, whatever their labels say. The first is
// the default and the escape button as well, so dismissing the box picks it, matching the
// unattended answer.
MessageAnswer QtHost::AskChoice(std::string_view text, std::string_view first, std::string_view second) {
    if (!unattendedProgram_.empty()) {
        // Nobody to ask: the answer that changes least.
        ShowMessage(MessageKind::kInformation, text);
        return MessageAnswer::kYes;
    }
    QMessageBox box(window_.get());
    box.setWindowTitle(FromLatin1Text(title_));
    box.setTextFormat(Qt::PlainText);
    box.setText(FromMixedText(text));
    box.setIcon(QMessageBox::Warning);
    QPushButton* yes = box.addButton(FromMixedText(first), QMessageBox::AcceptRole);
    box.addButton(FromMixedText(second), QMessageBox::DestructiveRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(yes);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::kYes : MessageAnswer::kNo;
}

ChangesAnswer QtHost::AskSaveChanges(std::string_view text) {
    if (!unattendedProgram_.empty()) {
        // Nobody to ask: nothing is discarded.
        ShowMessage(MessageKind::kInformation, text);
        return ChangesAnswer::kCancel;
    }
    QMessageBox box(window_.get());
    box.setWindowTitle(FromLatin1Text(title_));
    box.setTextFormat(Qt::PlainText);
    box.setText(FromMixedText(text));
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Save)) return ChangesAnswer::kSave;
    if (clicked == box.button(QMessageBox::Discard)) return ChangesAnswer::kDiscard;
    // Cancel and a dismissed box both end here, so changes are discarded only on an explicit
    // Discard.
    return ChangesAnswer::kCancel;
}

// Serves both opening and saving. Gives nullopt when the user cancels, otherwise the first
// selected path as UTF-8 with the platform's separators.
std::optional<std::string> QtHost::FileDialog(const FileDialogOptions& options, bool save) {
    QFileDialog dialog(window_.get());
    if (!options.title.empty()) dialog.setWindowTitle(QString::fromStdString(options.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, which saving needs, and opening
    // too when mustExist is off.
    dialog.setFileMode(save || !options.mustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    if (save && !options.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: with two filters, 2 selects filters[1], while 0 or 3 falls
        // back to the first.
        const int index = options.filterIndex >= 1 && options.filterIndex <= filters.size()
                              ? options.filterIndex - 1
                              : 0;
        dialog.selectNameFilter(filters[index]);
    }
    dialog.setDefaultSuffix(DefaultSuffixFor(options.defaultExtension));
    if (!options.initialName.empty())
        dialog.selectFile(QString::fromStdString(options.initialName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Reported counting from 1 like filterIndex. indexOf gives -1 for a filter that is not in the
    // list, which comes out as 0. After a cancel the caller's variable is untouched.
    if (options.chosenFilter) *options.chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

std::optional<std::string> QtHost::OpenFileDialog(const FileDialogOptions& options) {
    return FileDialog(options, false);
}

std::optional<std::string> QtHost::SaveFileDialog(const FileDialogOptions& options) {
    return FileDialog(options, true);
}

// --- modal runs

void QtHost::CheckModalEnded() {
    if (modal_.empty()) return;
    // Only the innermost run can end. An outer run whose condition has come true waits until it is
    // on top again, because its loop could not return sooner anyway.
    ModalRun* top = modal_.back();
    if (!top->finished && (*top->ended)()) {
        top->finished = true;
        top->loop->exit(0);
    }
}

// Blocks in a nested event loop until ended() holds and returns true then; false means the run was
// cut short by closing the window. Runs may nest, and each one's loop and ModalRun live on this
// call's stack.
bool QtHost::RunModal(const std::function<bool()>& ended) {
    if (ended()) return true;
    // While the stack is unwinding no new run may start, or its loop would hold up the closing.
    if (closing_) return false;
    QEventLoop loop;
    // Only the address of ended is stored, which is enough because the caller's function outlives
    // this call.
    ModalRun run{&ended, &loop};
    // The first run installs the filter and the last one to return removes it; nested runs share
    // it.
    if (modal_.empty()) qApp->installEventFilter(inputHold_.get());
    modal_.push_back(&run);
    // In case the dispatcher never reports going idle, ended() is still asked now and then.
    QTimer poll;
    poll.setTimerType(Qt::CoarseTimer);
    QObject::connect(&poll, &QTimer::timeout, context_.get(), [this] { CheckModalEnded(); });
    poll.start(50);
    loop.exec();
    modal_.pop_back();
    if (modal_.empty()) {
        qApp->removeEventFilter(inputHold_.get());
        if (closing_) {
            // Cleared before the close is posted, so modal runs can start again, for example from
            // the window's close handling. The close is queued so that the caller of this run can
            // return first, and it comes after the filter is gone, which would otherwise ignore
            // it.
            closing_ = false;
            QMetaObject::invokeMethod(window_.get(), &QWidget::close, Qt::QueuedConnection);
            return false;
        }
    }
    // finished is set only by CheckModalEnded. An outer run reached during unwinding answers false
    // even if its condition had come true.
    return run.finished && !closing_;
}

// --- timers

TimerId QtHost::StartTimer(int periodMs, TimerKind kind, std::function<void()> callback) {
    // Never 0, never one still running, wrapping round long before the type would.
    TimerId id = nextTimerId_;
    while (id <= 0 || timers_.count(id) != 0) id = id <= 0 || id == INT_MAX ? 1 : id + 1;
    // If 5 is next while 5 and 6 are still running, the new timer gets 7 and 8 is tried next time.
    // After INT_MAX the count starts again at 1.
    nextTimerId_ = id == INT_MAX ? 1 : id + 1;

    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(kind == TimerKind::kOneShot);
    // The function is shared between the table entry and the connection. A callback may stop its
    // own timer, which erases the entry, and the connection's share keeps the running function
    // alive.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    const bool oneShot = kind == TimerKind::kOneShot;
    QObject::connect(timer, &QTimer::timeout, context_.get(), [this, id, shared, oneShot] {
        // A fired one-shot is over before its callback runs, so the callback may start a
        // timer of its own and a StopTimer of it answers false.
        if (oneShot) StopTimer(id);
        if (*shared) (*shared)();
        // A callback often changes what ended() looks at, so the run can end right away instead of
        // at the next poll.
        CheckModalEnded();
    });
    timers_[id] = TimerEntry{timer, std::move(shared)};
    // A negative period counts as 0, which fires as soon as the event loop gets round to it.
    timer->start(std::max(0, periodMs));
    return id;
}

bool QtHost::StopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    it->second.timer->stop();
    // This may run inside the timer's own timeout signal, as it does for a fired one-shot, so the
    // QTimer must not be deleted on the spot.
    it->second.timer->deleteLater();
    timers_.erase(it);
    return true;
}

// --- the rest

bool QtHost::OpenUrl(std::string_view address) {
    // Only web addresses: the default action on anything else could start a program.
    const QUrl url = QUrl::fromUserInput(ToQString(address).trimmed());
    // The check comes after fromUserInput, which adds http to a bare host name such as
    // "example.org"; a local path or a mail address ends up with another scheme and is turned
    // down.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return false;
    }
    const QString shown = url.toString();
    if (browserCommand_.isEmpty()) {
        if (QDesktopServices::openUrl(url)) return true;
        ShowUnopenedAddress(shown);
        return false;
    }
    // The address goes as one argument, no shell in between; the answer comes later.
    auto* process = new QProcess(context_.get());
    process->setProgram(browserCommand_);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto answered = std::make_shared<bool>(false);
    // Both signals below lead here, and the shared flag lets only the first answer count, so
    // browsersAwaited_ drops once per process and the address is shown at most once.
    auto answer = [this, process, answered, shown](bool opened) {
        if (*answered) return;
        *answered = true;
        --browsersAwaited_;
        process->deleteLater();
        if (!opened) ShowUnopenedAddress(shown);
    };
    QObject::connect(process, &QProcess::finished, context_.get(),
                     [answer](int code, QProcess::ExitStatus status) {
                         answer(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context_.get(),
                     [answer](QProcess::ProcessError error) {
                         // A program that never started sends no finished signal, so this is its
                         // only answer. Other errors are left alone: a crash is followed by
                         // finished with a status other than NormalExit.
                         if (error == QProcess::FailedToStart) answer(false);
                     });
    // Counted before start(), because a failure to start may be reported from within that call.
    ++browsersAwaited_;
    process->start();
    // True means only that the opener was asked to start. A later failure reaches the user through
    // ShowUnopenedAddress, not the caller.
    return true;
}

void QtHost::ShowUnopenedAddress(const QString& address) {
    QMessageBox box(window_.get());
    box.setObjectName(QStringLiteral("unopenedAddress"));
    box.setWindowTitle(FromLatin1Text(title_));
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromLatin1(kNoBrowserText) + QStringLiteral("\n\n") + address);
    // The address can be selected by hand as well as copied with the button, which closes the box
    // before the clipboard is set.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box.addButton(QString::fromLatin1(kCopyAddressText), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == copy) QGuiApplication::clipboard()->setText(address);
}

int QtHost::GetSettingInt(std::string_view key, int defaultValue) {
    QSettings settings = OpenSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    const QVariant v = settings.value(ToQString(key));
    bool ok = false;
    const int value = v.toInt(&ok);
    // A missing key gives an invalid QVariant, and text that is not a number clears ok; both give
    // the default. A stored "12" reads as 12.
    return v.isValid() && ok ? value : defaultValue;
}

bool QtHost::SetSettingInt(std::string_view key, int value) {
    QSettings settings = OpenSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(ToQString(key), value);
    // Writes are cached by QSettings; sync() forces them out now, so that the status tested next
    // reflects the actual write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::string QtHost::GetSettingString(std::string_view key, std::string_view defaultValue) {
    QSettings settings = OpenSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    const QVariant v = settings.value(ToQString(key));
    // A stored empty string is still a valid value and is returned as such; the default stands in
    // only for a missing key.
    return v.isValid() ? v.toString().toStdString() : std::string(defaultValue);
}

bool QtHost::SetSettingString(std::string_view key, std::string_view value) {
    QSettings settings = OpenSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(ToQString(key), ToQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool QtHost::ClaimSingleInstance() { return ClaimSingleInstance(std::vector<std::string>{}); }

bool QtHost::ClaimSingleInstance(const std::vector<std::string>& files) {
    // The claim is made once per host. Later calls repeat the first answer and do not look at
    // their `files`.
    if (firstInstance_) return *firstInstance_;
    guard_ = std::make_unique<SingleInstanceGuard>(instanceName_);
    // Both handlers are set before Claim, so they are in place by the time another instance can
    // get in touch.
    guard_->SetActivationHandler([this] { window_->BringToFront(); });
    guard_->SetOpenFilesHandler([this](const QStringList& paths) {
        std::vector<std::string> names;
        for (const QString& p : paths) names.push_back(p.toStdString());
        // onOpenFiles_ is read when the paths arrive, so it may be set after the claim; while it
        // is empty the paths are dropped.
        if (onOpenFiles_) onOpenFiles_(names);
    });
    QStringList paths;
    for (const std::string& f : files) paths << QString::fromStdString(f);
    firstInstance_ = guard_->Claim(paths);
    return *firstInstance_;
}

}  // namespace harmovel::platform
