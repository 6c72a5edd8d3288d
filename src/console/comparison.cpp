/*
 * Holds a second configuration beside the one in the window, works out how they differ and paints
 * the result on the stop tabs, the voice knobs and the two curve graphs. A file, the organ read
 * over the line and a library snapshot come in through StartWith, which stores the other side and
 * calls Refresh. Refresh takes the differences anew and Mark redraws from them, so the marks
 * depend on diff_ being current. Taking a value builds an edit, passes it to the session and
 * refreshes again.
 */
#include "console/comparison.h"

#include "comm/edit_session.h"
#include "console/file_commands.h"
#include "console/organ_reader.h"
#include "model/format.h"
#include "console/parameter_tags.h"
#include "model/diff_edits.h"
#include "toolkit/note_graph.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

CComparison::CComparison(platform::Host& host, const COrganLink& link, CEditSession& session,
                         const FileWindow& window, CStopsMapPage& stops, CParamEditPage& paramEdit,
                         CMainPage& main, COrganReader& reader)
    : host_(host),
      link_(link),
      session_(session),
      window_(window),
      stops_(stops),
      paramEdit_(paramEdit),
      main_(main),
      reader_(reader) {
    // From here on edits reach EditApplied even while no comparison is on; Refresh then returns at
    // once because other_ is empty.
    session_.AddObserver(*this);
}

void CComparison::CompareWithFile() {
    platform::FileDialogOptions options = ConfigFileDialog();
    options.title = kFileDialogTitle;
    // No path means the dialog gave none, and a comparison already running stays as it was.
    if (auto path = host_.OpenFileDialog(options)) Start(*path);
}

bool CComparison::CompareWithOrgan() {
    if (link_.linked()) {
        host_.ShowMessage(platform::MessageKind::kNotice, kShowsTheOrganNow);
        return false;
    }
    if (!link_.organ()) {
        host_.ShowMessage(platform::MessageKind::kNotice, kNothingToCompare);
        return false;
    }
    COrganReader::Result read = reader_.Read();
    // Returning before StartWith leaves other_, label_ and the marks of an earlier comparison
    // untouched.
    if (!read.config) {
        host_.ShowMessage(platform::MessageKind::kNotice, FormatText(kOrganNotReadFormat, read.why.c_str()));
        return false;
    }
    return StartWith(std::move(*read.config), kOrganNowLabel);
}

bool CComparison::Start(const std::string& path) {
    if (!link_.organ()) {
        host_.ShowMessage(platform::MessageKind::kNotice, kNothingToCompare);
        return false;
    }
    files::ConfigOpenResult read = files::OpenConfigurationFile(path);
    if (!read.config) {
        host_.ShowMessage(platform::MessageKind::kNotice, read.message);
        return false;
    }
    // The label is the bare file name: "/organs/Chapel.v2.cfg" becomes "Chapel.v2". Only the last
    // extension goes, and a name whose only dot comes first, such as ".cfg", stays whole instead
    // of becoming empty.
    const size_t slash = path.find_last_of('/');
    std::string label = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (const size_t dot = label.find_last_of('.'); dot != std::string::npos && dot > 0) label.resize(dot);
    return StartWith(std::move(*read.config), std::move(label));
}

bool CComparison::StartWith(files::ConfigurationFile other, std::string label) {
    if (!link_.organ()) {
        host_.ShowMessage(platform::MessageKind::kNotice, kNothingToCompare);
        return false;
    }
    // A running comparison is replaced here without End, since Refresh recomputes every difference
    // and mark.
    other_ = std::move(other);
    label_ = std::move(label);
    Refresh();
    // What the marks will show, said at once: a comparison that finds nothing marks nothing.
    const size_t stops = diff_.voices.size(), more = diff_.setup.size() + diff_.organ.size();
    // Setup and organ differences are counted together, so two stops, one setup value and one
    // organ field read "2 stops, 3 more". The single-stop wording is reached only when nothing
    // else differs.
    const std::string found = diff_.equal()        ? std::string(kNothingDiffers)
                              : more > 0           ? FormatText(kStopsAndMoreDifferFormat, stops, more)
                              : stops == 1         ? std::string(kOneStopDiffers)
                                                   : FormatText(kStopsDifferFormat, stops);
    main_.SetStatus(kStartedCaption, found);
    return true;
}

void CComparison::End() {
    other_.reset();
    label_.clear();
    // Must be emptied before Mark: OverlayCurves reads other_ for any voice it finds in diff_, and
    // other_ is already gone.
    diff_ = {};
    Mark();
}

void CComparison::Refresh() {
    if (!other_) return;
    // With no organ the marks go but other_ stays, so the comparison resumes at the next Refresh
    // that finds a model.
    if (!link_.organ()) {
        diff_ = {};
    } else {
        // Filled before Current is called, which hands setup_ on as part of the window's side.
        setup_ = window_.SetupValues();
        diff_ = DiffConfigurations(Current(), {other_->info, other_->sections, other_->setup});
    }
    Mark();
}

ConfigurationSide CComparison::Current() const {
    const OrganModel& organ = *link_.organ();
    return {organ.info, organ.sections, setup_};
}

// A voice that only the other side has carries no stopA and never matches, so an index found here
// belongs to a voice in the window.
int CComparison::VoiceAt(int stop) const {
    for (size_t i = 0; i < diff_.voices.size(); ++i)
        if (diff_.voices[i].stopA == stop) return static_cast<int>(i);
    return -1;
}

bool CComparison::StopDiffers(int stop) const { return VoiceAt(stop) >= 0; }

bool CComparison::TakeStopDifferences(int stop) {
    const int index = VoiceAt(stop);
    if (!other_ || !link_.organ() || index < 0) return false;
    const Edit edit = VoiceEdits(diff_, static_cast<size_t>(index), Current(),
                                 {other_->info, other_->sections, other_->setup});
    // An empty edit is never applied, so the history gets no step and the result is false.
    const bool taken = !edit.empty() && session_.Apply(edit, EditOrigin::kComparison);
    Refresh();
    return taken;
}

void CComparison::Mark() {
    // Starts with every tab unmarked, so that marks of differences now gone are cleared too.
    std::vector<bool> marked(static_cast<size_t>(stops_.GetStopTabCount()), false);
    for (const VoiceDiff& v : diff_.voices) {
        // The window shows A: a voice is marked where A has it, an added one where B has it.
        const int stop = v.stopA ? *v.stopA : *v.stopB;
        const int index = stops_.IndexOfStopTab(stops_.FindStopTab(stop));
        if (index >= 0) marked[static_cast<size_t>(index)] = true;
    }
    for (size_t i = 0; i < marked.size(); ++i) stops_.SetStopTabMarked(static_cast<int>(i), marked[i]);
    // The Param EDIT knobs of the selected voice whose value differs.
    for (int f = kVolume; f <= kKeyRangeUp; ++f)
        if (CControl* knob = paramEdit_.FindControl(VoiceFieldTag(static_cast<VoiceField>(f))))
            knob->SetMark(OtherValue(static_cast<VoiceField>(f)) ? CStopsMapPage::kDifferenceMark : gfx::kNoColour);
    OverlayCurves();
}

void CComparison::OverlayCurves() {
    const VoiceEntry* selected = link_.selectedVoice();
    const int index = selected ? VoiceAt(selected->stopNumber) : -1;
    const VoiceDiff* d = index >= 0 ? &diff_.voices[static_cast<size_t>(index)] : nullptr;
    const VoiceEntry* theirs = d && d->addressB ? FindVoice(other_->sections, *d->addressB) : nullptr;
    auto overlay = [&](int32_t tag, const std::vector<CurveColumnDiff>* columns, const uint8_t* curve) {
        CNoteGraph* graph = main_.Graph(tag);
        if (!graph) return;
        std::vector<float> values;
        // The first column tells whether the other side knows the curve. The whole curve is drawn,
        // not just the differing columns, as offsets from neutral: a byte 3 above kNeutralComp
        // becomes 3.
        if (theirs && columns && !columns->empty() && columns->front().b)
            for (int k = 0; k < kCompColumns; ++k) values.push_back(static_cast<float>(curve[k] - kNeutralComp));
        // Also called with an empty list, so that the curve of a voice shown earlier is not kept.
        graph->SetOverlay(std::move(values), CStopsMapPage::kDifferenceMark);
    };
    overlay(CMainPage::kTagLevelGraph, d ? &d->levelCurve : nullptr, theirs ? theirs->levelComp : nullptr);
    overlay(CMainPage::kTagPitchGraph, d ? &d->pitchCurve : nullptr, theirs ? theirs->pitchComp : nullptr);
}

bool CComparison::TakeOtherValue(VoiceField field) {
    const VoiceEntry* selected = link_.selectedVoice();
    const std::optional<int> other = OtherValue(field);
    if (!selected || !other) return false;
    // OtherValue gave a value, so VoiceAt cannot be -1 here. The reference points into diff_,
    // which Refresh replaces, so it must not be used once the edit is applied.
    const VoiceDiff& d = diff_.voices[static_cast<size_t>(VoiceAt(selected->stopNumber))];
    const VoiceEntry* theirs = d.addressB ? FindVoice(other_->sections, *d.addressB) : nullptr;
    Edit edit;
    if (field == kKeyRangeLow || field == kKeyRangeUp) {
        if (!theirs) return false;
        // Both ends travel together: with 36 to 96 here and 40 to 90 there, taking either end sets
        // 40 and 90.
        edit.changes.push_back(KeyRangeChange{AddressOf(*selected), {selected->keyRangeLow, selected->keyRangeUp},
                                              {theirs->keyRangeLow, theirs->keyRangeUp}});
    } else {
        edit.changes.push_back(VoiceValueChange{AddressOf(*selected), field, VoiceFieldValue(*selected, field),
                                                static_cast<uint8_t>(*other)});
    }
    const bool taken = session_.Apply(edit, EditOrigin::kComparison);
    Refresh();
    return taken;
}

std::optional<int> CComparison::OtherValue(VoiceField field) const {
    const VoiceEntry* selected = link_.selectedVoice();
    if (!other_ || !selected) return std::nullopt;
    const int index = VoiceAt(selected->stopNumber);
    if (index < 0) return std::nullopt;
    // Only whole-number differences count; a field that differs in another form, or is unknown to
    // the other side, yields nothing.
    for (const FieldDiff& f : diff_.voices[static_cast<size_t>(index)].fields)
        if (f.parameter == field)
            if (const int* b = std::get_if<int>(&f.b)) return *b;
    return std::nullopt;
}

}  // namespace harmovel
