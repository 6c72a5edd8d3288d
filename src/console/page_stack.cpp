/*
 * Keeps a fixed table of pages and a separate list of the visible ones by ascending z, where the
 * smallest z is frontmost: composing walks that list from its end, hit tests from its start.
 * Create gives the pages their owner and pictures and has to run before anything shows; Resize
 * afterwards only moves them. A repaint passes through Repaint and Paint to the host, which asks
 * for pixels through PaintRows, and Compose draws into them. Presses go to the frontmost page hit,
 * releases to the page that reports itself pressed, keys to the focus control.
 */
#include "console/page_stack.h"

#include <algorithm>
#include <utility>

#include "console/parameter_tags.h"
#include "gfx/draw.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

namespace {

// A view page's top-left corner, from the main page's.
constexpr int kViewAreaLeft = 27;
constexpr int kViewAreaTop = 118;

}  // namespace

// The table keeps plain pointers to the pages, so BuildTable runs only once every page member
// exists.
CPageStack::CPageStack(platform::Host& host)
    : host_(host),
      main_(std::make_unique<CMainPage>()),
      stopsMap_(std::make_unique<CStopsMapPage>()),
      setup_(SetupControls()),
      about_(std::make_unique<CAboutPanel>()) {
    BuildTable();
}

// Defined here, where the page classes are complete: the header only declares some of them, and a
// unique_ptr cannot delete an incomplete type.
CPageStack::~CPageStack() = default;

// The pages, front to back by z. The console page is always shown; a view page shows when the
// view selector picks its view; the About panel shows itself.
void CPageStack::BuildTable() {
    auto row = [this](CPanel& page, std::optional<resources::Picture> picture,
                      const gfx::Rect& rect, int32_t z, int view, PagePlacement placement,
                      bool userPage, bool shownAtStart) {
        PageEntry e;
        e.page = &page;
        e.picture = picture;
        e.rect = rect;
        e.z = z;
        e.view = view;
        e.placement = placement;
        e.userPage = userPage;
        e.shownAtStart = shownAtStart;
        table_.push_back(std::move(e));
    };
    using M = CMainPage;
    row(*main_, M::kPicture, M::kRect, M::kZ, M::kNoView, PagePlacement::kConsole, true, true);
    row(paramEdit_, CParamEditPage::kPicture, CParamEditPage::kRect, CParamEditPage::kZ, M::kViewParamEdit,
        PagePlacement::kViewArea, true, false);
    row(*stopsMap_, CStopsMapPage::kPicture, CStopsMapPage::kRect, CStopsMapPage::kZ, M::kViewStopsMap,
        PagePlacement::kViewArea, true, false);
    row(setup_, CSetupPage::kPicture, CSetupPage::kRect, CSetupPage::kZ, M::kViewSetup, PagePlacement::kViewArea,
        true, false);
    row(*about_, CAboutPanel::kPicture, CAboutPanel::kRect, CAboutPanel::kZ, M::kNoView, PagePlacement::kCentred,
        false, false);
}

void CPageStack::Create(CPanelOwner& owner, int cx, int cy) {
    // A negative size counts as zero, so the rectangle used for clipping never turns inside out.
    client_ = {0, 0, std::max(cx, 0), std::max(cy, 0)};
    for (PageEntry& e : table_) {
        CMaskedBitmap* picture = nullptr;
        if (e.picture) {
            e.background = std::make_unique<CMaskedBitmap>();
            e.background->Load(*e.picture);
            picture = e.background.get();
        }
        e.page->Create(&owner, picture, e.rect, e.z);
        if (e.shownAtStart) Add(e.page);
    }
    Layout(cx, cy);
}

void CPageStack::Resize(int cx, int cy) {
    client_ = {0, 0, std::max(cx, 0), std::max(cy, 0)};
    Layout(cx, cy);
    // Before Create there is no page to show: its end presents the first frame.
    if (!visible_.empty()) Repaint({0, 0, cx, cy});
}

void CPageStack::Layout(int cx, int cy) {
    // Rounding down keeps the step even when the client area is smaller than the console. With
    // 1000 by 700, mx is 110 + 5 = 115 and my is 67 + 20 = 87, which puts the view pages at 142,
    // 205.
    int mx = gfx::FloorDiv(cx - 780, 2) + 5;
    int my = gfx::FloorDiv(cy - 565, 2) + 20;
    for (PageEntry& e : table_) {
        switch (e.placement) {
            case PagePlacement::kConsole: e.page->MoveTo(mx, my); break;
            case PagePlacement::kViewArea: e.page->MoveTo(mx + kViewAreaLeft, my + kViewAreaTop); break;
            case PagePlacement::kCentred:
                e.page->MoveTo((cx - e.rect.width()) / 2, (cy - e.rect.height()) / 2);
                break;
        }
    }
}

CControl* CPageStack::FindControl(int32_t tag) {
    for (PageEntry& e : table_)
        if (CControl* c = e.page->FindControl(tag)) return c;
    return nullptr;
}

// ---- Painting -------------------------------------------------------------------------------

void CPageStack::Repaint(const gfx::Rect& r) {
    // A rectangle that arrives while painting is held is dropped, not queued: whoever holds
    // painting has to repaint the area afterwards, as SwitchView does.
    if (!paintEnabled_) return;
    if (!dirty_.empty() && gfx::Intersects(dirty_.front(), r))
        dirty_.front() = gfx::Union(dirty_.front(), r);
    else
        dirty_.insert(dirty_.begin(), r);
    while (!dirty_.empty()) {
        gfx::Rect head = dirty_.front();
        // Taken off the list before it is painted, so a Repaint reached from inside Present does
        // not paint this part again.
        dirty_.erase(dirty_.begin());
        Paint(head);
    }
}

void CPageStack::Paint(const gfx::Rect& r) {
    // Before Create the client area is empty, so nothing is presented.
    const gfx::Rect area = gfx::Intersect(r, client_);
    if (area.empty()) return;
    host_.Present(*this, {area.left, area.top, area.right, area.bottom});
}

void CPageStack::Compose(gfx::Surface& target, const gfx::Rect& area) const {
    // The parts of the area no page has covered yet. Each page takes its whole rectangle out of
    // them: for an area 100 wide, a page over the left 60 leaves the right 40, which ends up black
    // if no other page reaches it.
    std::vector<gfx::Rect> bare{area};
    for (auto it = visible_.rbegin(); it != visible_.rend(); ++it) {
        const gfx::Rect part = gfx::Intersect((*it)->GetRect(), area);
        if (part.empty()) continue;
        (*it)->Draw(target, part);
        std::vector<gfx::Rect> left;
        for (const gfx::Rect& b : bare)
            for (const gfx::Rect& rest : gfx::Subtract(b, part)) left.push_back(rest);
        bare = std::move(left);
    }
    for (const gfx::Rect& b : bare) gfx::FillRect(target, b, gfx::kBlack);
}

// The rows are the window's from rows.top on: drawn in the window's coordinates through a
// region of them that begins at the window's top.
void CPageStack::PaintRows(const platform::PixelRows& rows, const platform::Rect& area) {
    gfx::Surface held = gfx::Surface::Rows(rows.pixels, rows.width, rows.count);
    // If the rows start at 40, the region starts at -40 inside them, so window row 40 lands on the
    // first row held.
    gfx::Surface window = gfx::Surface::Region(held, {0, -rows.top, rows.width, client_.bottom - rows.top});
    const gfx::Rect part = gfx::Intersect({area.left, area.top, area.right, area.bottom}, window.bounds());
    if (!part.empty()) Compose(window, part);
}

gfx::Surface CPageStack::Picture() const {
    gfx::Surface picture(client_.width(), client_.height());
    if (!picture.empty()) Compose(picture, client_);
    return picture;
}

void CPageStack::RepaintAll() { Repaint(client_); }

// ---- Pages ----------------------------------------------------------------------------------

bool CPageStack::Add(CPanel* page) {
    if (std::find(visible_.begin(), visible_.end(), page) != visible_.end()) return false;
    // Goes in ahead of pages with an equal z, so among equals the one added last is in front.
    auto pos = std::find_if(visible_.begin(), visible_.end(),
                            [&](CPanel* p) { return p->GetZ() >= page->GetZ(); });
    visible_.insert(pos, page);
    return true;
}

bool CPageStack::Remove(CPanel* page) {
    auto it = std::find(visible_.begin(), visible_.end(), page);
    if (it == visible_.end()) return false;
    visible_.erase(it);
    return true;
}

// For a page whose z has changed: the list is not sorted again by itself. A page that is not
// visible stays out.
void CPageStack::Resort(CPanel* page) {
    if (Remove(page)) Add(page);
}

void CPageStack::SetUserPagesEnabled(bool enable) {
    for (PageEntry& e : table_)
        if (e.userPage) enable ? e.page->Enable() : e.page->Disable();
}

void CPageStack::SwitchView(int v) {
    // The pages change quietly; the view area is painted once, when all of them have.
    const bool wasPainting = paintEnabled_;
    paintEnabled_ = false;
    for (PageEntry& e : table_) {
        if (e.view == CMainPage::kNoView) continue;
        if (e.view == v)
            e.page->Show();
        else
            e.page->Hide();
    }
    // Put back as it was rather than switched on: if the caller was already holding painting, the
    // Repaint below is dropped too.
    paintEnabled_ = wasPainting;
    // The view area: where every view page lies.
    Repaint(paramEdit_.GetRect());
}

// ---- Input ----------------------------------------------------------------------------------

void CPageStack::SetFocus(CWidget* control) {
    if (focus_) focus_->KillFocus();
    focus_ = control;
}

CPanel* CPageStack::FirstPageHit(int x, int y) const {
    for (CPanel* p : visible_)
        if (p->HitTest(x, y)) return p;
    return nullptr;
}

CPanel* CPageStack::PressedPage() const {
    for (CPanel* p : visible_)
        if (p->IsPressed()) return p;
    return nullptr;
}

void CPageStack::LButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnLButtonDown(flags, x - p->GetLeft(), y - p->GetTop());
}

void CPageStack::LButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    // The pointer may have left the page since the press, so the page is found by its pressed
    // state and can get coordinates outside itself.
    if (CPanel* p = PressedPage()) p->OnLButtonUp(flags, x - p->GetLeft(), y - p->GetTop());
}

void CPageStack::LButtonDblClk(unsigned flags, int x, int y) {
    if (CPanel* p = FirstPageHit(x, y)) p->OnLButtonDblClk(flags, x - p->GetLeft(), y - p->GetTop());
}

void CPageStack::RButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnRButtonDown(flags, x - p->GetLeft(), y - p->GetTop());
}

void CPageStack::RButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    if (CPanel* p = PressedPage()) p->OnRButtonUp(flags, x - p->GetLeft(), y - p->GetTop());
}

void CPageStack::MouseMove(unsigned flags, int x, int y) {
    cursorId_ = 0;
    for (CPanel* p : visible_) {
        // Only the first page that is hit or pressed gets the move, so a drag can go on beyond its
        // page's edge.
        if (p->HitTest(x, y) || p->IsPressed()) {
            p->OnMouseMove(flags, x - p->GetLeft(), y - p->GetTop());
            break;
        }
    }
    host_.SetCursor(cursorId_);
}

void CPageStack::KeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (focus_) focus_->OnKeyDown(key, repeat, flags);
}

void CPageStack::Char(unsigned character, unsigned repeat, unsigned flags) {
    if (focus_) focus_->OnChar(character, repeat, flags);
}

}  // namespace harmovel
