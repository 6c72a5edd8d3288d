#pragma once
// The File, Library... window's logic: the organs the library knows (name, model, last seen),
// the chosen organ's snapshots (time, source, label), and what can be done with a snapshot:
// open it offline, compare it with the current configuration, restore it to the organ (asked
// first, naming both), export it as a .kyl, label it. The window itself is the platform's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/organ_link.h"
#include "files/config_file.h"
#include "library/library.h"
#include "platform/host.h"
#include "platform/library_window.h"

namespace harmovel {

class CFileCommands;
class CSnapshotKeeper;

class CLibraryBrowser : public platform::LibraryWindowEvents {
  public:
    static constexpr char kTitle[] = "Organ Library";
    static constexpr char kNoLibrary[] = "The organ library cannot be read: %s.";
    // The snapshot (its organ's name and its time) and the linked organ.
    static constexpr char kAskRestoreFormat[] =
        "Restore the snapshot of %s taken %s to the organ %s? \nIts configuration will be replaced. ";
    static constexpr char kAskLabel[] = "Label of the snapshot:";
    static constexpr char kExported[] = "The snapshot was exported as %s.";
    // File, Compare With, A Library Snapshot... for an organ the library has kept no snapshot of.
    static constexpr char kNoSnapshotOfFormat[] =
        "The organ library has no snapshot of this organ (%s) to compare with. \n"
        "Snapshots are kept at each link and each save.";
    // A compared configuration: what the current one is compared with ("St Mary 2026-11-03").
    using Compare = std::function<void(const files::ConfigurationFile& other, const std::string& name)>;

    CLibraryBrowser(platform::Host& host, COrganLink& link, CSnapshotKeeper& snapshots, CFileCommands& files);
    ~CLibraryBrowser() override;

    // The platform's window maker; without one the window cannot open (available() is false).
    void SetWindowMaker(platform::LibraryWindowMaker* maker) { maker_ = maker; }
    bool available() const { return maker_ != nullptr; }
    // Where Compare goes (the window's comparison); without it the action cannot be chosen.
    void SetCompare(Compare compare) { compare_ = std::move(compare); }

    // File, Library...: opens (or raises) the window with the linked organ chosen.
    void Show();
    // File, Compare With, A Library Snapshot...: the window with the organ the console shows
    // (linked, or from a file) chosen and its newest snapshot, for its Compare; where the
    // library cannot be read or has no snapshot of that organ, a notice says so instead.
    void ShowSnapshotsToCompare();

    // platform::LibraryWindowEvents
    void OrganChosen(int row) override;
    void SnapshotChosen(int row) override;
    void ActionChosen(platform::LibraryAction action) override;

    // What the lists hold, for the window and the tests.
    const std::vector<library::OrganSummary>& organs() const { return organs_; }
    const std::vector<library::SnapshotInfo>& snapshots() const { return snapshots_; }

  private:
    // The library when it can be read; otherwise the user is told why and nothing is returned.
    library::Library* ReadableLibrary();
    // Opens (or raises) the window with this organ of the library chosen (the first without one).
    void ShowWith(library::Library& lib, std::optional<int64_t> organId);
    // The console's organ as the questions name it: model and version, and the line where it
    // is no real organ.
    std::string ShownOrganText(const OrganModel& organ) const;
    void FillOrgans(int chosen);
    void FillSnapshots(int chosen);
    void UpdateActions();
    const library::SnapshotInfo* ChosenSnapshot() const;
    std::string OrganName(const library::OrganSummary& organ) const;
    // "St Mary 2026-11-03 14:05": the chosen snapshot as the questions and the comparison name it.
    std::string SnapshotName(const library::SnapshotInfo& snapshot) const;

    platform::Host& host_;
    COrganLink& link_;
    CSnapshotKeeper& keeper_;
    CFileCommands& files_;
    platform::LibraryWindowMaker* maker_ = nullptr;
    std::unique_ptr<platform::LibraryWindow> window_;
    Compare compare_;
    std::vector<library::OrganSummary> organs_;
    std::vector<library::SnapshotInfo> snapshots_;
    int organ_ = -1;
    int snapshot_ = -1;
};

}  // namespace harmovel
