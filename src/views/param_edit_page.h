#pragma once
// The Param EDIT view: the selected voice's parameters as knobs on two painted pictures (the
// left one by voice-type group, the right one by whether the organ has antiphonal outputs),
// the keyboard-scaling and windchest displays, and the split line.
//
// The page keeps its knobs consistent on its own: the key-range knobs never cross, the router
// width and centre follow the windchest mode, and both displays follow their knobs, before the
// window hears of the change. It holds no voice: the voice editing loads a record into the
// knobs and stores it back through LoadVoice and StoreVoice. A knob only writes its field back
// after the user turned it (or a knob whose commit carries it): a value the knob cannot show,
// as the organ or a file may hold, is never replaced by the knob's nearest value unasked.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "gfx/geometry.h"
#include "model/records.h"
#include "resources/picture_table.h"
#include "toolkit/knob.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/note_graph.h"
#include "toolkit/panel.h"
#include "toolkit/picture.h"
#include "toolkit/text_label.h"
#include "views/param_edit_knobs.h"

namespace harmovel {

class CParamEditPage : public CPanel {
  public:
    // Where the window creates it: no background of its own, its two pictures cover it.
    static constexpr std::optional<resources::Picture> kPicture = std::nullopt;
    static constexpr gfx::Rect kRect{53, 135, 752, 441};
    static constexpr int32_t kZ = 49;
    static constexpr int32_t kWidgetZ = 50;
    static constexpr int32_t kPictureZ = 60;  // behind every knob and display

    static constexpr resources::Picture kLargeKnobPicture = resources::Picture::kLargeKnob;
    static constexpr resources::Picture kSmallKnobPicture = resources::Picture::kSmallKnob;
    static constexpr resources::Picture kRightPictureAntiphonal =
        resources::Picture::kParamRightAntiphonal;
    static constexpr resources::Picture kRightPicturePlain = resources::Picture::kParamRightPlain;
    // The left picture shown before any voice: type 0's.
    static constexpr resources::Picture kFirstLeftPicture = resources::Picture::kParamLeftType0;
    static constexpr int kLeftPictureWidth = 288;

    // Windchest modes on a model with antiphonal outputs, and without.
    static constexpr int kLastWindchestAntiphonal = 7;
    static constexpr int kLastWindchestPlain = 5;

    using enum ParamEditTag;

    static constexpr gfx::Rect kScalingRect{405, 30, 585, 64};
    static constexpr gfx::Rect kWindchestRect{324, 133, 663, 213};
    static constexpr gfx::Rect kSplitLineRect{320, 118, 664, 130};
    static constexpr gfx::Colour kDisplayColour = 0xff7200;
    static constexpr gfx::Colour kWindchestCurveColour = 0xffffff;
    static constexpr int kSplitLineLength = 43;

    // Left picture and colour-gain range of voice types 0..8; types above 8 keep both.
    struct VoiceTypeLook {
        resources::Picture leftPicture;
        float gainMin;
        float gainMax;
    };
    static const VoiceTypeLook* LookOf(int voiceType);

    int32_t voiceType = 0;

    // Page hooks.
    void BuildChildren() override;
    void InitChildren() override;
    // The knob set of `voiceType`, its left picture and colour-gain range.
    void AttachChildren() override;
    void DetachChildren() override;
    // Dependent knobs and displays are brought up to date first, then the window hears.
    void OnChildChanged(int32_t tag) override;
    // The commit marks the fields it carries as the user's, raises FieldCommitted with the
    // knob's field, then the window hears.
    void OnChildCommit(int32_t tag) override;
    // Bound by the page's owner: a knob was committed (the value is the knob's).
    void SetFieldCommitted(std::function<void(VoiceField)> handler) { fieldCommitted_ = std::move(handler); }
    // A right click on a knob raises KnobRightClicked with its field and the window client point
    // under the pointer, then the window hears.
    void OnChildRButton(int32_t tag, unsigned flags, int x, int y) override;
    void SetKnobRightClicked(std::function<void(VoiceField, gfx::Point at)> handler) {
        knobRightClicked_ = std::move(handler);
    }

    // Stores the type and rearranges the knobs for it.
    virtual void SetVoiceType(int32_t t);
    // low and high: the rescaling knob values minus 64.
    virtual void ShowScalingCurve(int low, int high);
    virtual void ShowWindchestCurve(int mode, int width, int centre);
    // The model's outputs: the right picture, and windchest modes up to 7 (antiphonal) or 5.
    virtual void SetAntiphonalOutputs(bool antiphonal);
    // The organ's split mode n and its zone row.
    virtual void ShowSplitLine(int n, std::string_view zoneRow);

    // The record into the knobs: its type's knob set, then every knob from its field in table
    // order, the key-range up knob raised to its maximum first so that the low bound is never
    // refused by an up bound left from the previous voice. Program-set: nothing commits.
    // Forgets which knobs the user turned.
    virtual void LoadVoice(const VoiceEntry& voice);
    // The knobs back into the record: the fields stored back whose knobs the user turned since
    // the voice was loaded; every other byte stays as it is.
    virtual void StoreVoice(VoiceEntry& voice) const;
    // A value the organ reported for the selected voice (already in its record): the knob
    // shows it, and it is no longer the user's to store back.
    virtual void ShowOrganValue(VoiceField field, int value);
    // Both key-range limits as the organ reported them. The up knob is raised to its maximum
    // first, as when loading, so that a new low bound above the old up bound is not refused.
    virtual void ShowOrganKeyRange(int low, int up);
    // True when the user turned the knob of `field` (or one whose commit carries it) since the
    // last load.
    bool TurnedByUser(VoiceField field) const;

    // The widgets. FindControl knows every tag of the page (34, 35, 37..57 less 36).
    CControl* FindControl(int32_t tag) override;
    CKnob* Knob(int32_t tag);
    const CKnob* Knob(int32_t tag) const;
    CKnob* KnobOf(VoiceField field);
    // A knob of the page is held by the pointer.
    bool KnobHeld() const;
    CPicture& LeftPicture() { return leftPicture_; }
    CPicture& RightPicture() { return rightPicture_; }
    CNoteGraph& ScalingDisplay() { return scaling_; }
    CNoteGraph& WindchestDisplay() { return windchest_; }
    CTextLabel& SplitLine() { return splitLine_; }
    // The picture bitmap loaded for a picture number of the page, or null.
    CMaskedBitmap* PictureBitmap(resources::Picture picture);

  private:
    static constexpr std::array<resources::Picture, 6> kLeftPictures{
        resources::Picture::kParamLeftType5,     resources::Picture::kParamLeftType6,
        resources::Picture::kParamLeftType7,     resources::Picture::kParamLeftType8,
        resources::Picture::kParamLeftTypes1To4, resources::Picture::kParamLeftType0};
    static constexpr std::array<resources::Picture, 2> kRightPictures{kRightPictureAntiphonal,
                                                                      kRightPicturePlain};

    int RowOf(int32_t tag) const;
    float KnobValue(int32_t tag) const;
    // The router rules: width limits from the windchest, centre limits from both.
    void AdaptWidthRange();
    void AdaptCentreRange();
    void ShowWindchestFromKnobs();
    void ShowScalingFromKnobs();

    CMaskedBitmap largeKnob_;
    CMaskedBitmap smallKnob_;
    std::array<CMaskedBitmap, kLeftPictures.size()> leftBitmaps_;
    std::array<CMaskedBitmap, kRightPictures.size()> rightBitmaps_;
    CPicture leftPicture_;
    CPicture rightPicture_;
    std::array<CKnob, kParamKnobCount> knobs_;  // in the rows of ParamKnobs()
    CNoteGraph scaling_;
    CNoteGraph windchest_;
    CTextLabel splitLine_;
    std::function<void(VoiceField)> fieldCommitted_;
    std::function<void(VoiceField, gfx::Point)> knobRightClicked_;
    uint32_t turned_ = 0;  // bit per VoiceField
    // Reports being handled, and what to redraw when the outermost one is done.
    int updateDepth_ = 0;
    bool centrePending_ = false;
    bool scalingPending_ = false;
    bool windchestPending_ = false;
};

}  // namespace harmovel
