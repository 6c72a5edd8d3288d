#pragma once
// The subcommands besides describe, one function each; each returns the tool's exit code and
// has told the user why when it is not kExitOk.
#include <optional>
#include <string>

#include "cli/options.h"
#include "files/config_file.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::cli {

// Configurations (configuration_commands.cpp).
int RunSave(const CommonOptions& options);
int RunShow(const CommonOptions& options);
int RunExport(const CommonOptions& options);
int RunReport(const CommonOptions& options);
int RunRestore(const CommonOptions& options);
struct RestoreCheck;
// After a restore or a push: lists where the organ, linked again, differs from the file at
// `path`, as the result; false (nothing printed) when it holds the file.
bool ListDifferences(const RestoreCheck& check, const std::string& path);
// The linked organ's configuration, with its layout's options block and the sections it
// reported; nothing when the organ described no organ model.
std::optional<files::ConfigurationFile> OrganConfiguration(const OrganModel* organ, const SetupValueMap& setup);
// What save does once linked: the organ's configuration, with its layout's options block, into
// `path`; kExitFileRefused (told) when there is no organ model or the file cannot be written.
int SaveOrganConfiguration(const std::string& path, const OrganModel* organ, const SetupValueMap& setup);

// Comparing configurations and sending only the differences (diff_commands.cpp).
int RunDiff(const CommonOptions& options);
int RunPush(const CommonOptions& options);
class OrganJob;
// Links and takes the organ's configuration (OrganConfiguration); the exit code of a failure
// (told).
int LinkedConfiguration(OrganJob& job, files::ConfigurationFile* out);

// Dumps, firmware and voices (transfer_commands.cpp).
int RunDownload(const CommonOptions& options);
int RunUpload(const CommonOptions& options);
int RunFirmware(const CommonOptions& options);
int RunImportVoice(const CommonOptions& options);
int RunGroup(const CommonOptions& options);

// The line (monitor_commands.cpp): every message on it as it goes by, and raw messages sent.
int RunMonitor(const CommonOptions& options);
int RunSend(const CommonOptions& options);
// The organ library (library_commands.cpp): `library SUBCOMMAND ...`, and its subcommands'
// lines for the help.
int RunLibrary(const CommonOptions& options);
std::string LibraryCommandsHelp();

}  // namespace harmovel::cli
