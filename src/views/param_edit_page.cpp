/*
 * Runs a panel of parameter knobs whose rows line up one to one with the ParamKnobs table, plus
 * two curve displays computed from knob values. Changing the voice type swaps the left picture,
 * the gain range and the set of visible knobs. Knob changes arrive in OnChildChanged, which
 * applies the range rules and marks displays for redrawing. Commits arrive in OnChildCommit, which
 * sets bits in turned_. StoreVoice later reads those bits to decide which fields go back into the
 * record, while loading a voice or showing an organ value clears them. BuildChildren has to run
 * before the other methods that touch widgets, since it sets up the bitmaps and controls they use.
 */
#include "views/param_edit_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/rules.h"
#include "resources/fonts.h"
#include "views/param_edit_curves.h"

namespace harmovel {
namespace {

constexpr int32_t kSplitLineSize = 12;
constexpr uint32_t kLeftSingleLine = 0x24;
constexpr int kDisplayGap = 1;
constexpr float kScalingStep = 0.1f;

// By voice type 0..8: types 1..4 share one group.
using P = resources::Picture;
constexpr CParamEditPage::VoiceTypeLook kLooks[] = {
    {P::kParamLeftType0, 56, 72},     {P::kParamLeftTypes1To4, 60, 68},
    {P::kParamLeftTypes1To4, 60, 68}, {P::kParamLeftTypes1To4, 60, 68},
    {P::kParamLeftTypes1To4, 60, 68}, {P::kParamLeftType5, 60, 68},
    {P::kParamLeftType6, 60, 68},     {P::kParamLeftType7, 60, 68},
    {P::kParamLeftType8, 60, 68},
};
// LookOf indexes kLooks directly by voice type, so a new type without its own row must fail to
// compile.
static_assert(std::size(kLooks) == kLastVoiceType + 1);

// The mask has 32 bits, so a field's enumerator must stay below 32 for the shift to be defined.
constexpr uint32_t Bit(VoiceField f) { return 1u << unsigned(f); }

// Drops the fraction toward zero, so a knob standing at 64.9 counts as 64.
int Truncated(float v) { return static_cast<int>(v); }

}  // namespace

// Null for a negative type or one above 8; AttachChildren then leaves the picture and gain range
// as they were.
const CParamEditPage::VoiceTypeLook* CParamEditPage::LookOf(int t) {
    return t >= 0 && t <= kLastVoiceType ? &kLooks[t] : nullptr;
}

// The row is valid both in ParamKnobs() and in knobs_; -1 means the tag belongs to no knob.
int CParamEditPage::RowOf(int32_t tag) const {
    const auto knobs = ParamKnobs();
    for (size_t i = 0; i < knobs.size(); ++i)
        if (knobs[i].tag == tag) return int(i);
    return -1;
}

// Null for a tag outside the table. Several methods here dereference the result unchecked, for the
// key-range, gain, windchest and router tags, so those rows must stay in the table.
CKnob* CParamEditPage::Knob(int32_t tag) {
    const int row = RowOf(tag);
    return row < 0 ? nullptr : &knobs_[size_t(row)];
}

const CKnob* CParamEditPage::Knob(int32_t tag) const {
    const int row = RowOf(tag);
    return row < 0 ? nullptr : &knobs_[size_t(row)];
}

CControl* CParamEditPage::FindControl(int32_t tag) {
    switch (tag) {
        case kTagLeftPicture:
            return &leftPicture_;
        case kTagRightPicture:
            return &rightPicture_;
        case kTagScalingCurve:
            return &scaling_;
        case kTagWindchestCurve:
            return &windchest_;
        case kTagSplitLine:
            return &splitLine_;
        default:
            return Knob(tag);
    }
}

bool CParamEditPage::KnobHeld() const {
    return std::any_of(knobs_.begin(), knobs_.end(), [](const CKnob& k) { return k.IsPressed(); });
}

CKnob* CParamEditPage::KnobOf(VoiceField field) {
    const ParamKnob* k = FindParamKnobOf(field);
    return k ? Knob(k->tag) : nullptr;
}

float CParamEditPage::KnobValue(int32_t tag) const {
    const CKnob* k = Knob(tag);
    return k ? k->GetValue() : 0.0f;
}

// A picture's index in kLeftPictures or kRightPictures is also its bitmap's index, because
// BuildChildren loads them in that same order.
CMaskedBitmap* CParamEditPage::PictureBitmap(resources::Picture picture) {
    for (size_t i = 0; i < kLeftPictures.size(); ++i)
        if (kLeftPictures[i] == picture) return &leftBitmaps_[i];
    for (size_t i = 0; i < kRightPictures.size(); ++i)
        if (kRightPictures[i] == picture) return &rightBitmaps_[i];
    if (picture == kLargeKnobPicture) return &largeKnob_;
    if (picture == kSmallKnobPicture) return &smallKnob_;
    return nullptr;
}

// ---- hooks

void CParamEditPage::BuildChildren() {
    // The bitmaps are loaded before the widgets are given pointers to them. They are members
    // declared ahead of the widgets, so they also outlive them on destruction.
    largeKnob_.Load(kLargeKnobPicture);
    smallKnob_.Load(kSmallKnobPicture);
    for (size_t i = 0; i < kLeftPictures.size(); ++i) leftBitmaps_[i].Load(kLeftPictures[i]);
    for (size_t i = 0; i < kRightPictures.size(); ++i) rightBitmaps_[i].Load(kRightPictures[i]);

    const int w = GetWidth();
    const int h = GetHeight();
    leftPicture_.Create(this, PictureBitmap(kFirstLeftPicture), {0, 0, kLeftPictureWidth, h},
                        kPictureZ, kTagLeftPicture);
    rightPicture_.Create(this, PictureBitmap(kRightPictureAntiphonal), {kLeftPictureWidth, 0, w, h},
                         kPictureZ, kTagRightPicture);

    const auto knobs = ParamKnobs();
    for (size_t i = 0; i < knobs.size(); ++i) {
        const ParamKnob& k = knobs[i];
        const bool large = k.size == ParamKnob::kLarge;
        knobs_[i].Setup(this, large ? &largeKnob_ : &smallKnob_, k.place.x, k.place.y, kWidgetZ,
                        large ? kLargeKnobRadius : kSmallKnobRadius, {0, 0}, k.tag);
    }
    scaling_.Setup(this, kScalingRect, kWidgetZ, kScalingColumns, kDisplayGap, kDisplayColour,
                   kDisplayColour, kTagScalingCurve);
    windchest_.Setup(this, kWindchestRect, kWidgetZ, kWindchestColumns, kDisplayGap, kDisplayColour,
                     kWindchestCurveColour, kTagWindchestCurve);
    splitLine_.Setup(this, kSplitLineRect, kWidgetZ,
                     {.face = std::string(resources::kFaceEfx812),
                      .pointSize = kSplitLineSize,
                      .format = kLeftSingleLine,
                      .textColour = kDisplayColour},
                     kTagSplitLine);
}

void CParamEditPage::InitChildren() {
    // Range and step go in before the start value, so that the value is set against the knob's own
    // limits.
    const auto knobs = ParamKnobs();
    for (size_t i = 0; i < knobs.size(); ++i) {
        const ParamKnob& k = knobs[i];
        CKnob& knob = knobs_[i];
        knob.SetMin(k.min);
        knob.SetMax(k.max);
        knob.SetStep(k.step);
        knob.SetValue(k.initial);
    }
    scaling_.SetMin(0.0f);
    scaling_.SetMax(kScalingTop);
    scaling_.SetStep(kScalingStep);
    windchest_.SetMin(0.0f);
    windchest_.SetMax(kWindchestTop);
    windchest_.SetTool(CNoteGraph::kToolNone);
    splitLine_.SetText(std::string(kSplitLineLength, ' '));
    // Both displays show the start values, whatever order the knobs were set in.
    ShowScalingFromKnobs();
    ShowWindchestFromKnobs();
    // Start values are not the user's, so nothing counts as turned yet.
    turned_ = 0;
}

void CParamEditPage::DetachChildren() {
    leftPicture_.Hide();
    rightPicture_.Hide();
    for (CKnob& k : knobs_) k.Hide();
    scaling_.Hide();
    windchest_.Hide();
    splitLine_.Hide();
}

void CParamEditPage::AttachChildren() {
    // Hiding everything first matters because knobs share places: pan, harmonic base, detune and
    // frequency skew all sit at (58, 247). A knob left over from the previous type would overlap
    // the new one.
    DetachChildren();
    if (const VoiceTypeLook* look = LookOf(voiceType)) {
        leftPicture_.SetImage(PictureBitmap(look->leftPicture));
        // Type 0 allows a gain of 56 to 72, the other types in the table 60 to 68. The range
        // changes here, before LoadVoice sets the new voice's gain.
        CKnob* gain = Knob(kTagColorGain);
        gain->SetMin(look->gainMin);
        gain->SetMax(look->gainMax);
    }
    const auto knobs = ParamKnobs();
    for (size_t i = 0; i < knobs.size(); ++i)
        if (knobs[i].OfferedFor(voiceType)) knobs_[i].Show();
    leftPicture_.Show();
    rightPicture_.Show();
    scaling_.Show();
    windchest_.Show();
    splitLine_.Show();
}

void CParamEditPage::SetVoiceType(int32_t t) {
    // AttachChildren reads voiceType, so the type is stored before the call.
    voiceType = t;
    AttachChildren();
}

// ---- dependent knobs and displays

void CParamEditPage::OnChildChanged(int32_t tag) {
    // A rule may set other knobs, whose reports come back here before this one is done; the
    // displays are redrawn once, when the outermost report has been handled.
    ++updateDepth_;
    switch (tag) {
        case kTagKeyRangeLow:
        case kTagKeyRangeUp: {
            // The rule gets both limits as shown and the field that moved. A knob is set again
            // only where the rule's answer differs, so an accepted turn causes no further change.
            const KeyRange shown{Truncated(KnobValue(kTagKeyRangeLow)),
                                 Truncated(KnobValue(kTagKeyRangeUp))};
            const KeyRange kept =
                ApplyKeyRangeRule(tag == kTagKeyRangeLow ? kKeyRangeLow : kKeyRangeUp, shown);
            // Only the knob that moved is set back: the other one bounds it.
            if (kept.low != shown.low) Knob(kTagKeyRangeLow)->SetValue(float(kept.low));
            if (kept.up != shown.up) Knob(kTagKeyRangeUp)->SetValue(float(kept.up));
            break;
        }
        case kTagHighRescale:
        case kTagLowRescale:
            scalingPending_ = true;
            break;
        case kTagWindchest:
            // Width comes before centre: the centre limits are computed from the width knob, which
            // the first call may just have requantised.
            AdaptWidthRange();
            AdaptCentreRange();
            windchestPending_ = true;
            break;
        case kTagRouterWidth:
            // The width's own limits depend on the windchest mode, so a width turn only needs the
            // centre range worked out again.
            AdaptCentreRange();
            windchestPending_ = true;
            break;
        case kTagRouterCenter:
            windchestPending_ = true;
            break;
        default:
            break;
    }
    CPanel::OnChildChanged(tag);
    // If a windchest turn forces the width, the width's report runs at depth 2, leaves its flags
    // set and returns here with depth 1. The windchest report then brings the depth to 0 and does
    // the repainting once for both.
    if (--updateDepth_ > 0) return;
    if (centrePending_) Knob(kTagRouterCenter)->Invalidate();
    if (scalingPending_) ShowScalingFromKnobs();
    if (windchestPending_) ShowWindchestFromKnobs();
    centrePending_ = scalingPending_ = windchestPending_ = false;
}

// Takes the limits from the windchest mode and the current width; when the rule returns none, the
// knob keeps its range and step.
void CParamEditPage::AdaptWidthRange() {
    CKnob& width = *Knob(kTagRouterWidth);
    const auto limits =
        RouterWidthLimits(Truncated(KnobValue(kTagWindchest)), Truncated(width.GetValue()));
    if (!limits) return;
    // Step and range are all in place before the forced set below, which relies on the new step.
    width.SetStep(float(limits->step));
    width.SetMin(float(limits->min));
    width.SetMax(float(limits->max));
    // An odd band round a centre: the width is quantised to the new step.
    if (limits->forceValue) width.SetValueForce(width.GetValue());
}

void CParamEditPage::AdaptCentreRange() {
    CKnob& centre = *Knob(kTagRouterCenter);
    const auto limits =
        RouterCenterLimits(Truncated(KnobValue(kTagWindchest)),
                           Truncated(KnobValue(kTagRouterWidth)), Truncated(centre.GetValue()));
    if (!limits) return;
    centre.SetMin(float(limits->min));
    centre.SetMax(float(limits->max));
    // Its dial shows the new range: repainted once the report is handled.
    centrePending_ = true;
}

void CParamEditPage::ShowScalingFromKnobs() {
    // A knob at 64 means no rescaling. With low at 64 and high at 72 the curve gets 0 and 8: flat
    // at 8 up to column 35, then rising by 1/3 a column to 16 at column 59.
    ShowScalingCurve(Truncated(KnobValue(kTagLowRescale)) - 64,
                     Truncated(KnobValue(kTagHighRescale)) - 64);
}

void CParamEditPage::ShowWindchestFromKnobs() {
    ShowWindchestCurve(Truncated(KnobValue(kTagWindchest)), Truncated(KnobValue(kTagRouterWidth)),
                       Truncated(KnobValue(kTagRouterCenter)));
}

void CParamEditPage::ShowScalingCurve(int low, int high) {
    const auto curve = ScalingCurve(low, high);
    const auto shown = scaling_.ColumnValues();
    // The same curve again draws the same pixels: no repaint.
    if (std::equal(curve.begin(), curve.end(), shown.begin())) return;
    // The copy writes straight into the display's own columns, so the display must have been set
    // up with as many columns as the curve has, and needs the explicit repaint afterwards.
    std::copy(curve.begin(), curve.end(), shown.begin());
    scaling_.Invalidate();
}

void CParamEditPage::ShowWindchestCurve(int mode, int width, int centre) {
    const auto curve = WindchestCurve(mode, width, centre);
    const auto shown = windchest_.ColumnValues();
    if (std::equal(curve.begin(), curve.end(), shown.begin())) return;
    std::copy(curve.begin(), curve.end(), shown.begin());
    windchest_.Invalidate();
}

void CParamEditPage::SetAntiphonalOutputs(bool antiphonal) {
    rightPicture_.SetImage(
        PictureBitmap(antiphonal ? kRightPictureAntiphonal : kRightPicturePlain));
    rightPicture_.Invalidate();
    // Without antiphonal outputs the knob stops at mode 5; modes 6 and 7, for which WindchestCurve
    // draws nothing, become reachable only with them.
    Knob(kTagWindchest)->SetMax(float(antiphonal ? kLastWindchestAntiphonal : kLastWindchestPlain));
}

void CParamEditPage::ShowSplitLine(int n, std::string_view zoneRow) {
    splitLine_.SetValue(float(n));
    splitLine_.SetText(std::string(zoneRow));
}

// ---- the voice in and out

void CParamEditPage::OnChildCommit(int32_t tag) {
    if (const ParamKnob* k = FindParamKnob(tag)) {
        // One commit can carry several fields, and each is marked. The bits are set before the
        // handler runs, so a handler that stores the voice already finds these fields marked as
        // the user's.
        for (VoiceField f : VoiceCommitFields(k->field)) turned_ |= Bit(f);
        if (fieldCommitted_) fieldCommitted_(k->field);
    }
    CPanel::OnChildCommit(tag);
}

void CParamEditPage::OnChildRButton(int32_t tag, unsigned flags, int x, int y) {
    // The knob converts the click position to a window client point. With no handler bound, or on
    // a tag that is not a knob, the click only goes on to the panel.
    if (const ParamKnob* k = FindParamKnob(tag); k && knobRightClicked_)
        if (const CKnob* knob = Knob(tag)) knobRightClicked_(k->field, knob->ClientPoint(x, y));
    CPanel::OnChildRButton(tag, flags, x, y);
}

void CParamEditPage::LoadVoice(const VoiceEntry& voice) {
    // The type goes first because it sets the gain range that the gain value is then loaded into.
    SetVoiceType(voice.voiceType);
    CKnob& up = *Knob(kTagKeyRangeUp);
    up.SetValue(up.GetMax());
    const auto knobs = ParamKnobs();
    // Table order matters: the low key limit loads before the up limit, and windchest, width and
    // centre follow each other because each narrows the range of the next. Hidden knobs are loaded
    // too.
    for (size_t i = 0; i < knobs.size(); ++i) {
        const float v = VoiceFieldValue(voice, knobs[i].field);
        if (knobs[i].forcedOnLoad)
            knobs_[i].SetValueForce(v);
        else
            knobs_[i].SetValue(v);
    }
    // Cleared last, so that whatever happened during loading leaves no field marked as turned.
    turned_ = 0;
}

void CParamEditPage::StoreVoice(VoiceEntry& voice) const {
    const auto knobs = ParamKnobs();
    for (size_t i = 0; i < knobs.size(); ++i) {
        const ParamKnob& k = knobs[i];
        // Example: a type 1 record holds a gain of 70, but the knob ends at 68. As long as the
        // user leaves the knob alone its bit is clear, and the byte stays 70.
        if (!k.storedBack || !TurnedByUser(k.field)) continue;
        VoiceFieldRef(voice, k.field) = static_cast<uint8_t>(Truncated(knobs_[i].GetValue()));
    }
}

void CParamEditPage::ShowOrganValue(VoiceField field, int value) {
    CKnob* knob = KnobOf(field);
    if (knob == nullptr) return;
    // Only this field's bit is dropped; other knobs the user turned are still stored back. A field
    // without a knob is ignored altogether.
    turned_ &= ~Bit(field);
    knob->SetValue(float(value));
}

void CParamEditPage::ShowOrganKeyRange(int low, int up) {
    turned_ &= ~(Bit(kKeyRangeLow) | Bit(kKeyRangeUp));
    // Example: the knobs show 30 to 60 and the organ reports 72 to 90. Up goes to its maximum of
    // 101, low can then take 72, and up comes down to 90.
    CKnob& upKnob = *Knob(kTagKeyRangeUp);
    upKnob.SetValue(upKnob.GetMax());
    Knob(kTagKeyRangeLow)->SetValue(float(low));
    upKnob.SetValue(float(up));
}

bool CParamEditPage::TurnedByUser(VoiceField field) const { return (turned_ & Bit(field)) != 0; }

}  // namespace harmovel
