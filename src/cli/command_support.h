#pragma once
// What the subcommands share: telling a refusal, the file checks made before anything is sent,
// and the refusal of a command that would overwrite the organ without --yes.
#include <string>

#include "cli/options.h"

namespace harmovel::cli {

// "harmovel-cli: FILE: message" on standard error (the editor's message, its blanks and line
// breaks made one line, then `detail` when given); returns kExitFileRefused.
int RefuseFile(const std::string& path, const std::string& message, const std::string& detail = {});
// Without --yes: says what the command would overwrite and that nothing was sent; returns
// kExitUsage. With it: kExitOk.
int NeedYes(const CommonOptions& options, const std::string& whatIsLost);
// A file about to be written: its folder must exist and the name must not be a folder
// (kExitFileRefused after saying why); a file already there is replaced only with --force
// (kExitUsage after naming it). kExitOk when the command may go ahead.
int CheckWritable(const std::string& path, const CommonOptions& options);
// Prints a result line (printf format) on standard output.
void Result(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace harmovel::cli
