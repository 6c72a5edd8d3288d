/*
 * Refusals and confirmations go to standard error and come back as an exit code the caller can
 * return unchanged, while results go to standard output, so a script can capture them without the
 * complaints.
 */
#include "cli/command_support.h"

#include <cstdio>
#include <filesystem>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/progress.h"
#include "cli/text_out.h"
#include "files/file_names.h"
#include "files/file_texts.h"
#include "model/format.h"

namespace harmovel::cli {

int RefuseFile(const std::string& path, const std::string& message, const std::string& detail) {
    std::string line = PhaseText(message);
    if (!detail.empty()) line += " (" + UserText(detail) + ")";
    std::fprintf(stderr, "harmovel-cli: %s: %s\n", UserText(path).c_str(), line.c_str());
    return kExitFileRefused;
}

int NeedYes(const CommonOptions& options, const std::string& whatIsLost) {
    if (options.yes) return kExitOk;
    std::fprintf(stderr, "harmovel-cli: %s\n%s\n", whatIsLost.c_str(), text::kNeedsYes);
    return kExitUsage;
}

int CheckWritable(const std::string& path, const CommonOptions& options) {
    namespace fs = std::filesystem;
    // The overloads taking ec report a failed lookup as false instead of throwing.
    std::error_code ec;
    const std::string folder = files::FolderOf(path);
    // An empty folder is skipped: is_directory is false for an empty path, so testing it would
    // refuse the file.
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return RefuseFile(path, files::kFileNotSaved, FormatText(text::kNoFolder, folder.c_str()));
    if (fs::is_directory(path, ec))
        return RefuseFile(path, files::kFileNotSaved, FormatText(text::kIsFolder, path.c_str()));
    // Asked last: a folder is refused above even with --force, which lifts this test alone.
    if (!options.force && fs::exists(path, ec)) {
        std::fprintf(stderr, "harmovel-cli: %s\n", FormatText(text::kTargetExists, UserText(path).c_str()).c_str());
        return kExitUsage;
    }
    return kExitOk;
}

void PrintResult(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace harmovel::cli
