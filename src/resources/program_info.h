#pragma once
// --version and --help, answered the same way by every program of the editor: the version line
// is built from the version block the About panel shows, the help is each program's own usage.
#include <optional>
#include <string>
#include <string_view>

namespace harmovel::resources {

// "harmovel-cli (Harmovel Organ Editor) 1.0.0": the program, the file description and the
// file version.
std::string VersionLine(std::string_view program);

// When the arguments (after the program name) ask for --version or --help, prints the version
// line or `usage` to standard output and returns the exit code; nothing otherwise. "--" ends
// the options, so a file of that name can still be given after it. --version wins over --help.
std::optional<int> AnswerInfoOptions(int argc, const char* const* argv, std::string_view program,
                                     std::string_view usage);

}  // namespace harmovel::resources
