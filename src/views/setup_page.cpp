/*
 * Places the Setup view's controls at fixed points, gives them their ranges and start values, and
 * shows those that the current options enable. Controls are found by tag: GetControl maps a tag to
 * its member, and the reset, hide and show loops walk the whole tag span through it. Building or
 * clearing the page runs inside Quietly, which holds change reports back and gathers the repaints
 * into one rectangle. A user's action comes in through the OnChild handlers, where the name labels
 * are updated and a matching setting goes to the bound handler before the panel gets the event.
 * BuildChildren has to run before the other methods, since it sets up the controls and saves the
 * standard background.
 */
#include "views/setup_page.h"

#include <optional>

#include "gfx/text.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "resources/picture_table.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

// Controls: knobs turn about their centre within this radius; the spin buttons' hit ellipse.
constexpr int32_t kKnobRadius = 13;
constexpr int32_t kSpinRadiusX = 10, kSpinRadiusY = 18;
constexpr float kSpinIncrement = 1.0f;
constexpr gfx::Colour kBarBack = 0x463d21;
constexpr gfx::Colour kBarLit = 0x00ff00;
constexpr gfx::Colour kNameColour = 0x00ff00;   // reverberation and antiphonal names
constexpr gfx::Colour kSectionColour = 0x000000;  // on the ivory row plates
constexpr const char* kLabelFace = "Sans";
constexpr int32_t kLabelSize = 10;
constexpr uint32_t kCentredSingleLine = 0x25;
// A name too wide for its label is set this much tighter, so that it stays whole.
constexpr int32_t kTightSpacing = -1;
constexpr int kTextMargin = 1;  // kept clear on either side, off the plate's edge

// Places on the page (page coordinates).
constexpr gfx::Point kReverbSpinAt{175, 195};
constexpr gfx::Rect kReverbNameRect{46, 205, 165, 217};
constexpr gfx::Point kAntiphonalSpinAt{175, 253};
constexpr gfx::Rect kAntiphonalNameRect{46, 263, 165, 275};
constexpr gfx::Point kMasterDelayAt{246, 130};
// The output faders reuse this rectangle's top, bottom and width, so moving or resizing it changes
// all of them too.
constexpr gfx::Rect kMasterVolumeRect{246, 195, 268, 288};
constexpr int kRowLeft = 37, kRowPitch = 36;  // knob columns of the section rows
constexpr int kDepthTop = 37, kSpeedTop = 77, kRanksTop = 125;
// The row labels fill the ivory plates painted under them.
constexpr int kSectionNameLeft = 32, kSectionNameTop = 172, kSectionNameBottom = 184;
constexpr int kSectionNameWidth = 34;
constexpr int kIntAmpBarLeft = 179, kIntAmpBarRight = 204;
// Column i starts at 277 + 33i, so the last of the twelve starts at 640. A bar 25 wide leaves 8
// pixels free before the next column.
constexpr int kOutputLeft = 277, kOutputPitch = 33;  // the output columns
constexpr int kOutputBarWidth = 25;
constexpr int kOutputFaderInset = 2;  // the faders stand 2 pixels right of the column
constexpr int kOutputDelayTop = 125;
constexpr int kBandBottom = 49, kBandPitch = 15, kBarHeight = 7;  // bar k ends at 49 + 15k

// Band 0 runs from 42 to 49 and band 4 from 102 to 109, which leaves 8 pixels between neighbouring
// bars. The outputs and the internal amplifier share this, so their bands line up.
gfx::Rect BandBar(int left, int right, int band) {
    const int bottom = kBandBottom + kBandPitch * band;
    return {left, bottom - kBarHeight, right, bottom};
}

void SetupKnob(CSetupPage* page, CKnob& knob, CMaskedBitmap* image, int x, int y, int32_t tag) {
    knob.Setup(page, image, x, y, CSetupPage::kControlZ, kKnobRadius, {0, 0}, tag);
}

void SetupBar(CSetupPage* page, CLevelBar& bar, const gfx::Rect& r, int32_t tag) {
    bar.Setup(page, r, CSetupPage::kControlZ, kBarBack, kBarLit, tag);
}

// Name changes go through here so that each text gets the same tightening and margin, whichever
// label it lands in.
void SetFittedText(CTextLabel& label, std::string_view text) {
    label.SetFittedText(text, kTightSpacing, kTextMargin);
}

void SetupLabel(CSetupPage* page, CTextLabel& label, const gfx::Rect& r, gfx::Colour colour,
                int32_t tag) {
    label.Setup(page, r, CSetupPage::kControlZ,
                {.face = kLabelFace,
                 .pointSize = kLabelSize,
                 .format = kCentredSingleLine,
                 .textColour = colour},
                tag);
}

}  // namespace

void CSetupPage::BuildChildren() {
    // Saved before a build can swap the background, because BuildFromOptions and ClearControls
    // both go back to this pointer.
    standardBackground_ = background;
    faderKnobImage.Load(resources::Picture::kFaderKnob);
    knobImage.Load(resources::Picture::kSmallKnob);
    delaySwitchImage.Load(resources::Picture::kDelaySwitch);
    spinImage.Load(resources::Picture::kSpinButton);
    // BuildFromOptions checks this picture's frame count before using it, so with no frames the
    // standard picture stays.
    alternativeBackground.Load(kAlternativePicture);

    masterDelay.Setup(this, &delaySwitchImage, kMasterDelayAt.x, kMasterDelayAt.y, kControlZ,
                      kTagExtOutAllDelay);
    masterVolume.Setup(this, &faderKnobImage, kMasterVolumeRect, kControlZ, kTagExtOutAllVolume);
    for (int i = 0; i < kOutputs; ++i) {
        const int left = kOutputLeft + kOutputPitch * i;
        const gfx::Rect fader{left + kOutputFaderInset, kMasterVolumeRect.top,
                              left + kOutputFaderInset + kMasterVolumeRect.width(),
                              kMasterVolumeRect.bottom};
        outputVolume[size_t(i)].Setup(this, &faderKnobImage, fader, kControlZ,
                                      kTagExtOutVolume + i);
        SetupKnob(this, outputDelay[size_t(i)], &knobImage, left, kOutputDelayTop,
                  kTagExtOutDelay + i);
        // Bands are stored output by output. Output index 2 with band 3 gives element 5 * 2 + 3 =
        // 13 and tag 127 + 13 = 140, and GetControl undoes the same sum.
        for (int b = 0; b < kBands; ++b)
            SetupBar(this, outputBand[size_t(kBands * i + b)],
                     BandBar(left, left + kOutputBarWidth, b), kTagExtOutBand + kBands * i + b);
    }
    reverbType.Setup(this, &spinImage, kReverbSpinAt.x, kReverbSpinAt.y, kControlZ, kSpinRadiusX,
                     kSpinRadiusY, kSpinIncrement, kTagReverbType);
    SetupLabel(this, reverbName, kReverbNameRect, kNameColour, kTagReverbName);
    for (int b = 0; b < kBands; ++b)
        SetupBar(this, intAmpBand[size_t(b)], BandBar(kIntAmpBarLeft, kIntAmpBarRight, b),
                 kTagIntAmpBand + b);
    for (int j = 0; j < kRows; ++j) {
        // The three knobs of a section share one column, at x = 37, 73, 109 and 145 for rows 0 to
        // 3.
        const int x = kRowLeft + kRowPitch * j;
        SetupKnob(this, ranksDistance[size_t(j)], &knobImage, x, kRanksTop, kTagRanksDistance + j);
        SetupKnob(this, tremulantDepth[size_t(j)], &knobImage, x, kDepthTop,
                  kTagTremulantDepth + j);
        SetupKnob(this, tremulantSpeed[size_t(j)], &knobImage, x, kSpeedTop,
                  kTagTremulantSpeed + j);
    }
    antiphonal.Setup(this, &spinImage, kAntiphonalSpinAt.x, kAntiphonalSpinAt.y, kControlZ,
                     kSpinRadiusX, kSpinRadiusY, kSpinIncrement, kTagAntiphonal);
    SetupLabel(this, antiphonalName, kAntiphonalNameRect, kNameColour, kTagAntiphonalName);
    for (int j = 0; j < kRows; ++j) {
        // Same pitch as the knob columns, starting 5 pixels further left: row 3 covers 140 to 174,
        // and 2 pixels separate neighbouring labels.
        const int left = kSectionNameLeft + kRowPitch * j;
        SetupLabel(this, sectionName[size_t(j)],
                   {left, kSectionNameTop, left + kSectionNameWidth, kSectionNameBottom},
                   kSectionColour, kTagSectionLabel + j);
    }
}

void CSetupPage::InitChildren() {
    // The page is not on the screen yet: nothing to repaint, nobody to tell.
    Quietly([this] { ResetValues(); });
    pending_ = {};
}

// Calls may nest. Only the call that found quiet_ unset clears it and sends the repaint; an inner
// one leaves its rectangles in pending_ for the outer one.
template <typename Work>
void CSetupPage::Quietly(Work&& work) {
    const bool outer = !quiet_;
    quiet_ = true;
    work();
    if (!outer) return;
    quiet_ = false;
    if (pending_.empty()) return;
    // Copied out and cleared before the base call, so the next quiet run starts from an empty
    // rectangle.
    const gfx::Rect r = pending_;
    pending_ = {};
    CPanel::InvalidateRect(r);
}

// Requests made in a quiet run are held in pending_ until Quietly ends. The first one is stored as
// it is and later ones widen it, so the result does not depend on how Union treats an empty
// rectangle.
void CSetupPage::InvalidateRect(const gfx::Rect& r) {
    if (!quiet_) {
        CPanel::InvalidateRect(r);
    } else if (!r.empty()) {
        pending_ = pending_.empty() ? r : gfx::Union(pending_, r);
    }
}

// The label is updated even in a quiet run, so a name cannot lag behind a value the page has set;
// only the report to the base class is held back.
void CSetupPage::OnChildChanged(int32_t tag) {
    FollowName(tag);
    // Values the page puts back itself are no news to the window.
    if (!quiet_) CPanel::OnChildChanged(tag);
}

void CSetupPage::OnChildCommit(int32_t tag) {
    RaiseSetting(tag, false);
    CPanel::OnChildCommit(tag);
}

void CSetupPage::OnChildClicked(int32_t tag) {
    RaiseSetting(tag, true);
    CPanel::OnChildClicked(tag);
}

// Commits and clicks both arrive here, and the table's onClick flag decides which of the two
// counts for a tag. A control that sends both is therefore reported for one of them only. Labels
// have no setting and stop at the same test. The float value is cut to a whole number, not
// rounded.
void CSetupPage::RaiseSetting(int32_t tag, bool click) {
    const auto setting = table_.ControlSetting(tag);
    const CControl* c = GetControl(tag);
    if (settingCommitted_ && setting && setting->onClick == click && c)
        settingCommitted_(setting->parameter, static_cast<int>(c->GetValue()));
}

// Tags other than the two spin buttons return at once, so callers may pass whatever tag they have.
void CSetupPage::FollowName(int tag) {
    CTextLabel* label = nullptr;
    std::string_view name;
    if (tag == kTagReverbType) {
        label = &reverbName;
        name = ReverbName(int(reverbType.GetValue()));
    } else if (tag == kTagAntiphonal) {
        label = &antiphonalName;
        name = AntiphonalName(int(antiphonal.GetValue()));
    } else {
        return;
    }
    SetFittedText(*label, name);
}

// Walks tags 59 to 186. The span has holes at 76 to 91 and at 96, where GetControl gives null, and
// labels have no limits, so both are skipped. Hidden controls are reset as well.
void CSetupPage::ResetValues() {
    for (int tag = kFirstTag; tag <= kTagLast; ++tag) {
        CControl* c = GetControl(tag);
        const std::optional<SetupControlTable::Limits> limits = table_.ControlLimits(tag);
        if (c == nullptr || !limits) continue;
        // Maximum first: a narrowed antiphonal range never lies above the full one.
        c->SetMax(float(limits->max));
        c->SetMin(float(limits->min));
        // The bars' zero point is the neutral setting.
        if (auto* bar = dynamic_cast<CLevelBar*>(c)) bar->SetOrigin(float(limits->initial));
        c->SetValue(float(limits->initial));
    }
    // Called directly, so both names are right whether or not SetValue reported a change.
    FollowName(kTagReverbType);
    FollowName(kTagAntiphonal);
    // Section labels have no limits and were passed over above, so their old names are cleared
    // here.
    for (CTextLabel& label : sectionName) SetFittedText(label, {});
}

void CSetupPage::HideAll() {
    // A press held while the organ goes away ends here: a spin button must not go on
    // repeating off the page.
    for (int tag = kFirstTag; tag <= kTagLast; ++tag) {
        CControl* c = GetControl(tag);
        if (c == nullptr) continue;
        c->CancelPress();
        c->Hide();
    }
    // Gives both spin buttons the step they were set up with, so a step changed since then is not
    // carried into the next organ.
    for (CSpinButton* spin : {&reverbType, &antiphonal}) spin->SetStep(kSpinIncrement);
}

bool CSetupPage::ShouldShow(int tag) const {
    // The view shows the whole internal equaliser whenever its options byte is set at all,
    // whichever bands the byte names.
    if (tag >= kTagIntAmpBand && tag < kTagIntAmpBand + kBands) return options_.intAmpEqualizer();
    return table_.ControlExists(options_, tag);
}

bool CSetupPage::BuildFromLayout(int layoutIndex) {
    // The index is tested before GetModelLayout looks it up. BuildFromOptions is the one that
    // refuses kNoLayout.
    if (!IsValidLayoutIndex(layoutIndex)) return false;
    return BuildFromOptions(layoutIndex, GetModelLayout(layoutIndex).options);
}

// Both tests come before any change, so a refused call leaves the earlier organ on the page. The
// hide, reset and show that follow are one quiet run, which keeps the intermediate states from
// being repainted or reported one by one.
bool CSetupPage::BuildFromOptions(int layoutIndex, const LayoutOptions& options) {
    if (layoutIndex == kNoLayout || !IsValidLayoutIndex(layoutIndex)) return false;
    Quietly([&] {
        HideAll();
        ResetValues();
        // ShouldShow reads options_, so the copy has to be in place before the loop that shows the
        // controls.
        options_ = options;
        layoutIndex_ = layoutIndex;
        built_ = true;
        const bool alternative =
            options.alternateSetupBackground() && alternativeBackground.GetFrameCount() > 0;
        background = alternative ? &alternativeBackground : standardBackground_;
        // Covers the whole page in its own coordinates, since the background may have changed as
        // well as the controls. It joins the gathered repaint.
        InvalidateRect(gfx::RectOfSize(0, 0, GetWidth(), GetHeight()));
        for (int tag = kFirstTag; tag <= kTagLast; ++tag) {
            CControl* c = GetControl(tag);
            if (c != nullptr && ShouldShow(tag)) c->Show();
        }
    });
    return true;
}

// Does not look at built_, so calling it on an empty page is allowed and simply repeats the reset.
void CSetupPage::ClearControls() {
    Quietly([this] {
        HideAll();
        ResetValues();
        options_ = {};
        layoutIndex_ = kNoLayout;
        built_ = false;
        background = standardBackground_;
        InvalidateRect(gfx::RectOfSize(0, 0, GetWidth(), GetHeight()));
    });
}

// The lookup is written once, in the const overload. The cast gives back only the write access
// this non-const object already had.
CControl* CSetupPage::GetControl(int tag) {
    return const_cast<CControl*>(static_cast<const CSetupPage*>(this)->GetControl(tag));
}

const CControl* CSetupPage::GetControl(int tag) const {
    // The upper end is exclusive: with first 63 and count 5, tags 63 to 67 match and 68 falls to
    // the next group.
    auto in = [tag](int first, int count) { return tag >= first && tag < first + count; };
    if (tag == kTagReverbType) return &reverbType;
    if (tag == kTagReverbName) return &reverbName;
    if (tag == kTagAntiphonal) return &antiphonal;
    if (tag == kTagAntiphonalName) return &antiphonalName;
    if (in(kTagIntAmpBand, kBands)) return &intAmpBand[size_t(tag - kTagIntAmpBand)];
    if (in(kTagTremulantDepth, kRows)) return &tremulantDepth[size_t(tag - kTagTremulantDepth)];
    if (in(kTagTremulantSpeed, kRows)) return &tremulantSpeed[size_t(tag - kTagTremulantSpeed)];
    if (in(kTagRanksDistance, kRows)) return &ranksDistance[size_t(tag - kTagRanksDistance)];
    if (in(kTagSectionLabel, kRows)) return &sectionName[size_t(tag - kTagSectionLabel)];
    if (tag == kTagExtOutAllVolume) return &masterVolume;
    if (tag == kTagExtOutAllDelay) return &masterDelay;
    if (in(kTagExtOutVolume, kOutputs)) return &outputVolume[size_t(tag - kTagExtOutVolume)];
    if (in(kTagExtOutDelay, kOutputs)) return &outputDelay[size_t(tag - kTagExtOutDelay)];
    if (in(kTagExtOutBand, kOutputs * kBands)) return &outputBand[size_t(tag - kTagExtOutBand)];
    return nullptr;
}

bool CSetupPage::IsShown(int tag) const {
    const CControl* c = GetControl(tag);
    return c != nullptr && c->IsShown();
}

// Visibility stands for "the model has this control", so the page must be built first. This does
// not run under Quietly, so a change the spin button reports reaches both the name label and the
// window. The narrowed range lasts until ResetValues restores the full one.
bool CSetupPage::SetReportedAntiphonal(int setting) {
    if (!antiphonal.IsShown()) return false;
    const ValueRange group = AntiphonalRange(setting);
    antiphonal.SetMin(float(group.min));
    antiphonal.SetMax(float(group.max));
    antiphonal.SetValueForce(float(setting));
    return true;
}

// The label takes the name even while it is hidden. Building or clearing the page blanks it, so
// names have to be set after the build.
bool CSetupPage::SetSectionName(int row, std::string_view name) {
    if (row < 0 || row >= kRows) return false;
    SetFittedText(sectionName[size_t(row)], name);
    return true;
}

std::string CSetupPage::GetSectionName(int row) const {
    return row >= 0 && row < kRows ? sectionName[size_t(row)].GetText() : std::string();
}

}  // namespace harmovel
