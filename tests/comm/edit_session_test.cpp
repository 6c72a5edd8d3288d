/*
 * Applies edits through a session to a linked simulated organ and compares three effects of each:
 * the values in the organ model, the bytes written to the device, and what an observer was told.
 * The fixture links first, registers the observer, picks a voice in use and then clears the
 * written bytes, so each test starts with an empty output. A refused edit must leave all three
 * untouched, while an edit made without a link still changes the model and tells the observer but
 * sends nothing.
 */
#include "comm/edit_session.h"

#include <gtest/gtest.h>

#include "comm/edit_message.h"
#include "support/link_fixture.h"

namespace harmovel::test {
namespace {

struct Seen : EditObserver {
    void EditApplied(const Edit& edit, EditOrigin origin) override { edits.push_back({edit, origin}); }
    std::vector<std::pair<Edit, EditOrigin>> edits;
};

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Link();
        ASSERT_TRUE(rig.link.linked());
        session.AddObserver(seen);
        // The `!voice` test keeps the first entry in use of all sections. The pointer leads into
        // the link's own organ model, so tests see applied changes through it without another
        // lookup.
        for (Section& s : rig.link.organ()->sections)
            for (VoiceEntry& v : s.voices)
                if (!voice && !v.isFree()) voice = &v;
        ASSERT_NE(voice, nullptr);
        rig.device.clearWritten();
    }
    // Members are built in this order: the session takes rig.link, so the rig has to come first.
    LinkRig rig{ModelConfig(0x6B, 0x00)};
    CEditSession session{rig.link};
    Seen seen;
    VoiceEntry* voice = nullptr;
};

TEST_F(Session, AnEditIsWrittenSentAndTold) {
    const Edit edit{{VoiceValueChange{AddressOf(*voice), kAttack, voice->attack, 7},
                     KeyRangeChange{AddressOf(*voice), {voice->keyRangeLow, voice->keyRangeUp}, {40, 80}}}};
    ASSERT_TRUE(session.Apply(edit));
    EXPECT_EQ(voice->attack, 7);
    EXPECT_EQ(voice->keyRangeLow, 40);
    EXPECT_EQ(voice->keyRangeUp, 80);
    Bytes expected;
    // One edit can become several messages; they are joined in order because the device records
    // one flat run of bytes.
    for (const Bytes& b : Message(edit, kDefaultManufacturerId, *rig.link.organ()))
        expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(rig.device.written(), expected);
    ASSERT_EQ(seen.edits.size(), 1u);
    EXPECT_EQ(seen.edits[0].second, EditOrigin::kControl);
}

TEST_F(Session, UnlinkedTheModelChangesAndNothingGoesOut) {
    // This drops only the link and keeps the organ model, so there is still something to edit.
    // ForgetOrgan() is what takes the model away.
    rig.link.ClearLinked();
    ASSERT_TRUE(session.Apply(Edit{{StopSwitchChange{AddressOf(*voice), voice->active != 0, voice->active == 0}}}));
    EXPECT_TRUE(rig.device.written().empty());
    EXPECT_EQ(seen.edits.size(), 1u);
}

// What breaks the voice's rules is refused whole: nothing is written, sent or told.
TEST_F(Session, EditsAgainstTheRulesAreRefusedWhole) {
    const VoiceAddress a = AddressOf(*voice);
    voice->windchest = 0;  // a band of odd widths from 3, its centre keeping it inside 1..15
    voice->routerWidth = 3;
    // Width 3 around centre 8 covers 7..9. Moved to centre 15 it would cover 14..16, past the
    // upper limit, which is what the centre case below relies on.
    voice->routerCenter = 8;
    const struct {
        const char* what;
        EditChange change;
        EditRefusal refusal;
    } cases[] = {
        {"key range crossed", KeyRangeChange{a, {30, 101}, {80, 40}}, EditRefusal::kKeyRangeOrder},
        {"key range past the compass", KeyRangeChange{a, {30, 101}, {30, 102}}, EditRefusal::kKeyRangeOrder},
        {"width below the band", VoiceValueChange{a, kRouterWidth, 3, 1}, EditRefusal::kRouterLimits},
        {"centre pushing the band out", VoiceValueChange{a, kRouterCenter, 8, 15}, EditRefusal::kRouterLimits},
        {"a bound alone", VoiceValueChange{a, kKeyRangeUp, 101, 90}, EditRefusal::kBadChange},
        {"no such voice", VoiceValueChange{VoiceAddress{14, 14, 0x7F, 0x7F}, kVolume, 0, 1}, EditRefusal::kNoSuchVoice},
        {"a setting out of range", SetupValueChange{{SetupMessage::ReverbType, 0, 0, 0}, 0, 99}, EditRefusal::kSetupRange},
    };
    const uint8_t attack = voice->attack;
    for (const auto& c : cases) {
        // A valid attack change goes ahead of the bad one, with a value that surely differs: 1, or
        // 2 when the attack is already 1. If changes were applied one by one, the attack would
        // show it.
        const Edit edit{{VoiceValueChange{a, kAttack, attack, static_cast<uint8_t>(attack == 1 ? 2 : 1)}, c.change}};
        EXPECT_EQ(session.Check(edit), c.refusal) << c.what;
        EXPECT_FALSE(session.Apply(edit)) << c.what;
        EXPECT_EQ(voice->attack, attack) << c.what;
    }
    EXPECT_TRUE(rig.device.written().empty());
    EXPECT_TRUE(seen.edits.empty());
    // The windchest of the same edit counts: mode 4 takes width 1.
    EXPECT_EQ(session.Check(Edit{{VoiceValueChange{a, kWindchest, 0, 4}, VoiceValueChange{a, kRouterWidth, 3, 1}}}),
              EditRefusal::kNone);
    // An undo puts back what the voice had, even where the organ gave it against the rules.
    EXPECT_TRUE(session.Apply(Edit{{KeyRangeChange{a, {30, 101}, {90, 40}}}}, EditOrigin::kUndo));
    EXPECT_EQ(voice->keyRangeLow, 90);
}

TEST_F(Session, WithoutAnOrganNothingIsApplied) {
    rig.link.ForgetOrgan();
    EXPECT_EQ(session.Check(Edit{{NotepadChange{"", "x"}}}), EditRefusal::kNoOrgan);
    EXPECT_FALSE(session.Apply(Edit{{NotepadChange{"", "x"}}}));
}

TEST_F(Session, ASettingAndTheOrganInfoReachTheModel) {
    const SetupParameter reverb{SetupMessage::ReverbType, 0, 0, 0};
    ASSERT_TRUE(session.Apply(Edit{{SetupValueChange{reverb, 0, 3}, IdsChange{255, 255, 9, 10}, NotepadChange{"", "Nave"}}}));
    const OrganModel& organ = *rig.link.organ();
    EXPECT_EQ(organ.setup.at(reverb), 3);
    EXPECT_EQ(organ.info.layoutId, 9);
    EXPECT_EQ(organ.info.machineId, 10);
    EXPECT_EQ(FieldText(organ.info.notepad), "Nave");
    // The model holds the new value as soon as Apply() returns; the simulated organ has it only
    // after the pump has delivered the bytes.
    rig.device.pump();
    EXPECT_EQ(rig.organ.setup.at(reverb), 3);
}

}  // namespace
}  // namespace harmovel::test
