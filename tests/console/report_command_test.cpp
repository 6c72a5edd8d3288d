// File, Export Voicing Report...: the report of what the window shows, linked or offline.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "file_rig.h"
#include "model/format.h"
#include "report/report_texts.h"
#include "report/voicing_report.h"

namespace harmovel::test {
namespace {

namespace cmd = resources::cmd;

std::string ReadText(const std::string& path) {
    const Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// The header's "Data from" line of a report.
std::string DataFrom(const std::string& html) {
    // The match points into html rather than copying it, so the group is copied out with str()
    // while html is still alive.
    std::smatch m;
    const std::regex re(std::string("<tr><th>") + report::text::kDataFrom + "</th><td>([^<]*)</td></tr>");
    return std::regex_search(html, m, re) ? m[1].str() : "(none)";
}

// The parameters cell of a stop's row.
std::string ParametersOf(const std::string& html, int stopNumber) {
    std::smatch m;
    // The number is padded to two digits, so stop 7 is looked up as 07. Three plain cells are
    // skipped. The lazy group then runs to the first closing td, which lets the parameters cell
    // contain tags such as b.
    const std::regex re(FormatText("<tr><td class=\"n\">%02d</td>(?:<td[^>]*>[^<]*</td>){3}<td>(.*?)</td>", stopNumber));
    return std::regex_search(html, m, re) ? m[1].str() : "(no row)";
}

TEST(ConsoleReport, WritesTheOrgansReportWithTheScreensEditsWhereTheUserChooses) {
    FileRig rig;
    rig.Link();
    ASSERT_TRUE(rig.link().linked());
    VoiceEntry* v = rig.link().selectedVoice();
    ASSERT_NE(v, nullptr);
    // Always differs from the present volume: 70 becomes 57, anything else becomes 70.
    const int edited = v->volume == 70 ? 57 : 70;
    rig.Volume().SetValue(static_cast<float>(edited));
    rig.c().paramEditPage().OnChildCommit(VoiceFieldTag(kVolume));

    const std::string path = rig.folder / "organ.html";
    // The answer has to be scripted before the command runs, because the file dialog is asked
    // during it.
    rig.host.ScriptFile(path);
    rig.Command(cmd::kExportReport);
    ASSERT_EQ(rig.host.fileDialogs.size(), 1u);
    EXPECT_EQ(rig.host.fileDialogs[0].options.filter, report::text::kReportFilter);
    EXPECT_EQ(rig.host.fileDialogs[0].options.defaultExtension, "*.html");
    const std::string html = ReadText(path);
    ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(DataFrom(html), report::OrganOrigin(rig.c().port().portName()));
    // Volume is printed as a signed offset from 64, so 70 reads +6 and 57 reads -7. The closing <
    // in the pattern keeps +6 from matching a longer number such as +60.
    EXPECT_NE(ParametersOf(html, v->stopNumber).find(FormatText("<b>Volume</b> %+d<", edited - 64)), std::string::npos)
        << ParametersOf(html, v->stopNumber);
    // The page is the one the tool writes of the same configuration, but for the date.
    const files::ConfigurationFile config = rig.Current();
    // The input holds a pointer to config, which must outlive the call that builds the page.
    report::ReportInput in;
    in.organ = {&config, report::OrganOrigin(rig.c().port().portName())};
    const std::string same = report::VoicingReportHtml(in);
    const std::regex date("<tr><th>Date</th><td>[^<]*</td></tr>");
    EXPECT_EQ(std::regex_replace(html, date, ""), std::regex_replace(same, date, ""));
}

TEST(ConsoleReport, OfflineTheReportIsOfTheFileOpenedInTheWindow) {
    FileRig rig;
    rig.Link();
    const std::string kyl = rig.folder / "organ.kyl";
    // Saved while the link is up, so the file holds the organ's configuration before the switch
    // ends the link.
    ASSERT_TRUE(files::SaveConfigurationFile(kyl, rig.Current()));
    rig.main().LinkSwitch().SetValue(0);
    rig.host.ScriptFile(kyl);
    rig.Command(cmd::kOpen);
    ASSERT_TRUE(rig.link().modelFromFile());
    const std::string path = rig.folder / "offline.html";
    rig.host.ScriptFile(path);
    rig.Command(cmd::kExportReport);
    const std::string html = ReadText(path);
    EXPECT_EQ(DataFrom(html), report::FileOrigin(kyl));
    for (const Section& s : rig.model()->sections)
        for (const VoiceEntry& voice : s.voices)
            if (!voice.isFree()) {
                // Free entries are skipped. For the others only the row itself is required, so an
                // empty parameters cell passes.
                EXPECT_NE(ParametersOf(html, voice.stopNumber), "(no row)") << int(voice.stopNumber);
            }
}

TEST(ConsoleReport, WithoutAnOrganTheCommandIsGreyAndAsksNothing) {
    FileRig rig;
    const platform::MenuItem* item = rig.MenuItemOf(cmd::kExportReport);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Export Voicing Report...");
    EXPECT_FALSE(item->enabled);
    // Sent in spite of the grey item, to show that the command itself asks for no file when there
    // is no organ.
    rig.Command(cmd::kExportReport);
    EXPECT_TRUE(rig.host.fileDialogs.empty());
    rig.Link();
    EXPECT_TRUE(rig.MenuItemOf(cmd::kExportReport)->enabled);
}

TEST(ConsoleReport, APlaceThatCannotBeWrittenIsSaidSo) {
    FileRig rig;
    rig.Link();
    // The folder in this path is never created, so writing the report fails. Only the start of the
    // message is compared.
    rig.host.ScriptFile(rig.folder / "missing/organ.html");
    rig.Command(cmd::kExportReport);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].text.rfind("File could not be saved!", 0), 0u);
}

}  // namespace
}  // namespace harmovel::test
