// save, show, export and restore: the configuration file (.kyl) and the parameter table.
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/configuration_source.h"
#include "cli/library_use.h"
#include "cli/commands.h"
#include "cli/describe.h"
#include "cli/exit_codes.h"
#include "cli/organ_job.h"
#include "cli/restore_check.h"
#include "cli/text_out.h"
#include "files/config_file.h"
#include "files/file_texts.h"
#include "files/parameter_export.h"
#include "model/format.h"
#include "model/layouts.h"
#include "report/voicing_report.h"
#include "comm/transfer_engine.h"

namespace harmovel::cli {

namespace {

// Free slots add 0 and the others 1, so a section of 16 slots with 6 free counts as 10 voices.
size_t NamedVoices(const std::vector<Section>& sections) {
    size_t n = 0;
    for (const Section& s : sections)
        for (const VoiceEntry& v : s.voices) n += !v.isFree();
    return n;
}

int SaveFailed(const std::string& path, const files::SaveResult& r) {
    return RefuseFile(path, files::SaveFailureText(r.reason));
}

}  // namespace

std::optional<files::ConfigurationFile> OrganConfiguration(const OrganModel* organ, const SetupValueMap& setup) {
    // The layout index is tested here because GetModelLayout below looks the layout up by it.
    if (!organ || !organ->hasSectionTable || organ->sections.empty() || !IsValidLayoutIndex(organ->info.layoutIndex))
        return std::nullopt;
    files::ConfigurationFile config =
        files::ConfigurationOf(*organ, GetModelLayout(organ->info.layoutIndex).options, setup);
    // An organ can list sections of which none make it into the configuration; a configuration
    // returned from here has at least one.
    if (config.sections.empty()) return std::nullopt;
    return config;
}

int RunSave(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    // The name and the target are checked before the link, so a command that could not write its
    // file ends without asking the organ for anything.
    if (!files::IsConfigFileName(path)) return RefuseFile(path, files::kWrongConfigFormat, text::kConfigNameRule);
    if (int rc = CheckWritable(path, options); rc != kExitOk) return rc;
    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    // The rest works on what the link has already read, so the line is given up before the library
    // and the file are written.
    job.session().port().Close();
    const SetupValueMap& setup = job.session().setup().values;
    CliLibrary& library = job.session().library();
    // Handed to the library before the file is written, so a save that fails below still leaves
    // the organ as it was linked; the second call marks it as saved only once the file is there.
    library.KeepOrgan(*job.link().organ(), setup, library::SnapshotSource::kLinked);
    const int rc = SaveOrganConfiguration(path, job.link().organ(), setup);
    if (rc == kExitOk) library.KeepOrgan(*job.link().organ(), setup, library::SnapshotSource::kSaved);
    return rc;
}

int SaveOrganConfiguration(const std::string& path, const OrganModel* organ, const SetupValueMap& setup) {
    const std::optional<files::ConfigurationFile> found = OrganConfiguration(organ, setup);
    // Tested before the section counts below, which read through organ: OrganConfiguration gives
    // nothing for a null organ.
    if (!found) return RefuseFile(path, text::kNoOrganModel);
    const files::ConfigurationFile& config = *found;
    // Sections left out are a note on standard error, not a failure: with 5 sections in the organ
    // and 3 in the configuration, dropped is 2 and the file is still saved with 3.
    if (const size_t dropped = organ->sections.size() - config.sections.size(); dropped > 0)
        std::fprintf(stderr, "harmovel-cli: %s\n",
                     FormatText(text::kSectionsNotReported, organ->sections.size(), config.sections.size(),
                                dropped)
                         .c_str());
    if (files::SaveResult r = files::SaveConfigurationFile(path, config); !r) return SaveFailed(path, r);
    Result(text::kSaved, UserText(path).c_str(), TerminalText(FieldText(config.info.model)).c_str(),
           TerminalText(FieldText(config.info.version)).c_str(), CountText(config.sections.size(), "section").c_str(),
           CountText(NamedVoices(config.sections), "voice").c_str(),
           CountText(config.setup.size(), "setup value").c_str());
    return kExitOk;
}

int RunShow(const CommonOptions& options) {
    files::ConfigurationFile config;
    CliLibrary library(options.library);
    if (int rc = OpenConfiguration(options.operands.at(0), library, &config); rc != kExitOk) return rc;
    // From here the file is treated as if it were a linked organ, so the describe functions serve
    // both. The empty second argument is the voice menu, which the configuration does not supply
    // here: the text leaves that part out and the JSON has an empty array.
    const OrganModel model = files::ModelOf(config);
    const SetupValues setup{config.setup};
    const std::string out = options.json ? DescribeJson(&model, {}, setup) : DescribeText(&model, {}, setup);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

int RunExport(const CommonOptions& options) {
    const bool fromOrgan = !options.port.empty();
    // With a port the one operand is the file to write; without it the source comes first and the
    // file to write second. The count must be checked before front() and back() are used, and
    // back() is then the output in both cases.
    if (options.operands.size() != (fromOrgan ? 1u : 2u)) {
        std::fputs(UsageErrorText(text::kExportOperands).c_str(), stderr);
        return kExitUsage;
    }
    const std::string& out = options.operands.back();
    std::error_code ec;
    // Compares the files themselves, so two spellings of one path are caught, which --force would
    // otherwise let through. When either name does not exist, such as a new output or a snapshot
    // operand, equivalent sets ec and returns false, and the command goes on.
    if (!fromOrgan && std::filesystem::equivalent(options.operands.front(), out, ec)) {
        std::fprintf(stderr, "harmovel-cli: %s: %s\n", UserText(out).c_str(), text::kSameFile);
        return kExitUsage;
    }
    if (int rc = CheckWritable(out, options); rc != kExitOk) return rc;
    // Shared by both sources below, so a file and a linked organ are exported and reported in the
    // same way; its return value is the command's exit code.
    auto save = [&out, &options](const OrganModel& organ) {
        if (files::SaveResult r = files::SaveParameterExport(out, &organ, options.encoding); !r)
            return SaveFailed(out, r);
        Result(text::kExported, UserText(out).c_str(), CountText(NamedVoices(organ.sections), "voice").c_str());
        return kExitOk;
    };
    if (!fromOrgan) {
        files::ConfigurationFile config;
        CliLibrary library(options.library);
        if (int rc = OpenConfiguration(options.operands.front(), library, &config); rc != kExitOk) return rc;
        return save(files::ModelOf(config));
    }
    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    job.session().port().Close();
    // The library gets the organ before the export is written, so a failed export does not cost
    // the snapshot.
    job.session().library().KeepOrgan(*job.link().organ(), job.session().setup().values,
                                      library::SnapshotSource::kLinked);
    return save(*job.link().organ());
}

int RunReport(const CommonOptions& options) {
    const bool fromOrgan = !options.port.empty();
    // The output is not an operand here but comes from options.output, so a linked organ needs no
    // operand and a file needs one.
    if (options.operands.size() != (fromOrgan ? 0u : 1u)) {
        std::fputs(UsageErrorText(text::kReportOperands).c_str(), stderr);
        return kExitUsage;
    }
    const std::string& out = options.output;
    std::error_code ec;
    // The report must replace neither the configuration it describes nor the one it is compared
    // with, even with --force. An empty entry stands for an input that was not given and is
    // skipped.
    for (const std::string& in : {fromOrgan ? std::string() : options.operands.front(), options.compare})
        if (!in.empty() && std::filesystem::equivalent(in, out, ec)) {
            std::fprintf(stderr, "harmovel-cli: %s: %s\n", UserText(out).c_str(), text::kReportOverwritesInput);
            return kExitUsage;
        }
    if (int rc = CheckWritable(out, options); rc != kExitOk) return rc;
    // The configuration beside it is read before the organ is asked for anything.
    files::ConfigurationFile other;
    CliLibrary library(options.library);
    if (!options.compare.empty())
        if (int rc = OpenConfiguration(options.compare, library, &other); rc != kExitOk) return rc;
    // The report input holds pointers to config and other, not copies; both outlive the call,
    // since the report is saved before the lambda returns.
    auto write = [&out, &options, &other](const files::ConfigurationFile& config, std::string origin) {
        report::ReportInput input;
        input.organ = {&config, std::move(origin)};
        if (!options.compare.empty())
            input.compare = report::ReportedConfiguration{&other, report::FileOrigin(options.compare)};
        input.date = report::ReportDate(std::time(nullptr));
        if (files::SaveResult r = report::SaveVoicingReport(out, input); !r) return SaveFailed(out, r);
        Result(text::kReported, UserText(out).c_str(), TerminalText(FieldText(config.info.model)).c_str(),
               TerminalText(FieldText(config.info.version)).c_str(), CountText(config.sections.size(), "section").c_str(),
               CountText(NamedVoices(config.sections), "voice").c_str());
        return kExitOk;
    };
    if (!fromOrgan) {
        const std::string& path = options.operands.front();
        files::ConfigurationFile config;
        if (int rc = OpenConfiguration(path, library, &config); rc != kExitOk) return rc;
        return write(config, report::FileOrigin(path));
    }
    OrganJob job(options);
    if (int rc = job.Link(); rc != kExitOk) return rc;
    job.session().port().Close();
    const std::optional<files::ConfigurationFile> config =
        OrganConfiguration(job.link().organ(), job.session().setup().values);
    // Refused under the output's name, since a report from the organ has no input file to name.
    if (!config) return RefuseFile(out, text::kNoOrganToReport);
    job.session().library().KeepOrgan(*job.link().organ(), job.session().setup().values,
                                      library::SnapshotSource::kLinked);
    return write(*config, report::OrganOrigin(options.port));
}

int RunRestore(const CommonOptions& options) {
    const std::string& path = options.operands.at(0);
    files::ConfigurationFile config;
    // Made before the link because its session owns the library that an operand naming a snapshot
    // is read from; nothing is asked of the organ until Link.
    OrganJob job(options);
    if (int rc = OpenConfiguration(path, job.session().library(), &config); rc != kExitOk) return rc;
    // An unreadable file is refused before --yes is asked for, and both come before the link.
    if (int rc = NeedYes(options, FormatText(text::kRestoreLoses, "restore", UserText(path).c_str())); rc != kExitOk)
        return rc;

    if (int rc = job.Link(); rc != kExitOk) return rc;
    const OrganModel& organ = *job.link().organ();
    // Voices of another organ that happen to share channel and ID would take the file's values.
    if (const std::string other = OtherOrganReason(config, organ); !other.empty()) {
        if (!options.otherOrgan)
            return RefuseFile(path, FormatText(text::kOtherOrganRefused, other.c_str(), text::kOtherOrganRestores));
        job.progress().Phase(other);
    }
    // Has to come before the upload, after which the organ no longer holds its earlier values.
    job.KeepBeforeOverwrite();

    ConfigUpload upload;
    // Copied, not moved: config is needed again after the upload, to complete the library's
    // snapshot and to check the organ against.
    upload.sections = config.sections;
    upload.options = config.options;
    upload.setup = config.setup;
    upload.resetUnknown = options.resetCurves;
    upload.info = config.info;
    // Worked out from the organ as it was linked, before the upload changes it.
    upload.stopMoves = StopMovesFor(organ, config.sections);
    const TransferResult sent = job.engine().RunConfigUpload(std::move(upload));
    if (int rc = job.ExitFor(sent); rc != kExitOk) {
        // Tells an untouched organ from a partly written one: 0 of 4000 bytes done says nothing
        // was sent, 1200 of 4000 gives both numbers. The exit code is that of the failed transfer
        // either way.
        const size_t done = job.engine().bytesDone(), total = job.engine().bytesTotal();
        job.progress().Error(done == 0 ? std::string(text::kRestoreNothingSent)
                                       : FormatText(text::kRestoreCutShort, done, total));
        return rc;
    }
    const size_t leftToOrgan = job.engine().voicesLeftToOrgan();
    // The upload itself went through by now; a failure here means that the result could not be
    // read back, so the message says it was not checked.
    if (int rc = job.Relink(); rc != kExitOk) {
        job.progress().Error(FormatText(text::kRestoreNotChecked, job.engine().bytesTotal()));
        return rc;
    }
    job.session().port().Close();
    // A copy, because the file's known values are put into it for the library. The check below
    // must compare with the organ as it reported itself, or those values would be matched against
    // themselves.
    OrganModel restored = *job.link().organ();
    library::TakeKnownValues(config, restored);
    job.session().library().KeepOrgan(restored, job.session().setup().values, library::SnapshotSource::kAfterRestore);

    const RestoreCheck check = CheckRestoredOrgan(config, *job.link().organ(), job.session().setup().values);
    if (!ListDifferences(check, path))
        Result(text::kRestored, UserText(path).c_str(), check.voicesChecked, check.settingsChecked);
    // Printed whether or not differences were listed. Voices left to the organ do not alter the
    // exit code, which follows the check alone.
    if (leftToOrgan > 0) Result(text::kLeftToOrgan, CountText(leftToOrgan, "voice").c_str());
    return check.holds() ? kExitOk : kExitRestoredDiffers;
}

bool ListDifferences(const RestoreCheck& check, const std::string& path) {
    if (check.holds()) return false;
    Result(text::kRestoreDiffers, UserText(path).c_str(), CountText(check.places(), "place").c_str());
    // Each difference is passed as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    for (const std::string& d : check.differences) Result("  %s\n", d.c_str());
    if (!check.notRestored.empty()) Result("%s", text::kNotRestored);
    for (const std::string& d : check.notRestored) Result("  %s\n", d.c_str());
    return true;
}

}  // namespace harmovel::cli
