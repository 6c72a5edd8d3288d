/*
 * Checks the purely textual path functions: type, extension, file name, folder and joining. No
 * file is touched, and both slash and backslash count as separators.
 */
#include "files/file_names.h"

#include <gtest/gtest.h>

namespace harmovel::files {
namespace {

struct TypeCase {
    const char* path;
    const char* type;
    const char* extension;
};

// The type is upper-cased, cut or padded with spaces to four characters: "kyl" gives "KYL ",
// "extension" gives "EXTE". Without a point the name itself supplies it, so "ab" gives "AB  "
// while its extension is empty.
TEST(FileNames, TypeIsFourCharactersAfterTheLastPointOfTheName) {
    const TypeCase cases[] = {
        {"organ.kyl", "KYL ", "KYL"},
        {"ORGAN.KYL", "KYL ", "KYL"},
        {"organ.kylx", "KYLX", "KYLX"},
        {"organ.kyl.bak", "BAK ", "BAK"},
        {"update.syx", "SYX ", "SYX"},
        {"voice.Ped", "PED ", "PED"},
        {"long.extension", "EXTE", "EXTENSION"},
        {"noextension", "NOEX", ""},
        {"ab", "AB  ", ""},
        {"trailing.", "    ", ""},
        {"/home/u/dir.x/file", "FILE", ""},
        {"C:\\organ.files\\b.set", "SET ", "SET"},
        {"dir/.hidden", "HIDD", "HIDDEN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileTypeOf(c.path), c.type);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
}

// FolderOf keeps the final separator, so folder plus name gives the path back. JoinFolder adds a
// slash only where one is needed, and none after an empty folder, which would turn "v.key" into an
// absolute path.
TEST(FileNames, NameAndFolderSplitAtTheLastSeparatorOfEitherKind) {
    EXPECT_EQ(FileNameOf("/a/b/c.grp"), "c.grp");
    EXPECT_EQ(FolderOf("/a/b/c.grp"), "/a/b/");
    EXPECT_EQ(FileNameOf("C:\\a\\c.grp"), "c.grp");
    EXPECT_EQ(FolderOf("C:\\a\\c.grp"), "C:\\a\\");
    EXPECT_EQ(FileNameOf("c.grp"), "c.grp");
    EXPECT_EQ(FolderOf("c.grp"), "");
    EXPECT_EQ(JoinFolder("/a/b/", "v.key"), "/a/b/v.key");
    EXPECT_EQ(JoinFolder("/a/b", "v.key"), "/a/b/v.key");
    EXPECT_EQ(JoinFolder("", "v.key"), "v.key");
}

}  // namespace
}  // namespace harmovel::files
