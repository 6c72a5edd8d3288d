// Identity: every model answers, and says which model it is.
#include <gtest/gtest.h>

#include "organ_stream.h"

namespace harmovel::simtest {
namespace {

const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

// Checks a reply in full except for its four version bytes, which only have to be valid data
// bytes. The length is asserted first because the later checks index up to byte 14; a failure
// there leaves this helper but not the calling test.
void ExpectIdentityReply(const Bytes& m, uint8_t dev, uint8_t manufacturer, uint8_t high,
                         uint8_t low) {
    ASSERT_EQ(m.size(), 15u);
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 10),
              (Bytes{0xF0, 0x7E, dev, 0x06, 0x02, manufacturer, 0x01, 0x00, high, low}));
    for (size_t i = 10; i < 14; ++i) EXPECT_LT(m[i], 0x80) << "version byte " << i;
    EXPECT_EQ(m[14], 0xF7);
}

TEST(SimIdentity, EveryFamilyModelAnswersWithItsCodeAndKnowsItsLayout) {
    for (const auto& row : FamilyCodes()) {
        SCOPED_TRACE(testing::Message() << std::hex << int(row.high) << " " << int(row.low));
        sim::OrganSimulator organ(ConfigFor(row.high, row.low));
        std::vector<Bytes> answer = Ask(organ, kIdentityRequest);
        ASSERT_EQ(answer.size(), 1u);
        ExpectIdentityReply(answer[0], 0x00, 0x7D, row.high, row.low);
        EXPECT_TRUE(organ.supportedModel());
        // The layout is compared in both places that hold it, so the organ's own answer and its
        // info cannot drift apart unnoticed.
        EXPECT_EQ(organ.layoutIndex(), row.layout);
        EXPECT_EQ(organ.info.layoutIndex, row.layout);
    }
}

TEST(SimIdentity, UnsupportedCodeStillAnswersSoTheEditorCanRefuseIt) {
    // The pair 62 01 differs from the 62 00 used in other tests only in its low byte, so a match
    // on the high byte alone is not enough. The first pair spells out its type because the list
    // could not be deduced from bare braces.
    for (auto [high, low] : {std::pair<uint8_t, uint8_t>{0x6C, 0x00}, {0x62, 0x01}, {0x00, 0x00}}) {
        sim::OrganSimulator organ(ConfigFor(high, low));
        std::vector<Bytes> answer = Ask(organ, kIdentityRequest);
        ASSERT_EQ(answer.size(), 1u);
        ExpectIdentityReply(answer[0], 0x00, 0x7D, high, low);
        EXPECT_FALSE(organ.supportedModel());
        EXPECT_EQ(organ.layoutIndex(), -1);
    }
}

// Requests for device 0, for the organ's own device 5 and for 7F are all answered, and each reply
// names device 5 and manufacturer 33 from the configuration instead of echoing the request.
TEST(SimIdentity, ReplyCarriesConfiguredDeviceAndManufacturerWhateverTheRequestsDevice) {
    sim::SimConfig config = ConfigFor(0x6B, 0x00);
    config.deviceId = 0x05;
    config.manufacturerId = 0x33;
    sim::OrganSimulator organ(config);
    for (uint8_t dev : {0x00, 0x05, 0x7F}) {
        std::vector<Bytes> answer = Ask(organ, {0xF0, 0x7E, dev, 0x06, 0x01, 0xF7});
        ASSERT_EQ(answer.size(), 1u);
        ExpectIdentityReply(answer[0], 0x05, 0x33, 0x6B, 0x00);
    }
}

TEST(SimIdentity, AnnouncedUnasked) {
    sim::OrganSimulator organ(ConfigFor(0x62, 0x00));
    organ.announceIdentity();
    std::vector<Bytes> msgs = SplitMessages(organ.takeAll());
    ASSERT_EQ(msgs.size(), 1u);
    ExpectIdentityReply(msgs[0], 0x00, 0x7D, 0x62, 0x00);
}

TEST(SimIdentity, IgnoreIdentityFaultAnswersEverythingElse) {
    sim::SimConfig config = ConfigFor(0x62, 0x00);
    config.faults.ignoreIdentity = true;
    sim::OrganSimulator organ(config);
    EXPECT_TRUE(Ask(organ, kIdentityRequest).empty());
    EXPECT_FALSE(Ask(organ, {0xF0, 0x7D, 0x2F, 0x00, 0x00, 0xF7}).empty());
    // Both requests are counted, so the ignored one was still received and only its answer was
    // held back.
    EXPECT_EQ(organ.received.size(), 2u);
}

}  // namespace
}  // namespace harmovel::simtest
