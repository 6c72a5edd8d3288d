#pragma once
// Pushes what was written to a file down to the disk, so a rename that follows cannot leave an
// empty file behind after a power cut.
#include <cstdio>

namespace harmovel::files::detail {

// After fflush: true once the file's data is on the disk (or the system offers no way to ask).
bool SyncFile(std::FILE* f);

}  // namespace harmovel::files::detail
