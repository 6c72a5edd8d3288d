#pragma once
// Messages written the way the protocol tables write them: "F0 M 23 76 F7", M for the
// manufacturer byte.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "comm/messages.h"

namespace harmovel::test {

inline Bytes ParseHex(const std::string& hex, uint8_t m = kDefaultManufacturerId) {
    Bytes out;
    std::istringstream in(hex);
    std::string tok;
    while (in >> tok)
        out.push_back(tok == "M" ? m : static_cast<uint8_t>(std::strtoul(tok.c_str(), nullptr, 16)));
    return out;
}

}  // namespace harmovel::test
