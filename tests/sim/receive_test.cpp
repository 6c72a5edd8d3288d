// What the organ does with the editor's messages: settings change silently, requests are answered.
#include <gtest/gtest.h>

#include <cstring>

#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

// This must equal the simulator's default manufacturer ID, because ConfigFor leaves that field
// alone.
constexpr uint8_t M = 0x7D;

// Each TEST_F gets a newly built organ from the same model and seed, so changes made in one test
// do not reach the next.
class SimReceiveTest : public ::testing::Test {
  protected:
    sim::OrganSimulator organ{ConfigFor(0x60, 0x00, 9)};  // layout 2: four sections

    // Indexes count from zero, so the default is the first voice of the second section. The
    // reference points into the organ and shows later changes without a new lookup.
    sim::SimVoice& voice(size_t section = 1, size_t i = 0) {
        return organ.sections.at(section).voices.at(i);
    }
    // Sends a setting and checks that the organ stays quiet about it.
    void set(const Bytes& msg) {
        // The count must rise by exactly one even for a message the organ ignores, since complete
        // messages are recorded whether or not they change anything. That lets the tests of
        // dropped settings use this helper too.
        size_t before = organ.received.size();
        Send(organ, msg);
        EXPECT_EQ(organ.received.size(), before + 1) << "message not taken whole";
        EXPECT_EQ(organ.pending(), 0u) << "a setting is not answered";
    }
};

TEST_F(SimReceiveTest, OneValueVoiceParametersChangeTheirField) {
    const struct {
        uint8_t code;
        // A pointer to member lets one loop send each code and look at the field it should change.
        uint8_t VoiceEntry::*field;
    } cases[] = {
        {0x33, &VoiceEntry::pan},          {0x34, &VoiceEntry::attack},
        {0x35, &VoiceEntry::release},      {0x36, &VoiceEntry::lowRescale},
        {0x37, &VoiceEntry::highRescale},  {0x38, &VoiceEntry::windchest},
        {0x39, &VoiceEntry::routerCenter}, {0x3A, &VoiceEntry::routerWidth},
        {0x3B, &VoiceEntry::noise},        {0x3C, &VoiceEntry::frequencySkew},
        {0x3D, &VoiceEntry::harmonicBase}, {0x3E, &VoiceEntry::ranks},
        {0x3F, &VoiceEntry::detune},       {0x44, &VoiceEntry::colorGain},
        {0x45, &VoiceEntry::colorCutOff},  {0x76, &VoiceEntry::volume},
    };
    VoiceEntry& e = voice().entry;
    uint8_t value = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        VoiceEntry before = e;
        // Gives a changing value from 1 to 97, which fits a data byte: 1 leads to 6, then 31, 59
        // and 5.
        value = static_cast<uint8_t>(value * 5 % 97 + 1);
        set({0xF0, M, static_cast<uint8_t>(0x20 + e.channel), c.code, e.voiceIdHigh, e.voiceIdLow,
             value, 0xF7});
        EXPECT_EQ(e.*c.field, value);
        // The expected entry is the old one with a single field replaced. Comparing all its bytes
        // catches a code that also writes to a neighbouring field.
        VoiceEntry expected = before;
        expected.*c.field = value;
        EXPECT_EQ(std::memcmp(&expected, &e, sizeof e), 0) << "another field changed";
    }
}

TEST_F(SimReceiveTest, KeyRangeAndCompensationBlocks) {
    VoiceEntry& e = voice(2, 1).entry;
    const VoiceEntry before = e;
    // Voice messages carry the channel in the low nibble of this byte. The voice ID that follows
    // the parameter code then picks the voice on that channel.
    const uint8_t a = static_cast<uint8_t>(0x20 + e.channel);
    set({0xF0, M, a, 0x30, e.voiceIdHigh, e.voiceIdLow, 36, 96, 0xF7});
    EXPECT_EQ(e.keyRangeLow, 36);
    EXPECT_EQ(e.keyRangeUp, 96);

    // Three level values from note 40: columns 10..12; the columns around keep the organ's own.
    set({0xF0, M, a, 0x31, e.voiceIdHigh, e.voiceIdLow, 3, 40, 70, 71, 72, 0xF7});
    // A column is the note minus 30, so note 40 lands in column 10. Columns 9 and 13 lie just
    // outside the block of three and must keep their values.
    EXPECT_EQ(e.levelComp[9], before.levelComp[9]);
    EXPECT_EQ(e.levelComp[10], 70);
    EXPECT_EQ(e.levelComp[12], 72);
    EXPECT_EQ(e.levelComp[13], before.levelComp[13]);

    // A whole pitch curve.
    Bytes whole = {0xF0, M, a, 0x32, e.voiceIdHigh, e.voiceIdLow, 72, 30};
    // Starting at note 30, the 72 values fill columns 0 to 71. They run from 20 to 91 and so stay
    // below 0x80, as data bytes must.
    for (int k = 0; k < 72; ++k) whole.push_back(static_cast<uint8_t>(20 + k));
    whole.push_back(0xF7);
    // Eight bytes up to the start note, 72 values and the closing F7 make 81.
    ASSERT_EQ(whole.size(), 81u);
    set(whole);
    for (int k = 0; k < 72; ++k) EXPECT_EQ(e.pitchComp[k], 20 + k);

    // Columns beyond the curve are dropped, the ones inside still land.
    set({0xF0, M, a, 0x31, e.voiceIdHigh, e.voiceIdLow, 4, 100, 1, 2, 3, 4, 0xF7});
    // Note 100 is column 70, so the first two of the four values land in 70 and 71, and the other
    // two would fall on 72 and 73, past the end.
    EXPECT_EQ(e.levelComp[70], 1);
    EXPECT_EQ(e.levelComp[71], 2);
}

TEST_F(SimReceiveTest, MessagesForNoVoiceChangeNothing) {
    VoiceEntry& e = voice().entry;
    // The copy is compared byte for byte after three messages that each miss this voice. Flipping
    // bit 0x40 of the low ID byte gives a different ID that is still a valid data byte.
    VoiceEntry before = e;
    // Wrong channel, wrong ID, too short.
    set({0xF0, M, static_cast<uint8_t>(0x20 + (e.channel + 1) % 15), 0x76, e.voiceIdHigh,
         e.voiceIdLow, 57, 0xF7});
    set({0xF0, M, static_cast<uint8_t>(0x20 + e.channel), 0x76, e.voiceIdHigh,
         static_cast<uint8_t>(e.voiceIdLow ^ 0x40), 57, 0xF7});
    set({0xF0, M, static_cast<uint8_t>(0x20 + e.channel), 0x76, e.voiceIdHigh, 0xF7});
    EXPECT_EQ(std::memcmp(&before, &e, sizeof e), 0);
}

TEST_F(SimReceiveTest, StopSwitches) {
    VoiceEntry& e = voice(0, 2).entry;
    set({0xF0, M, static_cast<uint8_t>(0x40 + e.channel), e.voiceIdHigh, e.voiceIdLow, 0xF7});
    // Stop messages have no parameter code: the voice ID follows the channel byte directly, with
    // 0x40 plus the channel for on and the bare channel for off.
    EXPECT_EQ(e.active, 1);
    set({0xF0, M, static_cast<uint8_t>(0x00 + e.channel), e.voiceIdHigh, e.voiceIdLow, 0xF7});
    EXPECT_EQ(e.active, 0);
}

TEST_F(SimReceiveTest, SectionSettingsGoToTheSectionTheNumberNames) {
    // Layout 2 has tremulants for sections 2..4 and ranks distance for all four.
    for (size_t k = 0; k < organ.sections.size(); ++k) {
        // The message names a section by its number, while the stored setting is keyed by the
        // section's index. The two must not be mixed up.
        const uint8_t a = static_cast<uint8_t>(0x20 + organ.sections[k].number);
        const int idx = static_cast<int>(k);
        set({0xF0, M, a, 0x40, static_cast<uint8_t>(10 + k), 0xF7});
        EXPECT_EQ(organ.setup.at({SetupMessage::RanksDistance, 0, 0, idx}), 10 + idx);
        // The first section has no tremulant in this layout, so it only takes the ranks distance.
        // The end of the test checks that a tremulant speed sent to it is dropped.
        if (k == 0) continue;
        set({0xF0, M, a, 0x5A, static_cast<uint8_t>(20 + k), 0xF7});
        set({0xF0, M, a, 0x5C, static_cast<uint8_t>(25 + k), 0xF7});
        EXPECT_EQ(organ.setup.at({SetupMessage::TremulantSpeed, 0, 0, idx}), 20 + idx);
        EXPECT_EQ(organ.setup.at({SetupMessage::TremulantDepth, 0, 0, idx}), 25 + idx);
    }
    // Comparing the whole map shows both that no value changed and that no entry was added for a
    // section or tremulant the organ lacks.
    auto before = organ.setup;
    set({0xF0, M, 0x2E, 0x40, 3, 0xF7});  // section number 14 is not on this organ
    set({0xF0, M, static_cast<uint8_t>(0x20 + organ.sections[0].number), 0x5A, 3,
         0xF7});  // no pedal tremulant
    EXPECT_EQ(organ.setup, before);
}

TEST(SimReceive, SharedTremulantTakesEverySectionsValue) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));  // layout 0: one tremulant, section 3
    ASSERT_EQ(organ.sections.size(), 4u);
    for (size_t k = 1; k < 4; ++k) {
        Send(organ, {0xF0, M, static_cast<uint8_t>(0x20 + organ.sections[k].number), 0x5C,
                     static_cast<uint8_t>(5 + k), 0xF7});
        // Messages to three different sections write the same entry, index 2, so each overwrites
        // the last: 6, then 7, then 8.
        EXPECT_EQ(organ.setup.at({SetupMessage::TremulantDepth, 0, 0, 2}), static_cast<int>(5 + k));
    }
    // The section a message was addressed to must not get an entry of its own beside the shared
    // one.
    EXPECT_EQ(organ.setup.count({SetupMessage::TremulantDepth, 0, 0, 1}), 0u);
}

TEST_F(SimReceiveTest, GlobalSetupSettings) {
    // Each row pairs a message with the key it should be stored under. Index bytes come before the
    // value, so the equalizer band of an external output needs two of them, output and band.
    const struct {
        Bytes msg;
        SetupParameter setting;
        int value;
    } cases[] = {
        {{0xF0, M, 0x2F, 0x3A, 0x00, 17, 0xF7}, {SetupMessage::ExtOutVolume, 0}, 17},
        {{0xF0, M, 0x2F, 0x3A, 0x0C, 18, 0xF7}, {SetupMessage::ExtOutVolume, 12}, 18},
        {{0xF0, M, 0x2F, 0x3C, 0x00, 1, 0xF7}, {SetupMessage::ExtOutDelay, 0}, 1},
        {{0xF0, M, 0x2F, 0x3C, 0x03, 19, 0xF7}, {SetupMessage::ExtOutDelay, 3}, 19},
        {{0xF0, M, 0x2F, 0x3B, 0x02, 0x04, 70, 0xF7}, {SetupMessage::ExtOutEqBand, 2, 4}, 70},
        {{0xF0, M, 0x2F, 0x68, 0x06, 0xF7}, {SetupMessage::ReverbType}, 6},
        {{0xF0, M, 0x2F, 0x75, 0x01, 59, 0xF7}, {SetupMessage::IntAmpEqBand, 0, 1}, 59},
        {{0xF0, M, 0x2F, 0x7A, 0x04, 0xF7}, {SetupMessage::Antiphonal}, 4},
    };
    for (const auto& c : cases) {
        set(c.msg);
        EXPECT_EQ(organ.setup.at(c.setting), c.value) << SetupParameterName(c.setting);
    }
    // Indexes that name nothing are dropped.
    auto before = organ.setup;
    set({0xF0, M, 0x2F, 0x3A, 0x0D, 5, 0xF7});
    set({0xF0, M, 0x2F, 0x3B, 0x00, 0x01, 60, 0xF7});
    set({0xF0, M, 0x2F, 0x3B, 0x01, 0x05, 60, 0xF7});
    set({0xF0, M, 0x2F, 0x75, 0x05, 60, 0xF7});
    // Volume index 13 is one past the 12 used above, equalizer output 0 names no output, and band
    // 5 is one past band 4. The map must be the same afterwards, with no new keys.
    EXPECT_EQ(organ.setup, before);
}

TEST(SimReceive, SettingsAModelLacksAreNotInvented) {
    sim::OrganSimulator organ(ConfigFor(0x6B, 0x00));  // layout 23: no antiphonal, no delays
    Send(organ, {0xF0, M, 0x2F, 0x7A, 0x04, 0xF7});
    Send(organ, {0xF0, M, 0x2F, 0x3C, 0x01, 0x04, 0xF7});
    // Looking for the key with count matters here, because a setting stored under a key the model
    // lacks would still be wrong whatever its value.
    EXPECT_EQ(organ.setup.count({SetupMessage::Antiphonal}), 0u);
    EXPECT_EQ(organ.setup.count({SetupMessage::ExtOutDelay, 1}), 0u);
    // Ignored settings are still recorded as received.
    EXPECT_EQ(organ.received.size(), 2u);
}

TEST_F(SimReceiveTest, NotepadIdsAndSplitMode) {
    // "Orgel für St. Anna": the ü travels as the pair 7C 01.
    std::string text = "Orgel f\xFCr St. Anna";
    // The length byte counts characters, not transmitted bytes: these 18 characters travel as 36
    // bytes.
    Bytes notepad = {0xF0, M, 0x2F, 0x01, 0x11, static_cast<uint8_t>(text.size())};
    for (char c : text) {
        // The cast comes before the shift because char may be signed. As an unsigned byte, FC
        // splits into 7C and 01; shifted as a negative number it would not give 01.
        uint8_t t = static_cast<uint8_t>(c);
        notepad.push_back(t & 0x7F);
        notepad.push_back(t >> 7);
    }
    notepad.push_back(0xF7);
    set(notepad);
    EXPECT_EQ(FieldText(organ.info.notepad), text);

    set({0xF0, M, 0x2F, 0x5F, 0x12, 0x7F, 0xF7});
    EXPECT_EQ(organ.info.layoutId, 0x12);
    EXPECT_EQ(organ.info.machineId, 0x7F);

    sim::SimVoice& v = voice(1, 3);
    // Kept for comparison, because the split mode must leave the channel alone until
    // splitChannelMode is set to 1 further down.
    const uint8_t channel = v.entry.channel;
    set({0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(v.entry.stopNumber - 1), 0x07, 0xF7});
    // The split-mode message counts stops from zero, hence the minus one when it is built. The
    // voice change and manual sorting messages below send the stop number as it is.
    EXPECT_EQ(v.splitMode, 7);
    EXPECT_EQ(v.entry.channel, channel);
    organ.splitChannelMode = 1;  // now a split mode is the voice's channel too
    set({0xF0, M, 0x2F, 0x53, static_cast<uint8_t>(v.entry.stopNumber - 1), 0x09, 0xF7});
    EXPECT_EQ(v.splitMode, 9);
    EXPECT_EQ(v.entry.channel, 9);
}

TEST_F(SimReceiveTest, ChangeVoiceAndManualSorting) {
    sim::SimVoice& v = voice(2, 0);
    // The stop number and ID are saved because a voice change replaces the name and type but must
    // leave these two as they were.
    const int stop = v.entry.stopNumber;
    const unsigned id = v.entry.voiceId();
    // Submenu 3, item 0: a reed with a name the field cuts.
    set({0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(stop), 3, 0, 0xF7});
    EXPECT_EQ(v.fullName, organ.voiceMenu.at(3).items.at(0));
    // The name must be longer than 19 characters, or the next check would not show that the
    // entry's field is cut while fullName keeps all of it.
    EXPECT_GT(v.fullName.size(), 19u);
    EXPECT_EQ(FieldText(v.entry.name), v.fullName.substr(0, 19));
    EXPECT_EQ(v.entry.voiceType, 3);
    EXPECT_EQ(v.entry.voiceId(), id);
    EXPECT_EQ(v.entry.stopNumber, stop);
    // Items that do not exist change nothing.
    std::string name = v.fullName;
    set({0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(stop), 3, 60, 0xF7});
    set({0xF0, M, 0x2F, 0x51, static_cast<uint8_t>(stop), 40, 0, 0xF7});
    // Item 60 and submenu 40 do not exist, and neither may disturb the name chosen before.
    EXPECT_EQ(v.fullName, name);

    // Manual sorting moves the chosen voice onto the tab; the two swap places.
    sim::SimVoice& other = voice(2, 2);
    const int otherStop = other.entry.stopNumber;
    const unsigned otherId = other.entry.voiceId();
    set({0xF0, M, 0x2F, 0x50, 0x01, static_cast<uint8_t>(stop), static_cast<uint8_t>(otherStop),
         0xF7});
    // Both voices are looked up again by stop number, because after the swap the earlier
    // references may no longer stand for the same voices.
    EXPECT_EQ(organ.findByStop(stop)->entry.voiceId(), otherId);
    EXPECT_EQ(organ.findByStop(otherStop)->entry.voiceId(), id);
}

TEST_F(SimReceiveTest, FinishingsStoreAndRecall) {
    VoiceEntry& e = voice().entry;
    const uint8_t a = static_cast<uint8_t>(0x20 + e.channel);
    const uint8_t original = e.volume;
    // Reverb is saved along with the volume because a finishing must bring back both voice entries
    // and setup values. The test later sends this type plus one, modulo 8, which is sure to
    // differ.
    const int reverb = organ.setup.at({SetupMessage::ReverbType});
    set({0xF0, M, a, 0x76, e.voiceIdHigh, e.voiceIdLow, 69, 0xF7});
    set({0xF0, M, 0x2F, 0x56, 0x02, 0xF7});  // store to location 3
    set({0xF0, M, a, 0x76, e.voiceIdHigh, e.voiceIdLow, 57, 0xF7});
    set({0xF0, M, 0x2F, 0x68, static_cast<uint8_t>((reverb + 1) % 8), 0xF7});
    set({0xF0, M, 0x2F, 0x57, 0x02, 0xF7});  // recall it
    // The volume went from 69 when stored to 57 afterwards, so 69 shows that the recall replaced
    // the later value. Locations are sent counting from zero: 02 is the third.
    EXPECT_EQ(voice().entry.volume, 69);
    EXPECT_EQ(organ.setup.at({SetupMessage::ReverbType}), reverb);
    set({0xF0, M, 0x2F, 0x57, 0x00, 0xF7});  // an empty location changes nothing
    EXPECT_EQ(voice().entry.volume, 69);
    set({0xF0, M, 0x2F, 0x59, 0xF7});  // factory settings: as built
    // No factory settings have been stored yet at this point, so the recall falls back to the
    // organ as it was built.
    EXPECT_EQ(voice().entry.volume, original);
    set({0xF0, M, 0x2F, 0x68, 0x00, 0xF7});
    set({0xF0, M, 0x2F, 0x58, 0xF7});
    set({0xF0, M, 0x2F, 0x68, 0x07, 0xF7});
    set({0xF0, M, 0x2F, 0x59, 0xF7});
    // Message 58 stored the settings while the reverb type was 0, so the next 59 brings back 0 in
    // place of the 7 sent in between, and no longer the values the organ was built with.
    EXPECT_EQ(organ.setup.at({SetupMessage::ReverbType}), 0);
}

TEST_F(SimReceiveTest, StoreEraseAndCaptureAreAnswered) {
    // Requests have 00 after the 2F and their replies have 01. Each Ask takes the queued answer
    // away, so the three exchanges cannot mix.
    EXPECT_EQ(Ask(organ, {0xF0, M, 0x2F, 0x00, 0x50, 0xF7}),
              (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x50, 0x01, 0xF7}}));
    EXPECT_EQ(Ask(organ, {0xF0, M, 0x2F, 0x00, 0x51, 0x03, 0xF7}),
              (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x51, 0x03, 0x00, 0xF7}}));
    // Here the reply puts 00 ahead of the echoed 0B, while the erase reply above puts its 00 after
    // the echoed 03.
    EXPECT_EQ(Ask(organ, {0xF0, M, 0x2F, 0x00, 0x40, 0x0B, 0xF7}),
              (std::vector<Bytes>{{0xF0, M, 0x2F, 0x01, 0x40, 0x00, 0x0B, 0xF7}}));
}

TEST_F(SimReceiveTest, BytesAreAssembledLikeMidi) {
    const Bytes identity = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    // Answers and kept messages are counted apart, since a complete note is recorded without being
    // answered. In the running-status row, 92 3C 7F makes one message and the trailing 3E 40 is
    // dropped for want of its own status byte.
    struct Case {
        const char* what;
        Bytes stream;
        bool byteByByte;
        size_t answers;   // identity replies expected
        size_t messages;  // complete messages kept
    } cases[] = {
        {"plain", identity, false, 1, 1},
        {"one byte at a time", identity, true, 1, 1},
        {"a new status byte drops the unfinished message",
         {0xF0, 0x7E, 0x00, 0x06, 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7},
         false,
         1,
         1},
        {"real-time bytes inside pass through",
         {0xF0, 0x7E, 0x00, 0xFE, 0x06, 0xF8, 0x01, 0xF7},
         false,
         1,
         1},
        {"data and F7 without a status byte are noise",
         {0x12, 0x34, 0xF7, 0x06, 0x01, 0xF7},
         false,
         0,
         0},
        {"a note is kept, running status is not", {0x92, 0x3C, 0x7F, 0x3E, 0x40}, false, 0, 1},
        {"F7 ends an unfinished note", {0x90, 0x3C, 0xF7, 0x06, 0x01, 0xF7}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new organ for each row, so bytes left from an unfinished message cannot run into the
        // next row.
        sim::OrganSimulator o(ConfigFor(0x62, 0x00));
        if (c.byteByByte) {
            // Each byte arrives in a call of its own, so the organ has to keep its unfinished
            // message between calls.
            for (uint8_t b : c.stream) o.receive(&b, 1);
        } else {
            Send(o, c.stream);
        }
        EXPECT_EQ(SplitMessages(o.takeAll()).size(), c.answers);
        EXPECT_EQ(o.received.size(), c.messages);
    }
}

TEST(SimReceive, ReceivedKeepsEveryCompleteMessage) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    const std::vector<Bytes> msgs = {
        {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7},
        {0xF0, M, 0x2F, 0x68, 0x02, 0xF7},
        {0x90, 0x3C, 0x7F},
        {0xF0, 0x43, 0x10, 0x4C, 0xF7},  // someone else's
    };
    for (const auto& m : msgs) Send(organ, m);
    // The record must match in content and order, including the note and the message with another
    // manufacturer's ID, neither of which is a setting for this organ.
    EXPECT_EQ(organ.received, msgs);
}

}  // namespace
}  // namespace harmovel::simtest
