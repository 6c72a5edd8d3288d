#pragma once
// The program's one window: a frame of fixed client size whose client area shows the console's
// surface and hands the pointer and the keys to the console in the platform's terms.
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/host.h"

namespace harmovel::platform {

// Top-left corner that centres a window of `size` on `screen`, rounding down as the platform
// does, also when the window is larger than the screen.
QPoint CentredOrigin(const QRect& screen, const QSize& size);

// The client area. It never erases its background: everything it shows comes from the
// backing image, which holds the pixels last presented.
class ClientArea : public QWidget {
  public:
    explicit ClientArea(QWidget* parent);

    void SetEvents(WindowEvents* events) { events_ = events; }

    // Copies `area` of the surface into the backing image and repaints it before returning.
    void Present(const PixelSource& surface, const Rect& area);
    const QImage& backing() const { return backing_; }
    bool painted() const { return painted_; }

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

    WindowEvents* events_ = nullptr;
    QImage backing_;
    bool inPaintEvent_ = false;  // a presentation from inside paintEvent needs no repaint
    bool presenting_ = false;    // the repaint of a presentation asks the console for nothing
    bool painted_ = false;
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
