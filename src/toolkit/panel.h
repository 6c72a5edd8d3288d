#pragma once
// A page: a rectangle of the window and a list of controls sorted by z, painted over an
// optional background picture (black where it has none). It routes the window's mouse input
// to its controls and passes every control report on to its window unchanged.
#include <cstdint>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "toolkit/widget.h"

namespace harmovel {

namespace platform {
class Host;
}

class CPanel;
class CControl;
class CMaskedBitmap;

// The window side of a page (the console; a recording owner in tests). Rectangles are in
// window client coordinates.
class CPanelOwner {
  public:
    virtual ~CPanelOwner() = default;
    // Composes and shows the rectangle at once.
    virtual void RepaintRect(const gfx::Rect& r) = 0;
    // Sorted insert into the window's page list (same rule as CPanel::AddChild); false when
    // already there.
    virtual bool AddPage(CPanel* page) = 0;
    virtual bool RemovePage(CPanel* page) = 0;
    virtual void ResortPage(CPanel* page) = 0;
    // Kills the focus of the current focus control, if any, then makes `control` the focus.
    virtual void SetFocusControl(CWidget* control) = 0;
    virtual CWidget* GetFocusControl() const = 0;
    // Timers, popup menus, cursor and capture for the widgets; may be nullptr.
    virtual platform::Host* GetHost() const = 0;

    // Control reports, by tag. What a press, a click or a right click means is the page's to
    // raise in its own terms (its typed events); a window that wants the reports by tag as well
    // (the status line, a recording owner in tests) overrides these.
    virtual void OnChildChanged(int32_t tag) = 0;
    virtual void OnChildClicked(int32_t /*tag*/) {}
    virtual void OnChildLButtonDown(int32_t /*tag*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnChildLButtonUp(int32_t /*tag*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnChildDblClk(int32_t /*tag*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnChildHover(int32_t tag, unsigned flags, int x, int y) = 0;
    virtual void OnChildRButton(int32_t /*tag*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}
    // A commit is the page's to raise in its own terms (its typed events); a window that
    // routes by tag may hear of it too.
    virtual void OnChildCommit(int32_t /*tag*/) {}
    virtual void OnNoteOn(int32_t tag, int note) = 0;
    virtual void OnNoteOff(int32_t tag, int note) = 0;
};

class CPanel : public CWidget {
  public:
    CPanelOwner* window = nullptr;        // not owned
    // Page-sized, made only for a page whose left edge lies off the window: any other draws
    // straight into the window's rows.
    gfx::Surface surface;
    CMaskedBitmap* background = nullptr;  // not owned; may be null
    // Visible controls by ascending z: the front is at the head. Not owned.
    std::vector<CWidget*> children;

    // False when already in the list. Inserted before the first child with z >= its own, so
    // among equal keys the newest is in front.
    bool AddChild(CWidget* child);
    bool RemoveChild(CWidget* child);

    // Draw takes `target` and `clip` in window coordinates.
    void Draw(gfx::Surface& target, const gfx::Rect& clip) override;
    void SetZ(int32_t stackKey) override;
    // Cancels the press of every child (but the one usable while disabled, which still gets
    // its release) and of the page.
    void CancelPress() override;
    // Mouse points are page coordinates.
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnRButtonUp(unsigned flags, int x, int y) override;

    using CWidget::Create;
    // Stores the window, background, rectangle and z, then runs
    // BuildChildren, InitChildren and AttachChildren.
    virtual void Create(CPanelOwner* owner, CMaskedBitmap* picture, const gfx::Rect& r,
                        int32_t stackKey);
    // Hooks for the views.
    virtual void BuildChildren();
    virtual void InitChildren();
    virtual void AttachChildren();
    virtual void DetachChildren();
    // A rectangle in page coordinates, repainted in the window at once.
    virtual void InvalidateRect(const gfx::Rect& r);
    virtual void Show();
    virtual void Hide();
    virtual void NotifyZChanged();
    virtual void OnChildZChanged(CWidget* child);
    virtual void OnChildFocus(CWidget* child);
    virtual void OnChildChanged(int32_t tag);
    virtual void OnChildClicked(int32_t tag);
    virtual void OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y);
    virtual void OnChildLButtonUp(int32_t tag, unsigned flags, int x, int y);
    virtual void OnChildDblClk(int32_t tag, unsigned flags, int x, int y);
    virtual void OnChildHover(int32_t tag, unsigned flags, int x, int y);
    virtual void OnChildRButton(int32_t tag, unsigned flags, int x, int y);
    virtual void OnChildCommit(int32_t tag);
    virtual void OnNoteOn(int32_t tag, int note);
    virtual void OnNoteOff(int32_t tag, int note);

    platform::Host* GetHost() const { return window ? window->GetHost() : nullptr; }
    bool Contains(const CWidget* child) const;
    // A disabled page still passes input to this one child (the console's Link switch, which
    // must be able to end a link attempt); nullptr for none.
    void SetUsableWhileDisabled(CWidget* child) { usableWhileDisabled_ = child; }
    // The page's control with this tag, or nullptr. This finds the controls now on the page;
    // pages that keep hidden controls override it to find those too.
    virtual CControl* FindControl(int32_t tag);

  private:
    CWidget* FirstHit(int x, int y) const;
    // The background and the children over `r` of `page`, in page coordinates.
    void Compose(gfx::Surface& page, const gfx::Rect& r);
    // Whether input for `child` gets through: every child of an enabled page, only the usable
    // one of a disabled page.
    bool Passes(const CWidget* child) const { return enabled || (child && child == usableWhileDisabled_); }

    CWidget* usableWhileDisabled_ = nullptr;
};

}  // namespace harmovel
