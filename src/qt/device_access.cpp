/*
 * Asks the POSIX system about a device path and turns the answers into advice for the user. The
 * probe sets the device's owning group against two views of the user's groups: the group database
 * and the running session. The advice takes the first case that fits, so the order of its tests
 * matters, and it turns to the error text only when neither absence nor permission explains the
 * failure.
 */
#include "qt/device_access.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace harmovel::platform {

namespace {

bool Mentions(const std::string& error, const char* word) {
    return error.find(word) != std::string::npos;
}

#ifdef Q_OS_UNIX
#ifdef Q_OS_MACOS
using GroupListId = int;  // getgrouplist's own type there
#else
using GroupListId = gid_t;
#endif

// The groups of the user as the group database has them now, which may be more than this
// session started with.
bool UserInGroup(gid_t gid) {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr) return false;
    int count = 64;
    std::vector<GroupListId> groups(static_cast<size_t>(count));
    const auto base = static_cast<GroupListId>(user->pw_gid);
    // With glibc, a list that is too short makes the call fail and leaves the needed size in
    // count: for 70 groups, 64 becomes 70 and the second call fits.
    if (getgrouplist(user->pw_name, base, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(user->pw_name, base, groups.data(), &count) < 0) return false;
    }
    for (int i = 0; i < count; ++i)
        if (static_cast<gid_t>(groups[static_cast<size_t>(i)]) == gid) return true;
    return false;
}

bool SessionHasGroup(gid_t gid) {
    // POSIX leaves open whether getgroups lists the effective group, so that one is compared
    // separately.
    if (getegid() == gid) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return true;
    return false;
}
#endif

}  // namespace

DeviceAccess ProbeDeviceAccess(const std::string& path) {
    DeviceAccess a;
#ifdef Q_OS_UNIX
    a.known = true;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return a;
    a.exists = true;
    a.permitted = access(path.c_str(), R_OK | W_OK) == 0;
    const group* g = getgrgid(st.st_gid);
    a.group = g != nullptr ? g->gr_name : std::to_string(st.st_gid);
    // Both bits are needed: mode 0660 passes, 0640 does not.
    a.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    a.userInGroup = UserInGroup(st.st_gid);
    a.sessionHasGroup = SessionHasGroup(st.st_gid);
#else
    (void)path;
#endif
    return a;
}

std::string DeviceOpenAdvice(const std::string& path, const std::string& error,
                             const DeviceAccess& a) {
    if (a.known && !a.exists) return "The device " + path + " is not there: is the cable plugged in?";
    if (a.known && !a.permitted) {
        if (!a.groupMayUse)
            return "You may not use " + path + ", and its group \"" + a.group +
                   "\" may not either: whoever looks after this computer can give the device to "
                   "a group of serial users (on Debian \"dialout\").";
        // The database already has the user but this process lacks the group, so joining again
        // would change nothing; only a new login helps.
        if (a.userInGroup && !a.sessionHasGroup)
            return "You may not use " + path + " yet: you are in its group \"" + a.group +
                   "\", but this session started before you joined it. Log out and in again.";
        return "You may not use " + path + ": it belongs to the group \"" + a.group +
               "\". Add your user to that group (sudo usermod -aG " + a.group +
               " $USER), then log out and in again.";
    }
    // Only the system's wording is left to go by here: "Device or resource busy" matches "busy".
    if (Mentions(error, "lock") || Mentions(error, "busy") || Mentions(error, "in use"))
        return "The device " + path + " is in use by another program.";
    return error.empty() ? std::string() : "The system says: " + error;
}

}  // namespace harmovel::platform
