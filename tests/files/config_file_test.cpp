/*
 * Builds configurations from organ fixtures and checks their path to bytes, back from bytes,
 * through files on disk and into an organ model. The layout under test is the organ record, all
 * section records, all voice records, the options block, then one byte for each setup value that
 * block calls for. Offset helpers compute where each part starts, so a test can compare or spoil
 * one exact byte. Round trips are judged mostly by serialising again and comparing bytes, which
 * also catches losses in fields no test names. The last tests cover what follows opening: the
 * model, the first selected voice and the upload question.
 */
#include "files/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/file_texts.h"
#include "model/setup_params.h"
#include "organ_fixture.h"

namespace harmovel::files {
namespace {

using filetest::OrganFixture;
using filetest::TempFolder;

// Record sizes in bytes as they stand in the file. They are written out rather than taken with
// sizeof, so the tests hold the format itself and not whatever the structs measure.
constexpr size_t kInfo = 168, kSection = 20, kVoice = 192, kOptions = 24;

ConfigurationFile ConfigOf(const OrganFixture& f) { return ConfigurationOf(f.model, f.options, f.setup); }

// Counts the records actually held, not the entries' voiceCount fields. Free slots count too,
// since each still takes a full record in the file.
size_t VoiceRecords(const ConfigurationFile& c) {
    size_t n = 0;
    for (const auto& s : c.sections) n += s.voices.size();
    return n;
}

// Voices start only after the last section record, not behind their own section. With 8 sections
// that is 168 + 20 * 8 = 328.
size_t VoicesAt(const ConfigurationFile& c) { return kInfo + kSection * c.sections.size(); }
// With 8 sections and 66 voice records this gives 328 + 192 * 66 = 13000, and the setup values
// then start at 13024.
size_t OptionsAt(const ConfigurationFile& c) { return VoicesAt(c) + kVoice * VoiceRecords(c); }

// Replaces any file already there. The stream is a temporary, so the file is flushed and closed
// when the statement ends and can be opened straight afterwards.
void WriteBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

TEST(ConfigFile, BlocksLieAtTheirOffsetsInFileOrder) {
    const OrganFixture f = filetest::SixtySixStops();
    const ConfigurationFile c = ConfigOf(f);
    const Bytes b = SerializeConfiguration(c);
    const auto settings = SetupParameters(f.options);
    // Must be an assertion that stops the test: the comparisons below read at computed offsets and
    // would run past a shorter buffer.
    ASSERT_EQ(b.size(), OptionsAt(c) + kOptions + settings.size());
    EXPECT_EQ(std::memcmp(b.data(), &f.model.info, kInfo), 0);
    for (size_t k = 0; k < c.sections.size(); ++k)
        EXPECT_EQ(std::memcmp(b.data() + kInfo + kSection * k, &f.model.sections[k].entry, kSection), 0);
    // One running offset across all sections shows that the voice records follow each other
    // without gaps, in section order and then slot order.
    size_t at = VoicesAt(c);
    for (const auto& s : f.model.sections)
        for (const auto& v : s.voices) {
            EXPECT_EQ(std::memcmp(b.data() + at, &v, kVoice), 0);
            at += kVoice;
        }
    EXPECT_EQ(std::memcmp(b.data() + at, f.options.bytes, kOptions), 0);
    at += kOptions;
    // The values carry no keys in the file; their order in SetupParameters is the only thing that
    // says which setting a byte belongs to.
    for (const SetupParameter& p : settings) EXPECT_EQ(b[at++], f.setup.at(p)) << at;
}

TEST(ConfigFile, ReadingAndWritingAgainIsByteExactForEveryLayout) {
    const std::pair<uint8_t, uint8_t> models[] = {{0x62, 0}, {0x63, 0}, {0x60, 0}, {0x61, 0}, {0x6E, 0},
                                                  {0x66, 0}, {0x70, 0}, {0x68, 0}, {0x6B, 0}};
    for (auto [high, low] : models) {
        SCOPED_TRACE(testing::Message() << std::hex << int(high));
        const Bytes b = SerializeConfiguration(ConfigOf(filetest::FixtureFor(high, low, 7)));
        std::string why;
        auto c = ParseConfiguration(b, &why);
        ASSERT_TRUE(c) << why;
        // Comparing bytes rather than fields means that anything the parser drops or normalises
        // shows up, whichever layout it happens in.
        EXPECT_EQ(SerializeConfiguration(*c), b);
    }
}

TEST(ConfigFile, SavedFileOpensAsTheSameConfiguration) {
    TempFolder dir;
    const OrganFixture f = filetest::SixtySixStops();
    ASSERT_TRUE(SaveConfigurationFile(dir / "organ.kyl", ConfigOf(f)));
    ConfigOpenResult r = OpenConfigurationFile(dir / "organ.kyl");
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.message, nullptr);
    // The expected side is built afresh from the fixture, so saving and opening are checked
    // against the source and not against each other.
    EXPECT_EQ(SerializeConfiguration(*r.config), SerializeConfiguration(ConfigOf(f)));
    EXPECT_EQ(r.config->setup, f.setup);
    EXPECT_EQ(std::memcmp(&r.config->options, &f.options, kOptions), 0);
}

TEST(ConfigFile, TheFilesOwnOptionsBlockDecidesTheSetupValuesAndIsWrittenAgain) {
    OrganFixture f = filetest::FixtureFor(0x70, 0x00);  // few outputs
    LayoutOptions other = f.options;
    other.bytes[12] = 0x07;  // output 11 gets a volume, a delay and five bands
    other.bytes[21] = 0;     // no reverberation type
    using M = SetupMessage;
    SetupValueMap setup = f.setup;
    setup[{M::ExtOutVolume, 11}] = 20;
    setup[{M::ExtOutDelay, 11}] = 9;
    // Bands 0 to 4 get 60 to 64, all different, so a shifted or swapped band would be noticed;
    // band 4 is read back below as 64.
    for (int b = 0; b < 5; ++b) setup[{M::ExtOutEqBand, 11, b}] = 60 + b;
    // The model keeps its own layout while the options come from the changed block, so a reader
    // that took the layout's block would expect another set of setup bytes.
    const Bytes bytes = SerializeConfiguration(ConfigurationOf(f.model, other, setup));
    auto c = ParseConfiguration(bytes);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::memcmp(&c->options, &other, kOptions), 0);
    EXPECT_EQ(c->setup.at({M::ExtOutVolume, 11}), 20);
    EXPECT_EQ(c->setup.at({M::ExtOutDelay, 11}), 9);
    EXPECT_EQ(c->setup.at({M::ExtOutEqBand, 11, 4}), 64);
    EXPECT_EQ(c->setup.count({M::ReverbType}), 0u) << "the file's block has no reverberation value";
    // Together with the lookups above, this rules out settings left over from the layout's own
    // block.
    EXPECT_EQ(c->setup.size(), SetupParameters(other).size());
    EXPECT_EQ(SerializeConfiguration(*c), bytes);
    // The layout's built-in block is untouched by having read another.
    EXPECT_NE(std::memcmp(&GetModelLayout(c->info.layoutIndex).options, &other, kOptions), 0);
}

TEST(ConfigFile, ASectionWithoutVoicesTakesItsTwentyBytesAndNoRecords) {
    OrganFixture f = filetest::FixtureFor(0x62, 0x00);
    f.model.sections[1].voices.clear();
    // The list and the stored count must change together, because the count goes into the file and
    // tells a reader how many records belong to the section.
    f.model.sections[1].entry.voiceCount = 0;
    const ConfigurationFile c = ConfigOf(f);
    const Bytes b = SerializeConfiguration(c);
    // Byte 13 of the second section record holds its voice count: 168 + 20 + 13 = 201.
    EXPECT_EQ(b[kInfo + kSection + 13], 0);
    EXPECT_EQ(b.size(), OptionsAt(c) + kOptions + SetupParameters(f.options).size());
    auto back = ParseConfiguration(b);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->sections[1].voices.empty());
    // The section after the empty one must still get its own voices, which shows that the reader
    // took no record for the empty one.
    EXPECT_EQ(back->sections[2].voices.size(), f.model.sections[2].voices.size());
}

TEST(ConfigFile, MissingSetupValuesAreWrittenAsTheSettingsInitialValues) {
    const OrganFixture f = filetest::FixtureFor(0x62, 0x00);
    ConfigurationFile c = ConfigOf(f);
    // With no values given, the block must still have its full length, or every later value would
    // be read as another setting.
    c.setup.clear();
    auto back = ParseConfiguration(SerializeConfiguration(c));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->setup.size(), SetupParameters(f.options).size());
    for (const auto& [p, value] : back->setup)
        EXPECT_EQ(value, SetupValueLimits(p).initial) << static_cast<int>(p.message) << " " << p.output;
}

// Every way a file can be wrong, each made from a good file by one change.
struct Damage {
    const char* what;
    std::function<void(Bytes&, const ConfigurationFile&)> apply;
};

TEST(ConfigFile, DamagedFilesAreRefusedAsAWhole) {
    const OrganFixture f = filetest::SixtySixStops();
    const ConfigurationFile good = ConfigOf(f);
    const Bytes original = SerializeConfiguration(good);
    const size_t voices = VoicesAt(good), options = OptionsAt(good);
    // These helpers return closures that capture by value, since the helper's own parameters are
    // gone by the time a row's change is applied.
    auto cut = [](size_t n) { return [n](Bytes& b, const ConfigurationFile&) { b.resize(n); }; };
    auto set = [](size_t at, uint8_t v) { return [at, v](Bytes& b, const ConfigurationFile&) { b[at] = v; }; };
    // Overwrites a whole text field with a letter, leaving no zero byte in it to end the text.
    auto fill = [](size_t at, size_t n) {
        return [at, n](Bytes& b, const ConfigurationFile&) { std::memset(b.data() + at, 'x', n); };
    };
    // Offsets below are absolute in the file, or relative to the start of a section or voice
    // record. In the organ record, byte 4 is the section count and byte 165 the layout index; in a
    // section, byte 12 is its number; in a voice, byte 21 belongs to the ID and byte 23 is the
    // channel.
    const Damage damages[] = {
        {"empty", cut(0)},
        {"shorter than the organ record", cut(kInfo - 1)},
        {"organ record only", cut(kInfo)},
        {"cut inside the sections", cut(kInfo + kSection + 7)},
        {"cut inside the voices", cut(voices + kVoice * 3 + 10)},
        {"cut before the options block", cut(options + 10)},
        {"cut inside the setup values", cut(original.size() - 1)},
        {"a byte after the setup values", [](Bytes& b, const ConfigurationFile&) { b.push_back(0); }},
        {"layout index 24", set(165, 24)},
        {"layout index 255", set(165, 255)},
        {"sixteen sections", set(4, 16)},
        {"more sections than the layout", set(4, static_cast<uint8_t>(GetModelLayout(good.info.layoutIndex).sectionCount + 1))},
        {"section number used twice", set(kInfo + kSection + 12, good.sections[0].entry.number)},
        {"section number 15", set(kInfo + 12, 15)},
        {"model text without its end", fill(5, 20)},
        {"version text without its end", fill(25, 20)},
        {"release text without its end", fill(45, 80)},
        {"notepad without its end", fill(125, 40)},
        {"section name without its end", fill(kInfo + kSection * 2, 12)},
        {"voice name without its end", fill(voices + kVoice * 5, 20)},
        {"voice channel 15 addresses the whole organ", set(voices + 23, 15)},
        {"voice volume 80 hex", set(voices + 172, 0x80)},
        {"voice level column 80 hex", set(voices + 28 + 40, 0xC0)},
        {"voice ID byte 80 hex", set(voices + 21, 0x81)},
        {"setup value 80 hex", set(original.size() - 1, 0x80)},
    };
    // The undamaged bytes must parse first; otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(ParseConfiguration(original));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each row starts from a fresh copy, so a refusal can only come from that row's single
        // change.
        Bytes b = original;
        d.apply(b, good);
        std::string why;
        EXPECT_FALSE(ParseConfiguration(b, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(ConfigFile, AFreeSlotMayHoldAnythingBehindItsEmptyName) {
    const OrganFixture f = filetest::FixtureFor(0x62, 0x00);  // this model has free slots
    ConfigurationFile c = ConfigOf(f);
    VoiceEntry* free = nullptr;
    // Ends with the last free slot. The pointer reaches into the configuration's own lists, so
    // these must not be resized before it is used.
    for (auto& s : c.sections)
        for (auto& v : s.voices)
            if (v.isFree()) free = &v;
    ASSERT_NE(free, nullptr);
    // Keeps the first byte, where the empty name is recognised, and fills the rest with a value
    // above 0x7F, such as the table of damages shows refused in a voice in use.
    std::memset(reinterpret_cast<uint8_t*>(free) + 1, 0xEE, sizeof(VoiceEntry) - 1);
    const Bytes b = SerializeConfiguration(c);
    auto back = ParseConfiguration(b);
    ASSERT_TRUE(back);
    // The odd bytes must come back unchanged, not cleared or corrected.
    EXPECT_EQ(SerializeConfiguration(*back), b);
}

TEST(ConfigFile, OpenChecksTheNameBeforeTheContent) {
    TempFolder dir;
    const Bytes good = SerializeConfiguration(ConfigOf(filetest::FixtureFor(0x62, 0x00)));
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"a.kyl", true}, {"b.KYL", true}, {"c.kylx", false}, {"d.kyl.bak", false}, {"kyl", true}, {"kylz", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / c.name, good);
        ConfigOpenResult r = OpenConfigurationFile(dir / c.name);
        EXPECT_EQ(r.config.has_value(), c.accepted);
        // Compares pointers, not text: the message must be that very constant, or null on success.
        EXPECT_EQ(r.message, c.accepted ? nullptr : kWrongConfigFormat);
    }
    ConfigOpenResult missing = OpenConfigurationFile(dir / "missing.kyl");
    EXPECT_FALSE(missing.config);
    EXPECT_STREQ(missing.message, "File not found! ");
    // 500 bytes end among the voice records, so the name is accepted and it is the content that
    // fails.
    WriteBytes(dir / "short.kyl", Bytes(good.begin(), good.begin() + 500));
    EXPECT_STREQ(OpenConfigurationFile(dir / "short.kyl").message, "Wrong file format! ");
    // Longer than any configuration: too large, not missing nor malformed.
    WriteBytes(dir / "huge.kyl", good);
    // Grows the good file with zero bytes to one byte over the limit. The size has to be judged
    // before the content, or the message would be the one for a wrong format.
    std::filesystem::resize_file(dir / "huge.kyl", kMaxConfigFileSize + 1);
    EXPECT_STREQ(OpenConfigurationFile(dir / "huge.kyl").message, "File too large! ");
}

TEST(ConfigFile, ModelOfAFileMapsEachSectionNumberToItsIndex) {
    const OrganFixture f = filetest::SixtySixStops();
    OrganModel m = ModelOf(ConfigOf(f));
    ASSERT_EQ(m.sections.size(), f.model.sections.size());
    EXPECT_TRUE(m.hasSectionTable);
    EXPECT_EQ(static_cast<size_t>(m.info.sectionCount()), m.sections.size());
    // Section numbers are not positions, so each must be looked up to find its index in the list.
    for (size_t k = 0; k < m.sections.size(); ++k) EXPECT_EQ(m.sectionMap.lookup(m.sections[k].entry.number), k);
    EXPECT_EQ(m.sectionMap.count, m.sections.size());
    const VoiceEntry& v = f.model.sections[2].voices[0];
    EXPECT_NE(m.findByAddress(v.channel, v.voiceIdHigh, v.voiceIdLow), nullptr);
}

TEST(ConfigFile, TheVoiceSelectedAfterOpeningIsTheFirstNamedOneOfTheLastSectionThatHasOne) {
    ConfigurationFile c = ConfigOf(filetest::FixtureFor(0x62, 0x00));
    ASSERT_GE(c.sections.size(), 3u);
    EXPECT_EQ(InitialVoiceAfterOpen(c), (VoicePosition{c.sections.size() - 1, 0}));
    // A zero first character makes a voice unnamed. With three sections the selection goes from
    // {2, 0} to {1, 1}, as the last section has no name left and the one before it has lost its
    // first.
    for (auto& v : c.sections.back().voices) v.name[0] = 0;
    c.sections[c.sections.size() - 2].voices[0].name[0] = 0;
    EXPECT_EQ(InitialVoiceAfterOpen(c), (VoicePosition{c.sections.size() - 2, 1}));
    for (auto& s : c.sections)
        for (auto& v : s.voices) v.name[0] = 0;
    // With no named voice anywhere there is no selection, rather than a fallback to the first
    // slot.
    EXPECT_FALSE(InitialVoiceAfterOpen(c));
}

TEST(ConfigFile, UploadQuestionNamesBothOrgansOnlyWhenTheLayoutsDiffer) {
    ConfigurationFile file = ConfigOf(filetest::FixtureFor(0x62, 0x00));
    OrganInfo organ = file.info;
    EXPECT_EQ(ConfigUploadQuestion(organ, file), "The configuration of the organ will be lost. \nDo you want to proceed? ");
    // The organ's record began as a copy of the file's, so this index is what makes the layouts
    // differ and brings in the longer question.
    organ.layoutIndex = 5;
    SetTextField(organ.model, "Other");
    SetTextField(organ.version, "V1");
    SetTextField(file.info.model, "Mine");
    SetTextField(file.info.version, "V2");
    // Model and version are joined without a space, so "Mine" and "V2" read as "MineV2"; the file
    // is named first and the organ second.
    EXPECT_EQ(ConfigUploadQuestion(organ, file),
              "You are attempting to upload the file for \"MineV2\" to the \"OtherV1\" organ.  \nDo you want to "
              "proceed? ");
}

}  // namespace
}  // namespace harmovel::files
