#pragma once
// What the subcommands share: telling a refusal, the file checks made before anything is sent,
// and the refusal of a command that would overwrite the organ without --yes.
#include <string>

#include "cli/options.h"
#include "model/format.h"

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
// Prints a result line (a printf format, as FormatText takes it) on standard output.
void PrintResult(const std::string& text);
template <typename... Args>
void Result(std::string_view format, const Args&... args) {
    PrintResult(FormatText(format, args...));
}

}  // namespace harmovel::cli
