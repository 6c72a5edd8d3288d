/*
 * Flushes a stream's file to disk through the system call each platform offers for it.
 */
#include "files/sync_file.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace harmovel::files::detail {

bool SyncFile(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

}  // namespace harmovel::files::detail
