/*
 * Turns the difference between two configurations into the edit that takes A, the organ, to B, and
 * checks what goes into it. EditsOf splits the difference in two: changes that can be sent go into
 * edit, and the rest stays in unsent in the form the comparison gave it. complete() is expected to
 * be true when nothing was left over. VoiceEdits does the same work for a single entry of the
 * voice list.
 */
#include "model/diff_edits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/config_fixture.h"  // tests/model

namespace harmovel {
namespace {

using difftest::Config;
using difftest::Organ;
using difftest::Voice;

DiffEdits Edits(const Config& a, const Config& b) {
    return EditsOf(DiffConfigurations(a.side(), b.side()), a.side(), b.side());
}

// Takes a non-const Config because voice() does, which is why tests that call it do not declare A
// const.
VoiceAddress At(Config& c, int stop) { return AddressOf(c.voice(stop)); }

TEST(DiffEdits, EqualConfigurationsNeedNoEdit) {
    const Config a = Organ();
    const DiffEdits e = Edits(a, a);
    EXPECT_TRUE(e.edit.empty());
    EXPECT_TRUE(e.complete());
}

TEST(DiffEdits, EachSendableDifferenceIsTheChangeAControlWouldMake) {
    Config a = Organ();
    Config b = Organ();
    b.voice(12).volume = 70;
    b.voice(12).windchest = 3;
    b.voice(12).active = 0;
    b.voice(14).keyRangeLow = 40;  // A does not know the reed's key range, B does
    b.setup[{SetupMessage::ReverbType}] = 5;
    SetTextField(b.info.notepad, "Choir");
    b.info.machineId = 44;
    const DiffEdits e = Edits(a, b);
    EXPECT_TRUE(e.complete());
    // Voices come first in stop order, then the setting, the notepad and the IDs. The reed's
    // unknown key range counts as the full 30 to 101, so a low end of 40 in B gives {40, 101}.
    // IdsChange holds layout and machine ID before, then both after, so the unchanged layout 7 is
    // carried along with 12 to 44.
    const Edit expected{{
        VoiceValueChange{At(a, 12), kVolume, 63, 70},
        VoiceValueChange{At(a, 12), kWindchest, 0, 3},
        StopSwitchChange{At(a, 12), true, false},
        KeyRangeChange{At(a, 14), {30, 101}, {40, 101}},
        SetupValueChange{{SetupMessage::ReverbType}, 3, 5},
        NotepadChange{"North aisle", "Choir"},
        IdsChange{7, 12, 7, 44},
    }};
    EXPECT_EQ(e.edit, expected);
}

TEST(DiffEdits, ACurveGoesFromItsFirstDifferenceToItsLastOrWholeWhereTheOrganDoesNotKnowIt) {
    Config a = Organ();
    Config b = Organ();
    a.voice(12).levelComp[0] = 60;  // both know the level curve
    b.voice(12).levelComp[0] = 60;
    b.voice(12).levelComp[4] = 70;
    b.voice(12).levelComp[9] = 50;
    b.voice(14).pitchComp[3] = 66;  // only B knows the reed's pitch curve
    const DiffEdits e = Edits(a, b);
    ASSERT_EQ(e.edit.changes.size(), 2u);
    const auto& level = std::get<CurveChange>(e.edit.changes[0]);
    EXPECT_EQ(level.voice, At(a, 12));
    EXPECT_EQ(level.curve, CompCurve::kLevel);
    EXPECT_EQ(level.firstColumn, 4);
    // Columns 4 to 9 make six values. The four between the two differences are equal on both sides
    // and are still carried, since a CurveChange is one unbroken run.
    EXPECT_EQ(level.after, (std::vector<uint8_t>{70, 64, 64, 64, 64, 50}));
    EXPECT_EQ(level.before, std::vector<uint8_t>(6, 64));
    const auto& pitch = std::get<CurveChange>(e.edit.changes[1]);
    EXPECT_EQ(pitch.curve, CompCurve::kPitch);
    // A does not know this curve, so the change starts at column 0 and covers all columns, not
    // just the one that was set.
    EXPECT_EQ(pitch.firstColumn, 0);
    ASSERT_EQ(pitch.after.size(), static_cast<size_t>(kCompColumns));
    EXPECT_EQ(pitch.after[3], 66);
    // A curve only the organ knows stays the organ's.
    const DiffEdits back = Edits(b, a);
    EXPECT_EQ(back.edit.changes.size(), 1u);
    EXPECT_EQ(std::get<CurveChange>(back.edit.changes[0]).curve, CompCurve::kLevel);
}

TEST(DiffEdits, WhatNoEditCarriesIsKeptAsTheDifferenceItWas) {
    Config a = Organ();
    Config b = Organ();
    SetTextField(b.voice(12).name, "Dolce 8'");   // a name: no edit
    b.voice(12).volume = 1;                       // sent
    b.voice(14).stopNumber = 20;                  // a move: no edit
    b.sections[0].voices[2] = Voice("Gemshorn 4'", 13, 0, 4);  // added: no edit
    b.setup.erase({SetupMessage::Antiphonal});    // a setting B lacks
    SetTextField(b.info.model, "Minster 467");   // the model's text
    const DiffEdits e = Edits(a, b);
    EXPECT_EQ(e.edit, (Edit{{VoiceValueChange{At(a, 12), kVolume, 63, 1}}}));
    EXPECT_FALSE(e.complete());
    // Sorted by stop: 12 keeps its name but not the volume, which went into the edit; 13 is the
    // added voice; 14 is the move to 20. The moved voice stays listed with no fields, because the
    // move itself is the difference.
    ASSERT_EQ(e.unsent.voices.size(), 3u);
    EXPECT_EQ(e.unsent.voices[0].stop(), 12);
    ASSERT_EQ(e.unsent.voices[0].fields.size(), 1u);
    EXPECT_EQ(e.unsent.voices[0].fields[0].field, "name");
    EXPECT_TRUE(e.unsent.voices[1].added());
    EXPECT_TRUE(e.unsent.voices[2].moved());
    EXPECT_TRUE(e.unsent.voices[2].fields.empty());
    ASSERT_EQ(e.unsent.setup.size(), 1u);
    EXPECT_EQ(e.unsent.setup[0].parameter, (SetupParameter{SetupMessage::Antiphonal}));
    ASSERT_EQ(e.unsent.organ.size(), 1u);
    EXPECT_EQ(e.unsent.organ[0].field, "model");
}

TEST(DiffEdits, OneStopsEditsAreThatVoicesOnly) {
    Config a = Organ();
    Config b = Organ();
    b.voice(12).volume = 70;
    b.voice(14).attack = 1;
    b.setup[{SetupMessage::ReverbType}] = 5;
    const ConfigDiff d = DiffConfigurations(a.side(), b.side());
    ASSERT_EQ(d.voices.size(), 2u);
    // The number is an index into d.voices, not a stop: entry 1 is stop 14. The volume of stop 12
    // and the reverb setting must not come along.
    EXPECT_EQ(VoiceEdits(d, 1, a.side(), b.side()), (Edit{{VoiceValueChange{At(a, 14), kAttack, 64, 1}}}));
    // An index one past the last entry gives an empty edit.
    EXPECT_TRUE(VoiceEdits(d, 2, a.side(), b.side()).empty());
}

}  // namespace
}  // namespace harmovel
