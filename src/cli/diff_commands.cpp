// diff and push: two configurations compared, each a file or the organ as it is now; the organ
// made into a file by sending only what differs.
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/configuration_source.h"
#include "cli/library_use.h"
#include "cli/diff_out.h"
#include "cli/exit_codes.h"
#include "cli/organ_job.h"
#include "cli/restore_check.h"
#include "cli/text_out.h"
#include "comm/edit_message.h"
#include "files/config_file.h"
#include "model/config_diff.h"
#include "model/diff_edits.h"

namespace harmovel::cli {

namespace {

struct DiffSide {
    files::ConfigurationFile config;
    std::string label;  // what the side is, for the text
    ConfigurationSide side() const { return {config.info, config.sections, config.setup}; }
};

int OpenSide(const std::string& operand, CliLibrary& library, DiffSide& side) {
    side.label = UserText(operand);
    return OpenConfiguration(operand, library, &side.config);
}

}  // namespace

int LinkedConfiguration(OrganJob& job, files::ConfigurationFile* out) {
    if (int rc = job.Link(); rc != kExitOk) return rc;
    std::optional<files::ConfigurationFile> config =
        OrganConfiguration(job.link().organ(), job.session().setup().values);
    if (!config) {
        job.progress().Error(text::kNoOrganToCompare);
        return kExitDevice;
    }
    *out = std::move(*config);
    return kExitOk;
}

int RunDiff(const CommonOptions& options) {
    const bool fromOrgan = !options.port.empty();
    if (options.operands.size() != (fromOrgan ? 1u : 2u)) {
        std::fputs(UsageErrorText(text::kDiffOperands).c_str(), stderr);
        return kExitUsage;
    }
    // The files are read before the organ is asked, so a refused file costs no link.
    DiffSide a, b;
    CliLibrary library(options.library);
    if (int rc = OpenSide(options.operands.back(), library, b); rc != kExitOk) return rc;
    if (fromOrgan) {
        OrganJob job(options);
        if (int rc = LinkedConfiguration(job, &a.config); rc != kExitOk) return rc;
        job.session().port().Close();
        a.label = FormatText(text::kDiffOrganSide, UserText(options.port).c_str());
    } else if (int rc = OpenSide(options.operands.front(), library, a); rc != kExitOk) {
        return rc;
    }
    const ConfigDiff diff = DiffConfigurations(a.side(), b.side());
    const std::string out =
        options.json ? DiffJson(diff) : DiffText(diff, a.label, b.label, files::ModelOf(b.config));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return diff.equal() ? kExitOk : kExitDiffer;
}

int RunPush(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    DiffSide file;
    OrganJob job(options);
    if (int rc = OpenSide(path, job.session().library(), file); rc != kExitOk) return rc;
    DiffSide organ;
    if (int rc = LinkedConfiguration(job, &organ.config); rc != kExitOk) return rc;
    organ.label = FormatText(text::kDiffOrganSide, UserText(options.port).c_str());
    // Voices of another organ that happen to share channel and ID would take the file's values.
    if (const std::string other = OtherOrganReason(file.config, *job.link().organ()); !other.empty()) {
        if (!options.otherOrgan)
            return RefuseFile(path, FormatText(text::kOtherOrganRefused, other.c_str(), text::kOtherOrganPushes));
        job.progress().Phase(other);
    }

    const ConfigDiff diff = DiffConfigurations(organ.side(), file.side());
    if (diff.equal()) {
        Result(text::kPushNothingToSend, file.label.c_str());
        return kExitOk;
    }
    const DiffEdits edits = EditsOf(diff, organ.side(), file.side());
    const std::vector<Bytes> messages = Message(edits.edit, options.manufacturer, *job.link().organ());
    Result("%s", DiffText(diff, organ.label, file.label, files::ModelOf(file.config)).c_str());
    if (!edits.complete())
        Result("%s%s", text::kPushCannotSend, DiffLines(edits.unsent, files::ModelOf(file.config)).c_str());
    const size_t places = DiffPlaces(diff) - DiffPlaces(edits.unsent);
    const std::string plan = FormatText(text::kPushChanges, "push", CountText(places, "place").c_str(),
                                        file.label.c_str(), CountText(messages.size(), "message").c_str());
    if (int rc = NeedYes(options, plan); rc != kExitOk)
        return rc;

    job.KeepBeforeOverwrite();
    if (!messages.empty()) {
        job.progress().Phase(FormatText(text::kPushSending, CountText(messages.size(), "message").c_str()));
        job.link().SendEdit(edits.edit);
    }
    // The organ takes the messages in order: its answers to the new link come after them.
    if (int rc = job.Relink(); rc != kExitOk) return rc;
    job.session().port().Close();
    // The organ holds what the edits sent, the file's curves and key ranges among them.
    OrganModel pushed = *job.link().organ();
    library::TakeKnownValues(file.config, pushed);
    job.session().library().KeepOrgan(pushed, job.session().setup().values, library::SnapshotSource::kAfterRestore);
    const RestoreCheck check = CheckRestoredOrgan(file.config, *job.link().organ(), job.session().setup().values);
    if (!ListDifferences(check, path))
        Result(text::kPushed, file.label.c_str(), CountText(messages.size(), "message").c_str(), check.voicesChecked,
               check.settingsChecked);
    return check.holds() ? kExitOk : kExitRestoredDiffers;
}

}  // namespace harmovel::cli
