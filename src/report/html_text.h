#pragma once
// Text for an HTML page: what would be markup (& < > " ') becomes a character reference, and a
// control character (C0, DEL, C1), which HTML does not allow, shows as a visible escape (\x1b).
#include <string>
#include <string_view>

namespace harmovel::report {

// An organ text: Latin-1, written as UTF-8.
std::string HtmlText(std::string_view latin1);
// A text that is UTF-8 already (a file name, a date), bytes of 80 and above kept as they are.
std::string HtmlUtf8(std::string_view utf8);

}  // namespace harmovel::report
