#include "qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <utility>

#include "qt/first_frame.h"
#include "qt/qt_keys.h"

namespace harmovel::platform {
namespace {

int FloorHalf(int difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); }

unsigned MouseFlags(const QMouseEvent& event) {
    unsigned flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton) flags |= kMouseLeft;
    if (buttons & Qt::RightButton) flags |= kMouseRight;
    if (buttons & Qt::MiddleButton) flags |= kMouseMiddle;
    if (event.modifiers() & Qt::ShiftModifier) flags |= kMouseShift;
    if (event.modifiers() & Qt::ControlModifier) flags |= kMouseControl;
    return flags;
}

// Client coordinates; outside the client (while captured) they may be negative.
QPoint ClientPoint(const QMouseEvent& event) {
    const QPointF p = event.position();
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

// 0x00BBGGRR as the band holds it: 0xFFRRGGBB, the format of the window's own backing store,
// so that painting the band into it is a plain copy.
inline uint32_t BackingPixel(uint32_t c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The same for a row, two pixels at a time: the same operation on each 32-bit half, whatever
// the byte order.
void ToBacking(const uint32_t* from, uint32_t* to, int count) {
    int x = 0;
    for (; x + 1 < count; x += 2) {
        uint64_t two;
        std::memcpy(&two, from + x, sizeof two);
        two = 0xFF000000FF000000u | ((two & 0x000000FF000000FFu) << 16) | (two & 0x0000FF000000FF00u) |
              ((two >> 16) & 0x000000FF000000FFu);
        std::memcpy(to + x, &two, sizeof two);
    }
    if (x < count) to[x] = BackingPixel(from[x]);
}

}  // namespace

QPoint CentredOrigin(const QRect& screen, const QSize& size) {
    return {screen.x() + FloorHalf(screen.width() - size.width()),
            screen.y() + FloorHalf(screen.height() - size.height())};
}

// --- ClientArea

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kClientWidth, kClientHeight);
}

void ClientArea::SetEvents(WindowEvents* events) {
    events_ = events;
    painter_ = nullptr;  // whoever presented may be gone
}

void ClientArea::Present(WindowPainter& painter, const Rect& area) {
    painter_ = &painter;
    const QRect r = QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)) & rect();
    if (r.isEmpty() || inPaintEvent_) return;
    presenting_ = true;
    repaint(r);
    presenting_ = false;
}

void ClientArea::paintEvent(QPaintEvent* event) {
    const QRect r = event->rect();
    if (events_ != nullptr && !inPaintEvent_ && !presenting_) {
        // An exposure the console did not ask for: it composes the area and presents it,
        // which is drawn below.
        inPaintEvent_ = true;
        events_->OnPaint({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        inPaintEvent_ = false;
    }
    QPainter painter(this);
    Draw(painter, r);
    NoteFramePainted();
    // Qt puts what this paint drew on the screen right after it: a zero timer runs then.
    if (!painted_ && !afterFirstFrame_.empty()) QTimer::singleShot(0, this, [this] { RunAfterFirstFrame(); });
    painted_ = true;
}

// The painter's part of `area`, band by band, each painted into the band and converted where
// it lies; black without a painter.
void ClientArea::Draw(QPainter& painter, const QRect& area) {
    const QRect shown = painter_ != nullptr ? area & rect() : QRect();
    const QRegion black = QRegion(area).subtracted(shown);
    for (const QRect& b : black) painter.fillRect(b, Qt::black);
    if (shown.isEmpty()) return;
    // Rows one after the other, as the painter fills them: 32-bit rows have no padding.
    if (band_.width() != width()) band_ = QImage(width(), kBandRows, QImage::Format_RGB32);
    auto* rows = reinterpret_cast<uint32_t*>(band_.bits());
    for (int top = shown.top(); top <= shown.bottom(); top += kBandRows) {
        const int count = std::min(kBandRows, shown.bottom() + 1 - top);
        painter_->PaintRows({rows, band_.width(), top, count},
                            {shown.left(), top, shown.right() + 1, top + count});
        for (int i = 0; i < count; ++i) {
            uint32_t* row = rows + size_t(i) * size_t(band_.width()) + shown.left();
            ToBacking(row, row, shown.width());
        }
        painter.drawImage(QPoint(shown.left(), top), band_, QRect(shown.left(), 0, shown.width(), count));
    }
}

void ClientArea::AfterFirstFrame(std::function<void()> then) {
    afterFirstFrame_.push_back(std::move(then));
    if (painted_) {
        QTimer::singleShot(0, this, [this] { RunAfterFirstFrame(); });
    } else if (afterFirstFrame_.size() == 1) {
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] { RunAfterFirstFrame(); });
    }
}

void ClientArea::RunAfterFirstFrame() {
    const std::vector<std::function<void()>> run = std::exchange(afterFirstFrame_, {});
    for (const std::function<void()>& then : run) then();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (events_ != nullptr && !window()->isMinimized()) events_->OnSize(width(), height());
}

void ClientArea::Press(QMouseEvent* event) {
    const QPoint p = ClientPoint(*event);
    const unsigned flags = MouseFlags(*event);
    // Qt's double-click event for a press already taken is no new press. A real press of a
    // button still thought held means its release went elsewhere: a popup menu or a dialog
    // opened during the press took the mouse. That press ends here, before the new one.
    const bool fresh = event->type() == QEvent::MouseButtonPress;
    if (event->button() == Qt::RightButton) {
        if (rightDown_ && !fresh) return;
        if (rightDown_ && events_ != nullptr) events_->OnRButtonUp(flags & ~kMouseRight, p.x(), p.y());
        rightDown_ = true;
        if (events_ != nullptr) events_->OnRButtonDown(flags, p.x(), p.y());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (leftDown_) {
        if (!fresh) return;
        // Nor does a press whose release was not seen make half of a double click.
        havePress_ = false;
        if (events_ != nullptr) events_->OnLButtonUp(flags & ~kMouseLeft, p.x(), p.y());
    }
    leftDown_ = true;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const quint64 t = event->timestamp();
    const QPoint d = p - lastPressPoint_;
    const bool isDouble = havePress_ && !lastPressWasDouble_ && t >= lastPressTime_ &&
                          t - lastPressTime_ <= quint64(hints->mouseDoubleClickInterval()) &&
                          std::abs(d.x()) <= hints->mouseDoubleClickDistance() &&
                          std::abs(d.y()) <= hints->mouseDoubleClickDistance();
    havePress_ = true;
    lastPressWasDouble_ = isDouble;
    lastPressTime_ = t;
    lastPressPoint_ = p;
    if (events_ == nullptr) return;
    if (isDouble) {
        events_->OnLButtonDblClk(flags, p.x(), p.y());
    } else {
        events_->OnLButtonDown(flags, p.x(), p.y());
    }
}

void ClientArea::mousePressEvent(QMouseEvent* event) { Press(event); }

// Qt adds a double-click event of its own, after or instead of the second press; the press
// logic above has already decided, so it only counts when no press came for this click.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = ClientPoint(*event);
    const unsigned flags = MouseFlags(*event);
    if (event->button() == Qt::LeftButton) {
        leftDown_ = false;
        if (events_ != nullptr) events_->OnLButtonUp(flags, p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        rightDown_ = false;
        if (events_ != nullptr) events_->OnRButtonUp(flags, p.x(), p.y());
    }
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = ClientPoint(*event);
    if (events_ != nullptr) events_->OnMouseMove(MouseFlags(*event), p.x(), p.y());
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    // Alt combinations (without Control, which makes AltGr) and F10 belong to the system:
    // they work the menu bar and never reach the window's key handlers.
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool system = ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) ||
                        event->key() == Qt::Key_Alt || event->key() == Qt::Key_F10;
    if (events_ == nullptr || system) {
        QWidget::keyPressEvent(event);
        return;
    }
    const VirtualKey key =
        VirtualKeyFor(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    const unsigned flags = KeyFlagsFor(*event, key);
    const unsigned repeat = unsigned(std::max(1, event->count()));
    if (key.code != 0) events_->OnKeyDown(key.code, repeat, flags);
    // Delete types nothing on the platform the key codes come from.
    if (event->key() == Qt::Key_Delete) return;
    for (unsigned c : CharacterCodesFor(event->text())) events_->OnChar(c, repeat, flags);
}

bool ClientArea::focusNextPrevChild(bool) { return false; }

// --- ConsoleWindow

ConsoleWindow::ConsoleWindow() : client_(new ClientArea(this)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Black behind the client only: the menu bar keeps the desktop's colours.
    QPalette black = client_->palette();
    black.setColor(QPalette::Window, Qt::black);
    client_->setPalette(black);
    setCentralWidget(client_);
    // No sizing border: the frame is exactly the menu bar over the fixed client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ConsoleWindow::SetEvents(WindowEvents* events) {
    events_ = events;
    client_->SetEvents(events);
}

void ConsoleWindow::CentreOnScreen() {
    adjustSize();
    Recentre();
}

void ConsoleWindow::Recentre() {
    QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) return;
    placedAt_ = CentredOrigin(s->geometry(), frameGeometry().size());
    centred_ = true;
    move(placedAt_);
}

// The menu bar may arrive after the window was placed; until the user moves the window it
// stays centred with its final size.
void ConsoleWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (centred_) Recentre();
}

void ConsoleWindow::BringToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    if (events_ != nullptr && !events_->OnCloseRequested()) {
        event->ignore();
        return;
    }
    if (events_ != nullptr) events_->OnClose();
    event->accept();
}

void ConsoleWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (events_ == nullptr) return;
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow()) events_->OnFocusLost();
        return;
    }
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates was = change->oldState() & ~Qt::WindowActive;
    const Qt::WindowStates now = windowState() & ~Qt::WindowActive;
    if (was == now) return;
    events_->OnSystemCommand();
    // Restored or maximised: the pages are laid out again for the client size.
    if (!(now & Qt::WindowMinimized)) events_->OnSize(client_->width(), client_->height());
}

void ConsoleWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The user dragging the frame, not our own placement or the first mapping of the window.
    if (event->spontaneous() && client_->painted() && pos() != placedAt_) {
        placedAt_ = pos();
        centred_ = false;
        if (events_ != nullptr) events_->OnSystemCommand();
    }
}

}  // namespace harmovel::platform
