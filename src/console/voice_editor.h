#pragma once
// Editing the selected voice: which voice is selected (stop tabs, section lists, the keypad,
// the organ's first voice), copying a record into the voice controls and back, the
// compensation graphs' edits with their two clipboards, the organ's changes to the selected
// voice, and what a voice control's commit sends. The window routes the reports here; the
// controls are found through the window by tag, and the tag of each voice parameter comes
// from the parameter table.
#include <array>
#include <cstdint>

#include "gfx/geometry.h"
#include "model/edit.h"
#include "model/records.h"
#include "model/rules.h"

namespace harmovel {

class CControl;
class CEditSession;
class COrganLink;
class CMainPage;
class CParamEditPage;
class CStopsMapPage;

// What the voice editor needs of its window.
class VoiceEditorWindow {
public:
    virtual ~VoiceEditorWindow() = default;
    virtual bool paintEnabled() const = 0;
    virtual void SetPaintEnabled(bool on) = 0;
    virtual bool statusEnabled() const = 0;
    virtual void SetStatusEnabled(bool on) = 0;
    virtual void RepaintRect(const gfx::Rect& r) = 0;
    // The view the view selector shows (CMainPage::View).
    virtual int view() const = 0;
    // The control with this tag on any page, or nullptr.
    virtual CControl* FindControl(int32_t tag) = 0;
    // The voice the controls show is another one now.
    virtual void VoiceSelected(const VoiceEntry& voice) = 0;
};

class CVoiceEditor {
public:
    CVoiceEditor(VoiceEditorWindow& window, COrganLink& link, CEditSession& session, CMainPage& main,
                 CParamEditPage& paramEdit, CStopsMapPage& stopsMap);

    VoiceEntry* selected() const;

    // ---- Selection
    // The voice of stop tab i (tag 203 + i); nothing for a tab that cannot be selected.
    void SelectStopIndex(int i);
    // The voice at position `item` of section list `section`; false when the choice was refused.
    bool SelectSectionVoice(int section, int item);
    // The next (+1) or previous (-1) selectable stop tab after the selected one.
    void StepStopSelection(int direction);
    // Load and show the record and make it the selected voice.
    void SelectVoice(VoiceEntry& voice);
    // Selects the voice's stop tab, stores the selected voice's controls and shows this voice
    // (an undo shows the voice it changed); false when its tab cannot be selected.
    bool ShowVoice(VoiceEntry& voice);
    void SelectFirstVoice();

    // ---- Copies between the record and the controls
    void LoadVoice(VoiceEntry* v);
    void StoreVoice(VoiceEntry* v);
    void ShowHeader(VoiceEntry* v);

    // ---- Reports of the controls
    // A compensation graph changed: the edited columns go into the record; copy and paste go
    // through the graph's clipboard.
    void GraphEdited(CompCurve curve);
    // The Active switch was clicked: the stop tab follows and the stop switch is an edit; true
    // when a voice is selected.
    bool ActiveClicked();
    // A knob or a graph committed: what its field or curve carries (VoiceCommitPlan) becomes
    // one edit of the selected voice, applied by the session (which sends it while linked).
    void CommitField(VoiceField field) { Commit(VoiceCommitPlan(field)); }
    void CommitCurve(CompCurve curve) { Commit(VoiceCommitPlan(curve)); }
    // The edit a commit makes, from the record (before) and the controls (after).
    Edit CommitEdit(const std::vector<VoiceSend>& plan) const;

    // ---- The organ changed the selected voice (the record holds the new values already)
    void ShowValue(VoiceField field, int value);
    void ShowCompensation(CompCurve curve, int firstColumn, int count);

    struct Clipboard {
        std::array<float, kCompColumns> values{};
        bool valid = false;
    };
    const Clipboard& clipboard(CompCurve curve) const { return clipboards_[Index(curve)]; }

private:
    static size_t Index(CompCurve c) { return c == CompCurve::kLevel ? 0 : 1; }
    void Commit(const std::vector<VoiceSend>& plan);
    int ControlValue(VoiceField field) const;

    VoiceEditorWindow& window_;
    COrganLink& link_;
    CEditSession& session_;
    CMainPage& main_;
    CParamEditPage& paramEdit_;
    CStopsMapPage& stopsMap_;
    std::array<Clipboard, 2> clipboards_;
    // A curve's stored bytes from before the graph's edits that no commit has taken yet.
    struct CurveBefore {
        std::array<uint8_t, kCompColumns> bytes{};
        bool held = false;
    };
    std::array<CurveBefore, 2> curveBefore_;
};

}  // namespace harmovel
