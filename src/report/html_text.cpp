/*
 * Both functions walk their input byte by byte and try the same steps in order: character
 * reference, then visible escape, then the text itself. They differ in that last step: the Latin-1
 * function converts each remaining byte to UTF-8, while the UTF-8 one copies bytes through and
 * looks one byte ahead to find a C1 control.
 */
#include "report/html_text.h"

#include "model/format.h"

namespace harmovel::report {

namespace {

// The reference for a character HTML gives a meaning, or null.
const char* Reference(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return nullptr;
    }
}

void AppendEscape(std::string& out, unsigned char c) { out += FormatText("\\x%02x", static_cast<unsigned>(c)); }

}  // namespace

std::string HtmlText(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 8);
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (const char* ref = Reference(ch)) out += ref;
        else if (IsLatin1Control(c)) AppendEscape(out, c);
        else out += Latin1ToUtf8(std::string_view(&ch, 1));
    }
    return out;
}

std::string HtmlUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char ch = utf8[i];
        const auto c = static_cast<unsigned char>(ch);
        // Zero past the end fails the C1 test, so a trailing 0xC2 is copied as it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (const char* ref = Reference(ch)) {
            out += ref;
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscape(out, c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // a C1 control, U+0080..U+009F
            out += FormatText("\\u%04x", static_cast<unsigned>(next));
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace harmovel::report
