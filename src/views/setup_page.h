#pragma once
// The Setup view: the organ's global settings, one control per setting the model has —
// reverberation type, antiphonal outputs, the internal amplifier's equaliser, tremulant depth
// and speed and ranks distance per section, and the volume, delay and equaliser of each
// external output with their master volume and delay switch.
//
// The page holds every control a model may have and shows exactly those the model's options
// block enables; the others stay off the page and keep their initial values. Values live in
// the controls only: the window writes the organ's reports into them and sends the user's
// commits by tag. Which setting a tag shows, with its range and the option that makes it exist,
// is the window's parameter table: the page asks it through SetupControlTable. The page keeps
// the two name labels in step with their spin buttons itself, since nothing outside the page is
// involved in that.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/geometry.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "resources/picture_table.h"
#include "toolkit/fader.h"
#include "toolkit/knob.h"
#include "toolkit/level_bar.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_label.h"
#include "toolkit/toggle_button.h"

namespace harmovel {

// What the Setup page needs to know of the settings behind its tags.
class SetupControlTable {
  public:
    struct Limits {
        int min = 0;
        int max = 0;
        int initial = 0;
    };
    virtual ~SetupControlTable() = default;
    // Range and start value of the value control with this tag; nullopt for a label or a tag
    // that shows no setting.
    virtual std::optional<Limits> ControlLimits(int32_t tag) const = 0;
    // Whether the control with this tag exists for a model with these options.
    virtual bool ControlExists(const LayoutOptions& options, int32_t tag) const = 0;
    // The setting the control with this tag shows, and whether it takes effect on a click
    // (the master delay switch) rather than on a commit; nullopt for labels.
    struct Setting {
        SetupParameter parameter;
        bool onClick = false;
    };
    virtual std::optional<Setting> ControlSetting(int32_t tag) const = 0;
};

class CSetupPage : public CPanel {
  public:
    // Where the window creates it: over its picture; models whose options ask for it show the
    // alternative picture instead.
    static constexpr resources::Picture kPicture = resources::Picture::kSetup;
    static constexpr resources::Picture kAlternativePicture = resources::Picture::kSetupAlternative;
    static constexpr gfx::Rect kRect{53, 135, 752, 441};
    static constexpr int32_t kZ = 48;
    static constexpr int32_t kControlZ = 50;
    // Layout index meaning "no organ".
    static constexpr int kNoLayout = 255;

    static constexpr int kOutputs = 12;
    static constexpr int kBands = 5;
    static constexpr int kRows = 4;  // sections with tremulant and ranks-distance controls

    // The tags the controls report with; a group's control n has the group's tag + n.
    enum Tag : int32_t {
        kTagReverbType = 59,
        kTagReverbName = 60,
        kTagAntiphonal = 61,
        kTagAntiphonalName = 62,
        kTagIntAmpBand = 63,        // + band 0..4
        kTagTremulantDepth = 68,    // + row 0..3
        kTagTremulantSpeed = 72,    // + row 0..3
        kTagRanksDistance = 92,     // + row 0..3
        kTagSectionLabel = 97,      // + row 0..3
        kTagExtOutAllVolume = 101,
        kTagExtOutAllDelay = 102,
        kTagExtOutVolume = 103,     // + output 1..12 - 1
        kTagExtOutDelay = 115,      // + output 1..12 - 1
        kTagExtOutBand = 127,       // + 5 * (output - 1) + band 0..4
        kFirstTag = kTagReverbType,
        kTagLast = kTagExtOutBand + kOutputs * kBands - 1,  // 186
    };

    // Control pictures, loaded by BuildChildren; the alternative background with them.
    CMaskedBitmap faderKnobImage;
    CMaskedBitmap knobImage;
    CMaskedBitmap delaySwitchImage;
    CMaskedBitmap spinImage;
    CMaskedBitmap alternativeBackground;

    CToggleButton masterDelay;
    CFader masterVolume;
    std::array<CFader, kOutputs> outputVolume;
    std::array<CKnob, kOutputs> outputDelay;
    std::array<CLevelBar, kOutputs * kBands> outputBand;  // 5 * output index + band
    CSpinButton reverbType;
    CTextLabel reverbName;
    std::array<CLevelBar, kBands> intAmpBand;
    std::array<CKnob, kRows> ranksDistance;
    std::array<CKnob, kRows> tremulantDepth;
    std::array<CKnob, kRows> tremulantSpeed;
    CSpinButton antiphonal;
    CTextLabel antiphonalName;
    std::array<CTextLabel, kRows> sectionName;

    // `table` must outlive the page.
    explicit CSetupPage(const SetupControlTable& table) : table_(table) {}

    void BuildChildren() override;
    // Ranges and initial values of every control; nothing is shown.
    void InitChildren() override;
    // The name labels follow their spin buttons before the window hears of the change.
    void OnChildChanged(int32_t tag) override;
    // A control's commit (a click, for the master delay switch) raises SettingCommitted with
    // its setting and value, then the window hears.
    void OnChildCommit(int32_t tag) override;
    void OnChildClicked(int32_t tag) override;
    void InvalidateRect(const gfx::Rect& r) override;
    // Bound by the page's owner.
    void SetSettingCommitted(std::function<void(const SetupParameter&, int)> handler) {
        settingCommitted_ = std::move(handler);
    }

    // Shows the controls that the options of layout `layoutIndex` enable, over the background
    // they ask for. Every control starts again from its initial value, so nothing of an
    // earlier organ is kept. False, with the page left as it is, for kNoLayout or an index
    // outside the table.
    virtual bool BuildFromLayout(int layoutIndex);
    // The same from an options block of its own (the one a configuration file carries), for a
    // model of layout `layoutIndex`; the block is copied.
    virtual bool BuildFromOptions(int layoutIndex, const LayoutOptions& options);
    // Takes every control off the page and puts it back to its initial value; the page shows
    // its standard background only.
    virtual void ClearControls();

    // The control with this tag (shown or not), or null for a tag the page does not have.
    CControl* GetControl(int tag);
    const CControl* GetControl(int tag) const;
    // Whether the control with this tag is on the page now.
    bool IsShown(int tag) const;

    // The organ reported its antiphonal setting: the spin button keeps to the group of
    // settings that holds it (the organ's hardware allows no other) and shows it. False when
    // the model has no antiphonal control.
    bool SetReportedAntiphonal(int setting);
    // Row label j (0..3): the name of section j as the organ reports it. False for another j.
    bool SetSectionName(int row, std::string_view name);
    std::string GetSectionName(int row) const;

    // What the page was last built from; null and kNoLayout while it is empty.
    const LayoutOptions* GetOptions() const { return built_ ? &options_ : nullptr; }
    int GetLayoutIndex() const { return built_ ? layoutIndex_ : kNoLayout; }

  private:
    // Runs `work` with the reports of program-set values held back and the repaints gathered
    // into one.
    template <typename Work>
    void Quietly(Work&& work);
    void ResetValues();
    void HideAll();
    bool ShouldShow(int tag) const;
    void FollowName(int tag);
    void RaiseSetting(int32_t tag, bool click);

    const SetupControlTable& table_;
    CMaskedBitmap* standardBackground_ = nullptr;  // the picture Create was given
    LayoutOptions options_{};
    int layoutIndex_ = kNoLayout;
    bool built_ = false;
    bool quiet_ = false;
    gfx::Rect pending_{};  // gathered repaint while quiet; empty for none
    std::function<void(const SetupParameter&, int)> settingCommitted_;
};

}  // namespace harmovel
