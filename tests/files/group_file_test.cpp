/*
 * Checks how the bytes of a group file, a list of erase commands and voice files meant for an
 * organ, become steps, and how those steps become an upload plan. The parser tests build their
 * input in memory with Group and mostly take stop numbers from the layout table, so they follow
 * that table if it changes. Steps from ParseGroupFile then go through the helpers for display
 * names, skip notes and transfer types. The plan tests bypass the parser and fill in a GroupFile
 * by hand, including the numbering that parsing would otherwise supply.
 */
#include "files/group_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/file_names.h"
#include "files/voice_file.h"
#include "model/layouts.h"

namespace harmovel::files {
namespace {

using Bytes = std::vector<uint8_t>;
// The tests index this layout's voice stops up to at(6), so a replacement needs at least seven of
// them, one stop that carries no voice, and no voice stop numbered 127.
constexpr int kLayout = 3;

// One record before Group packs it. Kind 0 names a voice file and kinds 3 to 6 are erase commands;
// the tests expect 1, 2 and 9 to be skipped.
struct Rec {
    uint8_t kind;
    std::string name;
    uint8_t stop;
};

// Lays out two identification bytes, the record count with its low byte first, then 41 bytes per
// record. Two records give 12 34 02 00 followed by 82 bytes, 86 in all.
Bytes Group(const std::vector<Rec>& recs) {
    Bytes b = {0x12, 0x34, static_cast<uint8_t>(recs.size() & 0xFF), static_cast<uint8_t>(recs.size() >> 8)};
    for (const Rec& r : recs) {
        Bytes rec(41, 0);
        rec[0] = r.kind;
        // The name field is bytes 1 to 17. A shorter name is ended by the zeros already in the
        // record; one of 17 characters or more would have no end mark.
        std::memcpy(rec.data() + 1, r.name.data(), std::min<size_t>(r.name.size(), 17));
        // The filler is nonzero and starts right behind the name field, so a parser that runs past
        // byte 17 meets 0xA5 and not a zero that would hide the mistake.
        for (size_t i = 18; i < 40; ++i) rec[i] = 0xA5;  // unused bytes, filled freely
        rec[40] = r.stop;
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

// Stop numbers of this layout: the voice stops and one that carries no voice.
std::vector<int> VoiceStops() {
    std::vector<int> stops;
    const ModelLayout& l = GetModelLayout(kLayout);
    for (int i = 0; i < l.stopCount; ++i)
        if (l.stops[i].kind == 1) stops.push_back(l.stops[i].number);
    return stops;
}
int NonVoiceStop() {
    const ModelLayout& l = GetModelLayout(kLayout);
    for (int i = 0; i < l.stopCount; ++i)
        if (l.stops[i].kind != 1) return l.stops[i].number;
    // The caller casts this to a byte, so a layout with voice stops alone would yield stop 255.
    return -1;
}

TEST(GroupFile, EraseStepsAndVoicesInFileOrderWithTheirCounts) {
    const auto stops = VoiceStops();
    const uint8_t a = static_cast<uint8_t>(stops.at(4)), b = static_cast<uint8_t>(stops.at(6));
    // Seven records go in and four steps come out, because kinds 1, 2 and 9 leave no step behind.
    // The skipped voice record is not counted either, hence 1/2 and 2/2 below.
    auto g = ParseGroupFile(Group({{6, "", 0}, {0, "A.key", a}, {1, "skip.key", a}, {2, "", 0}, {0, "B.ped", b},
                                   {3, "", 0}, {9, "", 0}}),
                            kLayout);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->voiceCount, 2);
    ASSERT_EQ(g->steps.size(), 4u);
    EXPECT_EQ(g->steps[0].kind, GroupStep::Kind::kErase);
    EXPECT_EQ(g->steps[0].eraseArgument, 0);
    EXPECT_EQ(g->steps[1].fileName, "A.key");
    EXPECT_EQ(g->steps[1].stopNumber, a);
    EXPECT_EQ(GroupVoiceDisplayName(g->steps[1]), "A.key (1/2)");
    EXPECT_EQ(GroupVoiceDisplayName(g->steps[2]), "B.ped (2/2)");
    EXPECT_EQ(g->steps[3].kind, GroupStep::Kind::kErase);
    EXPECT_EQ(g->steps[3].eraseArgument, 3);
    // The type is the extension in upper case followed by the stop number as one raw character,
    // not as digits.
    EXPECT_EQ(VoiceTransferType(FileTypeOf(g->steps[2].fileName), g->steps[2].stopNumber),
              std::string("PED") + static_cast<char>(b));
}

TEST(GroupFile, EveryEraseKindHasItsArgument) {
    auto g = ParseGroupFile(Group({{3, "", 0}, {4, "", 0}, {5, "", 0}, {6, "", 0}}), kLayout);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->steps.size(), 4u);
    // The argument is 6 minus the kind, so kinds 3, 4, 5 and 6 give 3, 2, 1 and 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g->steps[i].eraseArgument, 3 - i);
    EXPECT_EQ(g->voiceCount, 0);
}

TEST(GroupFile, ANameOfSixteenCharactersFillsItsField) {
    const uint8_t stop = static_cast<uint8_t>(VoiceStops().at(0));
    // Sixteen characters plus the closing zero use up the 17 bytes exactly, which makes this the
    // longest name that can parse.
    auto g = ParseGroupFile(Group({{0, "0123456789ab.key", stop}}), kLayout);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->steps.at(0).fileName, "0123456789ab.key");
}

TEST(GroupFile, BadGroupsAreRefusedBeforeAnythingIsSent) {
    const uint8_t stop = static_cast<uint8_t>(VoiceStops().at(0));
    Bytes two = Group({{0, "a.key", stop}, {0, "b.key", stop}});
    Bytes noEnd = Group({{0, "a.key", stop}});
    // Skips the 4 header bytes and the kind byte, then overwrites the whole name field, closing
    // zero included.
    std::memset(noEnd.data() + 4 + 1, 'n', 17);
    // The length cases start from the 86 bytes of two records: one drops the last byte, the other
    // claims three records, which would need 127.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"wrong identification", [] { Bytes b = Group({}); b[1] = 0x35; return b; }()},
        {"identification only", {0x12, 0x34}},
        {"shorter than its records", Bytes(two.begin(), two.end() - 1)},
        {"count larger than the records", [&] { Bytes b = two; b[2] = 3; return b; }()},
        {"name without its end within 17 bytes", noEnd},
        {"empty name", Group({{0, "", stop}})},
        {"parent folder", Group({{0, "../x.key", stop}})},
        {"two points", Group({{0, "..", stop}})},
        {"absolute path", Group({{0, "/etc/passwd", stop}})},
        {"backslash", Group({{0, "..\\x.key", stop}})},
        {"sub-folder", Group({{0, "sub/x.key", stop}})},
        {"drive", Group({{0, "C:x.key", stop}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a reason left by an earlier case cannot satisfy the
        // check for this one.
        std::string why;
        EXPECT_FALSE(ParseGroupFile(c.bytes, kLayout, &why));
        EXPECT_FALSE(why.empty());
    }
    // Records the editor skips are not checked: their bytes mean nothing.
    EXPECT_TRUE(ParseGroupFile(Group({{1, "../x", 0xFF}, {3, "/abs", 0x90}}), kLayout));
}

// A voice for a stop that is no voice stop of the organ cannot go; it is left out with a note
// and the rest of the group is counted without it.
TEST(GroupFile, AVoiceForAStopThatIsNoVoiceStopIsLeftOutAndTheOthersGo) {
    const uint8_t stop = static_cast<uint8_t>(VoiceStops().at(0));
    const struct {
        const char* what;
        uint8_t stop;
    } cases[] = {{"stop that carries no voice", static_cast<uint8_t>(NonVoiceStop())},
                 {"stop the layout does not have", 127},
                 {"stop 80 hex", 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unusable voice sits between two good ones, so the test shows that it keeps its place
        // among the steps while the numbering passes over it.
        auto g = ParseGroupFile(Group({{0, "a.key", stop}, {0, "x.key", c.stop}, {0, "b.key", stop}}), kLayout);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->voiceCount, 2);
        ASSERT_EQ(g->steps.size(), 3u);
        EXPECT_EQ(g->steps[1].kind, GroupStep::Kind::kNotVoiceStop);
        EXPECT_EQ(g->steps[1].fileName, "x.key");
        // The stop is printed as a decimal number, so 80 hex appears as "stop 128".
        EXPECT_EQ(GroupSkipNote(g->steps[1]),
                  "stop " + std::to_string(c.stop) + ": not a voice stop of this organ, skipped");
        EXPECT_EQ(GroupVoiceDisplayName(g->steps[0]), "a.key (1/2)");
        EXPECT_EQ(GroupVoiceDisplayName(g->steps[2]), "b.key (2/2)");
    }
    // Its name must still be a plain file name: the file as a whole is refused otherwise.
    EXPECT_FALSE(ParseGroupFile(Group({{0, "../x.key", 127}}), kLayout));
}

TEST(GroupFile, BytesAfterTheRecordsAreIgnored) {
    const uint8_t stop = static_cast<uint8_t>(VoiceStops().at(0));
    Bytes b = Group({{0, "a.key", stop}});
    // One record needs 45 bytes and the file now has 46; the count decides where reading ends, not
    // the file's length.
    b.push_back(0x77);
    auto g = ParseGroupFile(b, kLayout);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->voiceCount, 1);
    // A zero count with no records is a valid group, unlike a file that stops before its count.
    auto empty = ParseGroupFile(Group({}), kLayout);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->steps.empty());
}

TEST(GroupFile, PlainFileNames) {
    for (const char* ok : {"a.key", "Trompette 8.ped", "x", "a.b.key"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    // Two points in a row are refused even inside a name, as in "x..key", while separate points as
    // in "a.b.key" pass.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:a", "x..key", "../a"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// The plan the editor and the command-line tool both run: the group's steps in its order, each
// voice with the type it travels with and its shown name, each left-out voice with its note.
GroupStep GroupRecord(GroupStep::Kind kind, const std::string& name, int stop, int argument = 0) {
    // Ordinal and total are not set here; a test that needs display names must fill them in.
    GroupStep s;
    s.kind = kind;
    s.fileName = name;
    s.stopNumber = stop;
    s.eraseArgument = argument;
    return s;
}

TEST(GroupUploadPlan, KeepsTheGroupsOrderAndSaysWhatEachStepCarries) {
    using K = GroupStep::Kind;
    GroupFile group;
    group.steps = {GroupRecord(K::kErase, "", 0, 2), GroupRecord(K::kVoice, "Flute.key", 5),
                   GroupRecord(K::kNotVoiceStop, "Tuba.key", 17), GroupRecord(K::kVoice, "bourdon.Ped", 3)};
    // Ordinals count just the voices that are sent, so the left-out Tuba.key at index 2 takes none
    // and the voice after it is number 2.
    group.steps[1].ordinal = 1;
    group.steps[3].ordinal = 2;
    group.steps[1].total = group.steps[3].total = group.voiceCount = 2;

    const std::vector<GroupUploadStep> plan = PlanGroupUpload(group);
    // Stops the test here on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].kind, GroupUploadStep::Kind::kErase);
    EXPECT_EQ(plan[0].eraseArgument, 2);

    EXPECT_EQ(plan[1].kind, GroupUploadStep::Kind::kVoice);
    EXPECT_EQ(plan[1].fileName, "Flute.key");
    EXPECT_EQ(plan[1].type, std::string("KEY\x05", 4)) << "the fourth character is the stop";
    EXPECT_EQ(plan[1].displayName, "Flute.key (1/2)");

    EXPECT_EQ(plan[2].kind, GroupUploadStep::Kind::kLeaveOut);
    EXPECT_EQ(plan[2].fileName, "Tuba.key");
    EXPECT_EQ(plan[2].note, "stop 17: not a voice stop of this organ, skipped");
    EXPECT_TRUE(plan[2].type.empty());

    EXPECT_EQ(plan[3].type, std::string("PED\x03", 4)) << "the file's type is read in upper case";
    EXPECT_EQ(plan[3].displayName, "bourdon.Ped (2/2)");
}

TEST(GroupUploadPlan, AnEmptyGroupHasNoSteps) { EXPECT_TRUE(PlanGroupUpload(GroupFile{}).empty()); }

}  // namespace
}  // namespace harmovel::files
