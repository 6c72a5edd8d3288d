// What harmovel-cli save writes once the organ is linked, and when it writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files

namespace harmovel::cli {
namespace {

TEST(CliSave, TheOrgansModelIsWrittenWithItsLayoutsOptionsBlock) {
    filetest::TempFolder dir;
    const filetest::OrganFixture f = filetest::FixtureFor(0x6B, 0x00);
    ASSERT_EQ(SaveOrganConfiguration(dir / "a.kyl", &f.model, f.setup), kExitOk);
    auto back = files::OpenConfigurationFile(dir / "a.kyl");
    ASSERT_TRUE(back.config) << back.why;
    EXPECT_EQ(files::SerializeConfiguration(*back.config),
              files::SerializeConfiguration(files::ConfigurationOf(f.model, f.options, f.setup)));
}

TEST(CliSave, WithoutAnOrganModelNothingIsWritten) {
    filetest::TempFolder dir;
    OrganModel identified;  // the organ said who it is, but described no sections
    identified.info.layoutIndex = 3;
    OrganModel noTable = filetest::FixtureFor(0x6B, 0x00).model;
    noTable.hasSectionTable = false;
    const OrganModel* organs[] = {nullptr, &identified, &noTable};
    for (const OrganModel* organ : organs) {
        EXPECT_EQ(SaveOrganConfiguration(dir / "a.kyl", organ, {}), kExitFileRefused);
        EXPECT_FALSE(std::filesystem::exists(dir / "a.kyl"));
    }
}

}  // namespace
}  // namespace harmovel::cli
