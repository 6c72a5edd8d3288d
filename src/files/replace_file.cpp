/*
 * Replaces a file by writing a full copy beside it, syncing that to disk and renaming it over the
 * target. The order matters: the old contents stay in place until the rename, so an earlier
 * failure costs only the temporary file.
 */
#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "files/sync_file.h"

namespace harmovel::files::detail {

namespace fs = std::filesystem;

namespace {

// For "a/b.dat", id 7 and attempt 0 this gives "a/.b.dat.saving-7-0".
std::string TemporaryName(const std::string& path, unsigned long id, unsigned attempt) {
    // Same folder, so the final rename never crosses file systems; hidden and clearly ours.
    size_t cut = path.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return folder + "." + name + ".saving-" + std::to_string(id) + "-" + std::to_string(attempt);
}

std::string ErrorText(int error) { return error ? std::strerror(error) : std::string("Input/output error"); }

}  // namespace

bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason) {
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    const bool replacing = !ec && fs::exists(old);
    if (replacing && fs::is_directory(old)) {
        *reason = ErrorText(EISDIR);
        return false;
    }

    std::string temp;
    std::FILE* f = nullptr;
    const unsigned long id = std::random_device{}();
    for (unsigned attempt = 0; attempt < 100 && !f; ++attempt) {
        temp = TemporaryName(path, id, attempt);
        errno = 0;
        f = std::fopen(temp.c_str(), "wbx");  // never opens a file that is already there
        // Only a name already taken is worth another attempt; any other error ends the save.
        if (!f && errno != EEXIST) {
            *reason = ErrorText(errno);
            return false;
        }
    }
    if (!f) {
        *reason = ErrorText(EEXIST);
        return false;
    }
    // Call only once the stream is closed, as Windows may refuse to remove an open file.
    auto fail = [&](int error) {
        *reason = ErrorText(error);
        fs::remove(temp, ec);
        return false;
    };

    // Cleared so that a failure that sets no errno is reported as a general input/output error.
    errno = 0;
    const bool written = std::fwrite(data, 1, n, f) == n && std::fflush(f) == 0 && SyncFile(f);
    // Saved here because fclose may overwrite errno.
    const int writeError = errno;
    // fclose comes first in the test so that it runs even after a failed write.
    if (std::fclose(f) != 0 || !written) return fail(written ? errno : writeError);
    // The new file takes the place of the old one, so it gets the old one's permissions.
    if (replacing) fs::permissions(temp, old.permissions(), fs::perm_options::replace, ec);
    fs::rename(temp, path, ec);
    if (ec) {
        *reason = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace harmovel::files::detail
