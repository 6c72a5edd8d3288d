// The advice for a serial device that will not open names what the machine says: the device
// missing, the group that owns it, whether joining it would help and whether the user already has.
#include "qt/device_access.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

namespace harmovel::platform {
namespace {

TEST(DeviceAccess, AdviceFollowsWhatTheSystemSays) {
    struct Case {
        const char* what;
        DeviceAccess access;
        std::string error;
        std::string advice;
    };
    // What a POSIX system says: the device there, usable, its group and the user's standing.
    auto says = [](bool exists, bool permitted, std::string group, bool groupMayUse,
                   bool userInGroup, bool sessionHasGroup) {
        DeviceAccess a;
        a.known = true;
        a.exists = exists;
        a.permitted = permitted;
        a.group = std::move(group);
        a.groupMayUse = groupMayUse;
        a.userInGroup = userInGroup;
        a.sessionHasGroup = sessionHasGroup;
        return a;
    };
    const DeviceAccess missing = says(false, false, "", false, false, false);
    const DeviceAccess notInGroup = says(true, false, "dialout", true, false, false);
    const DeviceAccess joinedNotYetLoggedIn = says(true, false, "uucp", true, true, false);
    const DeviceAccess groupMayNot = says(true, false, "root", false, false, false);
    const DeviceAccess permitted = says(true, true, "dialout", true, true, true);
    const DeviceAccess unknown{};
    const Case cases[] = {
        {"missing", missing, "No such file or directory",
         "The device /dev/ttyUSB0 is not there: is the cable plugged in?"},
        {"not in the group", notInGroup, "Permission denied",
         "You may not use /dev/ttyUSB0: it belongs to the group \"dialout\". Add your user to that "
         "group (sudo usermod -aG dialout $USER), then log out and in again."},
        {"joined, session older", joinedNotYetLoggedIn, "Permission denied",
         "You may not use /dev/ttyUSB0 yet: you are in its group \"uucp\", but this session "
         "started before you joined it. Log out and in again."},
        {"group may not use it", groupMayNot, "Permission denied",
         "You may not use /dev/ttyUSB0, and its group \"root\" may not either: whoever looks after "
         "this computer can give the device to a group of serial users (on Debian \"dialout\")."},
        {"in use", permitted, "Device or resource busy",
         "The device /dev/ttyUSB0 is in use by another program."},
        {"locked", permitted, "The device is locked by another process",
         "The device /dev/ttyUSB0 is in use by another program."},
        {"anything else", permitted, "Input/output error", "The system says: Input/output error"},
        {"nothing known", unknown, "", ""},
        {"no system to ask", unknown, "Access denied", "The system says: Access denied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceOpenAdvice("/dev/ttyUSB0", c.error, c.access), c.advice) << c.what;
}

TEST(DeviceAccess, TheProbeReadsTheDeviceAndTheUsersGroups) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string missing = dir.filePath("ttyNONE").toStdString();
    DeviceAccess a = ProbeDeviceAccess(missing);
    EXPECT_TRUE(a.known);
    EXPECT_FALSE(a.exists);

    // A file of ours stands in for a device: our own group, which this session has.
    const std::string path = dir.filePath("ttyFAKE").toStdString();
    std::ofstream(path) << "";
    a = ProbeDeviceAccess(path);
    ASSERT_TRUE(a.exists);
    EXPECT_TRUE(a.permitted);
    const group* own = getgrgid(getegid());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(a.group, own->gr_name);
    EXPECT_TRUE(a.sessionHasGroup);
}

}  // namespace
}  // namespace harmovel::platform
