/*
 * Steps the value once on the press, then from a periodic timer until the release, a cancelled
 * press or destruction stops it. pressFrame is more than a picture number: Tick reads the
 * direction from it, 2 for down and 3 for up, while 4 and 5 mean that a limit was met and stepping
 * is over for this press. Two independent counters drive the repeat, one shortening the interval
 * and one doubling the increment.
 */
#include "toolkit/spin_button.h"

#include <cstdint>

#include "toolkit/frame_part.h"

namespace harmovel {

namespace {
constexpr int32_t kFirstRepeatTicks = 8;
// The step doubles when this many ticks have passed since the last doubling.
constexpr int32_t kAccelTicks = 30;
}  // namespace

CSpinButton::~CSpinButton() { StopRepeat(); }

bool CSpinButton::HitTest(int x, int y) const {
    const int64_t dx = x - (rect.left + GetWidth() / 2);
    const int64_t dy = y - (rect.top + GetHeight() / 2);
    // The ellipse equation multiplied out to avoid division, in 64 bits because the products grow
    // fast. With radii 10 and 20 the limit is 40000; a point 6 across and 16 down gives 14400 +
    // 25600, just on the edge and still a hit.
    return dx * dx * radiusYSquared + dy * dy * radiusXSquared <= int64_t(ellipseLimit);
}

void CSpinButton::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    paint::DrawFrameUnderClip(image, surface, pressed ? pressFrame : 1, rect, clip);
}

void CSpinButton::StopRepeat() {
    if (repeatTimer != 0 && timerHost_ != nullptr) timerHost_->StopTimer(repeatTimer);
    repeatTimer = 0;
    timerHost_ = nullptr;
}

void CSpinButton::OnLButtonDown(unsigned /*flags*/, int /*x*/, int y) {
    if (!enabled) return;
    pressed = true;
    // Here y is local to the control, unlike in HitTest, which subtracts the rectangle's corner.
    // The exact middle counts as the upper half.
    if (y > GetHeight() / 2) {
        // Chosen before the step, from the old value: a step that arrives at the minimum still
        // shows 2.
        pressFrame = value > min ? 2 : 4;
        SetValue(value - increment);
    } else {
        pressFrame = value < max ? 3 : 5;
        SetValue(value + increment);
    }
    // At a limit the value does not change, so SetValue repaints nothing: show the frame here.
    Invalidate();
    NotifyCommit();  // also when the value stayed

    // A second press without a release between must not leave the first timer running.
    StopRepeat();
    increment = 1.0f;
    repeatInterval = kFirstRepeatTicks;
    tickCount = 1;
    accelCount = 1;
    if (platform::Host* host = GetHost()) {
        timerHost_ = host;
        repeatTimer = host->StartTimer(kTickMs, platform::TimerKind::kPeriodic, [this] { Tick(); });
    }
}

void CSpinButton::Tick() {
    const int32_t t = tickCount++;
    // Steps fall on ticks 8, 12, 14, 15 and then every tick.
    if (t == repeatInterval) {
        const int32_t frameBefore = pressFrame;
        if (pressFrame == 2) {
            // The limit is noticed one repeat after it is reached; that repeat still commits, and
            // later ones do nothing though the timer runs on.
            if (value <= min) pressFrame = 4;
            SetValue(value - increment);
            NotifyCommit();
        } else if (pressFrame == 3) {
            if (value >= max) pressFrame = 5;
            SetValue(value + increment);
            NotifyCommit();
        }
        if (pressFrame != frameBefore) Invalidate();  // the limit frame
        // Stops at 1, since an interval of 0 would never equal t, which starts at 1.
        if (repeatInterval > 1) repeatInterval /= 2;
        tickCount = 1;
    }
    const int32_t a = accelCount++;
    // First true on tick 31, after that tick's step, so the doubled increment counts from tick 32.
    if (a > kAccelTicks) {
        accelCount = 1;
        increment *= 2.0f;
    }
}

void CSpinButton::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
    // Repeating ends with the release even on a button disabled meanwhile.
    StopRepeat();
    if (!enabled) return;
    pressed = false;
    increment = 1.0f;
    Invalidate();
}

void CSpinButton::CancelPress() {
    StopRepeat();
    increment = 1.0f;
    CPushButton::CancelPress();
}

void CSpinButton::SetStep(float v) { increment = v; }

float CSpinButton::GetStep() const { return increment; }

void CSpinButton::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int x, int y, int32_t stackKey,
                        int32_t radiusX, int32_t radiusY, float stepBy, int32_t controlTag) {
    radiusXSquared = radiusX * radiusX;
    radiusYSquared = radiusY * radiusY;
    ellipseLimit = radiusXSquared * radiusYSquared;
    increment = stepBy;
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

}  // namespace harmovel
