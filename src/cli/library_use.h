#pragma once
// The organ library as a subcommand uses it: opened on first use, what it found on opening told
// once on standard error, and snapshots kept without ever failing the command. A library that
// cannot keep them is said once, with the reason; the command goes on and ends as it would.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/config_file.h"
#include "library/library.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::cli {

class CliLibrary {
  public:
    // `explicitPath`: --library; empty for the usual file (library::LibraryPath).
    explicit CliLibrary(std::string explicitPath);
    ~CliLibrary();
    CliLibrary(const CliLibrary&) = delete;
    CliLibrary& operator=(const CliLibrary&) = delete;

    // The library; nullptr when no file can be found for it (told).
    library::Library* Get();
    // The file it uses, as found; empty when none.
    const std::string& path() const { return path_; }

    // Keeps a snapshot; nothing when the library cannot keep it (told once).
    std::optional<library::AddResult> Keep(const files::ConfigurationFile& config, library::SnapshotSource source,
                                           std::string_view label = {});
    // The same for a linked organ and its setup values; nothing for an organ without a model.
    std::optional<library::AddResult> KeepOrgan(const OrganModel& organ, const SetupValueMap& setup,
                                                library::SnapshotSource source, std::string_view label = {});

    // Gives a linked organ what the library knew of the curves and key ranges it does not
    // report, and remembers where they came from (recalled()).
    void Recall(OrganModel& organ);
    const std::vector<library::RecalledVoice>& recalled() const { return recalled_; }

  private:
    void TellNotKept();

    std::string explicitPath_;
    std::string path_;
    bool opened_ = false;
    bool toldNotKept_ = false;
    bool toldIds_ = false;
    std::unique_ptr<library::Library> library_;
    std::vector<library::RecalledVoice> recalled_;
};


}  // namespace harmovel::cli
