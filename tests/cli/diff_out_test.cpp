// What diff prints of two configurations: the JSON scripts read and the lines people read.
#include "cli/diff_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "model/config_diff.h"
#include "model/format.h"

namespace harmovel::cli {
namespace {

// Two configurations to compare. The difference is worked out anew at each call of diff(), so a
// case edits a or b first and asks afterwards.
struct Pair {
    files::ConfigurationFile a, b;
    ConfigDiff diff() const {
        return DiffConfigurations({a.info, a.sections, a.setup}, {b.info, b.sections, b.setup});
    }
};

// The starting point of the cases: two equal configurations, so whatever a diff shows comes from
// the case's own edits.
Pair Same() {
    const filetest::OrganFixture f = filetest::SixtySixStops();
    Pair p;
    p.a = files::ConfigurationOf(f.model, f.options, f.setup);
    // As a link leaves it: no voice's curves or key range known.
    for (Section& s : p.a.sections)
        for (VoiceEntry& v : s.voices) {
            // A curve with the neutral value at every note counts as not known, which the JSON
            // shows as null and the text as "not known".
            std::fill(std::begin(v.levelComp), std::end(v.levelComp), kNeutralComp);
            std::fill(std::begin(v.pitchComp), std::end(v.pitchComp), kNeutralComp);
            // The whole keyboard likewise stands for a key range nobody has set.
            v.keyRangeLow = kLowestKey;
            v.keyRangeUp = kHighestKey;
        }
    // Copied last, so that b gets the neutral curves and ranges too.
    p.b = p.a;
    return p;
}

// The first flue voice (type 0): the one whose level curve and volume the cases change.
VoiceEntry& FlueVoice(files::ConfigurationFile& c) {
    // The result refers into c, so writing through it changes that configuration. Free slots are
    // passed over: once a case empties the voice found, the next call finds another.
    for (Section& s : c.sections)
        for (VoiceEntry& v : s.voices)
            if (!v.isFree() && v.voiceType == 0) return v;
    // There is no voice to refer to, so the case fails here instead of going on with a bad
    // reference.
    throw std::logic_error("no flue voice");
}

TEST(DiffJson, EqualConfigurationsAreOneLineWithEmptyLists) {
    const Pair p = Same();
    EXPECT_EQ(DiffJson(p.diff()), "{\"equal\":true,\"voices\":[],\"setup\":[],\"organ\":[]}\n");
}

TEST(DiffJson, EachDifferenceHasItsPlaceAndBothValuesAsTheRecordsHoldThem) {
    Pair p = Same();
    // Both sides of a difference are set by hand: v is the voice in B, and the same voice in A is
    // looked up separately.
    VoiceEntry& v = FlueVoice(p.b);
    const int stop = v.stopNumber;
    const std::string name = Latin1ToUtf8(FieldText(v.name));
    FlueVoice(p.a).volume = 63;
    v.volume = 70;                                  // shown as -1 and +6; the JSON keeps the bytes
    // Curves are indexed from their first note, F#1 (key 30), so C4 (key 60) is entry 30. A's
    // curve is left neutral, hence the null on its side.
    v.levelComp[60 - kFirstCompNote] = 66;          // C4
    const SetupParameter reverb{SetupMessage::ReverbType};
    p.a.setup[reverb] = 3;
    p.b.setup[reverb] = 5;
    SetTextField(p.b.info.notepad, "Chancel");
    // A's notepad is emptied as well, so the expected text does not depend on what the fixture
    // holds.
    SetTextField(p.a.info.notepad, "");
    // The name goes in as it is, without JSON escapes, so the fixture's first flue voice must have
    // a name that needs none.
    const std::string expected =
        "{\"equal\":false,\"voices\":[{\"stop\":" + std::to_string(stop) + ",\"name\":\"" + name +
        "\",\"fields\":[{\"field\":\"volume\",\"a\":63,\"b\":70}],\"levelCurve\":[{\"note\":\"C4\",\"a\":null,\"b\":66}],"
        "\"pitchCurve\":[],\"moved\":null}],\"setup\":[{\"parameter\":\"reverbType\",\"a\":3,\"b\":5}],"
        "\"organ\":[{\"field\":\"notepad\",\"a\":\"\",\"b\":\"Chancel\"}]}\n";
    EXPECT_EQ(DiffJson(p.diff()), expected);
}

TEST(DiffJson, AMovedVoiceHasBothStopsAndAnAddedOneNothingOnItsMissingSide) {
    Pair p = Same();
    VoiceEntry& moved = FlueVoice(p.b);
    const int from = moved.stopNumber;
    // Only the stop number changes. The two sides must still be paired as one voice, with both
    // stops under "moved", not as one voice removed and another added.
    moved.stopNumber = 120;
    const std::string json = DiffJson(p.diff());
    EXPECT_NE(json.find("\"pitchCurve\":[],\"moved\":{\"a\":" + std::to_string(from) + ",\"b\":120}}"), std::string::npos)
        << json;

    Pair q = Same();
    // Emptying the slot in A leaves the voice in B alone, so each of its fields has null for A,
    // beginning with the name.
    FlueVoice(q.a) = VoiceEntry{};
    const std::string added = DiffJson(q.diff());
    EXPECT_NE(added.find("\"fields\":[{\"field\":\"name\",\"a\":null,\"b\":\""), std::string::npos) << added;
    EXPECT_NE(added.find("{\"field\":\"volume\",\"a\":null,\"b\":"), std::string::npos) << added;
}

TEST(DiffText, EachDifferenceIsALineWithBothValuesAndTheCountComesLast) {
    Pair p = Same();
    VoiceEntry& v = FlueVoice(p.b);
    // Volumes read as offsets from 64: 64 is shown as 0 and 62 as -2.
    FlueVoice(p.a).volume = 64;
    v.volume = 62;
    FlueVoice(p.a).pitchComp[0] = 60;  // only A knows the pitch curve
    const SetupParameter reverb{SetupMessage::ReverbType};
    p.a.setup[reverb] = 0;
    p.b.setup[reverb] = 1;
    const std::string text = DiffText(p.diff(), "a.kyl", "the organ on /dev/ttyS0", files::ModelOf(p.b));
    const std::string voice = FormatText("stop %d \"%s\"\n", v.stopNumber, Latin1ToUtf8(FieldText(v.name)).c_str());
    // This must be the very start of the text: the two sources, then the voice with its fields and
    // curve points, then the setup. It stops at the opening quote, since the wording of the reverb
    // values is not fixed here.
    EXPECT_EQ(text.rfind("A  a.kyl\nB  the organ on /dev/ttyS0\n" + voice + "  volume: 0 in A, -2 in B\n"
                         "  pitch curve F#1:  -2.0 c in A, not known in B\nsetup\n  reverbType: \"",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\" in A, \""), std::string::npos) << text;
    // Three places: the volume, one point of the pitch curve and the reverb type.
    EXPECT_TRUE(text.ends_with("\" in B\nA and B differ in 3 places\n")) << text;
    Pair one = Same();
    FlueVoice(one.a).volume = 64;
    // The whole voice is copied before B's volume changes, so the volume is the one difference and
    // the count must read "1 place".
    FlueVoice(one.b) = FlueVoice(one.a);
    FlueVoice(one.b).volume = 62;
    const std::string single = DiffText(one.diff(), "a.kyl", "b.kyl", files::ModelOf(one.b));
    EXPECT_TRUE(single.ends_with("  volume: 0 in A, -2 in B\nA and B differ in 1 place\n")) << single;
    EXPECT_EQ(DiffText(Same().diff(), "x.kyl", "y.kyl", files::ModelOf(p.b)),
              "A  x.kyl\nB  y.kyl\nA and B hold the same configuration\n");
}

}  // namespace
}  // namespace harmovel::cli
