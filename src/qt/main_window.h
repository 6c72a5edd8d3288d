#pragma once
// The program's one window: a frame of fixed client size whose client area shows the console's
// surface and hands the pointer and the keys to the console in the platform's terms.
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/host.h"

namespace harmovel::platform {

// Top-left corner that centres a window of `size` on `screen`, rounding down as the platform
// does, also when the window is larger than the screen.
QPoint CentredOrigin(const QRect& screen, const QSize& size);

// The client area. It never erases its background: everything it shows comes from the painter
// last presented, which paints a band of rows at a time into a band of the screen's width (no
// copy of the window is kept here), converted there to the screen's format.
class ClientArea : public QWidget {
  public:
    explicit ClientArea(QWidget* parent);

    void SetEvents(WindowEvents* events);

    // Puts `area` on the screen before returning, as `painter` paints it. The painter is asked
    // again for exposures until the next presentation or until the events are set again: it
    // must stay until then.
    void Present(WindowPainter& painter, const Rect& area);
    bool painted() const { return painted_; }
    // Runs `then` from the event loop once the first frame is on the screen (soon, when it
    // already is), or after kFirstFrameWaitMs if the window has shown nothing by then (started
    // minimised, say), so that it runs whatever the window manager does.
    void AfterFirstFrame(std::function<void()> then);
    static constexpr int kFirstFrameWaitMs = 1000;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;  // Tab is a key like any other here

  private:
    void Press(QMouseEvent* event);
    void RunAfterFirstFrame();
    void Draw(QPainter& painter, const QRect& area);

    // Rows converted at a time: a band of the window, not a copy of it.
    static constexpr int kBandRows = 32;

    WindowEvents* events_ = nullptr;
    WindowPainter* painter_ = nullptr;  // the painter last presented
    QImage band_;         // kBandRows rows of the client's width, in the screen's format
    bool inPaintEvent_ = false;  // a presentation from inside paintEvent needs no repaint
    bool presenting_ = false;    // the repaint of a presentation asks the console for nothing
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstFrame_;
    // Double clicks are told apart here, as the platform does: a second left press soon
    // enough and near enough to a first one that was not itself the end of a double click.
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool lastPressWasDouble_ = false;
    bool havePress_ = false;
    quint64 lastPressTime_ = 0;
    QPoint lastPressPoint_;
};

class ConsoleWindow : public QMainWindow {
  public:
    ConsoleWindow();

    ClientArea& client() { return *client_; }
    void SetEvents(WindowEvents* events);

    void CentreOnScreen();
    // Comes to the front, restored when minimised: what a second start of the program asks.
    void BringToFront();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    ClientArea* client_;
    WindowEvents* events_ = nullptr;
    void Recentre();

    QPoint placedAt_;
    bool centred_ = false;  // placed by CentreOnScreen and not moved since
};

}  // namespace harmovel::platform
