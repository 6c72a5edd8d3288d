#pragma once
// After a restore the organ is linked again and compared with the file: what it reports must be
// what the file holds. The organ reports every voice's parameters (not its compensation curves
// or key range) and its setup, so those are compared; the master delay switch is not part of a
// configuration upload and is left out.
#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::cli {

struct RestoreCheck {
    std::vector<std::string> differences;  // one line each, for the terminal
    size_t voicesChecked = 0;
    size_t settingsChecked = 0;
};

// Voices are matched by their address (channel and voice ID), which the upload uses; a voice
// of either side without a match on the other is a difference.
RestoreCheck CheckRestoredOrgan(const files::ConfigurationFile& file, const OrganModel& organ,
                                const SetupValueMap& organSetup);

}  // namespace harmovel::cli
