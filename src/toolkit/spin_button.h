#pragma once
// An up/down button with an elliptical hit area. A press steps the value once (upper half up,
// lower half down) and commits; while held it repeats on a 30 ms host timer, sooner each time
// (after 8 ticks, then 4, 2, then every tick) and with the step doubling every 31 ticks.
#include <cstdint>

#include "platform/host.h"
#include "toolkit/push_button.h"

namespace harmovel {

class CSpinButton : public CPushButton {
  public:
    static constexpr int kTickMs = 30;

    int32_t radiusXSquared = 0;
    int32_t radiusYSquared = 0;
    int32_t ellipseLimit = 0;  // radiusXSquared * radiusYSquared
    // Added or subtracted per step; stands in for the control's step.
    float increment = 1.0f;
    // Shown while pressed: 2 lower half, 3 upper half, 4 lower at the minimum, 5 upper at the
    // maximum.
    int32_t pressFrame = 1;
    platform::TimerId repeatTimer = 0;  // 0 while not repeating
    int32_t repeatInterval = 0;         // ticks between two repeated steps
    int32_t tickCount = 0;              // ticks since the last repeated step, from 1
    int32_t accelCount = 0;             // ticks since the step last doubled, from 1

    CSpinButton() = default;
    ~CSpinButton() override;

    bool HitTest(int x, int y) const override;
    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    // The repeat ends with the press.
    void CancelPress() override;
    void SetStep(float v) override;
    float GetStep() const override;

    using CPushButton::Setup;
    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                       int32_t radiusX, int32_t radiusY, float stepBy, int32_t controlTag);

    bool IsRepeating() const { return repeatTimer != 0; }
    // One 30 ms repeat tick while held.
    void Tick();

  private:
    void StopRepeat();
    platform::Host* timerHost_ = nullptr;  // the host the running timer belongs to
};

}  // namespace harmovel
