#include "cli/text_out.h"

#include <cstdio>

namespace harmovel::cli {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void AppendUtf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (char ch : s) AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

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

std::string JsonString(std::string_view latin1) {
    std::string out = "\"";
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (IsControl(c)) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    AppendUtf8(out, c);
                }
        }
    }
    out += "\"";
    return out;
}

}  // namespace harmovel::cli
