// minimal-window: the least a Qt Widgets program does to show one window, at the editor's
// client size: the yardstick the editor's start is measured against (bench/start_bench.cpp).
// It marks its first frame as the editor does (qt/first_frame.h).
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "qt/first_frame.h"
#include "qt/main_window.h"

namespace {

class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        harmovel::platform::NoteFramePainted();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.setFixedSize(harmovel::platform::kClientWidth, harmovel::platform::kClientHeight);
    window.show();
    return QApplication::exec();
}
