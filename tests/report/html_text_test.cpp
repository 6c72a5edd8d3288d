// Text for the report's page: markup characters become references, control characters visible
// escapes, and Latin-1 becomes UTF-8; a text that is UTF-8 already keeps its letters.
#include <gtest/gtest.h>

#include <string>

#include "report/html_text.h"

namespace harmovel::report {
namespace {

struct Case {
    std::string in;
    std::string out;
};

TEST(HtmlText, OrganTextsAreEscapedAndMadeUtf8) {
    const Case cases[] = {
        {"Principal 8'", "Principal 8&#39;"},
        {"<b>&\"", "&lt;b&gt;&amp;&quot;"},
        {"Oktavba\xDF", "Oktavba\xC3\x9F"},            // Latin-1 sharp s
        {"a\x1b[2Jb", "a\\x1b[2Jb"},                  // C0
        {"\x7f\x9b\x85", "\\x7f\\x9b\\x85"},           // DEL and C1
        {"tab\tnew\nline", "tab\\x09new\\x0aline"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlText(c.in), c.out) << c.in;
}

TEST(HtmlText, Utf8TextsKeepTheirLettersButNotTheirControls) {
    const Case cases[] = {
        {"/home/organist/Orgel f\xC3\xBCr St. Marien.kyl", "/home/organist/Orgel f\xC3\xBCr St. Marien.kyl"},
        {"<a href='x'>", "&lt;a href=&#39;x&#39;&gt;"},
        {"a\x1b" "b\x7f", "a\\x1bb\\x7f"},
        {"C1 \xC2\x9B here", "C1 \\u009b here"},         // U+009B, a terminal's command start
        {"\xC2\xA0no-break", "\xC2\xA0no-break"},        // U+00A0 is a letter of its own
        {"trailing \xC2", "trailing \xC2"},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace harmovel::report
