#pragma once
// The console screen: the painted console picture with the section voice lists, the view
// selector, the Link switch and Store button, the status line, the header of the selected voice
// (name, section, stop number, Active switch), the on-screen manual or pedal keyboard, and the
// compensation editor (two note graphs, their tool strip and the note read-out), which is seen
// whenever no view page covers it.
//
// The page holds and shows widgets and says what the user did in its own terms (a section's
// voice chosen, a view chosen, the Link switch switched, Store pressed, a graph edited or
// committed, the Active switch clicked), through the events its owner binds once; the owner
// decides what that means and fills the widgets back through the accessors below. A report the
// page has not answered in full also goes up by tag, for the status line. The one thing the page
// does on its own is hand the tool strip's tool to both graphs, since nothing outside the page is
// involved in that.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "gfx/geometry.h"
#include "model/rules.h"
#include "resources/picture_table.h"
#include "toolkit/digit_display.h"
#include "toolkit/keyboard.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/note_graph.h"
#include "toolkit/panel.h"
#include "toolkit/pedal_keyboard.h"
#include "toolkit/popup_selector.h"
#include "toolkit/push_button.h"
#include "toolkit/selector_strip.h"
#include "toolkit/text_label.h"
#include "toolkit/toggle_button.h"

namespace harmovel {

class CMainPage : public CPanel {
  public:
    // Where the window creates the page, and with which picture: the rearmost page.
    static constexpr resources::Picture kPictureNumber = resources::Picture::kMainConsole;
    static constexpr gfx::Rect kWindowRect{26, 17, 780, 548};
    static constexpr int32_t kPageZ = 50;
    // The same under the names every page uses.
    static constexpr resources::Picture kPicture = kPictureNumber;
    static constexpr gfx::Rect kRect = kWindowRect;
    static constexpr int32_t kZ = kPageZ;
    static constexpr int32_t kWidgetZ = 50;

    // The tags this page's widgets report with.
    enum Tag : int32_t {
        kTagManualKeyboard = 4,
        kTagPedalKeyboard = 5,
        kTagFirstSection = 6,  // section selector i reports 6 + i
        kTagLastSection = 20,
        kTagViewSelector = 21,
        kTagStopNumber = 22,
        kTagVoiceName = 23,
        kTagSectionName = 24,
        kTagActive = 25,
        kTagStatusCaption = 26,
        kTagStatusValue = 27,
        kTagLevelGraph = 28,
        kTagPitchGraph = 29,
        kTagToolStrip = 30,
        kTagReadOut = 31,
        kTagLink = 32,
        kTagStore = 33,
    };

    // The view selector's values: which view the view area shows.
    enum View : int {
        kNoView = 0,  // pages that no view selects (the main page itself, the About panel)
        kViewParamEdit = 1,
        kViewLpEdit = 2,  // the compensation editor of this page: no view page covers it
        kViewStopsMap = 3,
        kViewSetup = 4,
    };

    static constexpr int kMaxSections = kTagLastSection - kTagFirstSection + 1;  // 15
    static constexpr int kGraphColumns = 72;                                     // notes 30..101
    // A voice with a smaller compass plays on the pedal board.
    static constexpr int kManualCompass = 72;

    CMainPage() = default;
    ~CMainPage() override;

    // Page hooks: the pictures and the widgets' set-up, their start values (set quietly: the
    // window applies the start view itself once all its pages exist), the widgets shown at start.
    void BuildChildren() override;
    void InitChildren() override;
    void AttachChildren() override;
    // Tool strip changes reach both graphs. A section selector's choice raises
    // SectionVoiceChosen and the Link switch LinkSwitched, and the window hears of neither by
    // tag (their handlers show the status line as they decide); the view selector raises
    // ViewChosen and a graph's live edit GraphEdited before the window hears of them.
    void OnChildChanged(int32_t tag) override;
    // A graph's commit raises CurveCommitted, a click of the Active switch ActiveClicked and one
    // of Store StorePressed, before the window hears of them.
    void OnChildCommit(int32_t tag) override;
    void OnChildClicked(int32_t tag) override;
    // Bound by the page's owner.
    void SetCurveCommitted(std::function<void(CompCurve)> handler) { curveCommitted_ = std::move(handler); }
    void SetActiveClicked(std::function<void()> handler) { activeClicked_ = std::move(handler); }
    // Section i's selector chose item `item` of its voice list.
    void SetSectionVoiceChosen(std::function<void(int section, int item)> handler) {
        sectionVoiceChosen_ = std::move(handler);
    }
    void SetViewChosen(std::function<void(int view)> handler) { viewChosen_ = std::move(handler); }
    void SetLinkSwitched(std::function<void(bool on)> handler) { linkSwitched_ = std::move(handler); }
    void SetStorePressed(std::function<void()> handler) { storePressed_ = std::move(handler); }
    // The pointer is changing the curve (before its commit).
    void SetGraphEdited(std::function<void(CompCurve)> handler) { graphEdited_ = std::move(handler); }

    // --- section voice lists (section i = 0..14, tag 6 + i), made per organ
    // Creates and shows selector i; false when it exists already or i is out of range.
    bool AddSectionSelector(int section);
    // Takes selector i off the page and destroys it; false when there was none.
    bool RemoveSectionSelector(int section);
    void RemoveAllSectionSelectors();
    // nullptr when selector i does not exist.
    CPopupSelector* SectionSelector(int section) const;
    int SectionSelectorCount() const;
    // Empties the voice list of every existing selector; captions stay.
    void ClearSectionItems();

    // --- the selected voice's header
    // Texts are replaced (and repainted) only when they differ from what is shown.
    void SetVoiceName(std::string_view name);
    void SetSectionName(std::string_view name);
    void SetStopNumber(int number);
    void SetActive(bool on);
    void ShowHeader(std::string_view name, std::string_view section, int stopNumber, bool active);
    // Empty texts, stop number 0, Active off: the console without an organ.
    void ClearHeader();
    // The part of the page the header widgets cover (page coordinates).
    gfx::Rect HeaderArea() const;

    // --- status line: each label is replaced only when its text changes; true when either did.
    bool SetStatus(std::string_view caption, std::string_view value);
    // A message over both lines: as much as fits the caption, broken at a blank, the rest below.
    bool ShowStatusMessage(std::string_view text);

    // --- keyboards: the pedal board below the manual compass, the manual keyboard otherwise.
    void ShowKeyboardFor(int compass);
    // The keyboard now on the page, for lighting incoming notes.
    CKeyboard& VisibleKeyboard();
    bool PedalShown() const { return pedalKeyboard_.IsShown(); }

    // --- compensation editor
    // The graph's stored bytes are value + 64; columns beyond the span keep their values.
    void FillGraphs(std::span<const uint8_t> levelBytes, std::span<const uint8_t> pitchBytes);
    // Only notes the voice has can be edited: columns 0 .. compass - 1.
    void LimitGraphsTo(int compass);
    void SetGraphTool(uint8_t tool);
    // Read-out text, repainted only on a change.
    void SetReadOut(std::string_view text);
    // No voice: both graphs flat over the whole compass, the read-out empty, the manual
    // keyboard; the console as it starts.
    void ClearVoiceViews();
    // Graph 28 or 29; nullptr for any other tag.
    CNoteGraph* Graph(int32_t tag);

    // --- the view selector's choice (1 Param EDIT .. 4 Setup)
    int SelectedView() const;

    // --- the widgets by role
    CKeyboard& ManualKeyboard() { return manualKeyboard_; }
    CPedalKeyboard& PedalKeyboard() { return pedalKeyboard_; }
    CSelectorStrip& ViewSelector() { return viewSelector_; }
    CDigitDisplay& StopNumber() { return stopNumber_; }
    CTextLabel& VoiceName() { return voiceName_; }
    CTextLabel& SectionName() { return sectionName_; }
    CToggleButton& ActiveSwitch() { return activeSwitch_; }
    CTextLabel& StatusCaption() { return statusCaption_; }
    CTextLabel& StatusValue() { return statusValue_; }
    CNoteGraph& LevelGraph() { return levelGraph_; }
    CNoteGraph& PitchGraph() { return pitchGraph_; }
    CSelectorStrip& ToolStrip() { return toolStrip_; }
    CTextLabel& ReadOut() { return readOut_; }
    CToggleButton& LinkSwitch() { return linkSwitch_; }
    CPushButton& StoreButton() { return storeButton_; }
    // Any widget of the page by its tag (section selectors included); nullptr when none has it.
    CControl* FindControl(int32_t tag) override;

  private:
    static bool ReplaceText(CTextLabel& label, std::string_view text);
    static CompCurve CurveOf(int32_t graphTag) { return graphTag == kTagLevelGraph ? CompCurve::kLevel : CompCurve::kPitch; }

    // The pictures, loaded by BuildChildren.
    CMaskedBitmap manualKeys_;
    CMaskedBitmap pedalKeys_;
    CMaskedBitmap sectionPicture_;
    CMaskedBitmap viewPicture_;
    CMaskedBitmap toolPicture_;
    CMaskedBitmap activePicture_;
    CMaskedBitmap linkPicture_;
    CMaskedBitmap storePicture_;

    CKeyboard manualKeyboard_;
    CPedalKeyboard pedalKeyboard_;
    CSelectorStrip viewSelector_;
    CDigitDisplay stopNumber_;
    CTextLabel voiceName_;
    CTextLabel sectionName_;
    CToggleButton activeSwitch_;
    CTextLabel statusCaption_;
    CTextLabel statusValue_;
    CNoteGraph levelGraph_;
    CNoteGraph pitchGraph_;
    CSelectorStrip toolStrip_;
    CTextLabel readOut_;
    CToggleButton linkSwitch_;
    CPushButton storeButton_;

    std::array<std::unique_ptr<CPopupSelector>, kMaxSections> sectionSelectors_;
    std::function<void(CompCurve)> curveCommitted_;
    std::function<void()> activeClicked_;
    std::function<void(int, int)> sectionVoiceChosen_;
    std::function<void(int)> viewChosen_;
    std::function<void(bool)> linkSwitched_;
    std::function<void()> storePressed_;
    std::function<void(CompCurve)> graphEdited_;
};

}  // namespace harmovel
