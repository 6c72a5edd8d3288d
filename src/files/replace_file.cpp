#include "files/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/sync_file.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace harmovel::files::detail {

namespace fs = std::filesystem;

namespace {

constexpr char kSavingTag[] = ".saving-";
constexpr int kMaxLinkHops = 40;  // as many links in a row as the system itself follows

unsigned long ProcessId() {
#ifdef _WIN32
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// True unless the process is known to be gone.
bool ProcessMayRun(unsigned long id) {
#ifdef _WIN32
    (void)id;
    return true;
#else
    if (id == 0 || id > static_cast<unsigned long>(INT32_MAX)) return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
#endif
}

void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    size_t cut = path.find_last_of("/\\");
    *folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    *name = cut == std::string::npos ? path : path.substr(cut + 1);
}

// In the same folder, so the final rename never crosses file systems; hidden and clearly ours:
// ".NAME.saving-PROCESS-ATTEMPT", so a later save of the same name can tell whose it is.
std::string TemporaryPrefix(const std::string& path) {
    std::string folder, name;
    SplitPath(path, &folder, &name);
    return folder + "." + name + kSavingTag;
}

std::string TemporaryName(const std::string& path, unsigned long id, unsigned attempt) {
    return TemporaryPrefix(path) + std::to_string(id) + "-" + std::to_string(attempt);
}

// Temporary files of earlier saves of this name whose process is gone (killed half-way
// through); those of a save still running are left to it.
void RemoveStaleTemporaries(const std::string& path) {
    std::string folder, name;
    SplitPath(path, &folder, &name);
    const std::string prefix = "." + name + kSavingTag;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const unsigned long owner = std::stoul(rest.substr(0, std::min<size_t>(dash, 10)));
        if (owner == ProcessId() || ProcessMayRun(owner)) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError) && !it->is_symlink(removeError)) fs::remove(it->path(), removeError);
    }
}

// The file a save of `path` replaces: a symbolic link is followed to the file it names (which
// may not exist yet), so the link stays as it is.
bool ResolveLinks(const std::string& path, std::string* target) {
    fs::path p(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            *target = p.string();
            return true;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return false;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false;
}

// A file without any write permission is read-only even for a user whom the system would let
// write it anyway (the administrator).
bool MayWrite(const std::string& path, fs::perms perms) {
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & kAnyWrite) == fs::perms::none) return false;
#ifdef _WIN32
    return _access(path.c_str(), 2) == 0;
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

std::string ErrorText(int error) { return error ? std::strerror(error) : std::string("Input/output error"); }

}  // namespace

bool ReplaceFileContents(const std::string& linkOrPath, const uint8_t* data, size_t n, std::string* reason) {
    std::string path;
    if (!ResolveLinks(linkOrPath, &path)) {
        *reason = ErrorText(ELOOP);
        return false;
    }
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    const bool replacing = !ec && fs::exists(old);
    if (replacing && fs::is_directory(old)) {
        *reason = ErrorText(EISDIR);
        return false;
    }
    // The rename would replace a file its owner made read-only: refused, as the file dialogs do.
    if (replacing && !MayWrite(path, old.permissions())) {
        *reason = ErrorText(EACCES);
        return false;
    }
    RemoveStaleTemporaries(path);

    std::string temp;
    std::FILE* f = nullptr;
    const unsigned long id = ProcessId();
    for (unsigned attempt = 0; attempt < 100 && !f; ++attempt) {
        temp = TemporaryName(path, id, attempt);
        errno = 0;
        f = std::fopen(temp.c_str(), "wbx");  // never opens a file that is already there
        if (!f && errno != EEXIST) {
            *reason = ErrorText(errno);
            return false;
        }
    }
    if (!f) {
        *reason = ErrorText(EEXIST);
        return false;
    }
    auto fail = [&](int error) {
        *reason = ErrorText(error);
        fs::remove(temp, ec);
        return false;
    };

    errno = 0;
    const bool written = std::fwrite(data, 1, n, f) == n && std::fflush(f) == 0 && SyncFile(f);
    const int writeError = errno;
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
