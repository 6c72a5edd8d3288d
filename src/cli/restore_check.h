#pragma once
// After a restore the organ is linked again and compared with the file: everything the organ
// reports must be what the file holds. Each difference is one of two kinds: something the
// restore sent and the organ reports otherwise, or something no message sets (a voice's name or
// type, the sections, the organ's own texts), which a restore cannot bring back. The organ does
// not report compensation curves or key ranges, so those cannot be compared.
#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::cli {

struct RestoreCheck {
    std::vector<std::string> differences;  // sent, and the organ reports otherwise; one line each
    std::vector<std::string> notRestored;  // no message sets it; one line each
    size_t voicesChecked = 0;
    size_t settingsChecked = 0;
    bool holds() const { return differences.empty() && notRestored.empty(); }
    size_t places() const { return differences.size() + notRestored.size(); }
};

// Voices are matched by their address (channel and voice ID), which the upload uses; a voice
// of either side without a match on the other cannot be restored.
RestoreCheck CheckRestoredOrgan(const files::ConfigurationFile& file, const OrganModel& organ,
                                const SetupValueMap& organSetup);

// Why a file is not for this organ: its model (layout) or its sections differ; empty when it is.
std::string OtherOrganReason(const files::ConfigurationFile& file, const OrganModel& organ);

}  // namespace harmovel::cli
