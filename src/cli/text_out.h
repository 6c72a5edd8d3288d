#pragma once
// Output helpers of the command-line tool: organ texts are Latin-1, terminals want UTF-8, and
// nothing the organ sends may reach the terminal as a control sequence.
#include <string>
#include <string_view>

namespace harmovel::cli {

std::string Latin1ToUtf8(std::string_view s);
// Latin-1 text for the terminal, as UTF-8, with every control character (C0, DEL and C1: the
// bytes that can start a terminal command) shown as a visible escape such as \x1b.
std::string TerminalText(std::string_view latin1);
// A JSON string literal (quotes included) of a Latin-1 text; control characters, C1 included,
// are escaped, so the JSON is as safe to print as the text.
std::string JsonString(std::string_view latin1);

}  // namespace harmovel::cli
