#pragma once
// Output helpers of the command-line tool: organ texts are Latin-1, terminals want UTF-8, and
// nothing the organ sends may reach the terminal as a control sequence.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "model/format.h"

namespace harmovel::cli {

using harmovel::Latin1ToUtf8;
// Latin-1 text for the terminal, as UTF-8, with every control character (C0, DEL and C1: the
// bytes that can start a terminal command) shown as a visible escape such as \x1b.
std::string TerminalText(std::string_view latin1);
// Text that should be UTF-8 but may hold anything (a file name as the system has it), for the
// terminal: C0 controls, DEL, the C1 controls and bytes that are no part of well-formed UTF-8
// are shown as escapes (\x1b, \u009b, \xe9); the rest stays as it is.
std::string UserText(std::string_view text);
// A count and what it counts, singular for one: "1 section", "4 sections".
std::string CountText(size_t n, const char* what);
// A JSON string literal (quotes included) of a Latin-1 text; control characters, C1 included,
// are escaped, so the JSON is as safe to print as the text.
std::string JsonString(std::string_view latin1);

// The JSON documents the tool prints are built as ordered_json: its members keep the order
// they were added in, which is the order scripts see.
using JsonDocument = nlohmann::ordered_json;
// A document as one line of compact JSON. Its strings are UTF-8 and are written as JsonString
// writes a text (every control character escaped, C1 included, the rest as it is), which
// nlohmann's own dump does not do for DEL and the C1 controls.
std::string JsonText(const JsonDocument& document);

}  // namespace harmovel::cli
