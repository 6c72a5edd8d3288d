#pragma once
// The subcommands besides describe, one function each; each returns the tool's exit code and
// has told the user why when it is not kExitOk.
#include "cli/options.h"

namespace harmovel::cli {

// Configurations (configuration_commands.cpp).
int RunSave(const CommonOptions& options);
int RunShow(const CommonOptions& options);
int RunExport(const CommonOptions& options);
int RunRestore(const CommonOptions& options);

// Dumps, firmware and voices (transfer_commands.cpp).
int RunDownload(const CommonOptions& options);
int RunUpload(const CommonOptions& options);
int RunFirmware(const CommonOptions& options);
int RunImportVoice(const CommonOptions& options);
int RunGroup(const CommonOptions& options);

}  // namespace harmovel::cli
