/*
 * Opens the organ library at the first call that needs it, and turns a snapshot that cannot be
 * kept into an empty result instead of an error. Keep and Recall reach the library through Get;
 * KeepOrgan builds a configuration first and hands it to Keep. The told flags last as long as the
 * object, so repeated failures print one message.
 */
#include "cli/library_use.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/text_out.h"
#include "model/format.h"

namespace harmovel::cli {

CliLibrary::CliLibrary(std::string explicitPath) : explicitPath_(std::move(explicitPath)) {}

CliLibrary::~CliLibrary() = default;

library::Library* CliLibrary::Get() {
    if (!opened_) {
        // Set before the attempt: after a failed path lookup later calls skip this block and
        // return the null library_ without a second message.
        opened_ = true;
        path_ = library::LibraryPath(explicitPath_);
        if (path_.empty()) {
            std::fprintf(stderr, "harmovel-cli: %s\n", FormatText(text::kSnapshotsNotKept, text::kNoLibraryPath).c_str());
            toldNotKept_ = true;
            return nullptr;
        }
        library_ = library::Library::Open(path_);
        for (const std::string& notice : library_->notices())
            std::fprintf(stderr, "harmovel-cli: %s\n", UserText(notice).c_str());
    }
    return library_.get();
}

void CliLibrary::TellNotKept() {
    if (toldNotKept_) return;
    toldNotKept_ = true;
    const std::string why = library_ ? library_->unwritableReason() : std::string();
    std::fprintf(stderr, "harmovel-cli: %s\n", UserText(FormatText(text::kSnapshotsNotKept, why.c_str())).c_str());
}

std::optional<library::AddResult> CliLibrary::Keep(const files::ConfigurationFile& config,
                                                   library::SnapshotSource source, std::string_view label) {
    library::Library* lib = Get();
    if (!lib) return std::nullopt;
    if (!lib->writable()) {
        TellNotKept();
        return std::nullopt;
    }
    const library::AddResult r = lib->AddSnapshot(config, source, label);
    // A writable library can still fail to store this one snapshot; that ends the same way as an
    // unwritable one.
    if (r.outcome == library::AddOutcome::kNotKept) {
        TellNotKept();
        return std::nullopt;
    }
    if (library::NeedsOrganIds(config.info) && !toldIds_) {
        toldIds_ = true;
        std::fprintf(stderr, "harmovel-cli: %s\n", text::kSetOrganIds);
    }
    return r;
}

std::optional<library::AddResult> CliLibrary::KeepOrgan(const OrganModel& organ, const SetupValueMap& setup,
                                                        library::SnapshotSource source, std::string_view label) {
    // A snapshot is kept only as a file that reads back.
    const std::optional<files::ConfigurationFile> config = OrganConfiguration(&organ, setup);
    if (!config || files::BrokenFileRule(*config)) return std::nullopt;
    return Keep(*config, source, label);
}

void CliLibrary::Recall(OrganModel& organ) {
    // Cleared first, so without a library recalled() is empty and does not show the voices of an
    // earlier organ.
    recalled_.clear();
    if (library::Library* lib = Get()) recalled_ = lib->Recall(organ);
}

}  // namespace harmovel::cli
