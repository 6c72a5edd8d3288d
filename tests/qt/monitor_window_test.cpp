/*
 * Drives the MIDI monitor window from a log fed by hand and reads back its table, filter boxes,
 * copied text and saved file. Rig ties together a link, a log on a hand-set clock and the host
 * that shows the window. Put() adds a message to the log, and the table takes it up at the next
 * Refresh(). The filter boxes and the pause button change the log itself, and the table follows
 * them at once.
 */
#include "qt/monitor_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include "comm/monitor_log.h"
#include "comm/organ_link.h"
#include "qt/monitor_window_parts.h"
#include "qt/qt_test_app.h"
#include "support/hex.h"
#include "support/recording_observer.h"

namespace harmovel {
namespace {

using platform::MonitorWindow;
using platform::QtMonitorWindowHost;

// The log refers to link and reads now through this, so a Rig must stay where it was built.
// Members are destroyed in reverse order, so the host goes before the log it was given.
struct Rig {
    Rig() { test::EnsureQtApp(); }
    // The link's writer claims all n bytes as written and drops them; no port is needed.
    COrganLink link{[](const uint8_t*, size_t n) { return n; }};
    int64_t now = 0;
    CMonitorLog log{link, [this] { return now; }};
    QtMonitorWindowHost host{nullptr};
    int closed = 0;

    MonitorWindow& Open() {
        // The callback counts how often the owner is told of a close, which the last test relies
        // on.
        host.ShowMonitorWindow(log, [this] { ++closed; });
        return *host.window();
    }
    void Put(LineDirection d, const std::string& hex) {
        // The clock moves before the message is logged, so the first row reads 7 ms, the second 14
        // and the third 21.
        now += 7;
        // An M in the hex text stands for the manufacturer ID: "F0 M 43 00 02 F7" is shown as "F0
        // 7D 43 00 02 F7".
        log.OnLineMessage(d, test::ParseHex(hex, kDefaultManufacturerId));
    }
    QString Cell(int row, int column) {
        QAbstractItemModel* m = host.window()->table()->model();
        return m->data(m->index(row, column)).toString();
    }
};

// With HV_DIALOG_SHOTS set to a folder, the window is written there as a PNG for a person to look at.
void Shoot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("HV_DIALOG_SHOTS");
    // An unset variable reads as empty, so an ordinary run writes no picture.
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

TEST(MonitorWindow, ShowsARowPerMessageAndFollowsTheNewest) {
    Rig r;
    MonitorWindow& w = r.Open();
    w.resize(900, 300);
    r.Put(LineDirection::kToOrgan, "F0 7E 00 06 01 F7");
    r.Put(LineDirection::kFromOrgan, "F0 7E 00 06 02 M 01 00 61 00 00 00 00 00 F7");
    r.Put(LineDirection::kToOrgan, "F0 M 23 76 04 01 46 F7");
    r.Put(LineDirection::kFromOrgan, "93 3C 7F");
    r.Put(LineDirection::kFromOrgan, "F0 7E 00 7F 0C F7");
    EXPECT_EQ(w.table()->model()->rowCount(), 0);  // until the window looks again
    w.Refresh();
    ASSERT_EQ(w.table()->model()->rowCount(), 5);
    EXPECT_EQ(r.Cell(0, 0), "7");
    EXPECT_EQ(r.Cell(0, 1), "to the organ");
    EXPECT_EQ(r.Cell(0, 2), "identity request");
    EXPECT_EQ(r.Cell(0, 3), "F0 7E 00 06 01 F7");
    EXPECT_EQ(r.Cell(1, 1), "from the organ");
    // The volume is the data byte 46 in decimal, just as 0C gives the 12 of the ACK row.
    EXPECT_EQ(r.Cell(2, 2), "voice (channel 3, ID 04 01): volume 70");
    EXPECT_EQ(r.Cell(4, 2), "ACK 12");
    // 200 more rows overflow a window 300 pixels high. The check that the maximum is above 0
    // proves there was something to scroll, since 0 would equal 0 in a short table.
    for (int i = 0; i < 200; ++i) r.Put(LineDirection::kFromOrgan, "F0 M 43 00 01 F7");
    w.Refresh();
    QScrollBar* bar = w.table()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->maximum(), 0);
    Shoot(w, "midi_monitor");
}

TEST(MonitorWindow, FiltersAndPauseWorkTheRecord) {
    Rig r;
    MonitorWindow& w = r.Open();
    r.Put(LineDirection::kToOrgan, "F0 7E 00 06 01 F7");
    r.Put(LineDirection::kFromOrgan, "93 3C 7F");
    r.Put(LineDirection::kFromOrgan, "F0 M 43 00 01 F7");
    w.Refresh();
    ASSERT_EQ(w.directionBoxes().size(), 2u);
    ASSERT_EQ(w.topicBoxes().size(), static_cast<size_t>(kMessageTopics));
    w.directionBoxes()[0]->setChecked(false);  // to the organ
    EXPECT_FALSE(r.log.directionShown(LineDirection::kToOrgan));
    // No Refresh() is needed here: unticking the box takes the one message to the organ out of the
    // three.
    EXPECT_EQ(w.table()->model()->rowCount(), 2);
    // Found by its text, so the test does not depend on the order of the topics.
    for (QCheckBox* box : w.topicBoxes())
        if (box->text() == "notes") box->setChecked(false);
    EXPECT_EQ(w.table()->model()->rowCount(), 1);
    EXPECT_EQ(r.Cell(0, 2), "stop of channel 3, ID 00 01 drawn");
    w.pauseButton()->setChecked(true);
    EXPECT_TRUE(r.log.paused());
    // Logged while paused: the table stays at one row even after a Refresh(), but the message is
    // kept and appears as soon as the pause ends.
    r.Put(LineDirection::kFromOrgan, "F0 M 43 00 02 F7");
    w.Refresh();
    EXPECT_EQ(w.table()->model()->rowCount(), 1);
    w.pauseButton()->setChecked(false);
    EXPECT_EQ(w.table()->model()->rowCount(), 2);
    EXPECT_EQ(r.Cell(1, 3), "F0 7D 43 00 02 F7");
    Shoot(w, "midi_monitor_filtered");
}

TEST(MonitorWindow, CopiesTheSelectedRowsAndSavesTheShownOnes) {
    Rig r;
    MonitorWindow& w = r.Open();
    r.Put(LineDirection::kToOrgan, "F0 7E 00 06 01 F7");
    r.Put(LineDirection::kFromOrgan, "93 3C 7F");
    r.Put(LineDirection::kFromOrgan, "F0 7E 00 7F 0C F7");
    w.Refresh();
    const QString all = QString::fromLatin1(
        "7 ms\tto the organ\tidentity request\tF0 7E 00 06 01 F7\n"
        "14 ms\tfrom the organ\tnote on C4 channel 3 velocity 127\t93 3C 7F\n"
        "21 ms\tfrom the organ\tACK 12\tF0 7E 00 7F 0C F7\n");
    // With nothing selected, the text covers all the rows shown.
    EXPECT_EQ(w.SelectedText(), all);
    w.table()->selectRow(2);
    // Row 0 is added to the selection after row 2, yet the copied text comes in table order.
    w.table()->selectionModel()->select(w.table()->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(w.SelectedText(), QString::fromLatin1("7 ms\tto the organ\tidentity request\tF0 7E 00 06 01 F7\n"
                                                    "21 ms\tfrom the organ\tACK 12\tF0 7E 00 7F 0C F7\n"));
    w.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.SelectedText());

    QTemporaryDir dir;
    const QString path = dir.filePath("monitor.txt");
    // WriteRows returns an empty string on success and a message on failure, as for the missing
    // folder below.
    EXPECT_TRUE(w.WriteRows(path).isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), all);
    EXPECT_FALSE(w.WriteRows(dir.filePath("no-such-folder/monitor.txt")).isEmpty());
}

// Closing the window tells its owner (the console stops listening then); the host closing it does not.
TEST(MonitorWindow, ClosingTellsTheOwnerOnce) {
    Rig r;
    MonitorWindow& w = r.Open();
    EXPECT_TRUE(r.host.IsMonitorWindowShown());
    w.close();
    EXPECT_EQ(r.closed, 1);
    EXPECT_FALSE(r.host.IsMonitorWindowShown());
    r.Open();
    // A close by the host leaves the count at 1, where the user's close had put it.
    r.host.CloseMonitorWindow();
    EXPECT_EQ(r.closed, 1);
    EXPECT_FALSE(r.host.IsMonitorWindowShown());
}

}  // namespace
}  // namespace harmovel
