/*
 * Checks that an Edit becomes the same bytes as the link's own senders write, and that the
 * simulated organ ends up with the new values. In most of the linked tests the sender's bytes go
 * to the organ while the edit's bytes are only built and compared, so the organ's result holds for
 * both. The test over every setting sends the edit's messages themselves. LinkModel has to run
 * first, because the other helpers use the rig it creates. The last tests need no link and work on
 * plain edits and a model built by hand.
 */
#include "comm/edit_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/layouts.h"
#include "model/rules.h"
#include "support/link_fixture.h"

namespace harmovel::test {
namespace {

// Second byte of each message. It must be the ID the link writes with, as messages are compared
// whole.
constexpr uint8_t M = kDefaultManufacturerId;

// A linked organ of the given model; what the editor writes reaches the simulated organ, which
// reads it with its own parser.
class EditMessages : public ::testing::Test {
protected:
    // Replaces any earlier rig, so references taken from organ() or FirstVoice() before the call
    // are no longer valid.
    void LinkModel(uint8_t high, uint8_t low) {
        rig = std::make_unique<LinkRig>(ModelConfig(high, low));
        rig->Link();
        ASSERT_TRUE(rig->link.linked());
    }
    // The link's copy of the organ, which the senders and Message read. The simulated organ's own
    // state is rig->organ, and the tests look there for what arrived.
    OrganModel& organ() { return *rig->link.organ(); }
    // Returns a reference into the link's model, so its address can be given to SetSelectedVoice.
    VoiceEntry& FirstVoice() {
        for (Section& s : organ().sections)
            for (VoiceEntry& v : s.voices)
                if (!v.isFree()) return v;
        throw std::runtime_error("no voice");
    }
    // The bytes a call puts on the line.
    std::vector<uint8_t> Written(const std::function<void()>& send) {
        // Clearing first drops what linking or an earlier call wrote. The bytes are copied before
        // pump() passes them to the organ, so the result holds just what this call sent.
        rig->device.clearWritten();
        send();
        std::vector<uint8_t> out = rig->device.written();
        rig->device.pump();
        return out;
    }
    // Joins the messages in order and sends nothing. An edit that makes no message gives an empty
    // result.
    std::vector<uint8_t> EditBytes(const Edit& edit) {
        std::vector<uint8_t> out;
        for (const Bytes& b : Message(edit, M, organ())) out.insert(out.end(), b.begin(), b.end());
        return out;
    }
    std::unique_ptr<LinkRig> rig;
};

// Every one-value field: the edit's message is the one the voice sender writes for the
// selected voice, and the organ takes the value.
TEST_F(EditMessages, AVoiceValueMakesTheSendersBytesAndTheOrganTakesIt) {
    LinkModel(0x6B, 0x00);
    VoiceEntry& v = FirstVoice();
    rig->link.SetSelectedVoice(&v);
    int fields = 0;
    // The loop relies on these fields having consecutive values. The count after it fails if a
    // field is added to or taken out of the range.
    for (int f = kVolume; f <= kFrequencySkew; ++f) {
        const auto field = static_cast<VoiceField>(f);
        const char code = VoiceFieldCode(field);
        ASSERT_NE(code, 0) << f;
        // The new value must differ from the one held, or the organ would pass without having
        // taken anything: a voice at 3 gets 4, any other gets 3.
        const uint8_t value = VoiceFieldValue(v, field) == 3 ? 4 : 3;
        Edit edit{{VoiceValueChange{AddressOf(v), field, VoiceFieldValue(v, field), value}}};
        const auto sent = Written([&] { rig->link.SendVoiceParameter(code, value); });
        ASSERT_FALSE(sent.empty()) << f;
        EXPECT_EQ(EditBytes(edit), sent) << f;
        // Looked up by channel and ID in the simulator, so the value read below is the one its own
        // parser stored.
        sim::SimVoice* sv = rig->organ.findByAddress(v.channel, v.voiceIdHigh, v.voiceIdLow);
        ASSERT_NE(sv, nullptr);
        EXPECT_EQ(VoiceFieldValue(sv->entry, field), value) << f;
        ++fields;
    }
    EXPECT_EQ(fields, 16);
}

TEST_F(EditMessages, KeyRangeCurvesAndStopSwitchMakeTheSendersBytes) {
    LinkModel(0x6B, 0x00);
    VoiceEntry& v = FirstVoice();
    rig->link.SetSelectedVoice(&v);
    const VoiceAddress a = AddressOf(v);

    // The sender is given the new bounds alone, so equal bytes also show that the old pair, 30 to
    // 101, does not travel.
    EXPECT_EQ(EditBytes({{KeyRangeChange{a, {30, 101}, {40, 90}}}}), Written([&] { rig->link.SendKeyRange(40, 90); }));

    // Columns 5..12 of the level curve; the record holds the new values, as after a stroke.
    std::vector<uint8_t> after;
    for (int c = 5; c <= 12; ++c) after.push_back(static_cast<uint8_t>(50 + c));
    // The old values are saved before the record is overwritten. The end is exclusive: columns 5
    // to 12 are eight values, ending at 13.
    std::vector<uint8_t> before(v.levelComp + 5, v.levelComp + 13);
    // SendLevelComp gets a first column and a count, and takes the values from the record, so the
    // record must be changed before the call.
    std::copy(after.begin(), after.end(), v.levelComp + 5);
    const Edit level{{CurveChange{a, CompCurve::kLevel, 5, before, after}}};
    EXPECT_EQ(EditBytes(level), Written([&] { rig->link.SendLevelComp(5, 8); }));

    std::vector<uint8_t> whole(kCompColumns);
    // Each column gets its own number, in the record and in the edit alike, so a shifted or
    // swapped column would show.
    for (int c = 0; c < kCompColumns; ++c) whole[static_cast<size_t>(c)] = v.pitchComp[c] = static_cast<uint8_t>(c);
    const Edit pitch{{CurveChange{a, CompCurve::kPitch, 0, std::vector<uint8_t>(kCompColumns, 64), whole}}};
    EXPECT_EQ(EditBytes(pitch), Written([&] { rig->link.SendPitchComp(0, kCompColumns); }));

    // Off comes first and on last, which is why the organ must end with the stop drawn.
    for (bool on : {false, true})
        EXPECT_EQ(EditBytes({{StopSwitchChange{a, !on, on}}}), Written([&] { rig->link.SendStopSwitch(on); }));

    sim::SimVoice* sv = rig->organ.findByAddress(v.channel, v.voiceIdHigh, v.voiceIdLow);
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->entry.keyRangeLow, 40);
    EXPECT_EQ(sv->entry.keyRangeUp, 90);
    // First and last column of the stroke: 50 + 5 is 55 and 50 + 12 is 62.
    EXPECT_EQ(sv->entry.levelComp[5], 55);
    EXPECT_EQ(sv->entry.levelComp[12], 62);
    EXPECT_EQ(sv->entry.pitchComp[71], 71);
    EXPECT_EQ(sv->entry.active, 1);
}

// The edit names its voice: the bytes do not depend on which voice is selected.
TEST_F(EditMessages, TheEditsVoiceIsTheOneAddressedWhateverIsSelected) {
    LinkModel(0x6B, 0x00);
    VoiceEntry& v = FirstVoice();
    // With no voice selected, the address can come only from the edit.
    rig->link.SetSelectedVoice(nullptr);
    const auto bytes = EditBytes({{VoiceValueChange{AddressOf(v), kVolume, 0, 0x55}}});
    // The channel is added to 0x20, so channel 2 gives 0x22. Then come the field's letter, the two
    // ID bytes and the new value; the old value, 0, is not sent.
    const std::vector<uint8_t> expected{0xF0, M, static_cast<uint8_t>(0x20 + v.channel), 'v',
                                        v.voiceIdHigh, v.voiceIdLow, 0x55, 0xF7};
    EXPECT_EQ(bytes, expected);
}

// Every setting of a model: the organ takes the value the edit carries. Layout 0 shares its
// tremulant between sections, so one tremulant edit makes a message for each of them.
class EditMessagesEveryModel : public EditMessages, public ::testing::WithParamInterface<std::pair<uint8_t, uint8_t>> {};

TEST_P(EditMessagesEveryModel, EverySettingReachesTheOrgan) {
    LinkModel(GetParam().first, GetParam().second);
    const auto& options = GetModelLayout(organ().info.layoutIndex).options;
    const auto settings = SetupParameters(options);
    ASSERT_FALSE(settings.empty());
    for (const SetupParameter& p : settings) {
        const SetupLimits limits = SetupValueLimits(p);
        // The simulator must already hold the setting, because the new value is chosen to differ
        // from it.
        auto held = rig->organ.setup.find(p);
        ASSERT_NE(held, rig->organ.setup.end()) << SetupParameterName(p);
        // With a minimum of 0, a held 0 becomes 1 and a held 5 becomes 0, so the value changes and
        // stays at the low end of the range.
        const int value = held->second == limits.min ? limits.min + 1 : limits.min;
        const Edit edit{{SetupValueChange{p, held->second, value}}};
        const auto messages = Message(edit, M, organ());
        ASSERT_FALSE(messages.empty()) << SetupParameterName(p);
        // All messages of the edit go out before the organ reads them, since one setting may need
        // several.
        for (const Bytes& b : messages) rig->link.Send(b);
        rig->device.pump();
        EXPECT_EQ(rig->organ.setup.at(p), value) << SetupParameterName(p);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EditMessagesEveryModel,
                         ::testing::Values(std::pair<uint8_t, uint8_t>{0x62, 0x00}, std::pair<uint8_t, uint8_t>{0x6B, 0x00},
                                           std::pair<uint8_t, uint8_t>{0x72, 0x00}));

TEST_F(EditMessages, ASharedTremulantGoesToEverySectionButTheFirst) {
    LinkModel(0x62, 0x00);
    // Three sections give at least two messages, enough to show that the edit is repeated.
    ASSERT_GE(organ().sections.size(), 3u);
    const SetupParameter depth{SetupMessage::TremulantDepth, 0, 0, kSharedTremulantRow};
    const auto messages = Message(Edit{{SetupValueChange{depth, 0, 9}}}, M, organ());
    ASSERT_EQ(messages.size(), organ().sections.size() - 1);
    for (size_t k = 0; k < messages.size(); ++k) {
        // Message k belongs to section k + 1, as the first section gets none. The address uses the
        // section's number, not its index: number 2 gives 0x22.
        const uint8_t number = organ().sections[k + 1].entry.number;
        EXPECT_EQ(messages[k], (Bytes{0xF0, M, static_cast<uint8_t>(0x20 + number), 0x5C, 9, 0xF7})) << k;
    }
}

TEST_F(EditMessages, OrganInfoTravelsAsTheNotepadAndTheIds) {
    LinkModel(0x6B, 0x00);
    // SendNotepad and SendIds take no arguments and read the link's model, so the values are set
    // there first.
    SetTextField(organ().info.notepad, "St. Anne");
    organ().info.layoutId = 12;
    organ().info.machineId = 255;
    const auto notepad = Written([&] { rig->link.SendNotepad(); });
    const auto ids = Written([&] { rig->link.SendIds(); });
    EXPECT_EQ(EditBytes({{NotepadChange{"", "St. Anne"}}}), notepad);
    // The old layout and machine IDs come first, then the new ones. Only the new pair, 12 and 255,
    // has to match the sender's bytes.
    EXPECT_EQ(EditBytes({{IdsChange{255, 255, 12, 255}}}), ids);
    EXPECT_EQ(FieldText(rig->organ.info.notepad), "St. Anne");
    // A notepad of the field's whole 40 characters is sent whole; a longer one is cut there.
    const std::string forty(40, 'x');
    // 42 characters go in, and the message must equal the one for the first 40.
    const auto full = Message(Edit{{NotepadChange{"", forty + "yz"}}}, M, organ());
    ASSERT_EQ(full.size(), 1u);
    const auto alone = Message(Edit{{NotepadChange{"", forty}}}, M, organ());
    EXPECT_EQ(full, alone);
    // More than 80 bytes for 40 characters rules out a message with a single byte for each.
    EXPECT_GT(full[0].size(), 80u);
}

// What names nothing makes no message rather than a wrong one.
TEST_F(EditMessages, ChangesThatNameNothingMakeNoMessage) {
    LinkModel(0x6B, 0x00);
    // The address is a real voice's, so an empty result comes from the rest of the change. Three
    // columns from 70, for example, would reach column 72, past the end of the curve.
    const VoiceAddress a = AddressOf(FirstVoice());
    const SetupParameter ranks{SetupMessage::RanksDistance, 0, 0, 9};
    const struct {
        const char* what;
        EditChange change;
    } cases[] = {
        {"a key range bound alone", VoiceValueChange{a, kKeyRangeLow, 30, 40}},
        {"columns past the curve", CurveChange{a, CompCurve::kLevel, 70, {64, 64, 64}, {1, 2, 3}}},
        {"no columns", CurveChange{a, CompCurve::kLevel, 3, {}, {}}},
        {"a negative column", CurveChange{a, CompCurve::kPitch, -1, {64}, {1}}},
        {"a section the organ lacks", SetupValueChange{ranks, 0, 5}},
        {"no setting", SetupValueChange{SetupParameter{}, 0, 5}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Message(c.change, M, organ()).empty()) << c.what;
}

TEST(Edit, ReversedSwapsEveryChangeAndKeepsTheOrder) {
    const VoiceAddress a{3, 1, 0, 7};
    const Edit edit{{VoiceValueChange{a, kWindchest, 1, 2}, VoiceValueChange{a, kRouterWidth, 10, 20},
                     IdsChange{1, 2, 3, 4}, NotepadChange{"old", "new"}}};
    const Edit back = Reversed(edit);
    // Old and new trade places within each change, while the window of changes keeps its sequence.
    // For the IDs the pairs swap as a whole: 1, 2, 3, 4 becomes 3, 4, 1, 2.
    const Edit expected{{VoiceValueChange{a, kWindchest, 2, 1}, VoiceValueChange{a, kRouterWidth, 20, 10},
                         IdsChange{3, 4, 1, 2}, NotepadChange{"new", "old"}}};
    EXPECT_EQ(back, expected);
    EXPECT_EQ(Reversed(back), edit);
    EXPECT_TRUE(ChangesNothing(StopSwitchChange{a, true, true}));
    // The layout ID stays 1 but the machine ID goes from 2 to 3, and one differing value is
    // enough.
    EXPECT_FALSE(ChangesNothing(IdsChange{1, 2, 1, 3}));
}

TEST(Edit, AVoiceIsFoundByItsWholeAddress) {
    OrganModel organ;
    organ.sections.resize(2);
    VoiceEntry v = MakeAnnouncedVoice();
    SetTextField(v.name, "Dulciana");
    // The section number, 4, differs from the section's index, 1, so the search has to use the
    // number stored in the voice.
    v.sectionNumber = 4;
    v.channel = 2;
    v.voiceIdLow = 9;
    organ.sections[1].voices.push_back(v);
    VoiceEntry* found = FindVoice(organ, AddressOf(v));
    ASSERT_NE(found, nullptr);
    // The result points into the organ itself, so a caller can change the voice through it.
    EXPECT_EQ(found, &organ.sections[1].voices[0]);
    // The first address is wrong in the section alone, the next in the channel alone, and each
    // must fail by itself.
    EXPECT_EQ(FindVoice(organ, VoiceAddress{5, 2, 0, 9}), nullptr);
    EXPECT_EQ(FindVoice(organ, VoiceAddress{4, 3, 0, 9}), nullptr);
    // The address still matches; the empty name alone makes the slot free.
    organ.sections[1].voices[0].name[0] = 0;  // a free slot is no voice
    EXPECT_EQ(FindVoice(organ, AddressOf(v)), nullptr);
}

}  // namespace
}  // namespace harmovel::test
