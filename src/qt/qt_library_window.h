#pragma once
// The organ library's window on Qt Widgets: a modeless window beside the console with the
// organs on the left, the chosen organ's snapshots on the right and the actions below. It shows
// what the editor's library browser gives it and reports the user's choices back.
#include <QWidget>
#include <map>
#include <memory>

#include "platform/library_window.h"

class QPushButton;
class QTreeWidget;

namespace harmovel::platform {

class QtLibraryWindow : public QWidget, public LibraryWindow {
  public:
    QtLibraryWindow(LibraryWindowEvents& events, QWidget* parent);
    ~QtLibraryWindow() override;

    void SetOrgans(const LibraryList& organs, int chosen) override;
    void SetSnapshots(const LibraryList& snapshots, int chosen) override;
    void SetAction(LibraryAction action, std::string_view caption, bool enabled) override;
    std::optional<std::string> AskText(std::string_view prompt, std::string_view current) override;
    void ShowAndRaise(std::string_view title) override;

  private:
    void Fill(QTreeWidget* tree, const LibraryList& list, int chosen);
    QPushButton* Button(LibraryAction action);

    LibraryWindowEvents& events_;
    QTreeWidget* organs_;
    QTreeWidget* snapshots_;
    QWidget* actions_;
    std::map<LibraryAction, QPushButton*> buttons_;
    bool filling_ = false;   // the lists change from the editor's side: no choice to report
};

// Makes the window as a child window of `parent` (the console), so it stays in front of it.
class QtLibraryWindowMaker : public LibraryWindowMaker {
  public:
    explicit QtLibraryWindowMaker(QWidget* parent) : parent_(parent) {}
    std::unique_ptr<LibraryWindow> MakeLibraryWindow(LibraryWindowEvents& events) override;

  private:
    QWidget* parent_;
};

}  // namespace harmovel::platform
