#pragma once
// Where a command that takes a configuration gets it: a .kyl file, checked as Open checks it, or
// "@ID", a snapshot of the organ library. Every such command (show, export, restore and the
// ones that compare or send differences) resolves its operand here.
#include <string>

#include "cli/library_use.h"
#include "cli/options.h"
#include "files/config_file.h"

namespace harmovel::cli {

// Whether the operand names a snapshot ("@12") rather than a file.
bool NamesSnapshot(const std::string& operand);

// The snapshot ID of "12" or "@12"; nothing for anything else.
std::optional<int64_t> SnapshotIdOf(const std::string& text);

// The configuration `operand` names, into `out`; kExitOk, or the exit code of the refusal after
// saying why (kExitFileRefused for a file that is not one, or a snapshot the library lacks).
// `library` is the command's library (the one --library names).
int OpenConfiguration(const std::string& operand, CliLibrary& library, files::ConfigurationFile* out);

}  // namespace harmovel::cli
