/*
 * Keeps the child widgets in one list ordered by z and uses it in both directions: painting walks
 * it from back to front, while hit tests walk it from the head so that the frontmost child wins.
 * Window coordinates become page coordinates when drawing, and page coordinates become child
 * coordinates when mouse input is passed on. A press ties the mouse handlers together: the
 * button-down goes to the child hit, and later moves and the release find their target through
 * that child's own IsPressed(). Create supplies the window that repaints, focus changes and
 * reports go to; while there is none, they are silently dropped.
 */
#include "toolkit/panel.h"

#include <algorithm>

#include "gfx/blit.h"
#include "gfx/draw.h"
#include "platform/host.h"
#include "toolkit/control.h"
#include "toolkit/masked_bitmap.h"

namespace harmovel {

bool CPanel::Contains(const CWidget* child) const {
    return std::find(children.begin(), children.end(), child) != children.end();
}

bool CPanel::AddChild(CWidget* child) {
    if (child == nullptr || Contains(child)) return false;
    // This search relies on the list being sorted. With keys 1, 3, 5, a new child of key 3 stops
    // at the existing 3 and goes in before it, giving 1, new 3, old 3, 5. A key past the last one
    // yields end(), so the child is appended at the back.
    auto at = std::find_if(children.begin(), children.end(),
                           [&](const CWidget* c) { return c->GetZ() >= child->GetZ(); });
    children.insert(at, child);
    return true;
}

bool CPanel::RemoveChild(CWidget* child) {
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return false;
    children.erase(it);
    return true;
}

void CPanel::Draw(gfx::Surface& target, const gfx::Rect& clip) {
    const gfx::Rect area = gfx::Intersect(rect, clip);
    if (area.empty()) return;
    // The visible part moves from window to page coordinates. For a page at (100, 50), an area
    // starting at (120, 60) becomes an r starting at (20, 10).
    const gfx::Rect r = area.Offset(-rect.left, -rect.top);
    // Drawn straight into the target, in page coordinates (a band of the window's rows holds
    // the page's rows on it); only a page whose left edge lies off the target (a window
    // narrower than the page) draws into a surface of its own first.
    gfx::Surface page = gfx::Surface::Region(target, rect);
    if (!page.empty()) {
        Compose(page, r);
        return;
    }
    if (surface.empty()) surface.Resize(std::max(rect.width(), 0), std::max(rect.height(), 0));
    Compose(surface, r);
    gfx::CopyOpaque(target, {area.left, area.top}, surface, r);
}

// Only r is rebuilt, so nothing a child draws beyond it can show. What the background does not
// cover is black.
void CPanel::Compose(gfx::Surface& page, const gfx::Rect& r) {
    page.SetClip(r);
    gfx::Rect covered{};
    // If there is no picture or DrawPart returns false, covered stays empty and the whole of r is
    // filled black below.
    if (background && background->DrawPart(page, r, r.left, r.top))
        covered = gfx::Intersect(r, {0, 0, background->GetFrameWidth(), background->GetFrameHeight()});
    for (const gfx::Rect& bare : gfx::Subtract(r, covered)) gfx::FillRect(page, bare, gfx::kBlack);
    // Reverse order, because the head of the list is the front and has to be painted last.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CWidget* child = *it;
        const gfx::Rect part = gfx::Intersect(r, child->GetRect());
        if (!part.empty()) child->Draw(page, part);
    }
    page.ResetClip();
}

void CPanel::SetZ(int32_t stackKey) {
    if (stackKey == z) return;
    // The new key is stored before the window is told, so a resort that reads it sees the new
    // value; the repaint follows the resort to show the new stacking.
    z = stackKey;
    NotifyZChanged();
    if (window) window->RepaintRect(rect);
}

CWidget* CPanel::FirstHit(int x, int y) const {
    for (CWidget* child : children) {
        if (child->HitTest(x, y)) return child;
    }
    return nullptr;
}

void CPanel::CancelPress() {
    const std::vector<CWidget*> visit = children;
    for (CWidget* child : visit)
        if (child != usableWhileDisabled_) child->CancelPress();
    // The page stays pressed only if the exempt child is still held, since that child's release is
    // yet to come.
    pressed = usableWhileDisabled_ && usableWhileDisabled_->IsPressed();
}

// With the left button down, only a pressed child gets the move, even when the pointer has left
// it, so its local coordinates may be negative or beyond its size. The search ends at the first
// match even if Passes refuses it, so a blocked child still hides those behind it. Returning right
// after the call also means a handler may change the list without upsetting the loop.
void CPanel::OnMouseMove(unsigned flags, int x, int y) {
    const bool leftUp = (flags & platform::kMouseLeft) == 0;
    for (CWidget* child : children) {
        if ((leftUp && child->HitTest(x, y)) || child->IsPressed()) {
            if (Passes(child)) child->OnMouseMove(flags, x - child->GetLeft(), y - child->GetTop());
            return;
        }
    }
}

void CPanel::OnLButtonDown(unsigned flags, int x, int y) {
    CWidget* child = FirstHit(x, y);
    // Passes(nullptr) is false on a disabled page, so a press on its bare background is ignored.
    // On an enabled page such a press still marks the page as pressed.
    if (!enabled && !Passes(child)) return;
    pressed = true;
    if (child == nullptr) return;
    // Focus is requested before the press is delivered, and a child that already holds it is not
    // asked again.
    if (window == nullptr || window->GetFocusControl() != child) child->SetFocus();
    child->OnLButtonDown(flags, x - child->GetLeft(), y - child->GetTop());
}

void CPanel::OnLButtonUp(unsigned flags, int x, int y) {
    if (!enabled && !(usableWhileDisabled_ && usableWhileDisabled_->IsPressed())) return;
    pressed = false;
    // A copy: a click may show or hide controls of this very page.
    const std::vector<CWidget*> visit = children;
    for (CWidget* child : visit) {
        if (!child->IsPressed() || !Passes(child)) continue;
        child->OnLButtonUp(flags, x - child->GetLeft(), y - child->GetTop());
        // The click comes after the release, and only if the pointer is still over the child;
        // dragging off before letting go gives a release without a click.
        if (child->HitTest(x, y)) child->OnClick();
    }
}

// Unlike a press, a double click goes to each child under the point that may receive input, not
// just the frontmost.
void CPanel::OnLButtonDblClk(unsigned flags, int x, int y) {
    const std::vector<CWidget*> visit = children;
    for (CWidget* child : visit) {
        if (child->HitTest(x, y) && Passes(child)) {
            child->OnLButtonDblClk(flags, x - child->GetLeft(), y - child->GetTop());
        }
    }
}

void CPanel::OnRButtonDown(unsigned flags, int x, int y) {
    CWidget* child = FirstHit(x, y);
    if (!enabled && !Passes(child)) return;
    pressed = true;
    if (child == nullptr) return;
    if (window == nullptr || window->GetFocusControl() != child) child->SetFocus();
    child->OnRButtonDown(flags, x - child->GetLeft(), y - child->GetTop());
}

// The right button shares the pressed flags with the left. Its release reaches the pressed
// children wherever the pointer is, and no OnClick follows.
void CPanel::OnRButtonUp(unsigned flags, int x, int y) {
    if (!enabled && !(usableWhileDisabled_ && usableWhileDisabled_->IsPressed())) return;
    pressed = false;
    const std::vector<CWidget*> visit = children;
    for (CWidget* child : visit) {
        if (child->IsPressed() && Passes(child))
            child->OnRButtonUp(flags, x - child->GetLeft(), y - child->GetTop());
    }
}

void CPanel::Create(CPanelOwner* owner, CMaskedBitmap* picture, const gfx::Rect& r,
                    int32_t stackKey) {
    background = picture;
    window = owner;
    // The rectangle and window must be in place before the hooks run, so that views can use them
    // while building their children.
    CWidget::Create(r, stackKey);
    surface = gfx::Surface();  // made when a page off the target's corner first draws
    BuildChildren();
    InitChildren();
    AttachChildren();
}

void CPanel::BuildChildren() {}
void CPanel::InitChildren() {}
void CPanel::AttachChildren() {}
void CPanel::DetachChildren() {}

void CPanel::InvalidateRect(const gfx::Rect& r) {
    if (window) window->RepaintRect(r.Offset(rect.left, rect.top));
}

void CPanel::Show() {
    // AddPage returns false for a page already listed, so showing it again causes no repaint. The
    // shown flag is set after the repaint, and also when there is no window.
    if (window && window->AddPage(this)) window->RepaintRect(rect);
    shown = true;
}

void CPanel::Hide() {
    // The page leaves the window's list first, so the repaint composes what lies behind it.
    if (window && window->RemovePage(this)) window->RepaintRect(rect);
    shown = false;
}

void CPanel::NotifyZChanged() {
    if (window) window->ResortPage(this);
}

void CPanel::OnChildZChanged(CWidget* child) {
    // Only a listed child moves; a hidden one must not appear because its key changed.
    if (RemoveChild(child)) AddChild(child);
}

void CPanel::OnChildFocus(CWidget* child) {
    if (window) window->SetFocusControl(child);
}
void CPanel::OnChildChanged(int32_t tag) {
    if (window) window->OnChildChanged(tag);
}
void CPanel::OnChildClicked(int32_t tag) {
    if (window) window->OnChildClicked(tag);
}
void CPanel::OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y) {
    if (window) window->OnChildLButtonDown(tag, flags, x, y);
}
void CPanel::OnChildLButtonUp(int32_t tag, unsigned flags, int x, int y) {
    if (window) window->OnChildLButtonUp(tag, flags, x, y);
}
void CPanel::OnChildDblClk(int32_t tag, unsigned flags, int x, int y) {
    if (window) window->OnChildDblClk(tag, flags, x, y);
}
void CPanel::OnChildHover(int32_t tag, unsigned flags, int x, int y) {
    if (window) window->OnChildHover(tag, flags, x, y);
}
void CPanel::OnChildRButton(int32_t tag, unsigned flags, int x, int y) {
    if (window) window->OnChildRButton(tag, flags, x, y);
}
void CPanel::OnChildCommit(int32_t tag) {
    if (window) window->OnChildCommit(tag);
}
void CPanel::OnNoteOn(int32_t tag, int note) {
    if (window) window->OnNoteOn(tag, note);
}
void CPanel::OnNoteOff(int32_t tag, int note) {
    if (window) window->OnNoteOff(tag, note);
}

CControl* CPanel::FindControl(int32_t tag) {
    for (CWidget* w : children)
        if (auto* c = dynamic_cast<CControl*>(w); c && c->GetTag() == tag) return c;
    return nullptr;
}

}  // namespace harmovel
