#pragma once
// Whether a standard stream is a terminal, for output that only makes sense on one (a progress
// bar redrawn in place).
#include <cstdio>

namespace harmovel::platform {

bool IsTerminal(std::FILE* stream);

}  // namespace harmovel::platform
