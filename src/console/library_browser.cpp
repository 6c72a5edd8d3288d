/*
 * Drives a window of two linked lists: the organs are read into organs_ at each showing, the row
 * chosen there decides which log fills snapshots_, and the row chosen in that decides which
 * actions are enabled. Control runs down from ShowWith through FillOrgans and FillSnapshots to
 * UpdateActions, and a choice in the window enters that chain at its own level. The rows organ_
 * and snapshot_ index the two vectors, so rows and vectors must change together. Any action but
 * labelling first loads the snapshot's configuration from the library, then hands it to the file
 * commands, the compare callback or a save dialog.
 */
#include "console/library_browser.h"

#include "console/comparison.h"
#include "console/file_commands.h"
#include "console/snapshot_keeper.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "model/format.h"

namespace harmovel {

namespace {

using platform::LibraryAction;
using Box = platform::MessageKind;

struct ActionEntry {
    LibraryAction action;
    const char* caption;
};

constexpr ActionEntry kActions[] = {
    {LibraryAction::kOpen, "Open"},           {LibraryAction::kCompare, "Compare"},
    {LibraryAction::kRestore, "Restore to Organ"}, {LibraryAction::kExport, "Export as .kyl..."},
    {LibraryAction::kLabel, "Label..."},
};

}  // namespace

CLibraryBrowser::CLibraryBrowser(platform::Host& host, COrganLink& link, CSnapshotKeeper& snapshots,
                                 CFileCommands& files)
    : host_(host), link_(link), keeper_(snapshots), files_(files) {}

CLibraryBrowser::~CLibraryBrowser() = default;

std::string CLibraryBrowser::OrganName(const library::OrganSummary& organ) const {
    return organ.name.empty() ? organ.model : organ.name;
}

// The organ is found by id, not by the chosen row; a snapshot whose organ is not in organs_ is
// named by its time alone.
std::string CLibraryBrowser::SnapshotName(const library::SnapshotInfo& snapshot) const {
    for (const library::OrganSummary& o : organs_)
        if (o.id == snapshot.organId) return OrganName(o) + " " + library::TimeText(snapshot.taken);
    return library::TimeText(snapshot.taken);
}

// Null means the notice has already been shown, so callers simply return.
library::Library* CLibraryBrowser::ReadableLibrary() {
    library::Library* lib = keeper_.Library();
    if (lib && lib->readable()) return lib;
    const std::string why = lib ? lib->unwritableReason() : std::string();
    host_.ShowMessage(Box::kNotice, FormatText(kNoLibrary, why.c_str()));
    return nullptr;
}

void CLibraryBrowser::Show() {
    if (!maker_) return;
    library::Library* lib = ReadableLibrary();
    if (!lib) return;
    // The linked organ is the one chosen when the window opens.
    std::optional<int64_t> linked;
    // With a model but no link, linked stays empty and ShowWith falls back to the first row.
    if (const OrganModel* organ = link_.organ(); organ && link_.linked()) linked = lib->FindOrgan(organ->info);
    ShowWith(*lib, linked);
}

void CLibraryBrowser::ShowSnapshotsToCompare() {
    if (!maker_) return;
    // Unlike Show, this needs only a model, not a link.
    const OrganModel* organ = link_.organ();
    if (!organ) {
        host_.ShowMessage(Box::kNotice, CComparison::kNothingToCompare);
        return;
    }
    library::Library* lib = ReadableLibrary();
    if (!lib) return;
    const std::optional<int64_t> id = lib->FindOrgan(organ->info);
    // An organ the library knows can still have an empty log; both cases end in the same notice,
    // before any window is made.
    if (!id || lib->Log(*id).empty()) {
        host_.ShowMessage(Box::kNotice, FormatText(kNoSnapshotOfFormat, ShownOrganText(*organ).c_str()));
        return;
    }
    ShowWith(*lib, id);
}

void CLibraryBrowser::ShowWith(library::Library& lib, std::optional<int64_t> organId) {
    if (!window_) window_ = maker_->MakeLibraryWindow(*this);
    organs_ = lib.Organs();
    // An id that is not listed leaves the first row chosen. With ids 7, 9 and 12, asking for 9
    // gives row 1 and asking for 5 gives row 0; an empty list gives -1.
    int chosen = organs_.empty() ? -1 : 0;
    if (organId)
        for (size_t k = 0; k < organs_.size(); ++k)
            if (organs_[k].id == *organId) chosen = static_cast<int>(k);
    FillOrgans(chosen);
    window_->ShowAndRaise(kTitle);
}

std::string CLibraryBrowser::ShownOrganText(const OrganModel& organ) const {
    std::string text = FieldText(organ.info.model);
    if (organ.info.version[0]) text += " " + FieldText(organ.info.version);
    if (link_.linked() && !link_.lineName().empty()) text = OrganOnLineText(text, link_.lineName());
    return text;
}

void CLibraryBrowser::FillOrgans(int chosen) {
    platform::LibraryList list{{"Name", "Model", "Last seen"}, {}};
    for (const library::OrganSummary& o : organs_)
        list.rows.push_back({o.name, Latin1ToUtf8(o.model), library::TimeText(o.lastSeen)});
    // Set before FillSnapshots, which reads organ_ to pick the log.
    organ_ = chosen;
    window_->SetOrgans(list, chosen);
    FillSnapshots(0);
}

void CLibraryBrowser::FillSnapshots(int chosen) {
    library::Library* lib = keeper_.Library();
    // Cleared first, so that no library, or a row outside organs_, leaves an empty list instead of
    // the previous organ's snapshots.
    snapshots_.clear();
    if (lib && organ_ >= 0 && organ_ < static_cast<int>(organs_.size())) snapshots_ = lib->Log(organs_[organ_].id);
    platform::LibraryList list{{"Time", "Source", "Label"}, {}};
    for (const library::SnapshotInfo& s : snapshots_)
        list.rows.push_back({library::TimeText(s.taken), std::string(library::SourceText(s.source)), s.label});
    // The row is held within the new list: with 3 snapshots, a chosen row of 5 becomes 2. An empty
    // list gives -1, which ChosenSnapshot turns into null.
    snapshot_ = snapshots_.empty() ? -1 : std::min(chosen, static_cast<int>(snapshots_.size()) - 1);
    window_->SetSnapshots(list, snapshot_);
    UpdateActions();
}

void CLibraryBrowser::UpdateActions() {
    const bool chosen = ChosenSnapshot() != nullptr;
    const bool writable = keeper_.Library() && keeper_.Library()->writable();
    for (const ActionEntry& a : kActions) {
        // Open and Export need no more than a chosen snapshot; the other three add their own
        // conditions below.
        bool enabled = chosen;
        if (a.action == LibraryAction::kCompare) enabled = chosen && compare_ && link_.organ();
        if (a.action == LibraryAction::kRestore) enabled = chosen && link_.linked() && link_.hasOrgan();
        if (a.action == LibraryAction::kLabel) enabled = chosen && writable;
        window_->SetAction(a.action, a.caption, enabled);
    }
}

// The pointer goes into snapshots_ and is valid only until FillSnapshots next refills it.
const library::SnapshotInfo* CLibraryBrowser::ChosenSnapshot() const {
    return snapshot_ >= 0 && snapshot_ < static_cast<int>(snapshots_.size()) ? &snapshots_[snapshot_] : nullptr;
}

void CLibraryBrowser::OrganChosen(int row) {
    if (!window_) return;
    organ_ = row;
    // Another organ means another log, so the old snapshot row is dropped and the first one
    // chosen.
    FillSnapshots(0);
}

void CLibraryBrowser::SnapshotChosen(int row) {
    if (!window_) return;
    snapshot_ = row;
    UpdateActions();
}

void CLibraryBrowser::ActionChosen(LibraryAction action) {
    const library::SnapshotInfo* chosen = ChosenSnapshot();
    library::Library* lib = keeper_.Library();
    if (!window_ || !chosen || !lib) return;
    // A copy, because refilling the list would leave the pointer dangling while the steps below
    // still use the snapshot.
    const library::SnapshotInfo snapshot = *chosen;
    if (action == LibraryAction::kLabel) {
        const std::optional<std::string> label = window_->AskText(kAskLabel, snapshot.label);
        // No answer changes nothing, while an empty text is still passed on as the label.
        if (!label) return;
        if (!lib->SetLabel(snapshot.id, *label)) {
            host_.ShowMessage(Box::kNotice, FormatText(CSnapshotKeeper::kNotKeptFormat, lib->unwritableReason().c_str()));
            return;
        }
        // Reads the log again so that the new label shows, keeping the same row chosen.
        FillSnapshots(snapshot_);
        return;
    }
    const std::optional<files::ConfigurationFile> config = lib->SnapshotConfiguration(snapshot.id);
    if (!config) {
        host_.ShowMessage(Box::kNotice, files::kWrongConfigFormat);
        return;
    }
    const std::string name = SnapshotName(snapshot);
    switch (action) {
        case LibraryAction::kOpen: files_.OpenOffline(*config, name); break;
        case LibraryAction::kCompare:
            // Calling an empty std::function throws, so it is tested here as well as when the
            // action is enabled.
            if (compare_) compare_(*config, name);
            break;
        case LibraryAction::kRestore: {
            const OrganModel* organ = link_.organ();
            // The actions are updated only by this window's own events, so the organ may have gone
            // since Restore was enabled.
            if (!organ) return;
            const std::string now = ShownOrganText(*organ);
            if (host_.ShowMessage(Box::kQuestion, FormatText(kAskRestoreFormat, OrganName(organs_[organ_]).c_str(),
                                                             library::TimeText(snapshot.taken).c_str(), now.c_str())) !=
                platform::MessageAnswer::kYes)
                return;
            files_.Restore(*config);
            break;
        }
        case LibraryAction::kExport: {
            platform::FileDialogOptions o;
            o.filter = files::kConfigFilter;
            o.defaultExtension = files::kConfigDefaultExtension;
            const std::optional<std::string> path = host_.SaveFileDialog(o);
            if (!path) return;
            if (files::SaveResult r = files::SaveConfigurationFile(*path, *config); !r) {
                host_.ShowMessage(Box::kNotice, files::SaveFailureText(r.reason));
                return;
            }
            host_.ShowMessage(Box::kInformation, FormatText(kExported, files::FileNameOf(*path).c_str()));
            break;
        }
        // Labelling has already returned above; the case only completes the switch.
        case LibraryAction::kLabel: break;
    }
    // Opening or restoring can change the link state on which the enabled actions depend. The
    // early returns skip this.
    UpdateActions();
}

}  // namespace harmovel
