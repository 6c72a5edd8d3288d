#pragma once
// What the commands that save or overwrite the organ ask of the organ library: keep the organ
// as it is now, and know that the next link follows an upload of a configuration.
#include <optional>

#include "files/config_file.h"
#include "library/library.h"

namespace harmovel {

class OrganSnapshots {
  public:
    virtual ~OrganSnapshots() = default;
    // Keeps the linked organ's model as a snapshot from `source`; stops nothing when the
    // library cannot keep it.
    virtual void KeepOrgan(library::SnapshotSource source) = 0;
    // Keeps this configuration, which the organ held until now (an upload is about to replace it).
    virtual void KeepReplaced(const files::ConfigurationFile& config) = 0;
    // The next completed link follows an upload of `sent`: the organ holds what `sent` knew.
    // Nothing: the upload did not complete, and the next link is an ordinary one.
    virtual void ExpectRestoreOf(std::optional<files::ConfigurationFile> sent) = 0;
};

}  // namespace harmovel
