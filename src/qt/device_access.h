#pragma once
// Why a serial device would not open, in terms the user can act on. On Linux a serial adapter
// belongs to a group (dialout on Debian); the user joins it once and logs in again, and nothing
// needs to run as root.
#include <string>

namespace harmovel::platform {

// What the system says about a device and this user.
struct DeviceAccess {
    bool known = false;            // the system could be asked (POSIX systems)
    bool exists = false;
    bool permitted = false;        // this process may read and write it
    std::string group;             // the owning group's name, or its number where it has none
    bool groupMayUse = false;      // that group may read and write it
    bool userInGroup = false;      // the user is a member of that group (the group database)
    bool sessionHasGroup = false;  // this process runs with that group
};

DeviceAccess ProbeDeviceAccess(const std::string& path);

// The advice for a device that would not open with `error` (the system's message), from what
// `access` says; empty when nothing useful is known.
std::string DeviceOpenAdvice(const std::string& path, const std::string& error,
                             const DeviceAccess& access);

}  // namespace harmovel::platform
