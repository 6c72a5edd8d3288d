/*
 * Shows two lists and a row of buttons and keeps no library data beyond what they display. Rows
 * come in whole through Fill; choices go out through events_ as a row number or an action. Filling
 * a list also changes its selection, so filling_ mutes both lists meanwhile and only changes made
 * outside a fill are reported. Buttons are made when their action is first set.
 */
#include "qt/qt_library_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace harmovel::platform {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The window's lists: whole rows chosen one at a time, no tree.
QTreeWidget* MakeList(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(true);
    return tree;
}

}  // namespace

QtLibraryWindow::QtLibraryWindow(LibraryWindowEvents& events, QWidget* parent)
    : QWidget(parent, Qt::Window), events_(events) {
    setObjectName("libraryWindow");
    auto* split = new QSplitter(Qt::Horizontal, this);
    organs_ = MakeList(split);
    organs_->setObjectName("organs");
    snapshots_ = MakeList(split);
    snapshots_->setObjectName("snapshots");
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(actions_);
    resize(760, 380);

    // Row number of the selection as events_ receives it: the third row gives 2, no selection
    // gives -1.
    auto chosen = [](QTreeWidget* tree) {
        const QList<QTreeWidgetItem*> items = tree->selectedItems();
        return items.isEmpty() ? -1 : tree->indexOfTopLevelItem(items.front());
    };
    connect(organs_, &QTreeWidget::itemSelectionChanged, this, [this, chosen] {
        if (!filling_) events_.OrganChosen(chosen(organs_));
    });
    connect(snapshots_, &QTreeWidget::itemSelectionChanged, this, [this, chosen] {
        if (!filling_) events_.SnapshotChosen(chosen(snapshots_));
    });
}

QtLibraryWindow::~QtLibraryWindow() = default;

// Replaces columns and rows together. `chosen` counts from 0; outside the rows, such as -1, or 3
// with three rows, nothing ends up selected. Either way no choice is reported back to the caller.
void QtLibraryWindow::Fill(QTreeWidget* tree, const LibraryList& list, int chosen) {
    filling_ = true;
    tree->clear();
    QStringList headers;
    for (const std::string& c : list.columns) headers << Text(c);
    // Set explicitly because the labels alone can add columns but not take surplus ones away.
    tree->setColumnCount(static_cast<int>(list.columns.size()));
    tree->setHeaderLabels(headers);
    for (const auto& cells : list.rows) {
        QStringList texts;
        // UTF-8, the organ's own texts made so by the browser.
        for (const std::string& cell : cells) texts << Text(cell);
        tree->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    for (int c = 0; c < tree->columnCount(); ++c) tree->resizeColumnToContents(c);
    if (chosen >= 0 && chosen < tree->topLevelItemCount()) tree->topLevelItem(chosen)->setSelected(true);
    filling_ = false;
}

void QtLibraryWindow::SetOrgans(const LibraryList& organs, int chosen) { Fill(organs_, organs, chosen); }

void QtLibraryWindow::SetSnapshots(const LibraryList& snapshots, int chosen) { Fill(snapshots_, snapshots, chosen); }

// Made once per action and then reused, so the order of the first SetAction calls is the order
// from left to right. The button belongs to actions_; the map only points to it.
QPushButton* QtLibraryWindow::Button(LibraryAction action) {
    auto found = buttons_.find(action);
    if (found != buttons_.end()) return found->second;
    auto* button = new QPushButton(actions_);
    button->setObjectName(QString("action%1").arg(static_cast<int>(action)));
    static_cast<QHBoxLayout*>(actions_->layout())->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, action] { events_.ActionChosen(action); });
    buttons_[action] = button;
    return button;
}

void QtLibraryWindow::SetAction(LibraryAction action, std::string_view caption, bool enabled) {
    QPushButton* button = Button(action);
    button->setText(Text(caption));
    button->setEnabled(enabled);
}

// Waits until the dialog closes. Cancel gives nullopt, while OK on an empty field gives an empty
// string.
std::optional<std::string> QtLibraryWindow::AskText(std::string_view prompt, std::string_view current) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, windowTitle(), Text(prompt), QLineEdit::Normal, Text(current), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

void QtLibraryWindow::ShowAndRaise(std::string_view title) {
    setWindowTitle(Text(title));
    show();
    raise();
    activateWindow();
}

// The caller owns the window although a non-null parent_ also holds it as a child, so it must be
// released before parent_ is destroyed. `events` must outlive the window, which keeps a reference.
std::unique_ptr<LibraryWindow> QtLibraryWindowMaker::MakeLibraryWindow(LibraryWindowEvents& events) {
    return std::make_unique<QtLibraryWindow>(events, parent_);
}

}  // namespace harmovel::platform
