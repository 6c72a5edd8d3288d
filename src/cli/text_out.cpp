#include "cli/text_out.h"

#include <cstdio>

#include "model/format.h"

namespace harmovel::cli {

namespace {

bool IsControl(unsigned char c) { return IsLatin1Control(c); }

void AppendUtf8(std::string& out, unsigned char c) {
    const char latin1 = static_cast<char>(c);
    out += Latin1ToUtf8(std::string_view(&latin1, 1));
}

}  // namespace

std::string CountText(size_t n, const char* what) { return FormatText("%zu %s%s", n, what, n == 1 ? "" : "s"); }

std::string TerminalText(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 8);
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Well-formed text passes unchanged, backslashes included, so running it again on its own output
// changes nothing.
std::string UserText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    char buf[8];
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // counts as malformed.
    auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    auto continuation = [](unsigned char c) { return c >= 0x80 && c <= 0xBF; };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here; 0 for a byte that starts none.
        size_t n = 0;
        const unsigned char c1 = at(i + 1);
        // The ranges also refuse overlong forms, surrogates (ED above 9F) and values beyond
        // U+10FFFF (F4 above 8F).
        if (c >= 0xC2 && c <= 0xDF) n = continuation(c1) ? 2 : 0;
        else if (c >= 0xE0 && c <= 0xEF)
            n = continuation(c1) && continuation(at(i + 2)) && !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 > 0x9F)
                    ? 3 : 0;
        else if (c >= 0xF0 && c <= 0xF4)
            n = continuation(c1) && continuation(at(i + 2)) && continuation(at(i + 3)) && !(c == 0xF0 && c1 < 0x90) &&
                        !(c == 0xF4 && c1 > 0x8F)
                    ? 4 : 0;
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            // Only one byte is skipped, so what follows is still examined: E2 82 41 gives
            // \xe2\x82A.
            ++i;
        } else if (n == 2 && c == 0xC2 && c1 <= 0x9F) {
            // U+0080..U+009F: the C1 controls, which some terminals obey in UTF-8 as well.
            std::snprintf(buf, sizeof buf, "\\u%04x", c1);
            out += buf;
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

// A JSON string literal of a UTF-8 text, control characters escaped (C1 as \u0080..\u009f).
void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += FormatText("\\u%04x", c);
                } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
                    out += FormatText("\\u%04x", static_cast<unsigned char>(utf8[++i]));
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out += '"';
}

void AppendJson(std::string& out, const JsonDocument& j) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto member = j.begin(); member != j.end(); ++member) {
            if (!first) out += ',';
            first = false;
            AppendJsonString(out, member.key());
            out += ':';
            AppendJson(out, member.value());
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t n = 0; n < j.size(); ++n) {
            if (n) out += ',';
            AppendJson(out, j[n]);
        }
        out += ']';
    } else if (j.is_string()) {
        AppendJsonString(out, j.get_ref<const std::string&>());
    } else {
        out += j.dump();  // numbers, true, false, null
    }
}

}  // namespace

std::string JsonString(std::string_view latin1) {
    std::string out;
    AppendJsonString(out, Latin1ToUtf8(latin1));
    return out;
}

std::string JsonText(const JsonDocument& document) {
    std::string out;
    AppendJson(out, document);
    return out;
}

}  // namespace harmovel::cli
