// What harmovel-cli save writes once the organ is linked, and when it writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "model/layouts.h"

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

// Whatever the organ described, a saved file is one that show and Open read: sections it
// announced but never reported are left out, and a description the file cannot hold is
// refused with the rule it breaks, and nothing is written.
TEST(CliSave, WhatIsSavedReopensWhateverTheOrganDescribed) {
    const filetest::OrganFixture four = filetest::SixtySixStops();
    ASSERT_EQ(four.model.sections.size(), 4u);
    ASSERT_EQ(GetModelLayout(four.model.info.layoutIndex).sectionCount, 4);

    // Announced four, reported two: the other two are empty records, all numbered 0.
    OrganModel halfReported = four.model;
    halfReported.sectionMap.reset();
    for (size_t k = 0; k < 4; ++k) {
        if (k < 2) {
            halfReported.sectionMap.add(halfReported.sections[k].entry.number, 4);
        } else {
            halfReported.sections[k] = Section{};
        }
    }
    // A fifth section on a four-section layout.
    OrganModel fiveSections = four.model;
    fiveSections.sections.push_back(four.model.sections[3]);
    fiveSections.sections.back().entry.number = 9;
    fiveSections.sectionMap.add(9, 15);
    // Fifteen sections of 127 voices each.
    OrganModel fifteen = four.model;
    fifteen.sections.clear();
    fifteen.sectionMap.reset();
    for (int k = 0; k < 15; ++k) {
        Section s = four.model.sections[0];
        s.entry.number = static_cast<uint8_t>(k);
        s.voices.assign(127, four.model.sections[0].voices[0]);
        s.entry.voiceCount = 127;
        fifteen.sections.push_back(s);
        fifteen.sectionMap.add(k, 15);
    }

    struct Case {
        const char* what;
        const OrganModel* organ;
        size_t sectionsSaved;      // 0: refused
        const char* rule;          // of a refusal
    } cases[] = {
        {"four announced, two reported", &halfReported, 2, ""},
        {"five sections on a four-section layout", &fiveSections, 0, "more sections than the layout has"},
        {"fifteen sections of 127 voices", &fifteen, 0, "more sections than the layout has"},
        {"as described", &four.model, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filetest::TempFolder dir;
        testing::internal::CaptureStderr();
        const int rc = SaveOrganConfiguration(dir / "a.kyl", c.organ, four.setup);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.sectionsSaved == 0) {
            EXPECT_EQ(rc, kExitFileRefused);
            EXPECT_NE(err.find(std::string("breaks a rule of the file: ") + c.rule), std::string::npos) << err;
            EXPECT_FALSE(std::filesystem::exists(dir / "a.kyl"));
            continue;
        }
        ASSERT_EQ(rc, kExitOk) << err;
        auto back = files::OpenConfigurationFile(dir / "a.kyl");
        ASSERT_TRUE(back.config) << back.why;
        EXPECT_EQ(back.config->sections.size(), c.sectionsSaved);
        for (size_t k = 0; k < c.sectionsSaved; ++k)
            EXPECT_EQ(back.config->sections[k].voices.size(), c.organ->sections[k].voices.size());
        const bool dropped = c.sectionsSaved < c.organ->sections.size();
        EXPECT_EQ(err.find("the 2 it never reported are not saved") != std::string::npos, dropped) << err;
    }
}

}  // namespace
}  // namespace harmovel::cli
