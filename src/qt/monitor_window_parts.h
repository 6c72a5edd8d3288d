#pragma once
// The pieces of the MIDI monitor's window (monitor_window.h), here for its tests.
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace harmovel {
class CMonitorLog;
}

namespace harmovel::platform {

// The record's shown rows as a table of four columns. It keeps the row count it last told
// the view, so the view never reads a row the record has let go of meanwhile.
class MonitorTableModel : public QAbstractTableModel {
  public:
    MonitorTableModel(const CMonitorLog& log, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Tells the view of the record's changes since the last call; false when there were none.
    bool Refresh();

  private:
    const CMonitorLog& log_;
    int shownRows_ = 0;
    uint64_t revision_ = 0;
};

class MonitorWindow : public QWidget {
  public:
    MonitorWindow(CMonitorLog& log, std::function<void()> closed, QWidget* owner);
    ~MonitorWindow() override;

    CMonitorLog& log() const { return log_; }
    // Looks at the record now (the timer does so ten times a second).
    void Refresh();
    // The selected rows as lines, or every shown row when none is selected.
    QString SelectedText() const;
    void Copy();
    void SaveAs();
    // The shown rows into `path`, as UTF-8 lines; the system's reason when that failed.
    QString WriteRows(const QString& path) const;
    // Closing from the program's side tells nobody.
    void ForgetClosed() { closed_ = {}; }

    QTableView* table() const { return table_; }
    QPushButton* pauseButton() const { return pause_; }
    const std::vector<QCheckBox*>& directionBoxes() const { return directionBoxes_; }
    const std::vector<QCheckBox*>& topicBoxes() const { return topicBoxes_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowCounts();

    CMonitorLog& log_;
    std::function<void()> closed_;
    MonitorTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* pause_ = nullptr;
    QLabel* counts_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<QCheckBox*> directionBoxes_;
    std::vector<QCheckBox*> topicBoxes_;
};

}  // namespace harmovel::platform
