/*
 * Stores snapshots of the linked organ and remembers which curves and key ranges the library
 * supplied. A completed link arrives in OrganDescribed, which fills the model from the file just
 * sent and from the library, then stores it through KeepOrgan and Keep. Later edits reach
 * EditApplied, which clears the matching dates in recalled_, and CurveOrigin reads those dates for
 * the display. The opened_ and told flags hold each notice to one showing per keeper.
 */
#include "console/snapshot_keeper.h"

#include "console/file_commands.h"
#include "model/format.h"
#include "model/layouts.h"

namespace harmovel {

using Box = platform::MessageKind;

CSnapshotKeeper::CSnapshotKeeper(platform::Host& host, COrganLink& link, CEditSession& session,
                                 const FileWindow& window)
    : host_(host), link_(link), window_(window) {
    session.AddObserver(*this);
}

CSnapshotKeeper::~CSnapshotKeeper() = default;

library::Library* CSnapshotKeeper::Library() {
    if (!opened_) {
        // Set before the attempt, so opening is tried once and its notices are shown once; without
        // a path, library_ stays null on every later call too.
        opened_ = true;
        const std::string path = library::LibraryPath();
        if (!path.empty()) {
            library_ = library::Library::Open(path);
            for (const std::string& notice : library_->notices()) host_.ShowMessage(Box::kInformation, notice);
        }
    }
    return library_.get();
}

void CSnapshotKeeper::TellNotKept() {
    if (toldNotKept_) return;
    toldNotKept_ = true;
    // A null library_ here means that LibraryPath gave no path.
    const std::string why = library_ ? library_->unwritableReason() : std::string("there is no folder for the library");
    host_.ShowMessage(Box::kInformation, FormatText(kNotKeptFormat, why.c_str()));
}

void CSnapshotKeeper::Keep(const files::ConfigurationFile& config, library::SnapshotSource source) {
    library::Library* lib = Library();
    // The tests run from left to right: AddSnapshot is reached only with a library that can be
    // written to.
    if (!lib || !lib->writable() || lib->AddSnapshot(config, source).outcome == library::AddOutcome::kNotKept) {
        TellNotKept();
        return;
    }
    // Reached only after the snapshot was accepted, so the advice on IDs never follows a failed
    // attempt.
    if (library::NeedsOrganIds(config.info) && !toldIds_) {
        toldIds_ = true;
        host_.ShowMessage(Box::kInformation, kSetOrganIds);
    }
}

void CSnapshotKeeper::KeepOrgan(library::SnapshotSource source) {
    const OrganModel* organ = link_.organ();
    // An organ that is not fully described, or whose configuration breaks a file rule, is passed
    // over without a message and without using up the one "not kept" notice.
    if (!organ || !organ->hasSectionTable || !IsValidLayoutIndex(organ->info.layoutIndex)) return;
    const files::ConfigurationFile config =
        files::ConfigurationOf(*organ, window_.SetupOptions(), window_.SetupValues());
    if (config.sections.empty() || files::BrokenFileRule(config)) return;
    Keep(config, source);
}

void CSnapshotKeeper::KeepReplaced(const files::ConfigurationFile& config) {
    Keep(config, library::SnapshotSource::kBeforeOverwrite);
}

void CSnapshotKeeper::ExpectRestoreOf(std::optional<files::ConfigurationFile> sent) { restoring_ = std::move(sent); }

void CSnapshotKeeper::OrganDescribed(OrganModel& organ) {
    // After an upload the organ holds what the file knew; the library gives the rest.
    const bool restored = restoring_.has_value();
    if (restored) library::TakeKnownValues(*restoring_, organ);
    restoring_.reset();
    // Cleared first, so that without a library no dates from the previous organ remain.
    recalled_.clear();
    if (library::Library* lib = Library()) recalled_ = lib->Recall(organ);
    KeepOrgan(restored ? library::SnapshotSource::kAfterRestore : library::SnapshotSource::kLinked);
}

// The origin is ignored: whatever caused the edit, the value is no longer the library's.
void CSnapshotKeeper::EditApplied(const Edit& edit, EditOrigin) {
    const OrganModel* organ = link_.organ();
    if (!organ || recalled_.empty()) return;
    auto recalledOf = [&](const VoiceAddress& address) -> library::RecalledVoice* {
        const VoiceEntry* v = FindVoice(*organ, address);
        for (library::RecalledVoice& r : recalled_)
            if (v && r.stop == v->stopNumber && r.voiceId == v->voiceId()) return &r;
        return nullptr;
    };
    for (const EditChange& change : edit.changes) {
        if (const auto* curve = std::get_if<CurveChange>(&change)) {
            // Only the curve that changed loses its date: a level edit sets levelComp to 0 and
            // leaves pitchComp as it was.
            if (library::RecalledVoice* r = recalledOf(curve->voice))
                (curve->curve == CompCurve::kLevel ? r->levelComp : r->pitchComp) = 0;
        } else if (const auto* range = std::get_if<KeyRangeChange>(&change)) {
            if (library::RecalledVoice* r = recalledOf(range->voice)) r->keyRange = 0;
        }
    }
}

std::string CSnapshotKeeper::CurveOrigin(const VoiceEntry& voice, bool level) const {
    const library::RecalledVoice* r = library::FindRecalled(recalled_, voice);
    // A date of 0 stands for "not from the library", as does a voice with no entry, and both give
    // an empty string.
    const int64_t taken = r ? (level ? r->levelComp : r->pitchComp) : 0;
    return taken ? FormatText(kFromLibraryFormat, library::DateText(taken).c_str()) : std::string();
}

}  // namespace harmovel
