#pragma once
// The root of every visual element: geometry, stacking key, four state flags and the virtual
// operations through which a container draws, hit-tests and feeds input to its children.
// Two levels only: the window keeps pages (CPanel), a page keeps controls (CControl).
#include <cstdint>

#include "gfx/geometry.h"
#include "gfx/surface.h"

namespace harmovel {

class CWidget {
  public:
    CWidget() = default;
    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;

    // Slot order is fixed; subclasses append their own operations after these.
    virtual ~CWidget() = default;
    virtual void Create(const gfx::Rect& r, int32_t stackKey);
    virtual bool HitTest(int x, int y) const;
    // `surface` is in the parent's coordinates; `clip` lies inside rect already. While a page
    // composes, the surface's clip is the repainted area: a widget that narrows it restores it.
    virtual void Draw(gfx::Surface& surface, const gfx::Rect& clip);
    virtual void Invalidate();
    virtual void Enable();
    // Disabling cancels a press: the release will not reach a disabled widget.
    virtual void Disable();
    // Ends a press that will get no release (the widget or its page is being disabled); widgets
    // with more state in a press (a sounding key, a repeat) end that too.
    virtual void CancelPress();
    virtual void MoveTo(int x, int y);
    virtual void SetZ(int32_t stackKey);
    virtual int GetLeft() const;
    virtual int GetTop() const;
    virtual int GetZ() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual gfx::Rect GetRect() const;
    virtual void SetFocus();
    virtual void KillFocus();
    // Mouse points are local to the widget; flags are the platform's mouse-key word.
    virtual void OnMouseMove(unsigned flags, int x, int y);
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnLButtonUp(unsigned flags, int x, int y);
    virtual void OnLButtonDblClk(unsigned flags, int x, int y);
    virtual void OnRButtonDown(unsigned flags, int x, int y);
    virtual void OnRButtonUp(unsigned flags, int x, int y);
    // After a left release that ends inside the widget.
    virtual void OnClick();
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual void OnChar(unsigned character, unsigned repeat, unsigned flags);

    // The flags are read here and changed only through the operations above (and Show/Hide).
    bool IsPressed() const { return pressed; }
    bool IsFocused() const { return focused; }
    bool IsShown() const { return shown; }
    bool IsEnabled() const { return enabled; }

  protected:
    // Position in the parent's coordinates (window client for a page, page-local for a
    // control); right and bottom exclusive.
    gfx::Rect rect{};
    // Smaller is nearer the front: hit-tested first, painted last.
    int32_t z = 0;
    // A press was delivered here; the container sends the release and the moves back to it.
    bool pressed = false;
    bool focused = false;
    // Set by Show, cleared by Hide; AddChild leaves it alone.
    bool shown = false;
    // When clear the widget ignores input; it is still drawn.
    bool enabled = true;
};

}  // namespace harmovel
