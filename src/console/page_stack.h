#pragma once
// CPageStack: the window's pages. It owns them and the table that says where each goes and when
// it shows, lays them out for the client area, presents what changed and composes the visible
// pages into the rows the window asks for as it puts them on the screen (it keeps no picture of
// the window), and routes the pointer and the keyboard to the page or control they reach.
// What the controls report goes to the pages' owner (the window), not here.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/surface.h"
#include "platform/host.h"
#include "resources/picture_table.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"
#include "views/param_edit_page.h"
#include "views/setup_page.h"

namespace harmovel {

class CMainPage;
class CStopsMapPage;
class CAboutPanel;

// How the window places a page when its client area changes size.
enum class PagePlacement {
    kConsole,   // the main console page, centred on the console picture
    kViewArea,  // a view page: over the view area of the main page
    kCentred,   // the About panel, centred in the client area
};

// One row of the page table. Everything but `page` and `background` comes from the page class's
// own constants (kPicture, kRect, kZ).
struct PageEntry {
    CPanel* page = nullptr;
    std::optional<resources::Picture> picture;  // the background picture, if any
    gfx::Rect rect;             // where it is created (window client coordinates)
    int32_t z = 0;
    int view = 0;               // CMainPage::View that shows it; kNoView for the others
    PagePlacement placement = PagePlacement::kViewArea;
    bool userPage = true;       // disabled during a link attempt and under the About panel
    bool shownAtStart = false;  // in the page list from creation on
    std::unique_ptr<CMaskedBitmap> background;  // loaded from `picture`
};

class CPageStack : public platform::WindowPainter {
public:
    explicit CPageStack(platform::Host& host);
    ~CPageStack();
    CPageStack(const CPageStack&) = delete;
    CPageStack& operator=(const CPageStack&) = delete;

    // Creates every page of the table for `owner`, loads its picture, and lays them out for a
    // client area of cx by cy; nothing is painted yet.
    void Create(CPanelOwner& owner, int cx, int cy);
    void Resize(int cx, int cy);

    // ---- painting
    // Presents the rectangle at once, composed as the host asks for its rows, unless painting
    // is held.
    void Repaint(const gfx::Rect& r);
    // Presents the rectangle even while painting is held (the platform asks).
    void Paint(const gfx::Rect& r);
    // The whole window as it is now, composed into a picture of its own (screenshots, tests).
    gfx::Surface Picture() const;
    bool paintEnabled() const { return paintEnabled_; }
    void SetPaintEnabled(bool on) { paintEnabled_ = on; }
    void RepaintAll();

    // ---- the page list
    bool Add(CPanel* page);
    bool Remove(CPanel* page);
    void Resort(CPanel* page);
    // Shows the view page of view `v`, hides the others, and paints the view area once.
    void SwitchView(int v);
    // The pages the user works with (not the About panel) take input or not.
    void SetUserPagesEnabled(bool enable);
    // The control with this tag on any page of the table, or nullptr.
    CControl* FindControl(int32_t tag);

    // ---- input
    void SetFocus(CWidget* control);
    CWidget* focus() const { return focus_; }
    void LButtonDown(unsigned flags, int x, int y);
    void LButtonUp(unsigned flags, int x, int y);
    void LButtonDblClk(unsigned flags, int x, int y);
    void RButtonDown(unsigned flags, int x, int y);
    void RButtonUp(unsigned flags, int x, int y);
    // The pointer's cursor is the arrow unless what the pointer is over sets another meanwhile.
    void MouseMove(unsigned flags, int x, int y);
    void SetPointerCursor(int cursorId) { cursorId_ = cursorId; }
    // To the focus control, if any.
    void KeyDown(unsigned key, unsigned repeat, unsigned flags);
    void Char(unsigned character, unsigned repeat, unsigned flags);

    // ---- the pages
    CMainPage& main() { return *main_; }
    CParamEditPage& paramEdit() { return paramEdit_; }
    CStopsMapPage& stopsMap() { return *stopsMap_; }
    CSetupPage& setup() { return setup_; }
    CAboutPanel& about() { return *about_; }
    const std::vector<PageEntry>& table() const { return table_; }
    // Visible pages by ascending z.
    const std::vector<CPanel*>& visible() const { return visible_; }

private:
    void BuildTable();
    void Layout(int cx, int cy);
    CPanel* FirstPageHit(int x, int y) const;
    CPanel* PressedPage() const;
    // The visible pages' part of `area` (inside `target`), back to front; black where none is.
    void Compose(gfx::Surface& target, const gfx::Rect& area) const;
    void PaintRows(const platform::PixelRows& rows, const platform::Rect& area) override;

    platform::Host& host_;
    gfx::Rect client_{};  // the client area the pages are laid out for
    // The pages, and the table that says where each goes and when it shows. Adding a page: a
    // member here, one row in BuildTable.
    std::unique_ptr<CMainPage> main_;
    CParamEditPage paramEdit_;
    std::unique_ptr<CStopsMapPage> stopsMap_;
    CSetupPage setup_;
    std::unique_ptr<CAboutPanel> about_;
    std::vector<PageEntry> table_;
    std::vector<CPanel*> visible_;   // by ascending z
    std::vector<gfx::Rect> dirty_;
    bool paintEnabled_ = true;
    CWidget* focus_ = nullptr;
    int cursorId_ = 0;
};

}  // namespace harmovel
