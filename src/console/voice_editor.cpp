/*
 * Keeps the selected voice's record, the controls that show it and the marked stop tab in step.
 * SelectStopIndex and ShowVoice store the controls into the old record, load the new one and then
 * move the link's selection. A graph's edits go into the record at once, with the earlier bytes
 * set aside; a commit then pairs before and after values in one Edit for the session. The organ's
 * changes run the other way, from the record to the controls.
 */
#include "console/voice_editor.h"

#include <algorithm>

#include "comm/edit_session.h"
#include "comm/messages.h"
#include "comm/organ_link.h"
#include "console/parameter_tags.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

namespace {

// The record keeps a graph value with 64 added: -64 becomes 0, 0 becomes 64 and 63 becomes 127.
// The fraction is cut towards zero before the addition, so -2.5 is stored as 62.
uint8_t StoredByte(float graphValue) { return static_cast<uint8_t>(static_cast<int>(graphValue) + 64); }

}  // namespace

CVoiceEditor::CVoiceEditor(VoiceEditorWindow& window, COrganLink& link, CEditSession& session, CMainPage& main,
                           CParamEditPage& paramEdit, CStopsMapPage& stopsMap)
    : window_(window), link_(link), session_(session), main_(main), paramEdit_(paramEdit), stopsMap_(stopsMap) {}

VoiceEntry* CVoiceEditor::selected() const { return link_.selectedVoice(); }

// A result of -1 stands for a control that was not found; CommitEdit leaves such a value out of
// the edit.
int CVoiceEditor::ControlValue(VoiceField field) const {
    CControl* c = window_.FindControl(VoiceFieldTag(field));
    return c ? static_cast<int>(c->GetValue()) : -1;
}

// ---- Selection ------------------------------------------------------------------------------

void CVoiceEditor::SelectStopIndex(int i) {
    if (i < 0 || i >= stopsMap_.GetStopTabCount()) return;
    CTabButton* tab = stopsMap_.GetStopTab(i);
    // A refused tab ends the call before anything is stored or loaded, so the old selection stays
    // whole.
    if (!tab || !stopsMap_.SelectStopTab(tab)) return;
    // LoadVoice and ShowHeader each put back the status setting they find, so switching it off
    // here keeps it off across both.
    window_.SetStatusEnabled(false);
    OrganModel* organ = link_.organ();
    VoiceEntry* v = organ ? organ->findByStop(static_cast<int>(tab->GetValue())) : nullptr;
    // Storing has to come before loading and before SetSelectedVoice: the controls still hold the
    // old voice's values and selected() still returns that voice. In another order the new voice's
    // values would land in the old record.
    StoreVoice(selected());
    // For a stop without a voice this does nothing and the knobs keep their last values; the
    // header then shows an empty name with the tab's number, and the selection becomes null.
    LoadVoice(v);
    ShowHeader(v);
    window_.SetStatusEnabled(true);
    link_.SetSelectedVoice(v);
    if (v) window_.VoiceSelected(*v);
}

bool CVoiceEditor::SelectSectionVoice(int section, int item) {
    OrganModel* organ = link_.organ();
    if (!organ || section < 0 || section >= static_cast<int>(organ->sections.size())) return false;
    VoiceEntry* listed = organ->sections[static_cast<size_t>(section)].listedVoice(item);
    if (!listed) return false;
    return ShowVoice(*listed);
}

bool CVoiceEditor::ShowVoice(VoiceEntry& v) {
    CTabButton* tab = stopsMap_.FindStopTab(v.stopNumber);
    // The tab is the one step that can be refused, so it goes first; false means that no record,
    // control or selection has changed.
    if (!tab || !stopsMap_.SelectStopTab(tab)) return false;
    StoreVoice(selected());
    LoadVoice(&v);
    ShowHeader(&v);
    link_.SetSelectedVoice(&v);
    window_.VoiceSelected(v);
    return true;
}

void CVoiceEditor::StepStopSelection(int direction) {
    CTabButton* current = stopsMap_.GetSelectedTab();
    if (!current) return;
    int count = stopsMap_.GetStopTabCount();
    int n = static_cast<int>(current->GetValue());   // its stop number, taken as a position
    // Positions count from 1 and tabs from 0: from stop 5 with direction +1 the first try is
    // position 6, which is tab 5. Disabled tabs are passed over, and the search stops at either
    // end without wrapping. The direction must not be 0, or the position would never move.
    for (int pos = n + direction; pos >= 1 && pos <= count; pos += direction) {
        CTabButton* tab = stopsMap_.GetStopTab(pos - 1);
        if (tab && tab->IsEnabled()) {
            SelectStopIndex(pos - 1);
            return;
        }
    }
}

// Neither stores the previous voice's controls nor moves the stop tab, unlike ShowVoice;
// SelectFirstVoice selects the tab itself before it comes here.
void CVoiceEditor::SelectVoice(VoiceEntry& voice) {
    LoadVoice(&voice);
    ShowHeader(&voice);
    link_.SetSelectedVoice(&voice);
    window_.VoiceSelected(voice);
}

void CVoiceEditor::SelectFirstVoice() {
    OrganModel* organ = link_.organ();
    if (!organ) return;
    // Sections are searched from the last to the first. The first voice found that is not free
    // decides: if its tab cannot be selected, no other voice is tried.
    for (auto s = organ->sections.rbegin(); s != organ->sections.rend(); ++s) {
        auto first = std::find_if(s->voices.begin(), s->voices.end(), [](const VoiceEntry& v) { return !v.isFree(); });
        if (first == s->voices.end()) continue;
        CTabButton* tab = stopsMap_.FindStopTab(first->stopNumber);
        if (tab && stopsMap_.SelectStopTab(tab)) SelectVoice(*first);
        return;
    }
}

// ---- Copies ---------------------------------------------------------------------------------

void CVoiceEditor::LoadVoice(VoiceEntry* v) {
    if (!v) return;
    bool wasPainting = window_.paintEnabled();
    const bool statusWasOn = window_.statusEnabled();
    window_.SetPaintEnabled(false);
    window_.SetStatusEnabled(false);
    // The view's knob set for the voice type, then the knobs from the record (the page knows
    // the order and which knobs are set forced).
    paramEdit_.LoadVoice(*v);
    main_.FillGraphs(v->levelComp, v->pitchComp);
    // Bytes set aside belong to the curves of the voice shown before. If they stayed held, the
    // next commit would give them as the before values of this voice.
    for (CurveBefore& b : curveBefore_) b.held = false;
    window_.SetPaintEnabled(wasPainting);
    // Painting was held while the knobs changed, so the page is repainted as a whole, and just in
    // the two views named here.
    int view = window_.view();
    if (view == CMainPage::kViewParamEdit || view == CMainPage::kViewLpEdit)
        window_.RepaintRect(paramEdit_.GetRect());
    main_.ShowKeyboardFor(v->compass);
    main_.LimitGraphsTo(v->compass);
    window_.SetStatusEnabled(statusWasOn);
}

void CVoiceEditor::StoreVoice(VoiceEntry* v) {
    if (!v) return;
    v->active = main_.ActiveSwitch().GetValue() != 0 ? 1 : 0;
    const CNoteGraph& level = main_.LevelGraph();
    const CNoteGraph& pitch = main_.PitchGraph();
    for (int c = 0; c < kCompColumns; ++c) {
        v->levelComp[c] = StoredByte(level.ColumnValue(c));
        v->pitchComp[c] = StoredByte(pitch.ColumnValue(c));
    }
    // Only what the user turned: a byte the knob can only show clamped stays as the organ or
    // the file gave it.
    paramEdit_.StoreVoice(*v);
}

void CVoiceEditor::ShowHeader(VoiceEntry* v) {
    // The Active switch reports its new value, and a status line refreshed now would change
    // its labels unseen, with painting held: the next refresh then finds nothing to repaint.
    bool wasPainting = window_.paintEnabled();
    const bool statusWasOn = window_.statusEnabled();
    window_.SetPaintEnabled(false);
    window_.SetStatusEnabled(false);
    std::string section;
    if (v && link_.organ()) {
        int k = link_.organ()->sectionIndexOf(*v);
        if (CPopupSelector* sel = k >= 0 ? main_.SectionSelector(k) : nullptr) section = sel->GetText();
    }
    CTabButton* tab = stopsMap_.GetSelectedTab();
    // Without a voice the number comes from the selected tab, or is 0 when no tab is selected.
    int stop = v ? v->stopNumber : (tab ? static_cast<int>(tab->GetValue()) : 0);
    main_.ShowHeader(v ? FieldText(v->name) : std::string(), section, stop, v ? v->active != 0 : false);
    window_.SetStatusEnabled(statusWasOn);
    window_.SetPaintEnabled(wasPainting);
    window_.RepaintRect(main_.HeaderArea().Offset(main_.GetLeft(), main_.GetTop()));
}

// ---- Reports of the controls ----------------------------------------------------------------

void CVoiceEditor::GraphEdited(CompCurve curve) {
    VoiceEntry* v = selected();
    CNoteGraph* graph = main_.Graph(CompCurveTag(curve));
    if (!v || !graph) return;
    uint8_t* stored = curve == CompCurve::kLevel ? v->levelComp : v->pitchComp;
    Clipboard& clipboard = clipboards_[Index(curve)];
    CurveBefore& before = curveBefore_[Index(curve)];
    auto copyColumns = [&](int first, int count) {
        // The whole curve is set aside at the first change after a load or a commit. Later strokes
        // leave that copy alone, so a commit after several of them still has the bytes from before
        // the first.
        if (!before.held) std::copy(stored, stored + kCompColumns, before.bytes.begin());
        before.held = true;
        for (int c = first; c < first + count && c < kCompColumns; ++c) stored[c] = StoredByte(graph->ColumnValue(c));
    };
    switch (graph->Tool()) {
        case CNoteGraph::kToolCopy:
            // Copying takes all columns and leaves the record alone. The clipboard belongs to the
            // curve and is not cleared by LoadVoice, so a curve can be carried from one voice to
            // another.
            for (int c = 0; c < kCompColumns; ++c) clipboard.values[static_cast<size_t>(c)] = graph->ColumnValue(c);
            clipboard.valid = true;
            return;
        case CNoteGraph::kToolPaste: {
            if (!clipboard.valid) return;
            // Pasting stops at the voice's compass: with a compass of 49, columns 49 and up keep
            // their values in both graph and record.
            int n = std::min<int>(v->compass, kCompColumns);
            for (int c = 0; c < n; ++c) graph->SetColumnValue(c, clipboard.values[static_cast<size_t>(c)]);
            graph->Invalidate();
            copyColumns(0, n);
            return;
        }
        default:
            // CommitEdit works out its range with the same call, so the columns copied here are
            // the ones it sends as long as the graph's tool, current and anchor columns have not
            // moved in between.
            if (auto r =
                    CompCommitRange(graph->Tool(), graph->CurrentColumn(), graph->AnchorColumn()))
                copyColumns(r->first, r->count);
            return;
    }
}

bool CVoiceEditor::ActiveClicked() {
    VoiceEntry* v = selected();
    if (!v) return false;
    bool on = main_.ActiveSwitch().GetValue() != 0;
    if (CTabButton* tab = stopsMap_.FindStopTab(v->stopNumber)) stopsMap_.SetStopTabOn(tab, on);
    // The record has not been touched yet, so v->active is the state before the click and the
    // switch gives the state after it.
    session_.Apply(Edit{{StopSwitchChange{AddressOf(*v), v->active != 0, on}}});
    return true;
}

Edit CVoiceEditor::CommitEdit(const std::vector<VoiceSend>& plan) const {
    Edit edit;
    VoiceEntry* v = selected();
    if (!v) return edit;
    const VoiceAddress a = AddressOf(*v);
    for (const VoiceSend& send : plan) {
        switch (send.kind) {
            case VoiceSend::Parameter: {
                auto field = VoiceFieldOfCode(static_cast<uint8_t>(send.code));
                // A code without a field, or a field without a control, drops this one parameter;
                // the rest of the plan still goes into the edit.
                int value = field ? ControlValue(*field) : -1;
                if (value >= 0)
                    edit.changes.push_back(
                        VoiceValueChange{a, *field, VoiceFieldValue(*v, *field), static_cast<uint8_t>(value)});
                break;
            }
            case VoiceSend::KeyRange: {
                // Both bounds travel in one change, and if either control is missing neither is
                // sent.
                int low = ControlValue(kKeyRangeLow), up = ControlValue(kKeyRangeUp);
                if (low >= 0 && up >= 0)
                    edit.changes.push_back(KeyRangeChange{a, {v->keyRangeLow, v->keyRangeUp}, {low, up}});
                break;
            }
            case VoiceSend::LevelComp:
            case VoiceSend::PitchComp: {
                const CompCurve curve = send.kind == VoiceSend::LevelComp ? CompCurve::kLevel : CompCurve::kPitch;
                CNoteGraph* graph = main_.Graph(CompCurveTag(curve));
                auto r = graph ? CompCommitRange(graph->Tool(), graph->CurrentColumn(),
                                                 graph->AnchorColumn())
                               : std::nullopt;
                // The range is used for pointer arithmetic below, so it must lie wholly within the
                // curve's bytes. A range with first 10 and count 3 copies bytes 10, 11 and 12.
                if (!r || r->count <= 0 || r->first < 0 || r->first + r->count > kCompColumns) break;
                // The graph's edits are in the record already; before is what they replaced.
                const uint8_t* stored = curve == CompCurve::kLevel ? v->levelComp : v->pitchComp;
                const CurveBefore& held = curveBefore_[Index(curve)];
                // With nothing held the graph has not altered the record since the last load or
                // commit, so before and after are the same bytes.
                const uint8_t* was = held.held ? held.bytes.data() : stored;
                edit.changes.push_back(CurveChange{a, curve, r->first,
                                                   std::vector<uint8_t>(was + r->first, was + r->first + r->count),
                                                   std::vector<uint8_t>(stored + r->first, stored + r->first + r->count)});
                break;
            }
        }
    }
    return edit;
}

void CVoiceEditor::Commit(const std::vector<VoiceSend>& plan) {
    const Edit edit = CommitEdit(plan);
    if (edit.empty()) return;
    session_.Apply(edit);
    // What the step took is now its before-value: the next stroke starts from the record.
    for (const EditChange& c : edit.changes)
        if (const auto* curve = std::get_if<CurveChange>(&c)) curveBefore_[Index(curve->curve)].held = false;
}

// ---- The organ's changes --------------------------------------------------------------------

void CVoiceEditor::ShowValue(VoiceField field, int value) {
    VoiceEntry* v = selected();
    if (v && (field == kKeyRangeLow || field == kKeyRangeUp)) {
        // Both bounds at once, from the record: shown one after the other, a new low bound above
        // the old up bound would be refused.
        paramEdit_.ShowOrganKeyRange(v->keyRangeLow, v->keyRangeUp);
        return;
    }
    paramEdit_.ShowOrganValue(field, value);
}

void CVoiceEditor::ShowCompensation(CompCurve curve, int firstColumn, int count) {
    VoiceEntry* v = selected();
    CNoteGraph* graph = main_.Graph(CompCurveTag(curve));
    if (!v || !graph) return;
    const uint8_t* stored = curve == CompCurve::kLevel ? v->levelComp : v->pitchComp;
    // The reverse of StoredByte: byte 64 shows as 0 and byte 0 as -64. The range is cut to the
    // graph's columns, so first -2 with count 5 shows columns 0 to 2.
    for (int c = std::max(firstColumn, 0); c < firstColumn + count && c < kCompColumns; ++c)
        graph->SetColumnValue(c, static_cast<float>(stored[c]) - 64.0f);
    graph->Invalidate();
}

}  // namespace harmovel
