#pragma once
// The organ library's window: a modeless window beside the console with the organs on the left,
// the chosen organ's snapshots on the right and a row of actions. The platform shows the lists
// and reports choices; what they mean is decided by the editor (console/library_browser).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmovel::platform {

enum class LibraryAction : unsigned char { kOpen, kCompare, kRestore, kExport, kLabel };

// A list: its column titles and its rows of cells, all UTF-8.
struct LibraryList {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

class LibraryWindowEvents {
  public:
    virtual ~LibraryWindowEvents() = default;
    // A row of the organs or of the snapshots was chosen; -1 when none is.
    virtual void OrganChosen(int row) = 0;
    virtual void SnapshotChosen(int row) = 0;
    virtual void ActionChosen(LibraryAction action) = 0;
};

class LibraryWindow {
  public:
    virtual ~LibraryWindow() = default;
    // The lists with the row shown chosen (-1: none); choosing a row here reports nothing.
    virtual void SetOrgans(const LibraryList& organs, int chosen) = 0;
    virtual void SetSnapshots(const LibraryList& snapshots, int chosen) = 0;
    // The action's button, with its caption, and whether it can be chosen now.
    virtual void SetAction(LibraryAction action, std::string_view caption, bool enabled) = 0;
    // Asks for a line of text in a small box of the window's own, starting from `current`;
    // nothing when the user cancels.
    virtual std::optional<std::string> AskText(std::string_view prompt, std::string_view current) = 0;
    // Shows the window, or raises it when it is shown.
    virtual void ShowAndRaise(std::string_view title) = 0;
};

// Makes the window; its events go to `events` for as long as it lives.
class LibraryWindowMaker {
  public:
    virtual ~LibraryWindowMaker() = default;
    virtual std::unique_ptr<LibraryWindow> MakeLibraryWindow(LibraryWindowEvents& events) = 0;
};

}  // namespace harmovel::platform
