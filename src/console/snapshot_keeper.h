#pragma once
// The editor's organ library: every completed link is kept (after the curves and key ranges the
// organ cannot report were taken from the library), and the file commands keep the organ before
// they overwrite it and after a Save. The library is opened on first use; what it found on
// opening, and that snapshots are not being kept and why, are each told once in a box.
#include <memory>
#include <optional>
#include <vector>

#include "comm/edit_session.h"
#include "comm/link_observers.h"
#include "comm/organ_link.h"
#include "console/organ_snapshots.h"
#include "library/library.h"
#include "platform/host.h"

namespace harmovel {

class FileWindow;

class CSnapshotKeeper : public OrganSnapshots, public DescribedOrganObserver, public EditObserver {
  public:
    static constexpr char kNotKeptFormat[] = "Snapshots of the organ are not being kept: %s.";
    static constexpr char kSetOrganIds[] =
        "This organ reports machine ID 0, so the library tells it apart by its model and notepad only. "
        "Set its layout and machine IDs in Organ Info.";
    // The L/P EDIT read-out of a curve the library gave: "from the library, 2026-11-03".
    static constexpr char kFromLibraryFormat[] = "from the library, %s";

    // `session`'s edits make a curve or key range the user's own: no longer "from the library".
    CSnapshotKeeper(platform::Host& host, COrganLink& link, CEditSession& session, const FileWindow& window);
    ~CSnapshotKeeper() override;

    // DescribedOrganObserver: the library's curves go into the model, then the organ is kept.
    void OrganDescribed(OrganModel& organ) override;
    // OrganSnapshots
    void KeepOrgan(library::SnapshotSource source) override;
    void KeepReplaced(const files::ConfigurationFile& config) override;
    void ExpectRestoreOf(std::optional<files::ConfigurationFile> sent) override;
    // EditObserver
    void EditApplied(const Edit& edit, EditOrigin origin) override;

    // The library, opened on first use; nullptr when there is no file for it.
    library::Library* Library();
    // Where the linked organ's values came from, for the read-outs; empty when none came from
    // the library.
    const std::vector<library::RecalledVoice>& recalled() const { return recalled_; }
    // "from the library, DATE" for this voice's level or pitch curve; empty when the curve did
    // not come from the library.
    std::string CurveOrigin(const VoiceEntry& voice, bool level) const;

  private:
    void Keep(const files::ConfigurationFile& config, library::SnapshotSource source);
    void TellNotKept();

    platform::Host& host_;
    COrganLink& link_;
    const FileWindow& window_;
    bool opened_ = false;
    bool toldNotKept_ = false;
    bool toldIds_ = false;
    std::unique_ptr<library::Library> library_;
    std::vector<library::RecalledVoice> recalled_;
    std::optional<files::ConfigurationFile> restoring_;
};

}  // namespace harmovel
