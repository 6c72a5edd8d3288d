#pragma once
// What the editor needs from the desktop it runs on: one window to present pixels in, the
// pointer, menus, message boxes, file dialogs, modal runs, timers, the web browser, settings and
// the single-instance guard. Everything here is called, and calls back, on the one
// user-interface thread; nothing here knows any toolkit.
//
// Texts are bytes in the encoding each operation names. Menus and the window title take
// Latin-1, one byte a character: the organ sends its names that way and the fonts draw them
// so, and the program's own texts are plain ASCII. Message texts and captions may carry file
// names and the system's own messages as well: read as UTF-8 where they are valid UTF-8, as
// Latin-1 otherwise. File names, web addresses and settings are UTF-8.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/timers.h"
#include "platform/window_painter.h"

namespace harmovel::platform {

// A rectangle in window client pixels; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The window's client area, which every page is laid out and drawn for.
inline constexpr int kClientWidth = 800;
inline constexpr int kClientHeight = 600;

// Mouse-key flag word, with the values the widgets test (bit 1 = left button held).
inline constexpr unsigned kMouseLeft = 0x0001;
inline constexpr unsigned kMouseRight = 0x0002;
inline constexpr unsigned kMouseShift = 0x0004;
inline constexpr unsigned kMouseControl = 0x0008;
inline constexpr unsigned kMouseMiddle = 0x0010;

// Key codes handed to the key handlers.
inline constexpr unsigned kKeyBackspace = 0x08;
inline constexpr unsigned kKeyReturn = 0x0D;
inline constexpr unsigned kKeyEscape = 0x1B;
inline constexpr unsigned kKeyLeft = 0x25;
inline constexpr unsigned kKeyUp = 0x26;
inline constexpr unsigned kKeyRight = 0x27;
inline constexpr unsigned kKeyDown = 0x28;
inline constexpr unsigned kKeyDelete = 0x2E;
inline constexpr unsigned kKeyNumpadAdd = 107;
inline constexpr unsigned kKeyNumpadSubtract = 109;
// Key flags: the low 16 bits are the platform's (scan code, extended key, previous state); the
// host adds the state of the modifier keys above them, since the graph steps by 12 with Shift.
inline constexpr unsigned kKeyFlagShift = 0x10000;
inline constexpr unsigned kKeyFlagControl = 0x20000;

// A menu as data: the menu bar, the context menus and the popup selectors' lists. In an item's
// text "&" marks the next character as the item's access key and "&&" is an "&" shown as such,
// as the program's menu resources write them; texts from anywhere else go through MenuLiteral.
// Item texts are Latin-1 (the section voice lists hold the organ's names as it sent them).
struct MenuItem {
    enum class Kind : uint8_t { kCommand, kSeparator, kSubmenu };
    Kind kind = Kind::kCommand;
    int command = 0;  // what TrackPopupMenu returns, or what OnCommand receives
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool columnBreak = false;     // the item starts a new column
    // Keys that raise the command from anywhere in the window, written "Ctrl+Shift+S", "F1"
    // (modifiers Ctrl, Shift, Alt joined by "+" before the key); the menu shows the first.
    std::vector<std::string> shortcuts;
    std::vector<MenuItem> items;  // of a submenu

    static MenuItem Command(int id, std::string label) {
        MenuItem m;
        m.command = id;
        m.text = std::move(label);
        return m;
    }
    static MenuItem Separator() {
        MenuItem m;
        m.kind = Kind::kSeparator;
        return m;
    }
    static MenuItem Submenu(std::string label, std::vector<MenuItem> children) {
        MenuItem m;
        m.kind = Kind::kSubmenu;
        m.text = std::move(label);
        m.items = std::move(children);
        return m;
    }
};

struct Menu {
    std::vector<MenuItem> items;
};

// An item text that shows `text` exactly, with no access key: for the organ's names, which may
// hold an "&" ("Left&Right") but never mean one.
inline std::string MenuLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        out.push_back(c);
        if (c == '&') out.push_back('&');
    }
    return out;
}

// Message boxes. The caption is the application title unless one is given.
enum class MessageKind : uint8_t {
    kNotice,       // error icon, OK
    kQuestion,     // warning icon, Yes / No; Yes continues
    kInformation,  // information icon, OK
    kWarning,      // warning icon, OK: a refusal the user can do nothing about here
};
enum class MessageAnswer : uint8_t { kOk, kYes, kNo };

// The standard open and save dialogs. `filter` is written as the program's resources write it,
// "organ (*.kyl)|*.kyl||": pairs of description and patterns, ended by an empty pair.
struct FileDialogOptions {
    std::string title;             // the dialog's caption; empty: the platform's own ("Open", "Save As")
    std::string filter;
    std::string defaultExtension;  // "*.kyl", "all" or empty
    std::string initialName;       // proposed file name, may be empty
    int filterIndex = 1;           // 1-based filter preselected
    bool mustExist = true;         // open: the file; save: its folder
    bool confirmOverwrite = true;  // save only
    bool hideReadOnly = false;
    int* chosenFilter = nullptr;   // when set: receives the 1-based filter the user left chosen
};

// What the window receives from the platform. The console implements it; the host calls it on
// the user-interface thread. Points are client coordinates; flags are passed as received.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void OnPaint(const Rect& area) = 0;
    virtual void OnMouseMove(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonDblClk(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) = 0;
    virtual void OnChar(unsigned character, unsigned repeat, unsigned flags) = 0;
    // New client size; not called while minimised.
    virtual void OnSize(int width, int height) = 0;
    // A menu-bar command (or an accelerator).
    virtual void OnCommand(int command) = 0;
    // Asked each time a menu-bar menu opens: whether the item carries a check mark.
    virtual bool IsCommandChecked(int command) = 0;
    // The window is being moved, minimised or otherwise handled by the system menu.
    virtual void OnSystemCommand() = 0;
    // The user (the close box, the Exit command) or the system asks the window to close: false
    // keeps it open. Asked before OnClose; it may ask the user first.
    virtual bool OnCloseRequested() = 0;
    // The window is closing: the last moment to write settings back.
    virtual void OnClose() = 0;
    // The window is no longer the active one: keys and the pointer go elsewhere from now on.
    virtual void OnFocusLost() = 0;
};

class Host : public Timers {
  public:
    virtual ~Host() = default;

    // --- the window
    // The console registers itself once, before the window is shown.
    virtual void SetWindowEvents(WindowEvents* events) = 0;
    virtual Rect ClientRect() const = 0;
    // Puts `area` of the window on the screen before returning, asking `painter` for its rows.
    // The host may ask the painter again for an exposure until the next Present or until the
    // window events are set again, so it stays until then.
    virtual void Present(WindowPainter& painter, const Rect& area) = 0;
    // Latin-1: the title names the organ.
    virtual void SetTitle(std::string_view title) = 0;
    // Cursor resource number; 0 is the standard arrow.
    virtual void SetCursor(int cursorId) = 0;
    // While captured, every mouse event reaches the window, wherever the pointer is.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Ends the program the way the window's close box does.
    virtual void CloseWindow() = 0;

    // --- menus
    virtual void SetMenuBar(const Menu& menu) = 0;
    // Enables or greys every top-level item of the menu bar.
    virtual void EnableMenuBar(bool enable) = 0;
    // Single items of the menu bar: a top-level item by position, any item by its command
    // (submenus searched). Check marks set here add to what IsCommandChecked answers. False
    // when there is no such item; a host without a real menu bar has none.
    virtual bool EnableMenuBarItem(int position, bool enable) {
        (void)position;
        (void)enable;
        return false;
    }
    virtual bool EnableMenuCommand(int command, bool enable) {
        (void)command;
        (void)enable;
        return false;
    }
    virtual bool CheckMenuCommand(int command, bool checked) {
        (void)command;
        (void)checked;
        return false;
    }
    // A command item's text (the "&" convention above); false when there is no such item.
    virtual bool SetMenuCommandText(int command, std::string_view text) {
        (void)command;
        (void)text;
        return false;
    }
    // Shows `menu` at a point in client coordinates and waits for the choice: the command of the
    // chosen item, or 0 when the menu was dismissed. No command reaches OnCommand.
    virtual int TrackPopupMenu(const Menu& menu, int x, int y) = 0;

    // --- message boxes and file dialogs
    // `text` and `caption`: UTF-8 where valid, Latin-1 otherwise (see the top of this file).
    virtual MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                                      std::string_view caption = {}) = 0;
    // A question whose two answers are named on their buttons (warning icon, the caption is the
    // application title): kYes for `first`, which is the default and also what closing the box
    // answers, so it must be the answer that changes least; kNo for `second`.
    virtual MessageAnswer AskChoice(std::string_view text, std::string_view first, std::string_view second) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) = 0;

    // --- modal runs
    // Serves timers, serial input and painting until `ended` answers true; input to the window
    // is held back meanwhile, as under any modal dialog. False when the run was cut short (the
    // program is closing, or a test's bound was hit).
    virtual bool RunModal(const std::function<bool()>& ended) = 0;

    // --- timers: those of platform::Timers

    // --- the rest
    // The platform's default action on a web address (the browser). Where no browser can be
    // started, the host tells the user and shows the address to copy. False for anything but a
    // web address, and when the host knows at once that no browser came up.
    virtual bool OpenUrl(std::string_view address) = 0;
    // Persistent settings of group "Settings".
    virtual int GetSettingInt(std::string_view key, int defaultValue) = 0;
    virtual bool SetSettingInt(std::string_view key, int value) = 0;
    virtual std::string GetSettingString(std::string_view key, std::string_view defaultValue) = 0;
    virtual bool SetSettingString(std::string_view key, std::string_view value) = 0;
    // True for the first instance. A second one gets false, after the first instance's window
    // has been brought to the front (and restored when minimised); it should then end.
    virtual bool ClaimSingleInstance() = 0;
};

}  // namespace harmovel::platform
