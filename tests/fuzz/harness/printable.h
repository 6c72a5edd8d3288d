#pragma once
// Outcome texts name bytes as they are: anything outside printable ASCII (and the quote and
// backslash) is written as \xHH, so an expected-outcome line stays one readable line.
#include <cstdio>
#include <string>

namespace harmovel::fuzz {

inline std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace harmovel::fuzz
