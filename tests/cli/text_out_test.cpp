// What harmovel-cli prints of the organ's texts: readable, and never a command to the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/describe.h"
#include "cli/text_out.h"
#include "comm/organ_link.h"
#include "model/records.h"
#include "sim/organ_simulator.h"

namespace harmovel::cli {
namespace {

// Where the first control character of UTF-8 output is, raw or encoded (C1 is C2 80..C2 9F);
// npos when there is none. Line ends may be allowed.
size_t FirstControl(const std::string& out, bool newlines) {
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if ((c < 0x20 && !(newlines && c == '\n')) || c == 0x7F) return i;
        if (c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) <= 0x9F) return i;
    }
    return std::string::npos;
}

struct Case {
    std::string latin1;
    std::string terminal;
    std::string json;
};

TEST(CliTextOut, ControlCharactersAreShownNotObeyed) {
    const Case cases[] = {
        {"Principal 8'", "Principal 8'", "\"Principal 8'\""},
        {"Bourdon \xE9t\xE9", "Bourdon \xC3\xA9t\xC3\xA9", "\"Bourdon \xC3\xA9t\xC3\xA9\""},
        // A window title, a bell and a screen clear, as a hostile organ might send them.
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07", "\"\\u001b]0;owned\\u0007\""},
        {"\x1b[2J", "\\x1b[2J", "\"\\u001b[2J\""},
        // C1 controls: CSI, OSC and NEL in their one-byte form.
        {"\x9b" "2J\x9d\x85", "\\x9b2J\\x9d\\x85", "\"\\u009b2J\\u009d\\u0085\""},
        {"del\x7f", "del\\x7f", "\"del\\u007f\""},
        {"two\nlines\r\tand", "two\\x0alines\\x0d\\x09and", "\"two\\nlines\\r\\tand\""},
        // The first printable characters on either side of the control ranges pass.
        {"\x20~\xA0\xFF", " ~\xC2\xA0\xC3\xBF", "\" ~\xC2\xA0\xC3\xBF\""},
        {"quote \" back \\", "quote \" back \\", "\"quote \\\" back \\\\\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalText(c.latin1), c.terminal) << c.terminal;
        EXPECT_EQ(JsonString(c.latin1), c.json) << c.json;
    }
    // Every byte value: what comes out holds no control character, raw or as UTF-8 (C2 80..9F).
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(FirstControl(TerminalText(all), false), std::string::npos);
    EXPECT_EQ(FirstControl(JsonString(all), false), std::string::npos);
}

// File names come from the user's system: UTF-8 as a rule, any bytes at worst.
TEST(CliTextOut, UserTextKeepsUtf8AndShowsEverythingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"organ-2024.kyl", "organ-2024.kyl"},
        {"Orgel \xC3\xBC\xE2\x82\xAC \xF0\x9F\x8E\xB5.kyl", "Orgel \xC3\xBC\xE2\x82\xAC \xF0\x9F\x8E\xB5.kyl"},
        {"a\x1b[2Jb\x07", "a\\x1b[2Jb\\x07"},
        {"tab\there\n", "tab\\x09here\\x0a"},
        {"del\x7f", "del\\x7f"},
        // C1 controls written in UTF-8 (CSI, OSC) are shown; U+00A0 is a character.
        {"\xC2\x9B" "2J\xC2\x9D\xC2\xA0", "\\u009b2J\\u009d\xC2\xA0"},
        // Latin-1 bytes, a cut sequence, an overlong form and a surrogate are no UTF-8.
        {"caf\xE9", "caf\\xe9"},
        {"\xE2\x82", "\\xe2\\x82"},
        {"\xC0\xAF", "\\xc0\\xaf"},
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // A raw C1 byte never reaches the terminal.
        {"\x9b" "2J", "\\x9b2J"},
    };
    for (const auto& [in, shown] : cases) EXPECT_EQ(UserText(in), shown) << shown;
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(FirstControl(UserText(all), false), std::string::npos);
}

// An organ whose every text carries terminal commands, described the way the tool does it.
TEST(CliTextOut, DescribeEscapesEveryTextTheOrganSends) {
    sim::SimConfig config;
    config.modelHigh = 0x62;
    config.modelLow = 0x00;
    sim::OrganSimulator organ(config);
    auto put = [](char* field, size_t size, const std::string& text) {
        std::string cut = text.substr(0, size - 1);
        std::copy(cut.begin(), cut.end(), field);
        field[cut.size()] = 0;
    };
    put(organ.info.model, sizeof organ.info.model, "\x1b]0;m\x07");
    put(organ.info.version, sizeof organ.info.version, "\x9b" "2J");
    put(organ.info.releaseText, sizeof organ.info.releaseText, "r\x1b[31m");
    put(organ.info.notepad, sizeof organ.info.notepad, "n\r\n\x1b[2K");
    organ.sections.at(0).name = "s\x1b[1A";
    organ.sections.at(0).voices.at(0).fullName = "v\x9d" "0;x\x9c";
    organ.voiceMenu.at(0).title = "t\x07";
    organ.voiceMenu.at(0).items.at(0) = "i\x7f";

    COrganLink link([&](const uint8_t* p, size_t n) {
        organ.receive(p, n);
        return n;
    });
    link.StartLink();
    for (int round = 0; round < 3 && !link.linked(); ++round) link.Feed(organ.takeAll());
    ASSERT_TRUE(link.linked());

    const std::string text = DescribeText(link, {});
    const std::string json = DescribeJson(link, {});
    // Only the output's own line ends remain.
    const size_t inText = FirstControl(text, true), inJson = FirstControl(json, true);
    EXPECT_EQ(inText, std::string::npos) << text.substr(inText == std::string::npos ? 0 : inText, 40);
    EXPECT_EQ(inJson, std::string::npos) << json.substr(inJson == std::string::npos ? 0 : inJson, 40);
    for (const char* shown : {"\\x1b]0;m\\x07", "\\x9b2J", "r\\x1b[31m", "n\\x0d\\x0a\\x1b[2K", "s\\x1b[1A",
                              "v\\x9d0;x\\x9c", "t\\x07", "i\\x7f"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    for (const char* shown : {"\\u001b]0;m\\u0007", "\\u009b2J", "n\\r\\n\\u001b[2K", "v\\u009d0;x\\u009c"})
        EXPECT_NE(json.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace harmovel::cli
