#pragma once
// Output helpers of the command-line tool: organ texts are Latin-1, terminals want UTF-8.
#include <string>
#include <string_view>

namespace harmovel::cli {

std::string Latin1ToUtf8(std::string_view s);
// A JSON string literal (quotes included) of a Latin-1 text.
std::string JsonString(std::string_view latin1);

}  // namespace harmovel::cli
