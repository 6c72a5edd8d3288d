#include "files/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace harmovel::files::detail {

namespace {

std::string TemporaryName(const std::string& path, unsigned attempt) {
    // Same folder, so the final rename never crosses file systems; hidden and clearly ours.
    size_t cut = path.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
#ifdef _WIN32
    unsigned long id = GetCurrentProcessId();
#else
    unsigned long id = static_cast<unsigned long>(getpid());
#endif
    return folder + "." + name + ".saving-" + std::to_string(id) + "-" + std::to_string(attempt);
}

}  // namespace

#ifdef _WIN32

bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason) {
    auto fail = [&](const char* what) {
        *reason = what;
        return false;
    };
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TemporaryName(path, attempt);
        h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return fail("The file cannot be created");
    }
    if (h == INVALID_HANDLE_VALUE) return fail("The file cannot be created");
    bool ok = true;
    for (size_t done = 0; ok && done < n;) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30)), written = 0;
        ok = WriteFile(h, data + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    ok = ok && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileA(temp.c_str());
        return fail("The file could not be written");
    }
    return true;
}

#else

bool ReplaceFileContents(const std::string& path, const uint8_t* data, size_t n, std::string* reason) {
    auto fail = [&](int error, const std::string& temp) {
        *reason = std::strerror(error);
        if (!temp.empty()) unlink(temp.c_str());
        return false;
    };
    struct stat old {};
    const bool replacing = stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return fail(EISDIR, {});

    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(path, attempt);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno, {});
    }
    if (fd < 0) return fail(EEXIST, {});

    // The new file takes the place of the old one, so it gets the old one's permissions.
    if (replacing) (void)fchmod(fd, old.st_mode & 07777);
    for (size_t done = 0; done < n;) {
        ssize_t w = write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            int e = w < 0 ? errno : EIO;
            close(fd);
            return fail(e, temp);
        }
        done += static_cast<size_t>(w);
    }
    if (fsync(fd) != 0) {
        int e = errno;
        close(fd);
        return fail(e, temp);
    }
    if (close(fd) != 0) return fail(errno, temp);
    if (rename(temp.c_str(), path.c_str()) != 0) return fail(errno, temp);
    return true;
}

#endif

}  // namespace harmovel::files::detail
