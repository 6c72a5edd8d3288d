/*
 * Scans the command line for the information options and, if one is found, writes a single text to
 * standard output and returns exit code 0.
 */
#include "resources/program_info.h"

#include <cstdio>
#include <cstring>

#include "resources/version_texts.h"

namespace harmovel::resources {

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += " (";
    line += version::kFileDescription;
    line += ") ";
    line += version::kFileVersion;
    return line;
}

std::optional<int> AnswerInfoOptions(int argc, const char* const* argv, std::string_view program,
                                     std::string_view usage) {
    bool version = false, help = false;
    // The scan runs on after a hit, so a --version that follows --help is still seen. A null entry
    // ends it early.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (!std::strcmp(argv[i], "--")) break;
        if (!std::strcmp(argv[i], "--version")) version = true;
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) help = true;
    }
    if (!version && !help) return std::nullopt;
    const std::string text = version ? VersionLine(program) + "\n" : std::string(usage);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Pushes the text out before the caller acts on the exit code.
    std::fflush(stdout);
    return 0;
}

}  // namespace harmovel::resources
