/*
 * Drives COrganLink through the bytes of its line and checks the organ model it builds, what its
 * observer is told and what it sends back. The identity reply selects a layout, section reports
 * fill the section table, voice reports fill each section in order, and the report 2F 01 7F makes
 * the link linked. LinkRig joins a link to a simulated organ and a recording observer for whole
 * runs; HandLink feeds single messages to a link that is described but not yet linked. After a
 * change at the simulated console, tests call device.pump() before they look at the result.
 */
#include "comm/organ_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "model/format.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "support/corpus_file.h"
#include "support/hex.h"
#include "support/link_fixture.h"

namespace harmovel::test {
namespace {

constexpr uint8_t M = kDefaultManufacturerId;

using S = SetupMessage;
// These build the keys under which the observer files setup values. Output and band address
// outputs and equaliser bands, row addresses the settings kept per section; the fields a setting
// does not use stay 0, or the lookup in setupValues would miss.
SetupParameter Setting(S m, int output = 0, int band = 0) { return {m, output, band, 0}; }
SetupParameter Row(S m, int row) { return {m, 0, 0, row}; }

// The two model bytes of the identity reply and the layout index they must select.
struct ModelCase {
    uint8_t high, low;
    int layout;
};

// The rows reach each layout index from 0 to 23 exactly once. Both bytes count: 61 00 selects
// layout 3 and 61 01 layout 4, so a lookup by the first byte alone would fail here. A new layout
// needs a row of its own, and the upper bound in ExpectModelSound has to follow.
const ModelCase kModels[] = {
    {0x60, 0x00, 2},  {0x61, 0x00, 3},  {0x61, 0x01, 4},  {0x62, 0x00, 0},  {0x63, 0x00, 1},
    {0x64, 0x00, 5},  {0x65, 0x00, 6},  {0x65, 0x01, 7},  {0x66, 0x00, 11}, {0x67, 0x00, 12},
    {0x67, 0x01, 13}, {0x68, 0x00, 17}, {0x69, 0x00, 18}, {0x69, 0x01, 19}, {0x6A, 0x00, 20},
    {0x6A, 0x03, 21}, {0x6B, 0x00, 23}, {0x6E, 0x00, 8},  {0x6F, 0x00, 9},  {0x6F, 0x01, 10},
    {0x70, 0x00, 14}, {0x71, 0x00, 15}, {0x71, 0x01, 16}, {0x72, 0x00, 22},
};

class LinkEveryModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LinkEveryModel, BuildsTheWholeOrganFromItsDescription) {
    const ModelCase mc = GetParam();
    LinkRig rig(ModelConfig(mc.high, mc.low));
    rig.Link();

    ASSERT_TRUE(rig.link.linked());
    const OrganModel* organ = rig.link.organ();
    ASSERT_NE(organ, nullptr);
    EXPECT_EQ(organ->info.layoutIndex, mc.layout);
    // The whole vector is compared, so a second announcement of the same sections would fail as
    // well as a wrong count or layout.
    EXPECT_EQ(rig.seen.sectionsKnown,
              (std::vector<std::pair<int, int>>{{static_cast<int>(rig.organ.sections.size()), mc.layout}}));
    EXPECT_EQ(rig.seen.linked.size(), 1u);
    EXPECT_TRUE(rig.seen.refusals.empty());
    EXPECT_FALSE(rig.link.attemptTimerRunning()) << "linked: the attempt's time-out is over";

    // Sections, in reporting order, with every voice the organ reported.
    ASSERT_EQ(organ->sections.size(), rig.organ.sections.size());
    EXPECT_EQ(static_cast<size_t>(organ->info.sectionCount()), rig.organ.sections.size());
    for (size_t k = 0; k < organ->sections.size(); ++k) {
        const auto& mine = organ->sections[k];
        const auto& theirs = rig.organ.sections[k];
        EXPECT_EQ(mine.entry.number, theirs.number);
        // A section name field holds 12 bytes with its terminator, so 11 characters survive. Voice
        // names below follow the same rule with 20 and 19.
        EXPECT_EQ(FieldText(mine.entry.name), theirs.name.substr(0, 11));
        EXPECT_EQ(rig.seen.sectionNames[static_cast<int>(k)], theirs.name.substr(0, 11));
        // A section may hold more slots than the organ reported voices for. The assertion guards
        // the indexing in the loop below; the surplus slots are checked after it.
        ASSERT_GE(mine.voices.size(), theirs.voices.size());
        EXPECT_EQ(rig.seen.sectionVoices[static_cast<int>(k)].size(), theirs.voices.size());
        for (size_t i = 0; i < theirs.voices.size(); ++i) {
            const VoiceEntry& a = mine.voices[i];
            const VoiceEntry& b = theirs.voices[i].entry;
            EXPECT_EQ(FieldText(a.name), FieldText(b.name).substr(0, 19));
            EXPECT_EQ(a.stopNumber, b.stopNumber);
            EXPECT_EQ(a.channel, b.channel);
            EXPECT_EQ(a.voiceId(), b.voiceId());
            EXPECT_EQ(a.voiceType, b.voiceType);
            EXPECT_EQ(a.compass, b.compass);
            EXPECT_EQ(a.volume, b.volume);
            EXPECT_EQ(a.windchest, b.windchest);
            // The organ does not report key range or curves, so a fresh record must hold the
            // defaults: notes 30 to 101, which are 72 keys, and 72 curve columns at 64. Only the
            // ends of the curves are sampled, level column 0 and pitch column 71.
            EXPECT_EQ(a.keyRangeLow, 30);
            EXPECT_EQ(a.keyRangeUp, 101);
            EXPECT_EQ(a.levelComp[0], 64);
            EXPECT_EQ(a.pitchComp[71], 64);
            // The voice type decides which of the two fields is compared: colorCutOff for type 0,
            // frequencySkew for types 1 to 8. For higher types neither is looked at.
            if (a.voiceType == 0) {
                EXPECT_EQ(a.colorCutOff, b.colorCutOff);
            } else if (a.voiceType <= 8) {
                EXPECT_EQ(a.frequencySkew, b.frequencySkew);
            }
        }
        // Slots the organ did not fill stay free.
        for (size_t i = theirs.voices.size(); i < mine.voices.size(); ++i) EXPECT_TRUE(mine.voices[i].isFree());
    }

    // Setup values: every control the model has was reported, and none it lacks.
    const LayoutOptions& options = GetModelLayout(mc.layout).options;
    for (const auto& [setting, value] : rig.seen.setupValues) {
        EXPECT_TRUE(SetupParameterExists(options, setting)) << SetupParameterName(setting);
        EXPECT_EQ(value, rig.organ.setup.at(setting)) << SetupParameterName(setting);
    }
    // The loop above would pass with no values at all. This one goes the other way, from the
    // parameters of the layout to what was reported, so the two together require equal sets.
    for (const SetupParameter& p : SetupParameters(options))
        EXPECT_TRUE(rig.seen.setupValues.count(p)) << SetupParameterName(p);
}

INSTANTIATE_TEST_SUITE_P(AllModels, LinkEveryModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. Using both bytes keeps 61 00 and 61 01 apart as
                             // Model6100 and Model6101.
                             char name[16];
                             std::snprintf(name, sizeof name, "Model%02X%02X", info.param.high, info.param.low);
                             return std::string(name);
                         });

TEST(Link, TheLinkedOrganIsNamedByModelAndVersionOnlyAfterAModel) {
    LinkRig rig(ModelConfig(0x6B, 0x00));
    rig.Link();
    const OrganInfo& info = rig.link.organ()->info;
    ASSERT_EQ(rig.seen.linked.size(), 1u);
    EXPECT_EQ(rig.seen.linked[0], FieldText(info.model) + " - " + FieldText(info.version));

    // Model empty, version present: the organ has no name.
    RecordingObserver screen;
    // This link is fed by hand, without StartLink and without a requester, and still takes the
    // identity reply. It then gets a version report (2F 01 03, "V1") but no model report (2F 01
    // 02) before the description ends, so it must be linked and announced once with an empty name.
    COrganLink link([](const uint8_t*, size_t n) { return n; });
    screen.Observe(link);
    link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x02, M, 0x01, 0x00, 0x6B, 0x00, 0, 0, 0, 0, 0xF7});
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x03, 0x02, 'V', 0, '1', 0, 0xF7});
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x7F, 0xF7});
    EXPECT_TRUE(link.linked());
    EXPECT_EQ(screen.linked, std::vector<std::string>{""});
}

TEST(Link, IdentityReplySelectsLayoutAndAsksForTheDescription) {
    std::vector<uint8_t> sent;
    // Each write replaces the last one, so sent holds the latest message only. The checks
    // therefore stand directly after the step that causes the message.
    COrganLink link([&](const uint8_t* p, size_t n) { sent.assign(p, p + n); return n; });
    link.StartLink();
    EXPECT_EQ(sent, (std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}));
    link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x02, M, 0x01, 0x00, 0x6B, 0x00, 0, 0, 0, 0, 0xF7});
    ASSERT_TRUE(link.hasOrgan());
    EXPECT_EQ(link.organ()->info.layoutIndex, 23);
    // 255 marks both IDs as not reported yet; the 2F 5F report fills them in later.
    EXPECT_EQ(link.organ()->info.layoutId, 255);
    EXPECT_EQ(link.organ()->info.machineId, 255);
    EXPECT_EQ(sent, (std::vector<uint8_t>{0xF0, M, 0x2F, 0x00, 0x00, 0xF7}));
    EXPECT_FALSE(link.linked());
}

TEST(Link, UnsupportedModelIsRefused) {
    LinkRig rig(ModelConfig(0x6C, 0x00));
    rig.Link();
    EXPECT_FALSE(rig.link.hasOrgan());
    EXPECT_FALSE(rig.link.linked());
    ASSERT_EQ(rig.seen.refusals.size(), 1u);
    EXPECT_EQ(rig.seen.refusals[0], "This organ model is not supported. \nPlease, contact service center.");
    EXPECT_TRUE(rig.seen.linked.empty());
    EXPECT_FALSE(rig.link.attemptTimerRunning()) << "refused: the attempt is over";
    // The refused model is kept as one number, first byte high: 6C and 00 give 6C00.
    EXPECT_EQ(rig.link.unsupportedModel(), 0x6C00);
    // Nothing but the identity request went out.
    EXPECT_EQ(rig.device.written(), (std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}));
}

TEST(Link, IdentityReplyWhileNoLinkIsWantedOnlyAnnouncesTheOrgan) {
    RecordingObserver screen;
    TestHost host;
    screen.linkWanted = false;
    int writes = 0;
    COrganLink link([&](const uint8_t*, size_t n) { ++writes; return n; });
    screen.Observe(link);
    // With linkWanted false the reply comes from an organ that nobody called. It must be announced
    // without building a model, writing a byte or starting the time-out, so that the user of the
    // link decides whether an attempt begins.
    link.SetRequester(screen, host, 1000);
    // The third byte, 05 here and 00 in other tests, makes no difference: the reply is recognised
    // all the same.
    link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x05, 0x06, 0x02, M, 0x01, 0x00, 0x62, 0x00, 0, 0, 0, 0, 0xF7});
    EXPECT_EQ(screen.announcements, 1);
    EXPECT_FALSE(link.hasOrgan());
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(link.attemptTimerRunning());
    // A model the editor cannot work with is not announced: an attempt could only refuse it.
    link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x05, 0x06, 0x02, M, 0x01, 0x00, 0x6C, 0x00, 0, 0, 0, 0, 0xF7});
    EXPECT_EQ(screen.announcements, 1);
}

// The attempt's time-out counts silence: each message from the organ while it describes itself
// starts it again, the description's end stops it, and so does switching off.
TEST(Link, TheAttemptTimesOutAfterSilenceOnly) {
    constexpr int kMs = 1000;
    // The requester has to be set before StartLink, since the attempt's timer runs on the host
    // given there and reports its end to that requester.
    auto rig = [](RecordingObserver& seen, TestHost& host, COrganLink& link) {
        seen.Observe(link);
        link.SetRequester(seen, host, kMs);
        link.StartLink();
    };
    // Identity reply, organ code with a section count of 1 in its last byte, and section 3 with no
    // voices. The closing 2F 01 7F is left out, so feeding these three leaves the attempt open.
    const std::vector<std::vector<uint8_t>> description = {
        {0xF0, 0x7E, 0x00, 0x06, 0x02, M, 0x01, 0x00, 0x62, 0x00, 0, 0, 0, 0, 0xF7},
        {0xF0, M, 0x2F, 0x01, 0x01, 1, 2, 3, 1, 1, 0xF7},
        {0xF0, M, 0x2F, 0x01, 0x04, 3, 0, 1, 'P', 0, 0xF7},
    };
    {
        RecordingObserver seen;
        TestHost host;
        // The link has no writer here. The attempt and its timer run without one, as only what
        // arrives matters to these cases.
        COrganLink link(nullptr);
        rig(seen, host, link);
        for (const auto& m : description) {
            // Each message comes 1 ms before the limit. After three of them and another 999 ms,
            // 3996 ms have passed without a time-out, which a timer running from StartLink would
            // have given at 1000. One more millisecond completes 1000 ms of silence and ends the
            // attempt.
            host.AdvanceTime(kMs - 1);
            link.Feed(m);
        }
        host.AdvanceTime(kMs - 1);
        EXPECT_EQ(seen.timeouts, 0) << "each message started the time-out again";
        host.AdvanceTime(1);
        EXPECT_EQ(seen.timeouts, 1);
        EXPECT_FALSE(link.attemptTimerRunning());
        EXPECT_FALSE(link.linked());
    }
    {
        RecordingObserver seen;
        TestHost host;
        COrganLink link(nullptr);
        rig(seen, host, link);
        for (const auto& m : description) link.Feed(m);
        link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x7F, 0xF7});
        ASSERT_TRUE(link.linked());
        host.AdvanceTime(10 * kMs);
        EXPECT_EQ(seen.timeouts, 0) << "linked: nothing times out";
    }
    {
        RecordingObserver seen;
        TestHost host;
        COrganLink link(nullptr);
        rig(seen, host, link);
        link.EndLink();
        host.AdvanceTime(10 * kMs);
        EXPECT_EQ(seen.timeouts, 0) << "switched off: nothing times out";
        // Looking at the host's timers as well shows that EndLink stops the timer itself and does
        // not merely leave its expiry unreported.
        EXPECT_EQ(host.RunningTimers(), 0u);
    }
}

TEST(Link, AcceptanceTestOfTheIdentityReply) {
    struct Case { uint8_t mf, famL, famH; bool accepted; };
    // Any one of the three marks is enough. The first three rows have one mark each and the last
    // has none, so dropping a mark from the test, or asking for two, changes a row.
    const Case cases[] = {
        {M, 0x05, 0x05, true},      // our manufacturer
        {0x41, 0x01, 0x05, true},   // family low 01
        {0x41, 0x05, 0x00, true},   // family high 00
        {0x41, 0x05, 0x05, false},  // none of them
    };
    for (const auto& c : cases) {
        RecordingObserver screen;
        TestHost host;
        COrganLink link([](const uint8_t*, size_t n) { return n; });
        screen.Observe(link);
        link.SetRequester(screen, host, 1000);
        link.StartLink();
        // The reply comes at 900 of 1000 ms. Another 900 make 1800 since the start, past the limit
        // if the count had not begun again; the last 100 complete 1000 ms since the reply. Even
        // the accepted cases end so, because no description follows.
        host.AdvanceTime(900);
        link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x02, c.mf, c.famL, c.famH, 0x62, 0x00, 0, 0, 0, 0, 0xF7});
        EXPECT_EQ(link.hasOrgan(), c.accepted) << int(c.mf) << " " << int(c.famL) << " " << int(c.famH);
        // This is true for a refused reply too: it says that something answered, not that an organ
        // was accepted.
        EXPECT_TRUE(link.identityAnswered());
        // The time-out counts again from the reply either way: a refused reply ends the
        // attempt with it.
        host.AdvanceTime(900);
        EXPECT_EQ(screen.timeouts, 0);
        host.AdvanceTime(100);
        EXPECT_EQ(screen.timeouts, 1);
    }
}

TEST(Link, ManufacturerIdIsConfigurable) {
    sim::SimConfig config = ModelConfig(0x62, 0x00);
    config.manufacturerId = 0x33;
    LinkRig rig(config);
    EXPECT_EQ(rig.link.ManufacturerId(), 0x33);
    rig.Link();
    EXPECT_TRUE(rig.link.linked());

    // An editor set to another ID does not understand this organ's reports.
    sim::OrganSimulator organ(config);
    // The simulated device, port and second link are joined by hand here. Link and port refer to
    // each other: the link writes through the port, and the port's notification hands arrived
    // bytes to the link. The notification can therefore be set only once the link exists, and it
    // must be in place before the pump.
    SimSerialDevice device(&organ);
    CSerialPort port(device);
    COrganLink link([&](const uint8_t* p, size_t n) { return port.Write(p, n); }, 0x7D);
    port.SetNotify([&](size_t) { link.OnSerialData(port); });
    ASSERT_TRUE(port.Open());
    port.StartPolling();
    link.StartLink();
    device.pump();
    // The organ's reports open with F0 33 and the link listens for F0 7D, so the end of the
    // description goes by unrecognised.
    EXPECT_FALSE(link.linked());
}

TEST(Link, ReportsWithoutAnOrganAreIgnored) {
    RecordingObserver screen;
    COrganLink link([](const uint8_t*, size_t n) { return n; });
    screen.Observe(link);
    // Before any identity reply.
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x01, 1, 2, 0, 1, 2, 0xF7});
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x04, 0, 3, 1, 'P', 0, 0xF7});
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x7F, 0xF7});
    link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x5F, 3, 4, 0xF7});
    EXPECT_FALSE(link.hasOrgan());
    EXPECT_FALSE(link.linked());
    EXPECT_TRUE(screen.sectionsKnown.empty());
    EXPECT_TRUE(screen.sectionNames.empty());

    // And after the link was switched off.
    LinkRig rig(ModelConfig(0x62, 0x00));
    rig.Link();
    // Forgetting drops the selection together with the organ. The selected voice points into the
    // organ's records, so it could not outlive them.
    rig.link.ForgetOrgan();
    EXPECT_EQ(rig.seen.forgotten, 1);
    EXPECT_FALSE(rig.link.hasOrgan());
    EXPECT_EQ(rig.link.selectedVoice(), nullptr);
    rig.organ.changeAtConsole(rig.organ.sections[1].voices[0].entry.stopNumber, 0x76, 60);
    // A complete voice report, well formed in itself, arrives with no model to hold it. The
    // observer's voice lists must still be empty after it and after the console change.
    rig.Deliver({0xF0, M, 0x2F, 0x01, 0x05, 0, 0, 0, 1, 1, 1, 0, 32, 1, 'X', 0,
                 64, 0, 0, 0, 0, 3, 8, 64, 64, 64, 60, 0xF7});
    rig.device.pump();
    EXPECT_FALSE(rig.link.hasOrgan());
    EXPECT_TRUE(rig.seen.sectionVoices.empty());
}

// A small organ described by hand: two sections, numbers 3 and 1, two and one voices.
class HandLink : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Observe(link);
        // The order is that of a real description. The identity reply makes the organ, the last
        // byte of the organ code (2) fixes the number of sections, and the section reports fill
        // that table. The closing 2F 01 7F is missing on purpose: a test that needs a linked organ
        // feeds it itself.
        link.Feed(std::vector<uint8_t>{0xF0, 0x7E, 0x00, 0x06, 0x02, M, 0x01, 0x00, 0x62, 0x00, 0, 0, 0, 0, 0xF7});
        link.Feed(std::vector<uint8_t>{0xF0, M, 0x2F, 0x01, 0x01, 1, 2, 3, 1, 2, 0xF7});
        Section(3, 2, "Pedal");
        Section(1, 1, "Swell");
    }
    void Section(uint8_t number, uint8_t voices, std::string_view name) {
        // The length byte counts characters, while each character takes two bytes on the line:
        // "Pedal" is sent as 5 followed by 10 bytes. Names given to this helper have to stay below
        // 128 characters for the count to fit a data byte.
        std::vector<uint8_t> m{0xF0, M, 0x2F, 0x01, 0x04, number, voices, static_cast<uint8_t>(name.size())};
        auto pairs = EncodeTextPairs(name);
        m.insert(m.end(), pairs.begin(), pairs.end());
        m.push_back(0xF7);
        link.Feed(m);
    }
    // A flue voice (type 0) with the given address.
    void Voice(uint8_t section, uint8_t ch, uint8_t idH, uint8_t idL, uint8_t stop, std::string_view name,
               uint8_t compass = 32) {
        // After the address and the stop number come 1 for a drawn stop, the voice type 0 and the
        // compass. Section is the organ's own section number, not an index into sections.
        std::vector<uint8_t> m{0xF0, M, 0x2F, 0x01, 0x05, section, ch, idH, idL, stop, 1, 0, compass,
                               static_cast<uint8_t>(name.size())};
        auto pairs = EncodeTextPairs(name);
        m.insert(m.end(), pairs.begin(), pairs.end());
        // Eleven parameter bytes close the report. Tests rely on their places: the first is the
        // volume (64), the fourth the pan (4) and the last colorCutOff (70). A report with fewer
        // is rejected as a whole.
        for (uint8_t b : {64, 2, 3, 4, 1, 5, 8, 60, 62, 66, 70}) m.push_back(b);
        m.push_back(0xF7);
        link.Feed(m);
    }
    void Feed(std::vector<uint8_t> m) { link.Feed(m); }

    RecordingObserver screen;
    std::vector<std::vector<uint8_t>> sent;
    // The writer appends to sent, one entry for each write, so link is declared after sent: it is
    // built later and destroyed first, and the writer never finds the vector gone.
    COrganLink link{[this](const uint8_t* p, size_t n) {
                        sent.emplace_back(p, p + n);
                        return n;
                    }};
};

TEST_F(HandLink, SectionMapFollowsReportingOrder) {
    const OrganModel& o = *link.organ();
    ASSERT_EQ(o.sections.size(), 2u);
    // The map leads from the organ's section number to the index in sections, by order of arrival:
    // number 3 came first and has index 0. 255 is the answer for a number that was not reported.
    EXPECT_EQ(o.sectionMap.lookup(3), 0);
    EXPECT_EQ(o.sectionMap.lookup(1), 1);
    EXPECT_EQ(o.sectionMap.lookup(0), 255);
    EXPECT_EQ(screen.sectionsKnown, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_FALSE(link.linked());    // until the description is complete
    // A third section report is beyond the organ's section count and ignored, even for a known number.
    Section(2, 5, "Great");
    Section(3, 7, "Again");
    EXPECT_EQ(o.sections[0].entry.voiceCount, 2);
    EXPECT_EQ(FieldText(o.sections[0].entry.name), "Pedal");
    EXPECT_EQ(o.sectionMap.lookup(2), 255);
}

TEST_F(HandLink, VoicesFillTheirSectionInOrderAndNoFurther) {
    Voice(3, 0, 0x01, 0x2A, 5, "Subbass 16'");
    Voice(3, 0, 0x01, 0x2B, 6, "Octavbass 8'");
    Voice(3, 0, 0x01, 0x2C, 7, "One too many");   // the third of a section with two
    Voice(9, 0, 0x01, 0x2D, 8, "Nowhere");        // section 9 was never reported
    const OrganModel& o = *link.organ();
    EXPECT_EQ(FieldText(o.sections[0].voices[0].name), "Subbass 16'");
    EXPECT_EQ(FieldText(o.sections[0].voices[1].name), "Octavbass 8'");
    EXPECT_EQ(o.sections[0].voices[0].colorCutOff, 70);
    EXPECT_EQ(o.sections[0].voices[0].pan, 4);
    // The surplus voice of section 3 must not spill into the next section, nor may the voice for
    // the unknown section 9 land in an existing one.
    EXPECT_TRUE(o.sections[1].voices[0].isFree());
    EXPECT_EQ(screen.sectionVoices[0], (std::vector<std::string>{"Subbass 16'", "Octavbass 8'"}));
    EXPECT_EQ(screen.voiceNames[5], "Subbass 16'");
    EXPECT_TRUE(screen.stopOn[5]);
}

TEST_F(HandLink, TextsAreCutToTheirFields) {
    Voice(1, 1, 0, 1, 20, "A voice name far longer than nineteen");
    Section(3, 2, "x");   // ignored: both sections are mapped
    // A hundred characters go into a field of 80 bytes, so 79 and the terminator remain.
    Feed([] {
        std::vector<uint8_t> m{0xF0, M, 0x2F, 0x01, 0x10, 100};
        for (int i = 0; i < 100; ++i) { m.push_back('a' + i % 26); m.push_back(0); }
        m.push_back(0xF7);
        return m;
    }());
    const OrganModel& o = *link.organ();
    EXPECT_EQ(FieldText(o.sections[1].voices[0].name), "A voice name far lo");
    EXPECT_EQ(FieldText(o.info.releaseText).size(), 79u);
    // Characters above 7F arrive as pairs.
    Feed({0xF0, M, 0x2F, 0x01, 0x02, 5, 'F', 0, 'l', 0, 0x7B, 1, 't', 0, 'e', 0, 0xF7});
    EXPECT_EQ(FieldText(o.info.model), "Fl\xFBte");
}

TEST_F(HandLink, ShortMessagesAreRejected) {
    // A voice report cut before its parameters leaves the slot free and the counter unmoved.
    Feed({0xF0, M, 0x2F, 0x01, 0x05, 3, 0, 1, 0x2A, 5, 1, 0, 32, 2, 'A', 0, 'B', 0, 64, 2, 0xF7});
    EXPECT_TRUE(link.organ()->sections[0].voices[0].isFree());
    // A complete report after the cut one has to land in slot 0. If the cut report had moved the
    // counter, this voice would sit in slot 1.
    Voice(3, 0, 0x01, 0x2A, 5, "Real");
    EXPECT_EQ(FieldText(link.organ()->sections[0].voices[0].name), "Real");
    // A name whose pair count runs past the message.
    Feed({0xF0, M, 0x2F, 0x01, 0x02, 9, 'A', 0, 0xF7});
    EXPECT_EQ(FieldText(link.organ()->info.model), "");
    // A one-value voice message missing its value does not touch the voice.
    Feed({0xF0, M, 0x20, 0x76, 0x01, 0x2A, 0xF7});
    EXPECT_EQ(link.organ()->sections[0].voices[0].volume, 64);
}

TEST_F(HandLink, VoiceMenuInColumnsOfFifteen) {
    Feed({0xF0, M, 0x2F, 0x01, 0x06, 0, 2, 'R', 0, 'e', 0, 0xF7});
    // The byte after 06 is the position. Both submenus ask for position 0, so the later one goes
    // in front and "Re" moves to index 1, which is where the items below are sent.
    Feed({0xF0, M, 0x2F, 0x01, 0x06, 0, 2, 'F', 0, 'l', 0, 0xF7});   // inserted before "Re"
    for (uint8_t i = 0; i < 17; ++i) Feed({0xF0, M, 0x2F, 0x01, 0x07, 1, i, 1, 'x', 0, 0xF7});
    Feed({0xF0, M, 0x2F, 0x01, 0x07, 5, 0, 1, 'y', 0, 0xF7});   // no submenu 5
    const auto& menu = link.voiceMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].title, "Fl");
    ASSERT_EQ(menu[1].items.size(), 17u);
    // A command is 40000 + 100 * submenu + item, so submenu 1 starts at 40100. With columns of
    // fifteen, item 15 opens the second column; the next break would come at item 30, beyond the
    // 17 sent here.
    EXPECT_EQ(menu[1].items[0].command, 40100);
    EXPECT_EQ(menu[1].items[16].command, 40116);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(menu[1].items[i].columnBreak, i == 15) << i;
}

// The commands name 128 submenus of items 0..99: what lies beyond is dropped, however much
// the organ sends.
TEST_F(HandLink, TheVoiceMenuHoldsWhatItsCommandsCanName) {
    // Position 7F lies past the end while the menu is short, and the submenu is still added. After
    // 128 of them the rest of the 300 are dropped, as 127 is the highest submenu number a data
    // byte can name.
    for (int m = 0; m < 300; ++m) Feed({0xF0, M, 0x2F, 0x01, 0x06, 0x7F, 1, 'S', 0, 0xF7});
    for (int round = 0; round < 3; ++round)
        for (uint8_t i = 0; i < 128; ++i) Feed({0xF0, M, 0x2F, 0x01, 0x07, 0x7F, i, 1, 'x', 0, 0xF7});
    // Item 100 of submenu 3 would have command 40000 + 300 + 100 = 40400, the same as item 0 of
    // submenu 4.
    for (uint8_t i = 100; i < 128; ++i) Feed({0xF0, M, 0x2F, 0x01, 0x07, 3, i, 1, 'z', 0, 0xF7});
    const auto& menu = link.voiceMenu();
    ASSERT_EQ(menu.size(), 128u);
    ASSERT_EQ(menu[127].items.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(menu[127].items[static_cast<size_t>(i)].command, 40000 + 12700 + i);
    EXPECT_TRUE(menu[3].items.empty());   // items 100..127 would be the next submenu's commands
}

TEST_F(HandLink, VoiceStopAndSectionMessagesReachTheRecordAndTheSelectedVoice) {
    Voice(3, 2, 0x01, 0x2A, 5, "Subbass", 32);
    Voice(3, 2, 0x01, 0x2B, 6, "Octave", 72);
    VoiceEntry& a = link.organ()->sections[0].voices[0];
    VoiceEntry& b = link.organ()->sections[0].voices[1];
    // From here on the two voices differ in one respect: a message changes the record of the voice
    // it addresses, but values, curves and the active state reach the observer for the selected
    // voice only. Stop lamps are reported for both.
    link.SetSelectedVoice(&a);

    Feed({0xF0, M, 0x22, 0x76, 0x01, 0x2A, 0x46, 0xF7});      // volume 70 of the selected voice
    EXPECT_EQ(a.volume, 70);
    EXPECT_EQ(screen.voiceValues[kVolume], 70);
    Feed({0xF0, M, 0x22, 0x34, 0x01, 0x2B, 0x05, 0xF7});      // attack of the other voice
    EXPECT_EQ(b.attack, 5);
    EXPECT_EQ(screen.voiceValues.count(kAttack), 0u);
    Feed({0xF0, M, 0x22, 0x30, 0x01, 0x2A, 40, 90, 0xF7});    // key range
    EXPECT_EQ(a.keyRangeLow, 40);
    EXPECT_EQ(a.keyRangeUp, 90);
    EXPECT_EQ(screen.voiceValues[kKeyRangeLow], 40);
    EXPECT_EQ(screen.voiceValues[kKeyRangeUp], 90);
    // Level block from note 100: columns 70 and 71 exist, the third value names nothing.
    Feed({0xF0, M, 0x22, 0x31, 0x01, 0x2A, 3, 100, 10, 11, 12, 0xF7});
    EXPECT_EQ(a.levelComp[70], 10);
    EXPECT_EQ(a.levelComp[71], 11);
    EXPECT_EQ(screen.curveUpdates.back(), (std::pair<int, int>{70, 2}));
    EXPECT_EQ(screen.curves.back(), CompCurve::kLevel);
    Feed({0xF0, M, 0x22, 0x76, 0x07, 0x07, 0x40, 0xF7});      // nobody has that ID
    EXPECT_EQ(b.volume, 64);

    // For stop switches the address is the channel alone to retire a stop (02) and 40 + channel to
    // draw it (42).
    Feed({0xF0, M, 0x02, 0x01, 0x2A, 0xF7});                  // stop off
    EXPECT_EQ(a.active, 0);
    EXPECT_EQ(screen.selectedActive, 0);
    EXPECT_FALSE(screen.stopOn[5]);
    Feed({0xF0, M, 0x42, 0x01, 0x2B, 0xF7});                  // stop on for the other voice
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(screen.selectedActive, 0);
    EXPECT_TRUE(screen.stopOn[6]);

    // Section 1 is index 1: ranks distance of row 2, tremulant depth of row 2 (layout 0: row 3).
    Feed({0xF0, M, 0x21, 0x40, 9, 0xF7});
    EXPECT_EQ(screen.setupValues[Row(S::RanksDistance, 1)], 9);
    Feed({0xF0, M, 0x21, 0x5C, 17, 0xF7});
    EXPECT_EQ(screen.setupValues[Row(S::TremulantDepth, 2)], 17);
    Feed({0xF0, M, 0x26, 0x5C, 17, 0xF7});                    // section 6 unknown
    EXPECT_EQ(screen.setupValues.count(Row(S::TremulantDepth, 0)), 0u);
}

TEST_F(HandLink, KeysLightOnlyForTheSelectedVoicesChannel) {
    Voice(3, 2, 0x01, 0x2A, 5, "Pedal voice", 32);
    link.SetSelectedVoice(&link.organ()->sections[0].voices[0]);
    Feed({0x92, 0x3C, 0x40});
    // A note on with velocity 0 counts as a release, as is usual in MIDI.
    Feed({0x92, 0x3C, 0x00});
    Feed({0x83, 0x3C, 0x40});           // channel 3: not ours
    // By running status the last two bytes could be read as another note. They are dropped, so
    // this line adds one key and the total stays at three.
    Feed({0x92, 0x3E, 0x40, 0x40, 0x40});   // running status: only the first
    Feed({0xB2, 0x07, 0x40});           // a controller: ignored
    ASSERT_EQ(screen.keys.size(), 3u);
    EXPECT_FALSE(screen.keys[0].manual);
    EXPECT_TRUE(screen.keys[0].down);
    EXPECT_FALSE(screen.keys[1].down);
    EXPECT_EQ(screen.keys[2].note, 0x3E);
}

TEST_F(HandLink, SetupReports) {
    Feed({0xF0, M, 0x2F, 0x7A, 0x04, 0xF7});
    EXPECT_EQ(screen.setupValues[Setting(S::Antiphonal)], 4);
    Feed({0xF0, M, 0x2F, 0x7A, 0x09, 0xF7});
    // The value reaches the observer as it was sent, 9 just as 4 before it.
    EXPECT_EQ(screen.setupValues[Setting(S::Antiphonal)], 9);
    Feed({0xF0, M, 0x2F, 0x68, 0x03, 0xF7});
    EXPECT_EQ(screen.setupValues[Setting(S::ReverbType)], 3);
    // Output numbers run from 0 to 12. The size is taken first because a rejected report must
    // leave no entry at all, not even one under a wrong key.
    size_t before = screen.setupValues.size();
    Feed({0xF0, M, 0x2F, 0x3A, 0x0D, 22, 0xF7});   // no output 13
    Feed({0xF0, M, 0x2F, 0x3C, 0x0D, 22, 0xF7});
    EXPECT_EQ(screen.setupValues.size(), before);
    Feed({0xF0, M, 0x2F, 0x3A, 0x00, 20, 0xF7});
    Feed({0xF0, M, 0x2F, 0x3A, 0x0C, 21, 0xF7});
    Feed({0xF0, M, 0x2F, 0x3C, 0x00, 1, 0xF7});
    Feed({0xF0, M, 0x2F, 0x3C, 0x01, 7, 0xF7});
    Feed({0xF0, M, 0x2F, 0x3B, 0x02, 0x04, 60, 0xF7});
    Feed({0xF0, M, 0x2F, 0x3B, 0x00, 0x01, 60, 0xF7});   // output 0 has no equaliser
    Feed({0xF0, M, 0x2F, 0x3B, 0x02, 0x05, 60, 0xF7});   // no band 5
    Feed({0xF0, M, 0x2F, 0x75, 0x02, 61, 0xF7});
    EXPECT_EQ(screen.setupValues[Setting(S::ExtOutVolume, 0)], 20);
    EXPECT_EQ(screen.setupValues[Setting(S::ExtOutVolume, 12)], 21);
    EXPECT_EQ(screen.setupValues[Setting(S::ExtOutDelay, 0)], 1);
    EXPECT_EQ(screen.setupValues[Setting(S::ExtOutDelay, 1)], 7);
    EXPECT_EQ(screen.setupValues[Setting(S::ExtOutEqBand, 2, 4)], 60);
    EXPECT_EQ(screen.setupValues[Setting(S::IntAmpEqBand, 0, 2)], 61);
    Feed({0xF0, M, 0x2F, 0x5F, 0x0C, 0x7F, 0xF7});
    EXPECT_EQ(link.organ()->info.layoutId, 12);
    EXPECT_EQ(link.organ()->info.machineId, 127);
    Feed({0xF0, M, 0x2F, 0x77, 0x03, 0xF7});
    EXPECT_EQ(screen.splitLine.first, 3);
    EXPECT_EQ(screen.splitLine.second.size(), 43u);
    // An index beyond the table leaves the last split line in place; it does not clear it.
    Feed({0xF0, M, 0x2F, 0x77, 0x09, 0xF7});   // beyond the table
    EXPECT_EQ(screen.splitLine.first, 3);
}

TEST_F(HandLink, SplitModeAndSplitChannelMode) {
    Voice(3, 0, 0x01, 0x2A, 5, "Five");
    sent.clear();
    // Changing the split channel mode makes the voice records out of date, so the link asks the
    // organ for its voices again. The observer is told of this and its voice lists are emptied
    // before any new report arrives.
    Feed({0xF0, M, 0x2F, 0x55, 0x01, 0xF7});
    EXPECT_EQ(link.splitChannelMode(), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xF0, M, 0x2F, 0x00, 0x05, 0xF7}));   // voices again
    EXPECT_EQ(screen.voicesAskedAgain, 1);
    EXPECT_TRUE(screen.sectionVoices.empty());
    // Stops travel as an index from 0: 04 means stop 5, and 07 is the mode stored for it.
    Feed({0xF0, M, 0x2F, 0x53, 0x04, 0x07, 0xF7});
    EXPECT_EQ(link.splitModeByStop(5), 7);
    // Re-requested voice reports refill from the first slot; the split channel then applies.
    Voice(3, 0, 0x01, 0x2A, 5, "Five again");
    EXPECT_EQ(FieldText(link.organ()->sections[0].voices[0].name), "Five again");
    // The voice report carries channel 0. Sending the split mode after it puts 7 into the record,
    // so from then on the voice is addressed on channel 7.
    Feed({0xF0, M, 0x2F, 0x53, 0x04, 0x07, 0xF7});
    EXPECT_EQ(link.organ()->sections[0].voices[0].channel, 7);
}

TEST_F(HandLink, SendersAddressTheSelectedVoiceAndNeedAnOrgan) {
    Voice(3, 3, 0x01, 0x2A, 5, "Five");
    sent.clear();
    EXPECT_FALSE(link.SendVoiceParameter('v', 70));   // nothing selected
    EXPECT_FALSE(link.SendNoteOn(60));
    link.SetSelectedVoice(&link.organ()->sections[0].voices[0]);
    EXPECT_TRUE(link.SendVoiceParameter('v', 70));
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0xF0, M, 0x23, 0x76, 0x01, 0x2A, 0x46, 0xF7}));
    EXPECT_TRUE(link.SendLevelComp(0, 72));
    // Six bytes of address and code, the count and the first note make eight; 72 values and F7
    // bring the message to 81. The first note is 1E, 30, the bottom of the key range.
    EXPECT_EQ(sent.back().size(), 81u);
    EXPECT_EQ(sent.back()[7], 0x1E);
    // Parameters may be sent as soon as a voice is selected, but notes have to wait until the link
    // is linked. The next message completes the description and the same call then succeeds.
    EXPECT_FALSE(link.SendNoteOn(60));   // not linked yet
    Feed({0xF0, M, 0x2F, 0x01, 0x7F, 0xF7});
    EXPECT_TRUE(link.SendNoteOn(60));
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x93, 0x3C, 0x7F}));
    // Section index 0 is the organ's section number 3.
    EXPECT_TRUE(link.SendTremulantDepth(0, 12));
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0xF0, M, 0x23, 0x5C, 12, 0xF7}));
    EXPECT_FALSE(link.SendTremulantDepth(2, 12));
    // No ID report has come, so both IDs still hold 255. They go out as 7F, the largest value a
    // data byte can hold.
    EXPECT_TRUE(link.SendIds());
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0xF0, M, 0x2F, 0x5F, 0x7F, 0x7F, 0xF7}));

    link.ForgetOrgan();
    sent.clear();
    EXPECT_FALSE(link.SendReverbType(1));
    EXPECT_FALSE(link.SendNotepad());
    EXPECT_FALSE(link.SendVoiceParameter('v', 70));
    EXPECT_TRUE(sent.empty());
}

// What the organ put in a record can be more than a message may carry: such messages are
// not written, rather than sent with a byte of 80 hex or more inside.
TEST_F(HandLink, MessagesThatWouldCarryAFramingByteAreNotSent) {
    // The requests below carry stop number minus 1. For stop 0 that wraps to FF, which no message
    // may contain, so the sender has to refuse before anything is written.
    Voice(3, 3, 0x01, 0x2A, 0, "Stop zero");   // stop number 0: its stop index would be FF
    link.SetSelectedVoice(&link.organ()->sections[0].voices[0]);
    sent.clear();
    EXPECT_FALSE(link.SendCaptureIdRequest());
    EXPECT_FALSE(link.SendSplitMode(3));
    EXPECT_FALSE(link.SendVoiceParameter('v', 200));   // a value past what a control gives
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(link.SendChangeVoice(1, 2));           // carries the stop number itself
    EXPECT_EQ(sent.size(), 1u);
}

// Voice messages go to address 20 + channel; channel F would make it the global address 2F,
// and a split-channel mode above 14 the same: neither reaches the records.
TEST_F(HandLink, VoicesOnChannelsNoMessageCanAddressAreIgnored) {
    // The refused voice must not use up a slot either: the next voice is expected in slot 0.
    Voice(3, 0x0F, 0x01, 0x2A, 5, "Global");
    Voice(3, 0x0E, 0x01, 0x2B, 6, "Last channel");
    const OrganModel& o = *link.organ();
    EXPECT_EQ(FieldText(o.sections[0].voices[0].name), "Last channel");
    EXPECT_EQ(o.sections[0].voices[0].channel, 0x0E);
    Feed({0xF0, M, 0x2F, 0x55, 0x01, 0xF7});
    Voice(3, 0x0E, 0x01, 0x2B, 6, "Last channel");
    // Mode 15 would put stop 6 on channel F, so it is refused whole: neither the channel nor the
    // stored mode changes.
    Feed({0xF0, M, 0x2F, 0x53, 0x05, 0x0F, 0xF7});     // split mode 15 for stop 6
    EXPECT_EQ(o.sections[0].voices[0].channel, 0x0E);
    EXPECT_EQ(link.splitModeByStop(6), 0);
    Feed({0xF0, M, 0x2F, 0x53, 0x05, 0x0E, 0xF7});
    EXPECT_EQ(o.sections[0].voices[0].channel, 0x0E);
    // The channel was 14 before this message too, so the stored mode is what shows that 14, the
    // highest channel allowed, was accepted.
    EXPECT_EQ(link.splitModeByStop(6), 14);
}

// The number of sections is the size of the table built from the first organ code report.
TEST_F(HandLink, LaterOrganCodeKeepsTheNumberOfSections) {
    // The report claims 100 sections. The first four bytes are taken over, but the fifth is stored
    // as 2, so the count in the info never disagrees with the length of the section table.
    Feed({0xF0, M, 0x2F, 0x01, 0x01, 5, 6, 7, 8, 100, 0xF7});
    const OrganInfo& info = link.organ()->info;
    EXPECT_EQ((std::vector<uint8_t>(info.code, info.code + 5)), (std::vector<uint8_t>{5, 6, 7, 8, 2}));
    EXPECT_EQ(link.organ()->sections.size(), 2u);
}

TEST(Link, VoiceOfTheSelectedTabIsLoadedWhenItArrives) {
    LinkRig rig(ModelConfig(0x62, 0x00));
    int stop = GetModelLayout(0).stops[1].number;   // stop 2: a voice stop of the pedal
    // The stop must be chosen before the link is made. As the voices arrive, the link finds the
    // one for this stop, asks the observer to select it again and makes it the selected voice.
    rig.seen.selectedStop = stop;
    rig.Link();
    ASSERT_FALSE(rig.seen.reselections.empty());
    EXPECT_EQ(rig.seen.reselections[0], stop);
    ASSERT_NE(rig.link.selectedVoice(), nullptr);
    EXPECT_EQ(rig.link.selectedVoice()->stopNumber, stop);
}

TEST(Link, VoicesRequestedAgainRefillTheRecords) {
    LinkRig rig(ModelConfig(0x63, 0x00));
    rig.Link();
    OrganModel* organ = rig.link.organ();
    // This pointer is used again after the refill. New reports are written into the existing
    // records, so pointers to voices, the selected one included, stay valid across a repeated
    // request.
    VoiceEntry* first = &organ->sections[0].voices[0];
    first->volume = 1;   // edited in the editor, not at the organ
    rig.link.RequestVoicesAgain();
    // The lists are emptied by the request itself; no reply has been pumped yet.
    EXPECT_TRUE(rig.seen.sectionVoices.empty());
    rig.device.pump();
    EXPECT_EQ(first->volume, rig.organ.sections[0].voices[0].entry.volume);
    EXPECT_EQ(rig.seen.sectionVoices[0].size(), rig.organ.sections[0].voices.size());
}

// A one-shot user asks for nothing it will not read: no request, so no reply on the line.
TEST(Link, ALinkThatDoesNotAskForVoicesAgainSendsNothing) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.link.SetAsksForVoicesAgain(false);
    rig.Link();
    ASSERT_TRUE(rig.link.linked());
    rig.device.clearWritten();
    rig.link.RequestVoicesAgain();
    EXPECT_TRUE(rig.device.written().empty());
    // Switching it on again shows that the silence above came from this setting and not from a
    // link unable to ask.
    rig.link.SetAsksForVoicesAgain(true);
    rig.link.RequestVoicesAgain();
    EXPECT_FALSE(rig.device.written().empty());
}

TEST(Link, VoicesReportedAgainKeepTheCurvesAndKeyRangeTheEditorHoldsForThem) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    OrganModel* organ = rig.link.organ();
    // Two voices with curves and key ranges drawn in the editor (the organ never reports them).
    std::vector<VoiceEntry*> voices;
    for (auto& s : organ->sections)
        for (auto& v : s.voices)
            if (!v.isFree() && v.voiceType != 0 && voices.size() < 2) voices.push_back(&v);
    ASSERT_EQ(voices.size(), 2u);
    for (VoiceEntry* v : voices) {
        v->levelComp[5] = 70;
        v->pitchComp[60] = 58;
        v->keyRangeLow = 36;
        v->keyRangeUp = 90;
        v->volume = 1;   // reported again: the organ's value comes back
    }
    // The second voice's stop takes another voice at the organ (another ID).
    sim::SimVoice* replaced = rig.organ.findByAddress(voices[1]->channel, voices[1]->voiceIdHigh, voices[1]->voiceIdLow);
    ASSERT_NE(replaced, nullptr);
    // Flipping bit 40 gives another ID that is still below 80, so it can travel in a message. The
    // stop keeps its record in the editor while the voice in it becomes a different one.
    replaced->entry.voiceIdLow ^= 0x40;
    const VoiceEntry* kept = voices[0];
    const VoiceEntry* other = voices[1];

    rig.link.RequestVoicesAgain();
    rig.device.pump();
    EXPECT_EQ(rig.seen.voicesAskedAgain, 1) << "the selected voice's controls went into its record first";
    // What the organ reports wins over the edit, so the volume of 1 is gone. Curves and key range
    // are not in the report, and they are kept because the same voice ID came back.
    EXPECT_EQ(kept->volume, rig.organ.findByAddress(kept->channel, kept->voiceIdHigh, kept->voiceIdLow)->entry.volume);
    EXPECT_EQ(kept->levelComp[5], 70);
    EXPECT_EQ(kept->pitchComp[60], 58);
    EXPECT_EQ(kept->keyRangeLow, 36);
    EXPECT_EQ(kept->keyRangeUp, 90);
    EXPECT_FALSE(UnknownValuesOf(*kept).any());
    // The other voice in that record is new to the editor: nothing of it is known.
    EXPECT_EQ(other->voiceIdLow, replaced->entry.voiceIdLow);
    // With a new ID, the curves and the key range left in the record belong to the former voice.
    // They must be marked as unknown, or they would be taken for values of the new voice.
    EXPECT_EQ(UnknownValuesOf(*other), (VoiceUnknowns{true, true, true}));
}

TEST(Link, AnAdoptedModelIsShownUnlinkedAndTheOrganLeavesItAlone) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    OrganModel copy = *rig.link.organ();
    // A free slot, and a voice edited in the copy only.
    copy.sections[1].voices.push_back(VoiceEntry{});
    // The count in the entry has to match the number of slots, the same rule ExpectModelSound
    // checks, so it is set again after the extra slot.
    copy.sections[1].entry.voiceCount = static_cast<uint8_t>(copy.sections[1].voices.size());
    VoiceEntry& edited = copy.sections[2].voices[3];
    // Picking 9, or 10 where it was 9 already, makes the copy differ from the organ whatever
    // volume the organ has.
    edited.volume = static_cast<uint8_t>(edited.volume == 9 ? 10 : 9);
    const int stop = edited.stopNumber, volume = edited.volume;
    const int forgotten = rig.seen.forgotten;
    rig.device.clearWritten();

    rig.link.AdoptOrgan(copy);
    EXPECT_EQ(rig.seen.forgotten, forgotten + 1) << "the linked model went first";
    EXPECT_FALSE(rig.link.linked());
    EXPECT_TRUE(rig.link.modelFromFile());
    EXPECT_EQ(rig.link.selectedVoice(), nullptr);
    EXPECT_EQ(rig.seen.sectionsKnown.back(),
              (std::pair<int, int>{static_cast<int>(copy.sections.size()), copy.info.layoutIndex}));
    for (size_t k = 0; k < copy.sections.size(); ++k) {
        EXPECT_EQ(rig.seen.sectionNames[static_cast<int>(k)], FieldText(copy.sections[k].entry.name));
        size_t named = 0;
        // Free slots are not announced, so the observer's list is compared with the number of
        // occupied ones. The slot added to section 1 above is what makes this matter.
        for (const VoiceEntry& v : copy.sections[k].voices) named += !v.isFree();
        EXPECT_EQ(rig.seen.sectionVoices[static_cast<int>(k)].size(), named) << k;
    }
    EXPECT_EQ(rig.seen.voiceNames[stop], FieldText(edited.name));
    EXPECT_TRUE(rig.seen.reselections.empty()) << "a model from a file selects nothing as it is shown";
    EXPECT_TRUE(rig.device.written().empty()) << "the organ is asked nothing";

    // What the organ reports at its console and the voices asked for again change nothing.
    ASSERT_TRUE(rig.organ.changeAtConsole(stop, 0x76, 58));
    ASSERT_TRUE(rig.organ.switchStopAtConsole(stop, false));
    rig.device.pump();
    rig.link.RequestVoicesAgain();
    rig.device.pump();
    EXPECT_EQ(rig.link.organ()->findByStop(stop)->volume, volume);
    EXPECT_TRUE(rig.link.modelFromFile());
    EXPECT_TRUE(rig.device.written().empty());

    // A link replaces it.
    rig.Link();
    EXPECT_TRUE(rig.link.linked());
    EXPECT_FALSE(rig.link.modelFromFile());
    // The new link reads the organ, so the 58 set at the console while the link ignored it shows
    // up now and the edited volume is gone.
    EXPECT_EQ(rig.link.organ()->findByStop(stop)->volume, 58);
}

TEST(Link, ConsoleChangesArriveUnasked) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    const sim::SimVoice& sv = rig.organ.sections[2].voices[3];
    VoiceEntry* v = rig.link.organ()->findByStop(sv.entry.stopNumber);
    ASSERT_NE(v, nullptr);
    // The record would be updated without a selection, but the observer gets values and the active
    // state only for the selected voice.
    rig.link.SetSelectedVoice(v);
    ASSERT_TRUE(rig.organ.changeAtConsole(sv.entry.stopNumber, 0x76, 58));
    rig.device.pump();
    EXPECT_EQ(v->volume, 58);
    EXPECT_EQ(rig.seen.voiceValues[kVolume], 58);
    ASSERT_TRUE(rig.organ.switchStopAtConsole(sv.entry.stopNumber, false));
    rig.device.pump();
    EXPECT_EQ(v->active, 0);
    EXPECT_EQ(rig.seen.selectedActive, 0);
}

TEST(Link, SurvivesGarbageAndAStallingOrgan) {
    sim::SimConfig config = ModelConfig(0x65, 0x00);
    config.faults.garbage = true;
    LinkRig rig(config);
    rig.Link();
    EXPECT_TRUE(rig.link.linked());
    EXPECT_EQ(rig.link.organ()->sections.size(), rig.organ.sections.size());

    sim::SimConfig cut = ModelConfig(0x65, 0x00);
    // Enough of the description gets through to create the organ, and then the line falls silent.
    // The partly built model stays and no linked organ is announced.
    cut.faults.cutAfterBytes = 600;
    LinkRig stalled(cut);
    stalled.Link();
    EXPECT_FALSE(stalled.link.linked());
    EXPECT_TRUE(stalled.link.hasOrgan());
    EXPECT_TRUE(stalled.seen.linked.empty());   // still describing
    // Nothing stopped the time-out: it ends the attempt once the line is quiet.
    stalled.host.AdvanceTime(LinkRig::kAttemptTimeoutMs);
    EXPECT_EQ(stalled.seen.timeouts, 1);

    sim::SimConfig silent = ModelConfig(0x65, 0x00);
    silent.faults.silent = true;
    LinkRig mute(silent);
    mute.Link();
    EXPECT_FALSE(mute.link.hasOrgan());
    EXPECT_TRUE(mute.link.attemptTimerRunning());
    // With no answer at all the count runs from the start of the attempt, so the limit is exact:
    // nothing at one millisecond before it, the time-out at the next.
    mute.host.AdvanceTime(LinkRig::kAttemptTimeoutMs - 1);
    EXPECT_EQ(mute.seen.timeouts, 0);
    mute.host.AdvanceTime(1);
    EXPECT_EQ(mute.seen.timeouts, 1);
}

// What must hold of the model whatever the organ sent.
void ExpectModelSound(const COrganLink& link) {
    if (!link.hasOrgan()) return;
    const OrganModel& o = *link.organ();
    ASSERT_LE(o.sections.size(), 15u);
    ASSERT_LE(o.info.layoutIndex, 23);
    ASSERT_LE(o.sectionMap.count, o.sections.size());
    for (size_t k = 0; k < o.sections.size(); ++k) {
        ASSERT_EQ(o.sections[k].voices.size(), o.sections[k].entry.voiceCount);
        ASSERT_LE(o.voiceCounters[k], o.sections[k].entry.voiceCount);
        for (const auto& v : o.sections[k].voices) ASSERT_LT(strnlen(v.name, 20), 20u);
        ASSERT_LT(strnlen(o.sections[k].entry.name, 12), 12u);
    }
    ASSERT_LT(strnlen(o.info.model, 20), 20u);
    ASSERT_LT(strnlen(o.info.releaseText, 80), 80u);
    ASSERT_LT(strnlen(o.info.notepad, 40), 40u);
}

// The link target's corpus (tests/corpus/link) whose inputs start after the link of model 70 00
// with its first voice selected (start byte 01): replayed here on the serial rig as well.
TEST(Link, CorpusOfOddInputsIsHandledSoundly) {
    int files = 0;
    for (const CorpusFile& file : ReadCorpus(std::filesystem::path(HV_CORPUS_DIR) / "link")) {
        // The first byte tells which starting state an input was made for. Inputs for other states
        // would be fed to the wrong model, and a file without a second byte has nothing to feed.
        if (file.bytes.size() < 2 || file.bytes[0] != 0x01) continue;
        ++files;
        SCOPED_TRACE(file.path.filename().string());
        LinkRig rig(ModelConfig(0x70, 0x00));
        rig.Link();
        ASSERT_TRUE(rig.link.linked());
        VoiceEntry* first = &rig.link.organ()->sections[0].voices[0];
        rig.link.SetSelectedVoice(first);
        const VoiceEntry before = *first;
        rig.link.Feed(std::span(file.bytes).subspan(1));
        ExpectModelSound(rig.link);
        // The file name's prefix decides how much is checked: inputs called invalid- must leave
        // the first voice byte for byte as it was, while others may change it and need only keep
        // the model sound.
        if (file.path.filename().string().rfind("invalid-", 0) == 0) {
            // Nothing malformed may land in the first voice or add sections.
            EXPECT_EQ(std::memcmp(first, &before, sizeof before), 0);
            EXPECT_EQ(rig.link.organ()->sections.size(), rig.organ.sections.size());
        }
    }
    // Without a lower limit, an empty or wrongly filtered corpus would let the test pass without
    // feeding anything.
    EXPECT_GE(files, 10);
}

TEST(Link, RandomBytesNeverBreakTheModel) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    ASSERT_TRUE(rig.link.linked());
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    // Bias towards the bytes that open messages, so handlers see plenty of mangled input.
    const uint8_t starts[] = {0xF0, M, 0x2F, 0x01, 0x7E, 0x20, 0x22, 0x42, 0x02, 0xF7, 0x05, 0x04};
    std::vector<uint8_t> chunk(4096);
    for (int round = 0; round < 1000; ++round) {
        // About one byte in four comes from starts. The 1000 rounds feed 4,096,000 bytes in all,
        // and the model is checked after every fiftieth round, 20 times in total.
        for (auto& b : chunk) b = (rng() % 4 == 0) ? starts[rng() % sizeof starts] : static_cast<uint8_t>(rng());
        rig.link.Feed(chunk);
        if (round % 50 == 0) ExpectModelSound(rig.link);
    }
    // Whatever it went through, a fresh link still works.
    rig.link.ForgetOrgan();
    rig.organ.takeAll();
    // The random bytes may have stopped inside a message. F7 closes it, so the reply to the next
    // identity request is not taken for its continuation.
    rig.link.Feed(std::vector<uint8_t>{0xF7});
    rig.Link();
    EXPECT_TRUE(rig.link.linked());
}

}  // namespace
}  // namespace harmovel::test

namespace harmovel::test {
namespace {

// A sounded note ends with its note off on the channel its note on went to, whatever ends it.
TEST(LinkAudition, OneNoteAtATimeEndedByWhateverEndsTheSelectionOrTheLink) {
    // One row for each way a note can end. The lambdas capture nothing, so they fit a plain
    // function pointer; the second argument is needed by the change of selection only.
    struct Ending {
        const char* name;
        void (*end)(LinkRig&, VoiceEntry& other);
    };
    const Ending endings[] = {
        {"silenced", [](LinkRig& r, VoiceEntry&) { r.link.SilenceNote(); }},
        {"another selection", [](LinkRig& r, VoiceEntry& other) { r.link.SetSelectedVoice(&other); }},
        {"unlinked", [](LinkRig& r, VoiceEntry&) { r.link.EndLink(); }},
        {"organ forgotten", [](LinkRig& r, VoiceEntry&) { r.link.ForgetOrgan(); }},
    };
    for (const Ending& e : endings) {
        LinkRig rig(ModelConfig(0x61, 0x00));
        rig.Link();
        ASSERT_TRUE(rig.link.linked());
        std::vector<VoiceEntry*> voices;
        for (auto& s : rig.link.organ()->sections)
            for (auto& v : s.voices)
                if (!v.isFree()) voices.push_back(&v);
        // The other voice has to be on another channel. Otherwise a note off sent to the new
        // selection's channel would look the same as one sent to the channel the note began on.
        auto other = std::find_if(voices.begin(), voices.end(), [&](VoiceEntry* v) { return v->channel != voices[0]->channel; });
        ASSERT_NE(other, voices.end());
        VoiceEntry& first = *voices[0];
        const uint8_t ch = first.channel;
        rig.link.SetSelectedVoice(&first);
        rig.device.clearWritten();

        EXPECT_TRUE(rig.link.SoundNote(60));
        EXPECT_FALSE(rig.link.SoundNote(60)) << "the same note sounds on";
        EXPECT_TRUE(rig.link.SoundNote(62));
        // Nine bytes for three calls: the repeated 60 writes nothing, and moving to 62 sends the
        // note off for 60 before the new note on, so two notes never sound together.
        EXPECT_EQ(rig.device.written(), (std::vector<uint8_t>{uint8_t(0x90 | ch), 60, 0x7F, uint8_t(0x80 | ch), 60,
                                                              0x7F, uint8_t(0x90 | ch), 62, 0x7F}));
        rig.device.clearWritten();
        e.end(rig, **other);
        // An exact comparison: one note off for 62 on the first voice's channel and nothing else.
        // A second one, or one on the other voice's channel, would fail.
        EXPECT_EQ(rig.device.written(), (std::vector<uint8_t>{uint8_t(0x80 | ch), 62, 0x7F})) << e.name;
        EXPECT_FALSE(rig.link.soundingNote()) << e.name;
        rig.device.clearWritten();
        rig.link.SilenceNote();
        EXPECT_TRUE(rig.device.written().empty()) << e.name << ": nothing more to end";
    }
}

TEST(LinkAudition, NothingSoundsUnlinkedOrWithoutAVoice) {
    LinkRig rig(ModelConfig(0x61, 0x00));
    rig.Link();
    rig.link.SetSelectedVoice(nullptr);
    rig.device.clearWritten();
    EXPECT_FALSE(rig.link.SoundNote(60));
    rig.link.SetSelectedVoice(&rig.link.organ()->sections[0].voices[0]);
    // The organ and the selected voice stay; only the linked state goes. That alone is enough to
    // keep SoundNote from writing.
    rig.link.ClearLinked();
    EXPECT_FALSE(rig.link.SoundNote(60));
    EXPECT_FALSE(rig.link.SoundNote(128));
    EXPECT_TRUE(rig.device.written().empty());
}

}  // namespace
}  // namespace harmovel::test
