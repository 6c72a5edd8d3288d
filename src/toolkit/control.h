#pragma once
// The base of every widget inside a page: an owner page to repaint through and report to, an
// optional picture, a value clamped to [min, max] with a step, and the tag that names the
// control in every report. Reports only travel upwards: control -> page -> window.
//
// Reaching the platform: a control gets timers, popup menus, the cursor and mouse capture from
// GetHost(), which asks the owner page, which asks its window (CPanelOwner::GetHost). There is
// no other way in; a control without an owner (or a window without a host) gets nullptr and
// must then do without. Popup menus take window client coordinates: ClientPoint converts.
#include <cstdint>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "toolkit/widget.h"

namespace harmovel {

namespace platform {
class Host;
}

class CPanel;
class CMaskedBitmap;

class CControl : public CWidget {
  public:
    // Widget overrides: both go to the owner.
    void Invalidate() override;
    void SetZ(int32_t stackKey) override;

    using CWidget::Create;
    virtual void Create(CPanel* ownerPage, CMaskedBitmap* picture, const gfx::Rect& r,
                        int32_t stackKey, int32_t controlTag);
    // A rectangle in the owner's coordinates.
    virtual void InvalidateRect(const gfx::Rect& r);
    // Clamps, stores, repaints and reports a change even when the value stays the same.
    virtual void SetValueForce(float v);
    virtual void SetImage(CMaskedBitmap* picture);
    // Clamps; false and nothing else when that equals the current value; otherwise stores,
    // repaints and reports a change. Program-set values never commit.
    virtual bool SetValue(float v);
    virtual void SetMax(float v);
    virtual void SetMin(float v);
    virtual void SetStep(float v);
    virtual void SetTag(int32_t t);
    virtual float GetValue() const;
    virtual float GetMax() const;
    virtual float GetMin() const;
    virtual float GetStep() const;
    virtual int32_t GetTag() const;
    // Into / out of the owner's child list, repainting only when that changed the list.
    virtual void Show();
    virtual void Hide();
    virtual void NotifyZChanged();
    virtual void RequestFocus();
    virtual void NotifyClicked();
    virtual void NotifyChanged();
    virtual void NotifyHover(unsigned flags, int x, int y);
    virtual void NotifyLButtonDown(unsigned flags, int x, int y);
    virtual void NotifyLButtonUp(unsigned flags, int x, int y);
    virtual void NotifyDblClk(unsigned flags, int x, int y);
    virtual void NotifyRButtonDown(unsigned flags, int x, int y);
    virtual void NotifyRButtonUp(unsigned flags, int x, int y);

    // Upper bound first, then lower: with min > max the result is min.
    float Clamp(float v) const;
    // For a page that sets its controls up before it is on screen: the value (clamped), and
    // the range with it, with no repaint and no report, since the window may not have its
    // other pages yet. Not for controls whose SetValue keeps more state (the fader).
    void Preset(float v);
    void Preset(float v, float minimum, float maximum);
    // Show for a page attaching its controls while it builds itself: nothing of it is on
    // screen yet, so nothing is repainted.
    void Attach();
    CPanel* GetOwner() const { return owner; }
    CMaskedBitmap* GetImage() const { return image; }

    // The platform, through owner page and window; nullptr when either is missing.
    platform::Host* GetHost() const;
    // A control-local point in window client coordinates (for popup menus).
    gfx::Point ClientPoint(int x, int y) const;

    // A frame of this colour drawn round the control (a value that differs in a comparison);
    // kNoColour for none. The controls that show it draw it last (DrawMark).
    void SetMark(gfx::Colour colour);
    gfx::Colour GetMark() const { return mark; }
    static constexpr int kMarkWidth = 2;

  protected:
    void DrawMark(gfx::Surface& surface) const;
    gfx::Colour mark = gfx::kNoColour;
    // Bodies several concrete widgets share, by name.
    void HoverReport(unsigned flags, int x, int y);  // as OnMouseMove
    void PressMark();                                // as OnLButtonDown
    void ClickReport();                              // as OnClick
    void FocusRequest();                             // as SetFocus
    // The edit is the user's: the window sends it to the organ when linked.
    void NotifyCommit();
    // Rectangle at (x, y) of one frame of `picture`.
    void SetupFromImage(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                        int32_t controlTag);
    // Stores v, repaints and reports; for overrides of SetValue that keep extra state.
    void StoreValue(float v);

    CPanel* owner = nullptr;         // not owned
    CMaskedBitmap* image = nullptr;  // not owned; may stay null
    float value = 0.0f;
    float min = 0.0f;
    float max = 100.0f;
    // Quantum for the subclasses that compute a value from a pointer position.
    float step = 1.0f;
    int32_t tag = 0;
};

}  // namespace harmovel
