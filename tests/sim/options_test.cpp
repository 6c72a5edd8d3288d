// organ-sim's command line.
#include <gtest/gtest.h>

#include "sim/sim_options.h"

namespace harmovel::simtest {
namespace {

using sim::OrganSimOptions;

// The list holds arguments only, with no program name in front. Taking it by value lets each test
// pass a braced list directly.
bool Parse(std::vector<std::string> args, OrganSimOptions* o, std::string* error) {
    return sim::ParseOrganSimArgs(args, o, error);
}

TEST(SimOptions, GoodCommandLines) {
    OrganSimOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--model", "6B00"}, &o, &error)) << error;
    // The four hex digits split into two bytes: "6B00" gives 0x6B and 0x00. The checks after these
    // pin the defaults that apply when only the model is given.
    EXPECT_EQ(o.config.modelHigh, 0x6B);
    EXPECT_EQ(o.config.modelLow, 0x00);
    EXPECT_EQ(o.config.manufacturerId, 0x7D);
    EXPECT_FALSE(o.paced);
    EXPECT_EQ(o.consoleChangeMs, 0);
    EXPECT_EQ(o.recordPath, "");
    EXPECT_EQ(o.consoleSetupMs, 0);

    ASSERT_TRUE(Parse({"--model=6a03", "--manufacturer", "21", "--seed", "4294967295", "--paced",
                       "--fault", "garbage", "--fault=cut=120", "--console-change-ms", "250",
                       "--console-setup-ms=900"},
                      &o, &error))
        << error;
    // Lower-case hex digits count too, and the manufacturer is read as hex: "21" gives 0x21, which
    // is 33 in decimal.
    EXPECT_EQ(o.config.modelHigh, 0x6A);
    EXPECT_EQ(o.config.modelLow, 0x03);
    EXPECT_EQ(o.config.manufacturerId, 0x21);
    // 4294967295 is the largest 32-bit value. The table of refused lines below holds the next one
    // up.
    EXPECT_EQ(o.config.seed, 4294967295u);
    EXPECT_TRUE(o.paced);
    // Faults add up: the later cut=120 leaves garbage switched on.
    EXPECT_TRUE(o.config.faults.garbage);
    EXPECT_EQ(o.config.faults.cutAfterBytes, 120);
    EXPECT_EQ(o.consoleChangeMs, 250);
    EXPECT_EQ(o.consoleSetupMs, 900);

    ASSERT_TRUE(
        Parse({"--model", "6C00", "--fault", "silent", "--fault", "ignore-identity"}, &o, &error));
    EXPECT_TRUE(o.config.faults.silent);
    EXPECT_TRUE(o.config.faults.ignoreIdentity);

    ASSERT_TRUE(Parse({"--model", "6200", "--fault", "babble", "--fault", "trickle=2", "--fault",
                       "hangup=900"},
                      &o, &error))
        << error;
    EXPECT_TRUE(o.config.faults.babble);
    EXPECT_EQ(o.trickleBytesPerSecond, 2);
    EXPECT_EQ(o.hangUpAfterBytes, 900);
    ASSERT_TRUE(Parse({"--model", "6200"}, &o, &error));
    // The same struct held 2 and 900 from the parse before, so this shows that each parse starts
    // from the defaults. A hang-up limit that is off reads as -1, a value the command line itself
    // refuses.
    EXPECT_EQ(o.trickleBytesPerSecond, 0);
    EXPECT_EQ(o.hangUpAfterBytes, -1);

    ASSERT_TRUE(Parse({"--model", "6100", "--record", "/tmp/received.bin"}, &o, &error)) << error;
    EXPECT_EQ(o.recordPath, "/tmp/received.bin");

    // Help is accepted without a model, although an empty command line is refused.
    ASSERT_TRUE(Parse({"--help"}, &o, &error));
    EXPECT_TRUE(o.help);
}

TEST(SimOptions, BadCommandLinesAreRefusedWithAReason) {
    // Several rows sit just outside a limit: 11521 is one more than the 11520 bytes a second the
    // line carries, and 3600001 ms is one past an hour. Values of 80 hex and up have the top bit
    // set, which MIDI data bytes cannot have.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--model"},
        {"--model", "6B"},
        {"--model", "6B000"},
        {"--model", "XY00"},
        {"--model", "8000"},  // not a data byte
        {"--model", "6B00", "--manufacturer", "80"},
        {"--model", "6B00", "--manufacturer", "7DD"},
        {"--model", "6B00", "--seed", "-1"},
        {"--model", "6B00", "--seed", "4294967296"},
        {"--model", "6B00", "--fault", "noisy"},
        {"--model", "6B00", "--fault", "cut="},
        {"--model", "6B00", "--fault", "cut=x"},
        {"--model", "6B00", "--fault", "trickle=0"},
        {"--model", "6B00", "--fault", "trickle=11521"},
        {"--model", "6B00", "--fault", "hangup="},
        {"--model", "6B00", "--fault", "hangup=-1"},
        {"--model", "6B00", "--console-change-ms", "0"},
        {"--model", "6B00", "--console-setup-ms", "0"},
        {"--model", "6B00", "--console-setup-ms", "3600001"},
        {"--model", "6B00", "--console-setup-ms"},
        {"--model", "6B00", "--paced=1"},
        {"--model", "6B00", "--paced=true"},
        {"--model", "6B00", "extra"},
        {"--model", "6B00", "--record"},
        {"--model", "6B00", "--record="},
    };
    for (const auto& args : bad) {
        // Fresh objects for each row, so a reason left by an earlier row cannot satisfy the check
        // for a non-empty error.
        OrganSimOptions o;
        std::string error;
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(Parse(args, &o, &error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

}  // namespace
}  // namespace harmovel::simtest
