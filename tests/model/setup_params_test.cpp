/*
 * Checks how a setup message with an output, band and section index stands for one setting of the
 * organ: which combinations exist, in what order they are listed, and what name, status line and
 * limits they have. P() builds these keys, and the list from SetupParameters feeds the order and
 * name tests. The section report tests go the other way, from a report back to a key. The tests
 * work on plain values, so they share no state.
 */
#include "model/setup_params.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace harmovel {
namespace {

using M = SetupMessage;

// Indexes count from zero and the section comes last, so P(M::RanksDistance, 0, 0, 3) is the
// fourth row.
SetupParameter P(M m, int output = 0, int band = 0, int section = 0) { return {m, output, band, section}; }

// Every option bit set: the largest setup a model can have.
LayoutOptions AllOptions() {
    LayoutOptions o{};
    for (auto& b : o.bytes) b = 0xFF;
    return o;
}

TEST(SetupParameters, IndexesOutsideTheSetupNameNoSetting) {
    const LayoutOptions all = AllOptions();
    // Sets the last index that exists against the first beyond it: outputs end at 12, bands at 4,
    // sections at 3. Output 0 stands for all outputs and has volume and delay but no equalizer, so
    // ExtOutEqBand starts at output 1.
    struct Case {
        SetupParameter p;
        bool exists;
    } cases[] = {
        {P(M::ExtOutVolume, 0), true},       {P(M::ExtOutVolume, 12), true},  {P(M::ExtOutVolume, 13), false},
        {P(M::ExtOutDelay, 0), true},        {P(M::ExtOutDelay, 13), false},  {P(M::ExtOutEqBand, 0, 0), false},
        {P(M::ExtOutEqBand, 12, 4), true},   {P(M::ExtOutEqBand, 1, 5), false}, {P(M::IntAmpEqBand, 0, 4), true},
        {P(M::IntAmpEqBand, 0, 5), false},   {P(M::TremulantDepth, 0, 0, 3), true},
        {P(M::TremulantSpeed, 0, 0, 4), false}, {P(M::RanksDistance, 0, 0, -1), false},
        {P(M::ReverbType), true},            {P(M::Antiphonal), true},        {P(M::None), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupParameterExists(all, c.p), c.exists)
            << int(c.p.message) << " " << c.p.output << " " << c.p.band << " " << c.p.section;
    EXPECT_TRUE(SetupParameters(LayoutOptions{}).empty());
}

TEST(SetupParameters, FileOrderHoldsEachSettingOnceAndStartsWithTheMasterOutputs) {
    const std::vector<SetupParameter> order = SetupParameters(AllOptions());
    // 2 masters, 12 outputs of 7 settings, 12 section rows, 5 bands, reverb and antiphonal.
    EXPECT_EQ(order.size(), 2u + 12 * 7 + 12 + 5 + 2);
    // The set drops equal entries, so a repeated setting makes it smaller than the list. This
    // leans on the ordering of SetupParameter telling settings apart by message, output, band and
    // section.
    EXPECT_EQ(std::set<SetupParameter>(order.begin(), order.end()).size(), order.size());
    // Stops here on a short list, since the lines below index up to order[2].
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], P(M::ExtOutVolume, 0));
    EXPECT_EQ(order[1], P(M::ExtOutDelay, 0));
    EXPECT_EQ(order[2], P(M::ExtOutVolume, 1));
    EXPECT_EQ(order.back(), P(M::Antiphonal));
}

// Names are what scripts and records hold on to: one per setting, the same for every model,
// made of letters and digits only, rows, bands and outputs counted as the user counts them.
TEST(SetupParameterName, EverySettingHasItsOwnName) {
    const std::vector<SetupParameter> all = SetupParameters(AllOptions());
    std::set<std::string> names;
    for (const SetupParameter& p : all) {
        const std::string name = SetupParameterName(p);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[0]))) << name;
        for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    }
    EXPECT_EQ(names.size(), all.size());
    EXPECT_EQ(SetupParameterName(P(M::None)), "");
    // The names the tool's documentation gives as examples.
    struct Case {
        // Output numbers appear as they are, with 0 written as All, while bands and sections go up
        // by one: band 4 becomes EqBand5 and section 3 becomes tremulantSpeed4.
        SetupParameter p;
        const char* name;
    } cases[] = {
        {P(M::ReverbType), "reverbType"},
        {P(M::Antiphonal), "antiphonal"},
        {P(M::ExtOutVolume, 3), "extOut3Volume"},
        {P(M::ExtOutVolume, 0), "extOutAllVolume"},
        {P(M::ExtOutDelay, 0), "extOutAllDelay"},
        {P(M::ExtOutEqBand, 12, 4), "extOut12EqBand5"},
        {P(M::IntAmpEqBand, 0, 0), "intAmpEqBand1"},
        {P(M::TremulantSpeed, 0, 0, 3), "tremulantSpeed4"},
    };
    for (const Case& c : cases) EXPECT_EQ(SetupParameterName(c.p), c.name);
}

TEST(SetupStatusText, TheStatusLineOfASetting) {
    const std::array<std::string, 4> rows = {"Pedal", "Swell", "Great", "Choir"};
    // Equalizer values are shown relative to 64: 60 reads -4 and 72 reads 8. The section picks its
    // label out of rows, so section 2 gives Great.
    struct Case {
        SetupParameter p;
        int value;
        SetupStatusLine line;
    } cases[] = {
        {P(M::ReverbType), 2, {"Reverberation Type:", "Gothic Church"}},
        {P(M::Antiphonal), 9, {"Antiphonal Outs Setting:", "Reserved"}},
        {P(M::IntAmpEqBand, 0, 2), 60, {"Int.Ampl.Equalizer", " 600 Hz: -4"}},
        {P(M::TremulantDepth, 0, 0, 2), 7, {"Tremulant Depth", "Great:  7"}},
        {P(M::RanksDistance, 0, 0, 3), 31, {"Ranks Distance", "Choir: 31"}},
        {P(M::ExtOutDelay, 0), 0, {"Ext.Out ALL", "Delay:off"}},
        {P(M::ExtOutDelay, 0), 1, {"Ext.Out ALL", "Delay: on"}},
        {P(M::ExtOutVolume, 10), 32, {"External Output  10", "Volume: 32"}},
        {P(M::ExtOutEqBand, 1, 4), 72, {"External Output   1", "Band   6 KHz:  8"}},
    };
    for (const Case& c : cases) {
        auto line = SetupStatusText(c.p, c.value, rows);
        ASSERT_TRUE(line) << SetupParameterName(c.p);
        EXPECT_EQ(*line, c.line) << SetupParameterName(c.p);
    }
    EXPECT_FALSE(SetupStatusText(P(M::None), 0, rows));
    EXPECT_FALSE(SetupStatusText(P(M::TremulantSpeed, 0, 0, 4), 1, rows)) << "no fifth row";
}

TEST(SetupValueLimits, TheMasterDelayIsASwitch) {
    // Output 0 takes just 0 or 1, matching the off and on of its status line, where the delay of
    // output 3 runs to 31.
    EXPECT_EQ(SetupValueLimits(P(M::ExtOutDelay, 0)), (SetupLimits{0, 1, 0}));
    EXPECT_EQ(SetupValueLimits(P(M::ExtOutDelay, 3)), (SetupLimits{0, 31, 0}));
    EXPECT_EQ(SetupValueLimits(P(M::None)), (SetupLimits{}));
}

TEST(SectionReportParameter, RowsAndTheSharedTremulant) {
    // Tremulant rows 0 and 9 both land on the shared row here, while 255 gives nothing. Ranks
    // distance keeps its row number, so 4 is past the end.
    EXPECT_EQ(SectionReportParameter(kSectionRanksDistance, 3, 2), P(M::RanksDistance, 0, 0, 3));
    EXPECT_EQ(SectionReportParameter(kSectionTremulantSpeed, 0, 1), P(M::TremulantSpeed, 0, 0, kSharedTremulantRow));
    EXPECT_EQ(SectionReportParameter(kSectionTremulantDepth, 9, 0), P(M::TremulantDepth, 0, 0, kSharedTremulantRow));
    EXPECT_FALSE(SectionReportParameter(kSectionRanksDistance, 4, 0));
    EXPECT_FALSE(SectionReportParameter(kSectionTremulantDepth, 255, 0));
    EXPECT_FALSE(SectionReportParameter(0x41, 0, 2));
}

TEST(TremulantRowSections, SharedOrOwn) {
    // With 0 first, one row stands for sections 1 to 3 and section 0 is left out. With 5 the row
    // stands for itself alone and must lie below the second argument: row 2 of 4 gives {2}, while
    // row 2 of 2 and row 4 of 4 give nothing.
    EXPECT_EQ(TremulantRowSections(0, 4, 2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TremulantRowSections(5, 4, 2), (std::vector<int>{2}));
    EXPECT_TRUE(TremulantRowSections(5, 2, 2).empty());
    EXPECT_TRUE(TremulantRowSections(5, 4, 4).empty());
}

}  // namespace
}  // namespace harmovel
