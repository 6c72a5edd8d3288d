// diff: two configurations compared, each a file or the organ as it is now.
#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/diff_out.h"
#include "cli/exit_codes.h"
#include "cli/organ_job.h"
#include "cli/text_out.h"
#include "files/config_file.h"
#include "model/config_diff.h"

namespace harmovel::cli {

namespace {

struct DiffSide {
    files::ConfigurationFile config;
    std::string label;  // what the side is, for the text
    ConfigurationSide side() const { return {config.info, config.sections, config.setup}; }
};

int OpenSide(const std::string& operand, DiffSide& side) {
    side.label = UserText(operand);
    return OpenConfiguration(operand, &side.config);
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
    if (int rc = OpenSide(options.operands.back(), b); rc != kExitOk) return rc;
    if (fromOrgan) {
        OrganJob job(options);
        if (int rc = LinkedConfiguration(job, &a.config); rc != kExitOk) return rc;
        job.session().port().Close();
        a.label = FormatText(text::kDiffOrganSide, UserText(options.port).c_str());
    } else if (int rc = OpenSide(options.operands.front(), a); rc != kExitOk) {
        return rc;
    }
    const ConfigDiff diff = DiffConfigurations(a.side(), b.side());
    const std::string out =
        options.json ? DiffJson(diff) : DiffText(diff, a.label, b.label, files::ModelOf(b.config));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return diff.equal() ? kExitOk : kExitDiffer;
}

}  // namespace harmovel::cli
