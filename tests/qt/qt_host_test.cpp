/*
 * Drives a QtHost, its menu, key, filter and single-instance helpers, and the window they make,
 * with Qt events built by hand, then compares what comes out with expected text, pixels and
 * answers. Events go in through the fixture's senders, cross the host and land in RecordingEvents,
 * while SurfacePainter supplies pixels in the other direction for reading back off the screen.
 * Calls that open a dialog or popup block until it closes, so a polling watcher has to be armed
 * before the call and works from inside the nested event loop. Queued work is observed only after
 * the event loop has been run, which is why checks follow RunPendingEvents or RunEventsUntil.
 * Single-instance tests let two guards or hosts share one random name within the same process.
 */
#include "qt/qt_host.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "qt/main_window.h"
#include "qt/qt_file_filter.h"
#include "qt/qt_keys.h"
#include "qt/qt_menu.h"
#include "qt/single_instance.h"
#include "qt/qt_test_app.h"
#include "resources/cursors.h"

namespace harmovel {
namespace {

// Paints the client from a surface of the test's own (black beyond it), as the console paints
// its pages, and keeps what it was asked for.
class SurfacePainter : public platform::WindowPainter {
  public:
    explicit SurfacePainter(const gfx::Surface& surface) : surface_(surface) {}
    // The buffer's rows start at rows.top but its columns start at client column 0, so y is made
    // relative and x is not. With rows.top 20 and rows.width 800, pixel (10,20) lands at index 10
    // and pixel (29,24) at 4 * 800 + 29 = 3229.
    void PaintRows(const platform::PixelRows& rows, const platform::Rect& area) override {
        asked.push_back(area);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                // The area may reach beyond a small surface; reading there gives kInvalidColour,
                // which is turned into 0 on the next line so the marker itself does not reach the
                // screen as a colour.
                const gfx::Colour c = surface_.GetPixel(x, y);
                rows.pixels[size_t(y - rows.top) * size_t(rows.width) + size_t(x)] = c == gfx::kInvalidColour ? 0 : c;
            }
    }
    // One entry per PaintRows call, in call order, so a test can see how a presentation was split
    // into bands and whether the bands join up.
    std::vector<platform::Rect> asked;

  private:
    // Held by reference: the surface has to outlive the painter, and pixels changed after
    // construction are seen by the next presentation.
    const gfx::Surface& surface_;
};

using platform::MenuItem;
using platform::QtHost;

// A random name for each caller keeps a test's instance socket apart from those of other tests and
// of test runs going on at the same time. Without braces it is also a plain file name, which the
// socket tests append to the temporary directory.
QString UniqueName() {
    return QStringLiteral("hv-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// What the console would receive, written down as text.
class RecordingEvents : public platform::WindowEvents {
  public:
    // Mouse, key, character and size events share this one list, so comparing it with an expected
    // vector checks the order between kinds of event as well as their contents.
    std::vector<std::string> log;
    std::vector<platform::Rect> paints;
    std::vector<int> commands;
    // Every command asked about, in the order of asking, whatever the answer was; the check mark
    // test uses it to see that opening a menu asks once per item.
    std::vector<int> checkQueries;
    std::vector<int> checkedCommands;  // what IsCommandChecked answers yes to
    int closes = 0;
    int closeRequests = 0;
    bool refuseClose = false;  // what OnCloseRequested answers: keep the window open
    int systemCommands = 0;
    int focusLosses = 0;
    // Presents this painter on each OnPaint, as the console does.
    platform::Host* host = nullptr;
    // Both this and the host must be set before OnPaint presents anything; with either one null an
    // exposure is merely recorded. Neither pointer is owned.
    platform::WindowPainter* painter = nullptr;

    // Builds the text the expected vectors are written in: what, flags, then the point.
    // Point("ldown", 5, 10, 20) gives "ldown 5 10,20".
    static std::string Point(const char* what, unsigned flags, int x, int y) {
        return std::string(what) + " " + std::to_string(flags) + " " + std::to_string(x) + "," +
               std::to_string(y);
    }
    // The area is noted before presenting, so the record holds what the host asked for even if the
    // presentation then goes wrong.
    void OnPaint(const platform::Rect& area) override {
        paints.push_back(area);
        if (host != nullptr && painter != nullptr) host->Present(*painter, area);
    }
    void OnMouseMove(unsigned f, int x, int y) override { log.push_back(Point("move", f, x, y)); }
    void OnLButtonDown(unsigned f, int x, int y) override {
        log.push_back(Point("ldown", f, x, y));
    }
    // Apart from the log: whether a popup takes the activation depends on the platform.
    void OnFocusLost() override { ++focusLosses; }
    void OnLButtonUp(unsigned f, int x, int y) override { log.push_back(Point("lup", f, x, y)); }
    void OnLButtonDblClk(unsigned f, int x, int y) override {
        log.push_back(Point("ldbl", f, x, y));
    }
    void OnRButtonDown(unsigned f, int x, int y) override {
        log.push_back(Point("rdown", f, x, y));
    }
    void OnRButtonUp(unsigned f, int x, int y) override { log.push_back(Point("rup", f, x, y)); }
    // Flags are logged as a decimal number, so an extended key's 0x100 shows up as 256 in the
    // expected text.
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(repeat) + " " +
                      std::to_string(flags));
    }
    // The third argument is left out of the log, so character expectations say nothing about
    // flags: a plus sign reads "char 43 1".
    void OnChar(unsigned c, unsigned repeat, unsigned) override {
        log.push_back("char " + std::to_string(c) + " " + std::to_string(repeat));
    }
    void OnSize(int w, int h) override {
        log.push_back("size " + std::to_string(w) + "," + std::to_string(h));
    }
    void OnCommand(int command) override { commands.push_back(command); }
    bool IsCommandChecked(int command) override {
        checkQueries.push_back(command);
        return std::find(checkedCommands.begin(), checkedCommands.end(), command) !=
               checkedCommands.end();
    }
    void OnSystemCommand() override { ++systemCommands; }
    // A refused request is counted too. That lets a test tell "asked and refused" (closeRequests
    // rises, closes does not) from "not asked at all".
    bool OnCloseRequested() override {
        ++closeRequests;
        return !refuseClose;
    }
    void OnClose() override { ++closes; }
};

// Declared ahead because the centring test needs a menu bar long before the menu section, where
// the function is defined.
platform::Menu SampleMenuBar();

class QtHostTest : public ::testing::Test {
  protected:
    // The application object has to exist before the host, which builds widgets. Each test gets a
    // host of its own under a fresh instance name, and the recorder is attached before the window
    // is shown so that no event of the test is missed.
    void SetUp() override {
        test::EnsureQtApp();
        host = std::make_unique<QtHost>(platform::kApplicationTitle, UniqueName());
        host->SetWindowEvents(&events);
    }
    // The host goes first and the event loop runs afterwards, so whatever its destruction left
    // queued is delivered here and not in the middle of the next test.
    void TearDown() override {
        host.reset();
        test::RunPendingEvents();
    }
    platform::ClientArea& client() { return host->window().client(); }

    // Showing a window produces sizes and paints of its own. They are let through and then wiped,
    // so the log starts empty for the test. The counters are not reset, which is why tests on
    // system commands and focus losses compare with a value taken beforehand.
    void Show() {
        host->ShowWindow();
        test::RunPendingEvents();
        events.log.clear();
        events.paints.clear();
    }

    // A mouse event as the window system would send it, at a given time stamp.
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
                   quint64 time = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The held buttons are the state after the event, as Qt defines it: a press includes its
        // own button, a release no longer does. sendEvent delivers straight to the client before
        // returning, so the log can be checked without running the event loop, and points outside
        // the client are possible.
        QMouseEvent e(type, QPointF(at), client().mapToGlobal(QPointF(at)), button, held, mods);
        // Time stamps are invented by the test, so double-click decisions depend on these numbers
        // and not on how fast the machine runs.
        e.setTimestamp(time);
        QApplication::sendEvent(&client(), &e);
    }
    // The release comes one millisecond after the press at the same point, so the next press can
    // be placed in time relative to t alone.
    void Click(QPoint at, quint64 time) {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, time);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, time + 1);
    }
    void SendKey(int key, Qt::KeyboardModifiers mods, const QString& text,
                 bool autoRepeat = false) {
        // Only the press is sent; there is no matching release. The text is given separately from
        // the key because the host derives the key code from one and the characters from the
        // other.
        QKeyEvent e(QEvent::KeyPress, key, mods, text, autoRepeat);
        QApplication::sendEvent(&client(), &e);
    }

    // Declared before the host: members are destroyed in reverse order, so the recorder the host
    // points to is still there while the host goes away.
    RecordingEvents events;
    std::unique_ptr<QtHost> host;
};

// Answers whatever dialog or popup the code under test opens, once it is up. A dialog that
// never comes is left alone, and one that stays open after the answer is closed, so a wrong
// answer fails the test's expectations instead of hanging it.
template <typename Widget>
void WhenShown(std::function<Widget*()> find, std::function<void(Widget&)> act) {
    // Allocated on the heap because this function returns before the dialog exists. The timer then
    // ticks inside the nested event loop of the blocking call and deletes itself when finished.
    auto* poll = new QTimer();
    // The state is shared through pointers because the lambda captures by value and is called many
    // times; plain captured copies could not be changed from it, and locals would be gone by the
    // first tick.
    auto tries = std::make_shared<int>(0);
    // A QPointer turns null when its widget is destroyed. Dialogs may be deleted as soon as the
    // blocking call returns, between two ticks, and a raw pointer would then dangle at the
    // visibility check.
    auto answered = std::make_shared<QPointer<Widget>>();
    auto acted = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, answered, acted, find, act] {
        ++*tries;
        // Second phase, after the answer: the watcher stays on until the widget is gone or hidden.
        // If it is still up after more than 300 ticks of 10 ms, about three seconds, the test
        // fails and the widget is closed, which lets the blocked call return.
        if (*acted) {
            if (answered->isNull() || !(*answered)->isVisible()) {
                poll->stop();
                // The timer is deleted later, not at once, because this code runs inside its own
                // timeout signal.
                poll->deleteLater();
            } else if (*tries > 300) {
                ADD_FAILURE() << "still open after the answer";
                (*answered)->close();
            }
            return;
        }
        // First phase: wait for a widget that is of the right type and also visible, since
        // answering one that is not yet up could be lost.
        if (Widget* w = find(); w != nullptr && w->isVisible()) {
            *tries = 0;
            *acted = true;
            *answered = w;
            // The flag and the pointer are set before this call because the answer may run an
            // event loop of its own; a tick arriving meanwhile then finds the second phase and
            // does not answer twice.
            act(*w);
        } else if (*tries > 500) {
            // Gives up after more than 500 ticks, about five seconds, without recording a failure:
            // the expectations of the test itself then show that nothing was answered.
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

template <typename Dialog>
void WhenModalShown(std::function<void(Dialog&)> act) {
    // A modal widget of another type casts to null and counts as not there yet, so the watcher
    // keeps waiting and does not act on the wrong dialog.
    WhenShown<Dialog>([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
                      std::move(act));
}

void WhenPopupShown(std::function<void(QMenu&)> act) {
    // Popups are tracked by Qt apart from modal dialogs, hence a finder of their own. The submenu
    // or menu currently on top is the one found.
    WhenShown<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                     std::move(act));
}

// Compares the full text, access-key ampersand included, and looks at this menu's own level
// without entering submenus. The first match wins; null means there is none.
QAction* ActionByText(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

// --- the window

TEST(CentredOrigin, RoundsDownLikeThePlatform) {
    struct Case {
        QRect screen;
        QSize size;
        QPoint expected;
    };
    // The origin is the screen's corner plus half the difference in size, rounded towards minus
    // infinity. For 1025x769 that is 225/2 = 112 and 169/2 = 84. For a 795 wide screen, -5/2 must
    // give -3, where C++ integer division would give -2. On the last screen the corner counts too:
    // 1920 + 480/2 = 2160.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {800, 600}, {560, 240}},
        {{0, 0, 1025, 769}, {800, 600}, {112, 84}},  // odd differences
        {{0, 0, 795, 600}, {800, 600}, {-3, 0}},     // larger than the screen: floor(-2.5)
        {{1920, 0, 1280, 1024}, {800, 600}, {2160, 212}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CentredOrigin(c.screen, c.size), c.expected)
            << c.screen.width() << "x" << c.screen.height();
    }
}

TEST_F(QtHostTest, WindowHasAFixedClientAreaAndTheApplicationTitle) {
    Show();
    EXPECT_EQ(host->ClientRect(), (platform::Rect{0, 0, 800, 600}));
    EXPECT_EQ(host->window().windowTitle(), QString("Harmovel Organ Editor"));
    // Equal minimum and maximum sizes are what keep the user from resizing. The title bar hints
    // checked below have to be there all the same, so fixing the size must not strip the buttons.
    EXPECT_EQ(host->window().minimumSize(), host->window().maximumSize()) << "no sizing border";
    const Qt::WindowFlags flags = host->window().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    host->SetTitle("Harmovel Organ Editor - organ");
    EXPECT_EQ(host->window().windowTitle(), QString("Harmovel Organ Editor - organ"));
}

TEST_F(QtHostTest, TheWindowStaysCentredWhenItsMenuBarArrivesAfterShowing) {
    Show();
    // Heights only: the offscreen screen is narrower than the window with its frame.
    const int screenMiddle = host->window().screen()->geometry().center().y();
    // Measured before the menu bar exists. The bar adds height to the frame, so staying centred
    // means the window moves up by half of what was added; the tolerance of 1 absorbs the rounding
    // of odd heights.
    const int heightBefore = host->window().frameGeometry().height();
    EXPECT_NEAR(host->window().frameGeometry().center().y(), screenMiddle, 1);
    host->SetMenuBar(SampleMenuBar());
    test::RunPendingEvents();
    // Guards the test against passing for nothing: if the bar added no height, the centre would be
    // unchanged without the host having done anything.
    ASSERT_GT(host->window().frameGeometry().height(), heightBefore);
    EXPECT_NEAR(host->window().frameGeometry().center().y(), screenMiddle, 1);
    // The bar's height is added outside the client; taking it from the client would cut off the
    // bottom of the pages.
    EXPECT_EQ(host->ClientRect(), (platform::Rect{0, 0, 800, 600}));
}

// What the window shows of the client area now, read back from the screen (nothing is painted
// again for it).
QImage ClientOnScreen(QtHost& host) {
    // The client does not start at the window's corner once there is a menu bar, and the grab
    // takes coordinates relative to the window, so the client's offset is worked out first.
    const QPoint at = host.window().client().mapTo(&host.window(), QPoint(0, 0));
    return host.window().screen()->grabWindow(host.window().winId(), at.x(), at.y(), 800, 600).toImage();
}

TEST_F(QtHostTest, PresentPutsTheRectangleOnTheScreenAtOnce) {
    Show();
    gfx::Surface surface(800, 600, 0x000000);
    // Each pixel carries its own position: red holds x and green holds y as long as both stay
    // below 256, and blue is fixed. Pixel (10,20) is 0x7F140A, so a picture shifted by one row or
    // column shows in the colours checked below.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x)
            surface.SetPixel(x, y, uint32_t(x) | (uint32_t(y) << 8) | 0x7F0000);
    }
    SurfacePainter painter(surface);
    host->Present(painter, {10, 20, 30, 25});
    EXPECT_TRUE(events.paints.empty()) << "a presentation asks the console for nothing";
    // Five rows fit into a single band, so the painter is expected to be asked exactly once and
    // with the rectangle unchanged.
    EXPECT_EQ(painter.asked, (std::vector<platform::Rect>{{10, 20, 30, 25}}));
    QImage screen = ClientOnScreen(*host);
    ASSERT_EQ(screen.size(), QSize(800, 600));
    // 0x00BBGGRR: red is the low byte.
    EXPECT_EQ(screen.pixelColor(10, 20), QColor(10, 20, 0x7F));
    EXPECT_EQ(screen.pixelColor(29, 24), QColor(29, 24, 0x7F));
    EXPECT_EQ(screen.pixelColor(30, 24), QColor(Qt::black)) << "right edge is exclusive";
    EXPECT_EQ(screen.pixelColor(29, 25), QColor(Qt::black)) << "bottom edge is exclusive";
    EXPECT_EQ(screen.pixelColor(9, 20), QColor(Qt::black));

    // Rectangles reaching past the client are cut: the painter is asked for the client's part
    // only, which it paints whole (black beyond a small surface here).
    gfx::Surface small(40, 30, 0x0000FF);
    SurfacePainter smallPainter(small);
    // Overhangs the client on all four sides. Left uncut, the painter would compute indexes for
    // negative columns and for rows below the client.
    host->Present(smallPainter, {-5, -5, 900, 700});
    for (const platform::Rect& r : smallPainter.asked) {
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 800);
        EXPECT_LE(r.bottom, 600);
    }
    screen = ClientOnScreen(*host);
    // Pixel (39,29) is the last one of the 40x30 surface and (40,20) lies in the first column
    // beyond it, so the two checks pin the edge of the picture.
    EXPECT_EQ(screen.pixelColor(39, 29), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(40, 20), QColor(Qt::black));
    EXPECT_EQ(screen.pixelColor(799, 599), QColor(Qt::black));
    EXPECT_TRUE(events.paints.empty());
}

// A band at a time: a tall rectangle that is not a whole number of bands, at odd places.
TEST_F(QtHostTest, PresentShowsEveryRowOfATallRectangle) {
    Show();
    gfx::Surface surface(800, 600, 0x000000);
    for (int y = 0; y < 600; ++y) {
        // For a fixed column every row has a different colour, and for a fixed row every column
        // does, because exclusive-or with a constant keeps distinct values distinct. A band drawn
        // at the wrong row or column therefore cannot match by chance.
        for (int x = 0; x < 800; ++x) surface.SetPixel(x, y, uint32_t(x * 7) ^ (uint32_t(y) << 10) ^ 0x35A000);
    }
    SurfacePainter painter(surface);
    host->Present(painter, {3, 1, 797, 599});
    const QImage screen = ClientOnScreen(*host);
    // Asked band by band, top to bottom, each band once and every row of the rectangle.
    int next = 1;
    // Each band must begin where the previous one ended, and the last must end at 599. Together
    // with the start at 1 this proves there is no gap, no overlap and no repeated band.
    for (const platform::Rect& r : painter.asked) {
        EXPECT_EQ(r.top, next);
        EXPECT_EQ(r.left, 3);
        EXPECT_EQ(r.right, 797);
        next = r.bottom;
    }
    EXPECT_EQ(next, 599);
    EXPECT_GT(painter.asked.size(), 1u) << "no picture of the whole window";
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool inside = x >= 3 && x < 797 && y >= 1 && y < 599;
            // Outside the rectangle the screen must still be black, so a band that spills over its
            // edges is counted as wrong too.
            const uint32_t c = inside ? surface.GetPixel(x, y) : 0;
            const QColor want(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            // Mismatches are counted and checked once at the end; an expectation per pixel could
            // print up to 480000 failures.
            if (screen.pixelColor(x, y) != want) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// What the start leaves until after the first frame runs once the window has painted, from
// the event loop; asked for later, it still runs from the loop, not inside the call.
TEST_F(QtHostTest, AfterTheFirstFrameRunsOnceTheWindowHasPaintedAndNotBefore) {
    std::vector<bool> paintedWhenRun;
    // The callback notes whether the client had painted at the moment it ran, which tells running
    // after the first frame apart from running merely after the show.
    host->AfterFirstFrame([&] { paintedWhenRun.push_back(client().painted()); });
    test::RunPendingEvents();
    EXPECT_TRUE(paintedWhenRun.empty()) << "the window is not shown yet";
    host->ShowWindow();
    // The limit is half the fallback delay, so the fallback timer cannot be what satisfies this;
    // the paint itself must have triggered the callback.
    ASSERT_TRUE(test::RunEventsUntil([&] { return !paintedWhenRun.empty(); }, platform::ClientArea::kFirstFrameWaitMs / 2))
        << "it waited for the fallback, not for the frame";
    EXPECT_EQ(paintedWhenRun, std::vector<bool>{true});

    bool later = false;
    host->AfterFirstFrame([&] { later = true; });
    EXPECT_FALSE(later);
    test::RunPendingEvents();
    EXPECT_TRUE(later);
    // The condition is false throughout, so the loop runs for the full time, past the moment the
    // fallback would fire. A fallback still pending after the frame would add a second entry to
    // the vector.
    test::RunEventsUntil([] { return false; }, platform::ClientArea::kFirstFrameWaitMs + 100);
    EXPECT_EQ(paintedWhenRun.size(), 1u) << "each runs once";
}

// A window that shows nothing (started minimised, say) does not hold the start back for ever.
TEST_F(QtHostTest, AfterTheFirstFrameRunsAnywayWhenTheWindowShowsNothing) {
    bool ran = false;
    host->AfterFirstFrame([&] { ran = true; });
    test::RunPendingEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(test::RunEventsUntil([&] { return ran; }, platform::ClientArea::kFirstFrameWaitMs * 3));
    // Nothing was painted, so it was the fallback delay that released the callback.
    EXPECT_FALSE(client().painted());
}

TEST_F(QtHostTest, AnExposureAsksTheConsoleToPaintAndShowsWhatItPresented) {
    Show();
    gfx::Surface surface(800, 600, 0x00FF00);  // green
    surface.SetPixel(100, 50, 0xFF0000);       // one blue pixel
    SurfacePainter painter(surface);
    events.host = host.get();
    events.painter = &painter;
    // Grabbing renders the widget and so causes a paint event for just this part. Qt's rectangle
    // is position and size, the console's is edges: (90,40) with 20x20 becomes {90,40,110,60}. The
    // blue pixel at (100,50) appears at (10,10) of the shot.
    const QImage shot = client().grab(QRect(90, 40, 20, 20)).toImage();
    ASSERT_FALSE(events.paints.empty());
    EXPECT_EQ(events.paints.front(), (platform::Rect{90, 40, 110, 60}));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::green));
}

// --- the pointer

TEST_F(QtHostTest, MouseEventsReachTheConsoleWithClientPointsAndFlags) {
    Show();
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {5, 6}, 100);
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 20}, 200,
              Qt::ShiftModifier);
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {-4, 630}, 210);  // captured
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {-4, 630}, 220);
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {700, 500}, 2000,
              Qt::ControlModifier);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {701, 500}, 2010);
    // Flags add up the held buttons and modifiers after the event: left 1 plus shift 4 is 5, right
    // 2 plus control 8 is 10, and a release with nothing else held is 0. Points outside the
    // client, such as -4,630, pass through uncut so that a drag can be followed beyond the edge.
    const std::vector<std::string> expected = {
        "move 0 5,6",   "ldown 5 10,20",    "move 1 -4,630",
        "lup 0 -4,630", "rdown 10 700,500", "rup 0 701,500",
    };
    EXPECT_EQ(events.log, expected);
}

TEST_F(QtHostTest, ASecondLeftPressSoonAndNearIsADoubleClick) {
    Show();
    // The limits come from the platform's settings, so the clicks are placed relative to them. The
    // second click, 100 ms after the first, takes for granted that the interval is longer than
    // that.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const quint64 t = 100000;
    Click({50, 50}, t);
    Click({50, 50}, t + 100);  // double click
    Click({50, 50}, t + 200);  // a third click starts afresh
    // This press comes the interval plus 600 ms after the third one, which is too late for a pair.
    // The next follows after just 10 ms, but one pixel beyond the allowed distance.
    Click({50, 50}, t + 300 + quint64(interval) + 500);
    Click({50 + distance + 1, 50}, t + 300 + quint64(interval) + 510);  // too far away
    const std::vector<std::string> expected = {
        "ldown 1 50,50",
        "lup 0 50,50",
        "ldbl 1 50,50",
        "lup 0 50,50",
        "ldown 1 50,50",
        "lup 0 50,50",
        "ldown 1 50,50",
        "lup 0 50,50",
        "ldown 1 " + std::to_string(51 + distance) + ",50",
        "lup 0 " + std::to_string(51 + distance) + ",50",
    };
    EXPECT_EQ(events.log, expected);
}

TEST_F(QtHostTest, QtsOwnDoubleClickEventNeitherDuplicatesNorLosesTheSecondPress) {
    Show();
    const quint64 t = 500000;
    // After the second press, as Qt 6 sends it: nothing more.
    Click({7, 7}, t);
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {7, 7}, t + 50);
    // Carries the same time and place as the press before it, which has already been reported as
    // the double click. Passing it on as well would give the console two presses for one release.
    SendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {7, 7}, t + 50);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {7, 7}, t + 60);
    // Instead of the second press: it is the double click.
    Click({9, 9}, t + 5000);
    // Here no plain press precedes, so dropping this event would lose the click and leave the
    // release without a press. The pair starts about five seconds after the first one, so the
    // earlier clicks do not affect it.
    SendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {9, 9}, t + 5050);
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {9, 9}, t + 5060);
    const std::vector<std::string> expected = {
        "ldown 1 7,7", "lup 0 7,7", "ldbl 1 7,7", "lup 0 7,7",
        "ldown 1 9,9", "lup 0 9,9", "ldbl 1 9,9", "lup 0 9,9",
    };
    EXPECT_EQ(events.log, expected);
}

// A popup menu opened by a press (a section's voice list) takes that press's release: the
// client never sees it. The next click must still count, whole.
TEST_F(QtHostTest, APressWhoseReleaseWentToAPopupDoesNotSwallowTheNextClick) {
    Show();
    const quint64 t = 700000;
    // No release is sent for this press; from the client's point of view the button stays down
    // while the popup is open.
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 10}, t);
    WhenPopupShown([](QMenu& popup) {
        popup.setActiveAction(popup.actions().value(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&popup, &enter);
    });
    // The watcher picks the first item with Return, and the command number of that item comes back
    // as the return value.
    EXPECT_EQ(host->TrackPopupMenu(platform::Menu{{MenuItem::Command(1, "Bourdon 8'")}}, 10, 30), 1);
    // Soon and near, yet no double click: the first press never ended in the window.
    Click({12, 11}, t + 100);
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {40, 40}, t + 3000);
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {50, 50}, t + 4000);
    SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {50, 50}, t + 4010);
    // When a press arrives for a button still thought to be down, the missing release is reported
    // first, at the new position: "lup 0 12,11" and then "ldown 1 12,11". The right button gets
    // the same, with "rup 0 50,50" between the two presses. Presses and releases thus stay paired
    // for the console.
    const std::vector<std::string> expected = {
        "ldown 1 10,10", "lup 0 12,11",    "ldown 1 12,11", "lup 0 12,11",
        "rdown 2 40,40", "rup 0 50,50",    "rdown 2 50,50", "rup 0 50,50",
    };
    EXPECT_EQ(events.log, expected);
}

TEST_F(QtHostTest, CaptureWithoutAButtonHeldGrabsTheMouseUntilReleased) {
    Show();
    host->SetCapture();
    EXPECT_TRUE(host->captured());
    // The host's own flag and Qt's actual grabber must agree both here and after the release; a
    // grabber left behind would keep taking the mouse from other widgets.
    EXPECT_EQ(QWidget::mouseGrabber(), &client());
    host->ReleaseCapture();
    EXPECT_FALSE(host->captured());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(QtHostTest, CursorsAreThePaintedShapesWithTheirHotSpots) {
    Show();
    const resources::CursorPicture* pencil = resources::FindCursor(resources::Cursor::kPencil);
    ASSERT_NE(pencil, nullptr);
    host->SetCursor(resources::Number(resources::Cursor::kPencil));
    const QCursor shown = client().cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(pencil->hotSpot.x, pencil->hotSpot.y));
    // Converted to a format with an alpha channel so that transparency can be read per pixel,
    // whatever format the platform keeps its pixmaps in.
    const QImage image = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(pencil->image.width(), pencil->image.height()));
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels of the picture's key colour are the transparent ones. The comparison is
            // limited to the 24 colour bits so that anything in the top byte makes no difference.
            const bool keyed =
                (pencil->image.GetPixel(x, y) & 0xFFFFFF) == (pencil->key & 0xFFFFFF);
            const int alpha = qAlpha(image.pixel(x, y));
            EXPECT_EQ(alpha, keyed ? 0 : 255) << x << "," << y;
            (keyed ? transparent : opaque)++;
        }
    }
    // Both kinds of pixel must occur; a picture that was all key colour, or had none, would pass
    // the loop above without showing that keying works.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);

    host->SetCursor(0);
    EXPECT_EQ(client().cursor().shape(), Qt::ArrowCursor);
    host->SetCursor(99999);  // no such cursor: the arrow
    // The requested number is remembered even though no cursor belongs to it; it is the shape
    // alone that falls back to the arrow.
    EXPECT_EQ(host->cursorId(), 99999);
    EXPECT_EQ(client().cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(host->window().windowIcon().isNull()) << "the program icon";
}

// --- keys

TEST(VirtualKeys, QtKeysMapToThePlatformCodes) {
    struct Case {
        int qtKey;
        bool keypad;
        unsigned code;
        bool extended;
    };
    // The same Qt key gives different codes on and off the keypad: plus is 107 (0x6B) there and
    // 0xBB on the main block. The extended mark belongs to the separate arrow and Delete keys and
    // to the keypad's slash and Enter, while Home on the keypad goes without it. Letters and
    // digits equal their ASCII codes, and an unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_Plus, true, 107, false},      {Qt::Key_Minus, true, 109, false},
        {Qt::Key_Plus, false, 0xBB, false},    {Qt::Key_Minus, false, 0xBD, false},
        {Qt::Key_5, true, 0x65, false},        {Qt::Key_5, false, 0x35, false},
        {Qt::Key_Asterisk, true, 0x6A, false}, {Qt::Key_Slash, true, 0x6F, true},
        {Qt::Key_Period, true, 0x6E, false},   {Qt::Key_Enter, true, 0x0D, true},
        {Qt::Key_Return, false, 0x0D, false},  {Qt::Key_Left, false, 0x25, true},
        {Qt::Key_Down, false, 0x28, true},     {Qt::Key_Home, true, 0x24, false},
        {Qt::Key_Delete, false, 0x2E, true},   {Qt::Key_Backspace, false, 0x08, false},
        {Qt::Key_Escape, false, 0x1B, false},  {Qt::Key_A, false, 0x41, false},
        {Qt::Key_Z, false, 0x5A, false},       {Qt::Key_F1, false, 0x70, false},
        {Qt::Key_F12, false, 0x7B, false},     {Qt::Key_Space, false, 0x20, false},
        {Qt::Key_unknown, false, 0, false},
    };
    for (const Case& c : cases) {
        const platform::VirtualKey k = platform::VirtualKeyFor(c.qtKey, c.keypad);
        EXPECT_EQ(k.code, c.code) << std::hex << c.qtKey << " keypad " << c.keypad;
        EXPECT_EQ(k.extended, c.extended) << std::hex << c.qtKey << " keypad " << c.keypad;
    }
}

TEST(VirtualKeys, TypedTextBecomesTheFontsCharacterCodes) {
    struct Case {
        QString text;
        std::vector<unsigned> codes;
    };
    const Case cases[] = {
        {QStringLiteral("a"), {'a'}},
        {QString(QChar(0xE9)), {0xE9}},             // é, Latin-1
        {QString(QChar(0x20AC)), {0x80}},           // €, Windows-1252
        {QString(QChar(0x2014)), {0x97}},           // em dash
        {QString(QChar(0x4E2D)), {'?'}},            // nothing the fonts have
        {QString::fromUcs4(U"\U0001F3B5"), {'?'}},  // one character, two UTF-16 units
        {QStringLiteral("\r"), {0x0D}},
        {QString(), {}},
    };
    // A text can give several codes or none, and an empty text must give none, so that keys which
    // type nothing cause no character event.
    for (const Case& c : cases) EXPECT_EQ(platform::CharacterCodesFor(c.text), c.codes);
}

TEST_F(QtHostTest, KeysReachTheConsoleAsCodesThenCharacters) {
    Show();
    constexpr unsigned kShift = platform::kKeyFlagShift;
    constexpr unsigned kControl = platform::kKeyFlagControl;
    SendKey(Qt::Key_Plus, Qt::KeypadModifier, "+");
    SendKey(Qt::Key_Minus, Qt::KeypadModifier, "-");
    SendKey(Qt::Key_A, Qt::ShiftModifier, "A");
    SendKey(Qt::Key_Left, Qt::ControlModifier, "");
    // Qt attaches the text 0x7F to Delete. It must be filtered out, otherwise the console would
    // receive a character after the key code.
    SendKey(Qt::Key_Delete, Qt::NoModifier, "\x7f");
    SendKey(Qt::Key_Tab, Qt::NoModifier, "\t");
    SendKey(Qt::Key_Right, Qt::NoModifier, "", true);
    SendKey(Qt::Key_F, Qt::AltModifier, "f");  // the menu bar's
    SendKey(Qt::Key_F10, Qt::NoModifier, "");
    // Control with Alt and a text is how AltGr arrives, so it has to pass while plain Alt+F is
    // left to the menu bar.
    SendKey(Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, "@");  // AltGr types
    // Alt+F and F10 leave no line here. For the rest the key code comes first and its character
    // second. 0x100 marks an extended key and 0x4000 a repeated one, so the repeated right arrow
    // has 0x100 | 0x4000 = 16640 while its repeat count stays 1.
    const std::vector<std::string> expected = {
        "key 107 1 0",
        "char 43 1",
        "key 109 1 0",
        "char 45 1",
        "key 65 1 " + std::to_string(kShift),
        "char 65 1",
        "key 37 1 " + std::to_string(kControl | 0x100),
        "key 46 1 256",  // Delete types nothing
        "key 9 1 0",     // Tab stays in the window
        "char 9 1",
        "key 39 1 " + std::to_string(0x100 | 0x4000),  // auto-repeat: previous state set
        "key 81 1 " + std::to_string(kControl),
        "char 64 1",
    };
    EXPECT_EQ(events.log, expected);
}

// --- timers

TEST_F(QtHostTest, TimersFireOnTheUserInterfaceThread) {
    int periodic = 0;
    int oneShot = 0;
    bool onUiThread = true;
    // The thread is checked on every tick and the result accumulated, so one tick on a wrong
    // thread is enough to fail the test.
    const platform::TimerId p = host->StartTimer(1, platform::TimerKind::kPeriodic, [&] {
        ++periodic;
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
    });
    const platform::TimerId o =
        host->StartTimer(1, platform::TimerKind::kOneShot, [&] { ++oneShot; });
    EXPECT_NE(p, 0);
    EXPECT_NE(o, 0);
    EXPECT_NE(p, o);
    // Waiting for five periodic ticks gives a one-shot that wrongly repeats the time to show
    // itself before its count is checked.
    ASSERT_TRUE(test::RunEventsUntil([&] { return oneShot >= 1 && periodic >= 5; }));
    EXPECT_EQ(oneShot, 1) << "a one-shot fires once";
    EXPECT_FALSE(host->StopTimer(o)) << "a one-shot that fired is no longer running";
    EXPECT_TRUE(onUiThread);
    EXPECT_TRUE(host->StopTimer(p));
    EXPECT_FALSE(host->StopTimer(p));
    EXPECT_FALSE(host->StopTimer(12345));
    const int stoppedAt = periodic;
    int other = 0;
    // Serves as a clock: by the time this timer has fired five times, the stopped one, with the
    // same period, would have fired as well had it still been running.
    host->StartTimer(1, platform::TimerKind::kPeriodic, [&] { ++other; });
    ASSERT_TRUE(test::RunEventsUntil([&] { return other >= 5; }));
    EXPECT_EQ(periodic, stoppedAt) << "a stopped timer stays quiet";
}

TEST_F(QtHostTest, ACallbackMayStopItselfAndStartAnother) {
    int first = 0;
    int second = 0;
    platform::TimerId self = 0;
    platform::TimerId started = 0;
    // The callback reads self, which is assigned when StartTimer returns. That works because
    // timers fire from the event loop and not from within the call that starts them.
    self = host->StartTimer(1, platform::TimerKind::kPeriodic, [&] {
        ++first;
        // Stopping from inside the callback must report a running timer, and the callback must
        // stay usable until it returns: it goes on to use its captures and to start the next
        // timer.
        EXPECT_TRUE(host->StopTimer(self));
        started = host->StartTimer(1, platform::TimerKind::kOneShot, [&] { ++second; });
    });
    ASSERT_TRUE(test::RunEventsUntil([&] { return second == 1; }));
    EXPECT_EQ(first, 1);
    EXPECT_NE(started, self);
    test::RunPendingEvents();
    EXPECT_EQ(first, 1);
}

// --- modal runs

TEST_F(QtHostTest, AModalRunServesTimersAndInputSourcesUntilEnded) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    QSocketNotifier notifier(pipeEnds[0], QSocketNotifier::Read);
    std::string received;
    // The pipe stands in for a device connection: the notifier is served by the event loop, so a
    // byte arrives only if the modal run keeps that loop going.
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char c = 0;
        if (::read(pipeEnds[0], &c, 1) == 1) received += c;
    });
    int ticks = 0;
    const platform::TimerId t = host->StartTimer(1, platform::TimerKind::kPeriodic, [&] {
        // Writes exactly once, on the third tick, from inside the modal run. The end condition
        // also asks for five ticks, so the run has to serve the timer before and after the input
        // came in.
        if (++ticks == 3) {
            EXPECT_EQ(::write(pipeEnds[1], "x", 1), 1);
        }
    });
    const bool ended = host->RunModal([&] { return received == "x" && ticks >= 5; });
    EXPECT_TRUE(ended);
    EXPECT_EQ(received, "x");
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(host->modalDepth(), 0u);
    host->StopTimer(t);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(QtHostTest, InputToTheWindowIsHeldBackDuringAModalRun) {
    Show();
    bool done = false;
    // The one-shot fires from inside the modal run started below, so these events reach the window
    // while the run is active. The flag is set last, after everything has been sent.
    host->StartTimer(1, platform::TimerKind::kOneShot, [&] {
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {1, 1}, 10);
        SendKey(Qt::Key_A, Qt::NoModifier, "a");
        QCloseEvent close;
        QApplication::sendEvent(&host->window(), &close);
        done = true;
    });
    EXPECT_TRUE(host->RunModal([&] { return done; }));
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(events.closes, 0) << "the close box does nothing under a modal run";
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {1, 1}, 20);
    // Just the second press is in the log: input that came during the run was dropped, not saved
    // up and replayed when the run ended.
    EXPECT_EQ(events.log, std::vector<std::string>{"ldown 1 1,1"});
}

TEST_F(QtHostTest, ModalRunsNestAndAnAlreadyEndedRunReturnsAtOnce) {
    // The condition is tested before any waiting, so a run whose end has already come needs no
    // event to get it going.
    EXPECT_TRUE(host->RunModal([] { return true; }));
    bool innerDone = false;
    bool outerDone = false;
    bool innerResult = false;
    size_t innerDepth = 0;
    // The outer run has not begun here; the timer fires once it does. Its callback then starts the
    // inner run on top, so the depth seen by the innermost callback is 2. The outer run can end
    // only after the inner one has returned and outerDone is set.
    host->StartTimer(1, platform::TimerKind::kOneShot, [&] {
        host->StartTimer(1, platform::TimerKind::kOneShot, [&] {
            innerDepth = host->modalDepth();
            innerDone = true;
        });
        innerResult = host->RunModal([&] { return innerDone; });
        outerDone = true;
    });
    EXPECT_TRUE(host->RunModal([&] { return outerDone; }));
    EXPECT_TRUE(innerResult);
    EXPECT_EQ(innerDepth, 2u);
}

TEST_F(QtHostTest, ClosingTheWindowCutsModalRunsShortThenCloses) {
    Show();
    // Starts as true so that the false expected later must come from the inner run's return value.
    bool innerResult = true;
    host->StartTimer(1, platform::TimerKind::kOneShot, [&] {
        host->StartTimer(1, platform::TimerKind::kOneShot, [&] { host->CloseWindow(); });
        innerResult = host->RunModal([] { return false; });
    });
    // Neither condition ever becomes true, so closing the window is the one thing that can end
    // these runs, and both report false. The inner run returns first, then the callback, then this
    // call.
    EXPECT_FALSE(host->RunModal([] { return false; }));
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(host->modalDepth(), 0u);
    // The close notice is awaited from the event loop after both runs have unwound, so the console
    // is not told to close while its own calls are still on the stack.
    ASSERT_TRUE(test::RunEventsUntil([&] { return events.closes == 1; }));
    EXPECT_FALSE(host->window().isVisible());
}

TEST_F(QtHostTest, AWindowThatRefusesToCloseStaysOpenAndIsNotTold) {
    Show();
    events.refuseClose = true;
    host->CloseWindow();
    // Pending events are run before checking, so that a close which was merely postponed would
    // show up here as a fault.
    test::RunPendingEvents();
    EXPECT_EQ(events.closeRequests, 1);
    EXPECT_EQ(events.closes, 0);
    EXPECT_TRUE(host->window().isVisible());
    events.refuseClose = false;
    host->CloseWindow();
    ASSERT_TRUE(test::RunEventsUntil([&] { return events.closes == 1; }));
    EXPECT_EQ(events.closeRequests, 2);
    EXPECT_FALSE(host->window().isVisible());
}

// --- message boxes and file dialogs

TEST_F(QtHostTest, MessageBoxesCarryTheIconsButtonsAndCaptionOfTheirKind) {
    Show();
    struct Case {
        platform::MessageKind kind;
        std::string caption;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QString title;
        platform::MessageAnswer answer;
    };
    // An empty caption falls back to the application title, and a given one, "Error", replaces it.
    // The question appears twice so that both of its buttons are matched with their answers.
    const Case cases[] = {
        {platform::MessageKind::kNotice, "", QMessageBox::Ok, QMessageBox::Critical,
         QMessageBox::Ok, "Harmovel Organ Editor", platform::MessageAnswer::kOk},
        {platform::MessageKind::kQuestion, "", QMessageBox::Yes, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, "Harmovel Organ Editor",
         platform::MessageAnswer::kYes},
        {platform::MessageKind::kQuestion, "", QMessageBox::No, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, "Harmovel Organ Editor", platform::MessageAnswer::kNo},
        {platform::MessageKind::kInformation, "Error", QMessageBox::Ok, QMessageBox::Information,
         QMessageBox::Ok, "Error", platform::MessageAnswer::kOk},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString title;
        QString text;
        // ShowMessage blocks until the box closes, so the box is inspected from the watcher and
        // what it showed is copied into locals before the click that may destroy it.
        WhenModalShown<QMessageBox>([&](QMessageBox& box) {
            icon = box.icon();
            buttons = box.standardButtons();
            title = box.windowTitle();
            text = box.text();
            box.button(c.press)->click();
        });
        const platform::MessageAnswer answer =
            host->ShowMessage(c.kind, "RS-232 Port Error <b>", c.caption);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(title, c.title);
        // The markup in the text must come through literally; were it taken as rich text, the tag
        // would vanish from what the user reads.
        EXPECT_EQ(text, QString("RS-232 Port Error <b>"));
    }
}

// A question with named answers: the first is the default and what closing the box answers.
TEST_F(QtHostTest, AChoiceNamesItsTwoAnswersAndClosingItTakesTheFirst) {
    Show();
    enum class Press { kFirst, kSecond, kEscape };
    const std::pair<Press, platform::MessageAnswer> cases[] = {
        {Press::kFirst, platform::MessageAnswer::kYes},
        {Press::kSecond, platform::MessageAnswer::kNo},
        {Press::kEscape, platform::MessageAnswer::kYes},
    };
    for (const auto& [press, expected] : cases) {
        QStringList labels;
        QString defaultLabel, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The copy in the capture is needed because C++17 does not let a lambda capture a
        // structured binding directly.
        WhenModalShown<QMessageBox>([&, press = press](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons()) labels << b->text();
            // The order of buttons in a box depends on the platform's style, so the labels are
            // sorted before comparing.
            labels.sort();
            if (box.defaultButton()) defaultLabel = box.defaultButton()->text();
            title = box.windowTitle();
            icon = box.icon();
            // Escape is sent as a key to the box itself. Since the box has no cancel button, this
            // shows that dismissing it counts as keeping what is there.
            if (press == Press::kEscape) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &escape);
                return;
            }
            for (QAbstractButton* b : box.buttons())
                if (b->text() == (press == Press::kFirst ? "Keep them" : "Send new ones")) b->click();
        });
        EXPECT_EQ(host->AskChoice("Keep the organ's curves?", "Keep them", "Send new ones"), expected);
        EXPECT_EQ(labels, (QStringList{"Keep them", "Send new ones"}));
        EXPECT_EQ(defaultLabel, QString("Keep them"));
        EXPECT_EQ(title, QString("Harmovel Organ Editor"));
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
}

// The save question: three answers, Save the default, Escape cancels.
TEST_F(QtHostTest, TheSaveQuestionAnswersSaveDiscardOrCancel) {
    Show();
    enum class Press { kSave, kDiscard, kCancel, kEscape };
    const std::pair<Press, platform::ChangesAnswer> cases[] = {
        {Press::kSave, platform::ChangesAnswer::kSave},
        {Press::kDiscard, platform::ChangesAnswer::kDiscard},
        {Press::kCancel, platform::ChangesAnswer::kCancel},
        {Press::kEscape, platform::ChangesAnswer::kCancel},
    };
    for (const auto& [press, expected] : cases) {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString text;
        WhenModalShown<QMessageBox>([&, press = press](QMessageBox& box) {
            buttons = box.standardButtons();
            // Translated back from the button object to its standard role, so the check does not
            // depend on the wording or language of the label.
            if (box.defaultButton()) defaultButton = box.standardButton(box.defaultButton());
            text = box.text();
            switch (press) {
                case Press::kSave: box.button(QMessageBox::Save)->click(); break;
                case Press::kDiscard: box.button(QMessageBox::Discard)->click(); break;
                case Press::kCancel: box.button(QMessageBox::Cancel)->click(); break;
                case Press::kEscape: {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&box, &escape);
                    break;
                }
            }
        });
        EXPECT_EQ(host->AskSaveChanges("Save the changes to a.kyl?"), expected);
        EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        EXPECT_EQ(defaultButton, QMessageBox::Save);
        EXPECT_EQ(text, QString("Save the changes to a.kyl?"));
    }
}

// A run nobody watches must not wait for a click: the box's text goes to standard error, with
// the organ's names readable and its control characters harmless.
TEST_F(QtHostTest, AnUnattendedRunWritesMessageBoxesToStandardErrorAndWaitsForNoOne) {
    Show();
    host->SetUnattended("harmovel-editor");
    // Should a box come up after all, it is closed rather than left to hang the test; the timer
    // ends with the test.
    bool shown = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = true;
            box->close();
        }
    });
    guard.start(20);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/stderr.txt").toStdString();
    // Flushed before the switch, so that text already buffered goes to the real standard error and
    // not into the captured file.
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* capture = std::fopen(path.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    // The redirection works on descriptor 2 itself, so output is caught whether it is written
    // through the stream or directly to the descriptor. The saved duplicate is what allows it to
    // be undone below.
    dup2(fileno(capture), 2);
    // The literal is split after \x9b because a hex escape takes in all hex digits that follow and
    // would otherwise swallow the 2.
    const platform::MessageAnswer notice =
        host->ShowMessage(platform::MessageKind::kNotice, "Voice Oktavba\xDF 8' \x1b]0;x\x07\x9b" "2J gone");
    const platform::MessageAnswer question = host->ShowMessage(platform::MessageKind::kQuestion, "Overwrite?");
    // Flushed again before the descriptor is put back; text still in the buffer would otherwise
    // miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    test::RunPendingEvents();
    EXPECT_EQ(notice, platform::MessageAnswer::kOk);
    // Where nobody can answer, a question gets the refusing answer, while a notice is simply
    // acknowledged.
    EXPECT_EQ(question, platform::MessageAnswer::kNo) << "nothing is overwritten unasked";
    EXPECT_FALSE(shown);
    QFile written(QString::fromStdString(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(),
              "harmovel-editor: Voice Oktavba\xC3\x9F 8' ?]0;x??2J gone\nharmovel-editor: Overwrite?\n");
}

// Names the organ sends reach the title, message boxes and menus as they are: no markup, no
// access keys, whatever they hold.
TEST_F(QtHostTest, OrganTextsAreShownAsPlainText) {
    Show();
    // Covers markup, a single ampersand that Qt would take as an access key, doubled and trailing
    // ampersands, and an entity that must not be decoded.
    const std::string texts[] = {"<b>Bold</b> <a href='https://x'>link</a>", "Left&Right", "&&Tr&umpet&",
                                 "<img src=x> &lt;"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        const QString shown = QString::fromStdString(t);

        QString text;
        // Starts as the opposite of what is expected, so plain text must have been read from the
        // box.
        Qt::TextFormat format = Qt::RichText;
        WhenModalShown<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            format = box.textFormat();
            box.button(QMessageBox::Ok)->click();
        });
        host->ShowMessage(platform::MessageKind::kNotice, t);
        EXPECT_EQ(text, shown);
        EXPECT_EQ(format, Qt::PlainText);

        host->SetTitle("Harmovel Organ Editor:     " + t);
        EXPECT_EQ(host->window().windowTitle(), "Harmovel Organ Editor:     " + shown);

        QMenu menu;
        // The name goes through MenuLiteral both as a command and as a submenu title, because the
        // two kinds of item take their text by different calls.
        platform::FillQMenu(menu, {MenuItem::Command(40001, platform::MenuLiteral(t)),
                                   MenuItem::Submenu(platform::MenuLiteral(t),
                                                     {MenuItem::Command(40002, "x")})});
        for (QAction* a : menu.actions()) {
            // Qt derives the icon text from the item text by resolving ampersands, so it equals
            // what a reader sees: "Left&&Right" in the item reads "Left&Right".
            EXPECT_EQ(a->iconText(), shown) << "what the menu shows";
            EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << "no access key";
        }
    }
    // The program's own menus keep theirs.
    EXPECT_EQ(QKeySequence::mnemonic("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(QtHostTest, FileDialogsTakeTheProgramsFiltersAndReturnThePath) {
    Show();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("organ.kyl");
    {
        // The file has to exist because the dialog accepts nothing but existing files when
        // opening. The inner scope closes it before the dialog looks at it.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::FileDialogOptions open;
    // Pairs of description and patterns separated by bars, with a double bar at the end. The index
    // below counts pairs from 1, so 2 selects "All files", whose "*.*" becomes "*" for Qt because
    // the former would leave out names without a dot.
    open.filter = "Configuration files (*.kyl)|*.kyl|All files (*.*)|*.*||";
    open.defaultExtension = "*.kyl";
    open.filterIndex = 2;
    open.initialName = existing.toStdString();
    open.title = "Compare With a File";
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString suffix;
    bool existingOnly = false;
    WhenModalShown<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        selectedFilter = d.selectedNameFilter();
        suffix = d.defaultSuffix();
        existingOnly = d.fileMode() == QFileDialog::ExistingFile;
        // QFileDialog's accept is not public, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(&d, "accept");
    });
    const std::optional<std::string> opened = host->OpenFileDialog(open);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(QString::fromStdString(*opened), QDir::toNativeSeparators(existing));
    EXPECT_EQ(filters, (QStringList{"Configuration files (*.kyl)", "All files (*)"}));
    EXPECT_EQ(selectedFilter, QString("All files (*)"));
    EXPECT_EQ(suffix, QString("kyl"));
    EXPECT_TRUE(existingOnly);
    EXPECT_EQ(title, QString("Compare With a File"));

    platform::FileDialogOptions save;
    save.filter = "Text (*.txt)|*.txt||";
    save.defaultExtension = "txt";
    // The proposed name has no extension on purpose: "table" must come back as "table.txt".
    save.initialName = dir.filePath("table").toStdString();
    bool saving = false;
    WhenModalShown<QFileDialog>([&](QFileDialog& d) {
        saving = d.acceptMode() == QFileDialog::AcceptSave;
        QMetaObject::invokeMethod(&d, "accept");  // the proposed name as it is
    });
    const std::optional<std::string> saved = host->SaveFileDialog(save);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saving);
    EXPECT_EQ(*saved, QDir::toNativeSeparators(dir.filePath("table.txt")).toStdString())
        << "the default extension is added to a name without one";

    // A cancelled dialog gives an empty optional, not an empty path, so callers can tell that
    // nothing was chosen.
    WhenModalShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(host->OpenFileDialog(open).has_value()) << "cancel";
}

TEST(FileFilters, ProgramFilterStringsBecomeQtNameFilters) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    // Patterns already shown in a description are replaced by Qt's form, with spaces where the
    // program has semicolons. A description without patterns gets them appended, as "Voices" does,
    // and parentheses holding ordinary words, as in "Firmware (system)", are kept and followed by
    // a second pair.
    const Case cases[] = {
        {"Configuration files (*.kyl)|*.kyl|All files (*.*)|*.*||",
         {"Configuration files (*.kyl)", "All files (*)"}},
        {"organ (*.kyl)|*.kyl||", {"organ (*.kyl)"}},
        {"Voices|*.key;*.ped||", {"Voices (*.key *.ped)"}},
        {"Voices (*.key;*.ped)|*.key;*.ped||", {"Voices (*.key *.ped)"}},
        {"Firmware (system)|*.sys||", {"Firmware (system) (*.sys)"}},
        {"ALL (*.all)|*.all|SETUP (*.set)|*.set||", {"ALL (*.all)", "SETUP (*.set)"}},
        {"Text (*.txt)|*.txt", {"Text (*.txt)"}},                 // no closing pair
        {"Text (*.txt)|*.txt||Ignored|*.x||", {"Text (*.txt)"}},  // stops at the end pair
        {"No patterns||Text|*.txt||", {"Text (*.txt)"}},  // a pair without patterns is skipped
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::QtNameFilters(c.filter), c.expected) << c.filter;
    }
}

TEST(FileFilters, DefaultExtensionBecomesTheSuffix) {
    // A leading "*." or "." is dropped. Patterns that match everything give an empty suffix, since
    // "*" must not be added to a file name.
    const std::pair<std::string, QString> cases[] = {
        {"*.kyl", "kyl"}, {".txt", "txt"}, {"all", "all"}, {"", ""}, {"*.*", ""}, {"*", ""},
    };
    for (const auto& [extension, suffix] : cases) {
        EXPECT_EQ(platform::DefaultSuffixFor(extension), suffix) << extension;
    }
}

// --- menus

std::vector<MenuItem> SampleItems() {
    MenuItem checked = MenuItem::Command(3, "Checked");
    checked.checked = true;
    MenuItem greyed = MenuItem::Command(4, "Greyed");
    greyed.enabled = false;
    MenuItem nextColumn = MenuItem::Command(5, "Next column");
    nextColumn.columnBreak = true;
    // The order matters: the tests look items up by position. The six items become seven actions,
    // because the column break puts a separator in front of "Next column" and moves that item from
    // position 5 to 6.
    return {MenuItem::Command(1, "&First"),
            MenuItem::Separator(),
            MenuItem::Submenu("Sub", {MenuItem::Command(2, "Inner")}),
            checked,
            greyed,
            nextColumn};
}

TEST(QtMenus, MenuDescriptionsBecomeQtMenus) {
    test::EnsureQtApp();
    QMenu menu;
    platform::FillQMenu(menu, SampleItems());
    const QList<QAction*> a = menu.actions();
    ASSERT_EQ(a.size(), 7);  // the column break adds a separator
    EXPECT_EQ(a[0]->text(), QString("&First"));
    EXPECT_EQ(platform::CommandOf(a[0]), 1);
    EXPECT_FALSE(a[0]->isCheckable()) << "no empty check box on unchecked items";
    EXPECT_TRUE(a[1]->isSeparator());
    ASSERT_NE(a[2]->menu(), nullptr);
    EXPECT_EQ(a[2]->text(), QString("Sub"));
    // Submenus and separators have no command of their own, and 0 stands for that; it is also what
    // a dismissed popup returns, so 0 cannot serve as a real command number.
    EXPECT_EQ(platform::CommandOf(a[2]), 0);
    EXPECT_EQ(platform::CommandOf(a[2]->menu()->actions().value(0)), 2);
    EXPECT_TRUE(a[3]->isChecked());
    EXPECT_FALSE(a[4]->isEnabled());
    EXPECT_TRUE(a[5]->isSeparator());
    EXPECT_EQ(platform::CommandOf(a[6]), 5);
    // The search goes down into submenus, so command 2 is found inside "Sub", and a number that
    // occurs nowhere gives null.
    EXPECT_EQ(platform::FindCommandAction(a, 2), a[2]->menu()->actions().value(0));
    EXPECT_EQ(platform::FindCommandAction(a, 99), nullptr);
}

TEST(QtMenus, ItemTextsAreLatin1AsTheOrganSendsItsNames) {
    test::EnsureQtApp();
    // A section voice list: names as the organ sent them, one byte a character.
    const std::vector<MenuItem> items = {
        MenuItem::Command(1, "Oktavba\xDF 8'"), MenuItem::Command(2, "Fl\xFBte harmonique 8'"),
        MenuItem::Command(3, "Quintat\xF6n 16'"),
        // Bytes that happen to be valid UTF-8 are still Latin-1 characters.
        MenuItem::Command(4, "Bourdon \xC3\xA9"),
        MenuItem::Submenu("Zimbel \xBD", {MenuItem::Command(5, "Principal")})};
    const QStringList expected = {QString::fromUtf8("Oktavbaß 8'"),
                                  QString::fromUtf8("Flûte harmonique 8'"),
                                  QString::fromUtf8("Quintatön 16'"), QString::fromUtf8("Bourdon Ã©"),
                                  QString::fromUtf8("Zimbel ½")};
    QMenu menu;
    platform::FillQMenu(menu, items);
    QStringList shown;
    for (QAction* a : menu.actions()) shown << a->text();
    EXPECT_EQ(shown, expected);

    // The bar is filled by a separate function, so it is checked for the same decoding, with both
    // a submenu and a command placed directly on the bar.
    QMenuBar bar;
    platform::FillQMenuBar(bar, platform::Menu{{MenuItem::Submenu("Ma\xEEtre", {}),
                                                MenuItem::Command(6, "Gro\xDF")}});
    ASSERT_EQ(bar.actions().size(), 2);
    EXPECT_EQ(bar.actions()[0]->text(), QString::fromUtf8("Maître"));
    EXPECT_EQ(bar.actions()[1]->text(), QString::fromUtf8("Groß"));
}

TEST_F(QtHostTest, ThePopupAndTheTitleShowTheOrgansLatin1Names) {
    Show();
    host->SetTitle("Harmovel Organ Editor:     Grand Orgue - Gro\xDF");
    EXPECT_EQ(host->window().windowTitle(),
              QString::fromUtf8("Harmovel Organ Editor:     Grand Orgue - Groß"));
    QString seen;
    WhenPopupShown([&](QMenu& popup) {
        // Read while the popup is up, since its actions may be gone once TrackPopupMenu returns.
        // An empty popup gives an empty string, which fails the check below without a crash.
        seen = popup.actions().value(0) ? popup.actions()[0]->text() : QString();
        popup.close();
    });
    host->TrackPopupMenu(platform::Menu{{MenuItem::Command(1, "Oktavba\xDF 8'")}}, 10, 10);
    EXPECT_EQ(seen, QString::fromUtf8("Oktavbaß 8'"));
}

TEST_F(QtHostTest, MessageTextsAreUtf8WhereValidAndTheOrgansLatin1Otherwise) {
    Show();
    struct Case {
        std::string text;
        QString shown;
    };
    // In the first text C3 BC is a valid UTF-8 pair and reads as one letter. In the second, DF
    // would have to begin a pair but is followed by a space, so the text is read as Latin-1. Menu
    // texts differ: they are taken as Latin-1 even when valid as UTF-8.
    const Case cases[] = {
        {"Cannot read /home/j\xC3\xBCrgen/orgel.kyl", QString::fromUtf8("Cannot read /home/jürgen/orgel.kyl")},
        {"Voice Oktavba\xDF 8' stored", QString::fromUtf8("Voice Oktavbaß 8' stored")},
    };
    for (const Case& c : cases) {
        QString text;
        WhenModalShown<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        host->ShowMessage(platform::MessageKind::kInformation, c.text);
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(QtHostTest, APopupReturnsTheChosenCommandWithoutACommandMessage) {
    Show();
    platform::Menu menu{SampleItems()};
    WhenPopupShown([](QMenu& popup) {
        popup.setActiveAction(ActionByText(popup, "Checked"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&popup, &enter);
    });
    // The same menu description is used for two popups in a row, so tracking must not use it up.
    // The number comes back as the return value alone, and the recorder must see no command even
    // after pending events have run.
    EXPECT_EQ(host->TrackPopupMenu(menu, 100, 200), 3);
    WhenPopupShown([](QMenu& popup) { popup.close(); });
    EXPECT_EQ(host->TrackPopupMenu(menu, 100, 200), 0) << "dismissed";
    test::RunPendingEvents();
    EXPECT_TRUE(events.commands.empty());
}

platform::Menu SampleMenuBar() {
    // Holds three menus, with command 32870 two levels down, so that lookups have to recurse, and
    // leaves command 1 unused for the cases where nothing is found.
    return {{MenuItem::Submenu("&File", {MenuItem::Command(57601, "Open..."), MenuItem::Separator(),
                                         MenuItem::Command(57665, "E&xit")}),
             MenuItem::Submenu("&View", {MenuItem::Command(32814, "Param EDIT"),
                                         MenuItem::Command(32815, "L/P EDIT")}),
             MenuItem::Submenu("&Tools",
                               {MenuItem::Submenu("Organ Finishing",
                                                  {MenuItem::Command(32870, "location:1")})})}};
}

TEST_F(QtHostTest, MenuBarCommandsArriveAfterTheMenuClosesAndItemsAreFoundBothWays) {
    Show();
    host->SetMenuBar(SampleMenuBar());
    QMenuBar* bar = host->window().menuBar();
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0]->text(), QString("&File"));

    QAction* finishing = platform::FindCommandAction(bar->actions(), 32870);
    ASSERT_NE(finishing, nullptr);
    // Triggering queues the command and returns. The console may open a dialog in answer to it,
    // which should not happen while the menu is still on the stack.
    finishing->trigger();
    EXPECT_TRUE(events.commands.empty()) << "not from inside the menu";
    test::RunPendingEvents();
    EXPECT_EQ(events.commands, std::vector<int>{32870});

    host->EnableMenuBar(false);
    for (QAction* a : bar->actions()) EXPECT_FALSE(a->isEnabled());
    // Bar items are addressed by position from 0, so 1 is "View"; enabling it leaves its
    // neighbours greyed. With three items, 3 and -1 are out of range and must be refused without
    // touching anything.
    EXPECT_TRUE(host->EnableMenuBarItem(1, true));
    EXPECT_TRUE(bar->actions()[1]->isEnabled());
    EXPECT_FALSE(bar->actions()[2]->isEnabled());
    EXPECT_FALSE(host->EnableMenuBarItem(3, true));
    EXPECT_FALSE(host->EnableMenuBarItem(-1, true));
    host->EnableMenuBar(true);
    for (QAction* a : bar->actions()) EXPECT_TRUE(a->isEnabled());

    // Commands, by contrast, are addressed by their number at any depth, and an unknown number
    // gives false.
    EXPECT_TRUE(host->EnableMenuCommand(57665, false));
    EXPECT_FALSE(platform::FindCommandAction(bar->actions(), 57665)->isEnabled());
    EXPECT_FALSE(host->EnableMenuCommand(1, false));
    EXPECT_FALSE(host->CheckMenuCommand(1, true));
}

// The keys of an item are its action's shortcuts, which the menu shows beside the text.
TEST_F(QtHostTest, MenuItemsCarryTheirShortcutKeys) {
    Show();
    MenuItem save = MenuItem::Command(57604, "Save As...");
    // The order of the keys is kept: the first is the action's primary shortcut and the others
    // work beside it. An item given no keys must end up with none.
    save.shortcuts = {"Ctrl+Shift+S", "F12"};
    MenuItem exit = MenuItem::Command(57665, "E&xit");
    exit.shortcuts = {"Ctrl+Q"};
    host->SetMenuBar({{MenuItem::Submenu("&File", {save, MenuItem::Command(57601, "Open..."), exit})}});
    QMenuBar* bar = host->window().menuBar();
    QAction* saveAs = platform::FindCommandAction(bar->actions(), 57604);
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                                        QKeySequence(Qt::Key_F12)}));
    EXPECT_EQ(platform::FindCommandAction(bar->actions(), 57665)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(platform::FindCommandAction(bar->actions(), 57601)->shortcuts().isEmpty());
}

TEST_F(QtHostTest, CheckMarksAreAskedForEachTimeAMenuOpens) {
    Show();
    host->SetMenuBar(SampleMenuBar());
    QMenu* view = host->window().menuBar()->actions()[1]->menu();
    ASSERT_NE(view, nullptr);
    QAction* param = view->actions()[0];
    QAction* lp = view->actions()[1];

    events.checkedCommands = {32815};
    // popup() announces that the menu is about to show and returns without waiting for a choice,
    // so the marks can be checked after hiding it again, with no watcher.
    view->popup(QPoint(0, 0));
    view->hide();
    // One question per command and in menu order; a second round of questions for the same opening
    // would lengthen this list.
    EXPECT_EQ(events.checkQueries, (std::vector<int>{32814, 32815}));
    EXPECT_FALSE(param->isChecked());
    EXPECT_TRUE(lp->isChecked());

    // The answers are swapped for the second opening, so a mark kept from the first would show up
    // on the wrong item.
    events.checkedCommands = {32814};
    view->popup(QPoint(0, 0));
    view->hide();
    EXPECT_TRUE(param->isChecked());
    EXPECT_FALSE(lp->isChecked());

    // A mark set by the program shows even where the console says no.
    events.checkedCommands = {};
    EXPECT_TRUE(host->CheckMenuCommand(32815, true));
    view->popup(QPoint(0, 0));
    view->hide();
    EXPECT_TRUE(lp->isChecked());
    EXPECT_FALSE(param->isChecked());
}

// --- the rest

// Takes the addresses the desktop would open, so no browser starts.
class UrlCatcher : public QTextBrowser {
  public:
    std::vector<QUrl> urls;

  protected:
    // setSource ends up in this virtual function. Replacing it records the address and keeps the
    // text browser from trying to load the page.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType) override { urls.push_back(url); }
};

TEST_F(QtHostTest, OnlyWebAddressesAreOpened) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "setSource");
    QDesktopServices::setUrlHandler("http", &catcher, "setSource");
    EXPECT_TRUE(host->OpenUrl("https://www.example.org/organs"));
    EXPECT_TRUE(host->OpenUrl("www.example.org"));
    EXPECT_FALSE(host->OpenUrl("file:///bin/sh"));
    EXPECT_FALSE(host->OpenUrl("/usr/bin/xterm"));
    EXPECT_FALSE(host->OpenUrl(""));
    // The handlers refer to the catcher, a local object, so they are removed before it goes out of
    // scope, and before the assertion below, which may leave the test early.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.urls.size(), 2u);
    EXPECT_EQ(catcher.urls[0], QUrl("https://www.example.org/organs"));
    EXPECT_EQ(catcher.urls[1].host(), QString("www.example.org"));
}

TEST_F(QtHostTest, WithoutABrowserTheUserIsToldAndGetsTheAddressToCopy) {
    Show();
    struct Case {
        QString browser;    // the desktop's opener; empty: the platform's (none off screen)
        bool told;
    };
    const Case cases[] = {
        {"", true},
        {"/bin/false", true},                  // the opener found no browser
        {"/nonexistent/xdg-open", true},       // the opener is not there
        {"/bin/true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser.toStdString());
        host->SetBrowserCommand(c.browser);
        // Emptied for every case, so an address found on the clipboard later must have been copied
        // during this case.
        QApplication::clipboard()->clear();
        QString text;
        bool selectable = false;
        bool shown = false;
        // Answers a box as soon as one is up; it goes with the case, so it answers no other.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The flag makes the watcher answer a single box. The visibility check matters because
            // a box can be the active modal widget before it is on screen.
            if (box == nullptr || !box->isVisible() || shown) return;
            shown = true;
            text = box->text();
            selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString(platform::kCopyAddressText)) b->click();
            // Covers a box that stays open after its copy button was pressed; without this the
            // modal run would keep waiting.
            if (box->isVisible()) box->reject();
        });
        watch.start(10);
        host->OpenUrl("https://harmovel.example/organs");
        // The opener runs as a separate process, so its outcome is known only later. This waits
        // until no opener is outstanding, and the box, where one is due, is awaited separately
        // after that.
        ASSERT_TRUE(test::RunEventsUntil([&] { return host->browsersAwaited() == 0; }, 5000));
        if (c.told) test::RunEventsUntil([&] { return shown; }, 5000);
        test::RunPendingEvents();
        EXPECT_EQ(shown, c.told);
        if (!c.told) continue;
        EXPECT_TRUE(text.startsWith(QString(platform::kNoBrowserText)));
        EXPECT_TRUE(text.endsWith("\n\nhttps://harmovel.example/organs")) << text.toStdString();
        EXPECT_TRUE(selectable);
        EXPECT_EQ(QApplication::clipboard()->text(), QString("https://harmovel.example/organs"));
    }
    host->SetBrowserCommand("/bin/false");
    // The refusal has to come before the configured opener is consulted; the count of 0 below
    // confirms that no process was started for it.
    EXPECT_FALSE(host->OpenUrl("file:///bin/sh")) << "never handed to the opener";
    EXPECT_EQ(host->browsersAwaited(), 0u);
}

TEST_F(QtHostTest, SettingsRoundTripInGroupSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sends user settings into the temporary directory so that the test neither reads nor changes
    // the real ones. The setting is process-wide and applies to QSettings objects made after this
    // call.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    EXPECT_EQ(host->GetSettingInt("SerialPort", 1), 1) << "missing: the default";
    EXPECT_EQ(host->GetSettingString("SerialPortName", "none"), "none");
    EXPECT_TRUE(host->SetSettingInt("SerialPort", 5));
    EXPECT_TRUE(host->SetSettingInt("AutoConnect", 1));
    EXPECT_TRUE(host->SetSettingString("SerialPortName", "/dev/ttyUSB0"));
    EXPECT_EQ(host->GetSettingInt("SerialPort", 1), 5);
    EXPECT_EQ(host->GetSettingInt("AutoConnect", 0), 1);
    EXPECT_EQ(host->GetSettingString("SerialPortName", ""), "/dev/ttyUSB0");
    // The stored value is the device path, which cannot be read as a number, so the caller's
    // default of 7 is returned and not 0.
    EXPECT_EQ(host->GetSettingInt("SerialPortName", 7), 7) << "not a number: the default";

    // Where another program (or the next start) finds them.
    QSettings file(QSettings::NativeFormat, QSettings::UserScope, "Harmovel",
                   "Harmovel Organ Editor");
    // Checked first so that the values below are known to come from the temporary directory and
    // not from a real settings file.
    EXPECT_TRUE(file.fileName().startsWith(dir.path())) << file.fileName().toStdString();
    EXPECT_EQ(file.value("Settings/SerialPort").toInt(), 5);
    EXPECT_EQ(file.value("Settings/AutoConnect").toInt(), 1);
}

// --- single instance

// A connection to an instance's socket as any program of this user could make it.
class OtherProgram {
  public:
    explicit OtherProgram(const QString& name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
        // Zero-filled, so the path copied in below is followed by the terminating zero.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Connecting to a listening Unix socket completes in the kernel's queue, so this succeeds
        // without the instance's event loop running, even though both ends live in one thread.
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~OtherProgram() { HangUp(); }
    bool connected() const { return connected_; }
    bool Write(const char* text) {
        const size_t size = std::strlen(text);
        // With MSG_NOSIGNAL, writing to a connection the instance has closed returns an error; by
        // default it would raise SIGPIPE and end the test program.
        return ::send(fd_, text, size, MSG_NOSIGNAL) == ssize_t(size);
    }
    // True once the instance has hung up on us.
    bool HungUpOn() {
        char byte;
        // Zero bytes mean an orderly hang-up, while -1 means the connection is open with nothing
        // to read. It must not block, because the instance being waited for is served by this same
        // thread.
        return ::recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }
    // May be called more than once: the descriptor is set to -1 after closing, so the destructor
    // does not close a number that has since been given to something else.
    void HangUp() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
    bool connected_ = false;
};

TEST(SingleInstance, ASecondGuardFindsTheFirstAndAsksItForward) {
    test::EnsureQtApp();
    const QString name = UniqueName();
    platform::SingleInstanceGuard first(name);
    int activations = 0;
    first.SetActivationHandler([&] { ++activations; });
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(first.listening());

    platform::SingleInstanceGuard second(name);
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.listening());
    // The second guard's request is handled by the first one's event loop, so the activation is
    // waited for and not expected directly after Claim.
    ASSERT_TRUE(test::RunEventsUntil([&] { return activations == 1; }));

    // Someone else's bytes on the socket ask for nothing.
    OtherProgram stranger(name);
    ASSERT_TRUE(stranger.connected());
    ASSERT_TRUE(stranger.Write("hello there, first instance\n"));
    // Waiting for the hang-up proves the bytes were read and judged; checking the count earlier
    // could pass merely because they had not been looked at yet.
    ASSERT_TRUE(test::RunEventsUntil([&] { return stranger.HungUpOn(); }));
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, AHandlerThatRunsADialogOfItsOwnOutlivesTheSecondStartsHangUp) {
    test::EnsureQtApp();
    const QString name = UniqueName();
    platform::SingleInstanceGuard first(name);
    std::vector<QStringList> opened;
    // As a question box would: an event loop of its own while the second start goes away.
    first.SetOpenFilesHandler([&](const QStringList& files) {
        opened.push_back(files);
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    });
    ASSERT_TRUE(first.Claim());
    // Repeated so that a connection ruined by one nested loop would show in the next round. Each
    // guard is destroyed at the end of its round, which closes its side of the connection.
    for (int i = 0; i < 3; ++i) {
        platform::SingleInstanceGuard later(name);
        EXPECT_FALSE(later.Claim({QString("/tmp/organ%1.kyl").arg(i)}));
        ASSERT_TRUE(test::RunEventsUntil([&] { return opened.size() == size_t(i + 1); }));
    }
    // Still serving.
    platform::SingleInstanceGuard last(name);
    EXPECT_FALSE(last.Claim({"/tmp/last.kyl"}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return opened.size() == 4; }));
    EXPECT_EQ(opened.back(), QStringList{"/tmp/last.kyl"});
}

TEST(SingleInstance, ASecondStartHandsTheRunningOneItsFiles) {
    test::EnsureQtApp();
    const QString name = UniqueName();
    platform::SingleInstanceGuard first(name);
    int activations = 0;
    std::vector<QStringList> opened;
    first.SetActivationHandler([&] { ++activations; });
    first.SetOpenFilesHandler([&](const QStringList& files) { opened.push_back(files); });
    ASSERT_TRUE(first.Claim());

    // Names a line-based request could trip over: spaces, a newline, non-ASCII letters, a
    // name that ends like the request's last line.
    const QStringList files = {"/home/organist/St Mary.kyl", "/tmp/two\nlines.kyl",
                               QString::fromUtf8("/tmp/Kirchenorgel Gro\u00DF.kyl"), "/tmp/legend"};
    // Every file comes from a start of its own, so each must arrive as a separate list with one
    // entry, in the order the starts were made.
    for (const QString& file : files) {
        platform::SingleInstanceGuard later(name);
        EXPECT_FALSE(later.Claim({file}));
    }
    ASSERT_TRUE(test::RunEventsUntil([&] { return opened.size() == size_t(files.size()); }));
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(opened[size_t(i)], QStringList{files[i]});
    // A request with files also brings the window forward, so there are four activations by now.
    // The plain start makes it five, the older kind six and the odd one seven.
    EXPECT_EQ(activations, files.size());

    // Without files: to the front, nothing to open.
    platform::SingleInstanceGuard plain(name);
    EXPECT_FALSE(plain.Claim());
    ASSERT_TRUE(test::RunEventsUntil([&] { return activations == files.size() + 1; }));
    EXPECT_EQ(opened.size(), size_t(files.size()));

    // A start of the older kind says only "activate" and hangs up: still brought forward.
    OtherProgram older(name);
    ASSERT_TRUE(older.connected());
    ASSERT_TRUE(older.Write("activate\n"));
    older.HangUp();
    // The connection closed without a closing "end" line, so the hang-up itself must complete the
    // request.
    ASSERT_TRUE(test::RunEventsUntil([&] { return activations == files.size() + 2; }));

    // Lines that are not local file addresses open nothing.
    OtherProgram odd(name);
    ASSERT_TRUE(odd.connected());
    ASSERT_TRUE(odd.Write("activate\nopen https://example.org/x.kyl\nopen not a url\nend\n"));
    // The request still brings the window forward although both of its "open" lines are rejected:
    // one is a web address, the other no address at all.
    ASSERT_TRUE(test::RunEventsUntil([&] { return activations == files.size() + 3; }));
    // Gives an open request that was queued behind the activation the chance to show before the
    // count is checked.
    test::RunPendingEvents();
    EXPECT_EQ(opened.size(), size_t(files.size()));
}

// One editor per display: the name follows the user and the display, not the screen of it.
TEST(SingleInstance, EachUserAndDisplayHasAnInstanceNameOfItsOwn) {
    struct Case {
        const char* user;
        const char* platform;
        const char* display;
    };
    const Case base{"1000", "xcb", ":1"};
    // The number after the dot is the screen, so ":1.0" and ":1.1" must give the name of ":1". In
    // the list below ":10" must not, which rules out comparing by prefix.
    const Case same[] = {{"1000", "xcb", ":1.0"}, {"1000", "xcb", ":1.1"}};
    const Case other[] = {{"1000", "xcb", ":2"},          {"1001", "xcb", ":1"},
                          {"1000", "xcb", "remote:1"},    {"1000", "wayland", ":1"},
                          {"1000", "xcb", ":10"},         {"1000", "xcb", ""}};
    auto name = [](const Case& c) {
        return platform::InstanceName(QString::fromLatin1(c.user), QString::fromLatin1(c.platform),
                                      QString::fromLatin1(c.display));
    };
    const QString first = name(base);
    EXPECT_TRUE(first.startsWith(QStringLiteral("harmovel-organ-editor-1000-"))) << first.toStdString();
    for (const Case& c : same) EXPECT_EQ(name(c), first) << c.display;
    for (const Case& c : other) EXPECT_NE(name(c), first) << c.user << " " << c.platform << " " << c.display;
    // Whatever the display is called, the name is one safe file name.
    const QString odd = platform::InstanceName(QStringLiteral("1000"), QStringLiteral("xcb"),
                                               QStringLiteral("/tmp/launch-x/org.x:0"));
    // The display text here contains slashes, which would otherwise turn the name into a path
    // through other directories.
    EXPECT_FALSE(odd.contains(u'/'));
}

TEST(SingleInstance, OnlyItsUserMayReachTheInstanceAndItsNameGoesWithIt) {
    test::EnsureQtApp();
    const QString name = UniqueName();
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    {
        platform::SingleInstanceGuard first(name);
        ASSERT_TRUE(first.Claim());
        struct stat status{};
        ASSERT_EQ(::stat(path.constData(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        // The mask 077 picks out the group and other bits, all of which must be clear, and 0600
        // below checks that the owner kept reading and writing.
        EXPECT_EQ(status.st_mode & 077, 0u) << "group and others may not connect";
        EXPECT_EQ(status.st_mode & 0600, 0600u);
        // Nothing is left beside it from making it.
        const QStringList beside = QDir(QDir::tempPath()).entryList({name + "*"}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(beside, QStringList{name});
    }
    // The guard went out of scope with the block, and its destructor must have removed the socket
    // file. The same name can then be claimed again at once.
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(path)));
    platform::SingleInstanceGuard next(name);
    EXPECT_TRUE(next.Claim());
    EXPECT_TRUE(next.listening());
}

TEST(SingleInstance, ASocketLeftByACrashedInstanceDoesNotBlockTheNextStart) {
    test::EnsureQtApp();
    const QString name = UniqueName();
    // A bound socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero that the zero-filled structure supplies.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Binding creates the file, and closing the descriptor does not remove it. A connection to it
    // is then refused, which is how a leftover differs from a running instance.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    platform::SingleInstanceGuard guard(name);
    EXPECT_TRUE(guard.Claim());
    EXPECT_TRUE(guard.listening());
}

TEST_F(QtHostTest, ASecondStartRestoresTheFirstWindowAndEnds) {
    Show();
    const QString name = UniqueName();
    // Two hosts with a name of their own are used, separate from the fixture's, whose unique name
    // keeps it out of this exchange.
    QtHost first(platform::kApplicationTitle, name);
    first.ShowWindow();
    ASSERT_TRUE(first.ClaimSingleInstance());
    // The host already holds the name, so a repeated claim must not mistake its own socket for
    // another instance.
    EXPECT_TRUE(first.ClaimSingleInstance()) << "asked again: the same answer";
    first.window().showMinimized();
    ASSERT_TRUE(first.window().isMinimized());

    QtHost second(platform::kApplicationTitle, name);
    EXPECT_FALSE(second.ClaimSingleInstance());
    // The second host has already been turned away; the first restores its window when its event
    // loop handles the request, hence the wait.
    ASSERT_TRUE(test::RunEventsUntil([&] { return !first.window().isMinimized(); }));
    EXPECT_TRUE(first.window().isVisible());
    EXPECT_FALSE(second.window().isVisible());
}

TEST_F(QtHostTest, MinimisingIsASystemCommandAndRestoringLaysThePagesOutAgain) {
    Show();
    host->window().showMinimized();
    test::RunPendingEvents();
    EXPECT_GE(events.systemCommands, 1);
    // The log was emptied by Show, so a full size found here would have come from minimising.
    EXPECT_TRUE(std::find(events.log.begin(), events.log.end(), "size 800,600") == events.log.end())
        << "no size while minimised";
    // The number of window state events can vary, so the restore is checked as an increase over
    // this value and not against a fixed count.
    const int before = events.systemCommands;
    host->window().showNormal();
    test::RunPendingEvents();
    EXPECT_GT(events.systemCommands, before);
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "size 800,600"), events.log.end());
}

}  // namespace
}  // namespace harmovel

namespace harmovel {
namespace {

// The window stops being the active one: the console hears of it (what the pointer held, a
// note sounding with it, ends there).
TEST_F(QtHostTest, LosingTheActivationIsTheFocusLost) {
    Show();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    test::RunPendingEvents();
    // The change is also sent by hand, because whether and when the platform sends one of its own
    // varies. It carries no direction, so the host has to ask the window whether it is still
    // active.
    QEvent change(QEvent::ActivationChange);
    ASSERT_FALSE(host->window().isActiveWindow());
    // Taken after the real activation change has been processed, so the difference of one belongs
    // to the hand-made event alone.
    const int before = events.focusLosses;
    QApplication::sendEvent(&host->window(), &change);
    EXPECT_EQ(events.focusLosses, before + 1);
}

}  // namespace
}  // namespace harmovel
