/*
 * Shows a message log in a table that reads its cells straight from the log, with controls to
 * filter, pause, clear, copy and save it. The filters, Pause and Clear change the log first and
 * then call the window's Refresh, which the timer calls too. Refresh compares the log's revision
 * with the one the model last saw and resets the view only when they differ. Model and window hold
 * the same log by reference, so it must outlive both. The host keeps one window at a time and owns
 * it.
 */
#include "qt/monitor_window.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <iterator>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "comm/monitor_log.h"
#include "qt/monitor_window_parts.h"
#include "qt/qt_file_filter.h"
#include "qt/qt_text.h"
#include "resources/strings.h"

namespace harmovel::platform {

namespace texts = resources::monitor;

// ---- the table

MonitorTableModel::MonitorTableModel(const CMonitorLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {
    // Count and revision are taken together, so the first Refresh does nothing unless the log has
    // changed since.
    shownRows_ = static_cast<int>(log_.rowCount());
    revision_ = log_.revision();
}

// A valid parent means a cell, and cells have no children: Qt expects 0 there from a flat table.
int MonitorTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int MonitorTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(texts::kColumns));
}

QVariant MonitorTableModel::data(const QModelIndex& index, int role) const {
    // Alignment depends on the column alone, so it is answered before the row is checked.
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // The view may ask for a row between a change of the log and the next Refresh. Told of 500
    // rows while the log has just been emptied, it still asks for row 3, which passes the first
    // bound and fails the second: the cell comes out blank instead of reading past the end.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shownRows_ ||
        static_cast<size_t>(index.row()) >= log_.rowCount())
        return {};
    const MonitorEntry& e = log_.row(static_cast<size_t>(index.row()));
    switch (index.column()) {
        case 0: return QVariant::fromValue(static_cast<qlonglong>(e.timeMs));
        case 1: return FromLatin1Text(DirectionText(e.direction));
        case 2: return FromLatin1Text(e.text);
        default: return QString::fromLatin1(e.hex.data(), static_cast<qsizetype>(e.hex.size()));
    }
}

QVariant MonitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The bounds keep the section usable as an index into kColumns.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(std::size(texts::kColumns)))
        return {};
    return QString::fromLatin1(texts::kColumns[section]);
}

// A full reset, because a filter or a clear can change any row, not just add some at the end. The
// view drops its selection and reads the rows it needs again.
bool MonitorTableModel::Refresh() {
    if (log_.revision() == revision_) return false;
    revision_ = log_.revision();
    beginResetModel();
    shownRows_ = static_cast<int>(log_.rowCount());
    endResetModel();
    return true;
}

// ---- the window

MonitorWindow::MonitorWindow(CMonitorLog& log, std::function<void()> closed, QWidget* owner)
    : QWidget(owner, Qt::Window), log_(log), closed_(std::move(closed)) {
    setWindowTitle(QString::fromLatin1(texts::kTitle));
    setObjectName("midiMonitor");
    // Widgets and layouts made below without a parent get this window as theirs once their layout
    // joins this one, and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QString::fromLatin1(texts::kDirections)));
    for (LineDirection d : {LineDirection::kToOrgan, LineDirection::kFromOrgan}) {
        auto* box = new QCheckBox(FromLatin1Text(DirectionText(d)));
        // Set before the signal is connected, so taking over the log's state does not write it
        // back. The topic boxes and Pause do the same.
        box->setChecked(log_.directionShown(d));
        // The direction is captured by value: each box keeps its own after the loop has moved on.
        connect(box, &QCheckBox::toggled, this, [this, d](bool on) {
            log_.SetDirectionShown(d, on);
            Refresh();
        });
        filters->addWidget(box);
        directionBoxes_.push_back(box);
    }
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QString::fromLatin1(texts::kTopics)));
    // Relies on the topics being numbered from 0 without gaps.
    for (int t = 0; t < kMessageTopics; ++t) {
        const auto topic = static_cast<MessageTopic>(t);
        auto* box = new QCheckBox(FromLatin1Text(TopicName(topic)));
        box->setChecked(log_.topicShown(topic));
        connect(box, &QCheckBox::toggled, this, [this, topic](bool on) {
            log_.SetTopicShown(topic, on);
            Refresh();
        });
        filters->addWidget(box);
        topicBoxes_.push_back(box);
    }
    filters->addStretch();
    layout->addLayout(filters);

    auto* buttons = new QHBoxLayout;
    pause_ = new QPushButton(QString::fromLatin1(texts::kPause));
    pause_->setCheckable(true);
    pause_->setChecked(log_.paused());
    connect(pause_, &QPushButton::toggled, this, [this](bool on) {
        log_.SetPaused(on);
        Refresh();
    });
    auto* clear = new QPushButton(QString::fromLatin1(texts::kClear));
    connect(clear, &QPushButton::clicked, this, [this] {
        log_.Clear();
        Refresh();
    });
    auto* copy = new QPushButton(QString::fromLatin1(texts::kCopy));
    connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
    auto* save = new QPushButton(QString::fromLatin1(texts::kSaveAs));
    connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
    for (QPushButton* b : {pause_, clear, copy, save}) buttons->addWidget(b);
    buttons->addStretch();
    counts_ = new QLabel;
    buttons->addWidget(counts_);
    layout->addLayout(buttons);

    model_ = new MonitorTableModel(log_, this);
    table_ = new QTableView;
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height and columns sized by hand: the view never measures 100,000 rows.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Widths follow the font. With digits 8 pixels wide the first three columns get 80, 128 and
    // 416 pixels in a window of 960, and the last column takes what is left.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    table_->setColumnWidth(0, digit * 10);
    table_->setColumnWidth(1, digit * 16);
    table_->setColumnWidth(2, digit * 52);
    layout->addWidget(table_);
    resize(digit * 120, 420);

    // A tick without a change costs one comparison of revisions.
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
    timer_->start();
    // Refresh writes the label only after a change, so the first text is set here.
    ShowCounts();
}

// Destroying the window does not run closed_; that happens in closeEvent alone.
MonitorWindow::~MonitorWindow() = default;

void MonitorWindow::Refresh() {
    QScrollBar* bar = table_->verticalScrollBar();
    // Read before the model resets, which changes the scroll range. One step short of the end
    // still counts as following: with a maximum of 500, a value of 499 follows and 498 does not.
    const bool following = bar->value() >= bar->maximum() - 1;
    if (model_->Refresh()) {
        if (following && !log_.paused()) table_->scrollToBottom();
        ShowCounts();
    }
}

void MonitorWindow::ShowCounts() {
    // Both texts take the same numbers in the same order: rows shown, then messages recorded.
    counts_->setText(QString::fromLatin1(log_.paused() ? texts::kPausedCounts : texts::kCounts)
                         .arg(log_.rowCount())
                         .arg(log_.recorded()));
}

QString MonitorWindow::SelectedText() const {
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection lists rows in no promised order; sorted, rows 7 and 2 come out as 2 and 7, as
    // in the table.
    std::sort(rows.begin(), rows.end());
    std::string text;
    // With no selection the loop below has nothing to add, so the whole log's text stands alone.
    if (rows.empty()) text = log_.RowsText(0, log_.rowCount());
    for (int row : rows)
        if (static_cast<size_t>(row) < log_.rowCount()) text += log_.RowLine(static_cast<size_t>(row)) + "\n";
    return FromLatin1Text(text);
}

void MonitorWindow::Copy() { QGuiApplication::clipboard()->setText(SelectedText()); }

void MonitorWindow::SaveAs() {
    QString selected;
    const QString path = QFileDialog::getSaveFileName(this, QString::fromLatin1(texts::kSaveAs),
                                                      QString::fromLatin1(texts::kDefaultName),
                                                      QtNameFilters(texts::kSaveFilter).join(";;"), &selected);
    // An empty path means the user cancelled.
    if (path.isEmpty()) return;
    const QString error = WriteRows(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, QString::fromLatin1(texts::kTitle),
                             QString::fromLatin1(texts::kSaveFailed).arg(path, error));
}

QString MonitorWindow::WriteRows(const QString& path) const {
    // The whole file or none: a failed save leaves what was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // Converted before writing because the lengths differ: the single byte E9 becomes the two
    // bytes C3 A9, and the check below must compare with the converted size.
    const QByteArray text = FromLatin1Text(log_.RowsText(0, log_.rowCount())).toUtf8();
    // Only commit() puts the new file in place; on a short write it is not reached and the
    // temporary file is discarded.
    if (file.write(text) != text.size() || !file.commit()) return file.errorString();
    return {};
}

void MonitorWindow::closeEvent(QCloseEvent* event) {
    timer_->stop();
    event->accept();
    // Moved into a local so that the callback stays intact while it runs, whatever happens to
    // closed_ meanwhile. After ForgetClosed it is empty and nothing is called.
    if (auto closed = std::move(closed_)) closed();
}

// ---- the host

QtMonitorWindowHost::QtMonitorWindowHost(QWidget* owner) : owner_(owner) {}

// The window is also a Qt child of owner_, so the host must go before the owner does, or both
// would delete it.
QtMonitorWindowHost::~QtMonitorWindowHost() = default;

void QtMonitorWindowHost::ShowMonitorWindow(CMonitorLog& log, std::function<void()> closed) {
    // A window already showing this log only comes to the front; it keeps its first callback and
    // the one passed now is dropped.
    if (window_ && window_->isVisible() && &window_->log() == &log) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ = std::make_unique<MonitorWindow>(log, std::move(closed), owner_);
    // The unique_ptr owns the window, so Qt must not delete it on closing as well.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
}

// A window the user closed still exists, only hidden, so the pointer alone does not tell.
bool QtMonitorWindowHost::IsMonitorWindowShown() const { return window_ && window_->isVisible(); }

void QtMonitorWindowHost::CloseMonitorWindow() {
    if (!window_) return;
    // Must come before close(), whose event would otherwise run the callback.
    window_->ForgetClosed();
    window_->close();
    window_.reset();
}

}  // namespace harmovel::platform
