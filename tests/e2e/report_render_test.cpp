// The voicing report as its reader sees it: harmovel-cli writes the page of a configuration, and
// headless Chromium renders it to a picture and prints it to PDF, on Letter and on A4.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "gfx/png.h"
#include "model/format.h"
#include "report/voicing_report.h"
#include "support/child_process.h"
#include "support/needs.h"

namespace harmovel::test {
namespace {

namespace fs = std::filesystem;

// The same program makes the page in SetUp and is run again by the tests for comparisons and
// refusals.
const std::string kCli = HV_BIN_DIR "/harmovel-cli";

// Chromium on the PATH (Debian's package installs /usr/bin/chromium); empty when there is none.
std::string FindChromium() {
    const char* path = std::getenv("PATH");
    // Without a PATH the stream is empty, the loop does not run and the result is empty.
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        for (const char* name : {"chromium", "chromium-browser"}) {
            // An empty entry in PATH means the current folder. Folders go before names: with
            // chromium-browser in the first folder and chromium in the second, the first folder's
            // program is taken.
            const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    return {};
}

// Binary, so that PDF and .kyl bytes arrive unchanged. A file that cannot be opened reads as
// empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the pictures are kept for a look after the run.
std::string KeptAs(const std::string& name) {
    // Beside the golden pictures' folder and outside dir_. The names are the same in every run, so
    // a caller that has Chromium write here removes the old file first.
    const fs::path dir = fs::path(HV_GOLDEN_ACTUAL_DIR).parent_path() / "report-render";
    fs::create_directories(dir);
    return (dir / name).string();
}

// SetUp saves a configuration and has harmovel-cli make the page from it. The tests then hold what
// Chromium or the tool produces against config_, which stays as it was saved. Chromium may be
// missing: the tests that render ask for it with HV_NEEDS, and the one about the tool alone runs
// without it.
class ReportRender : public ::testing::Test {
  protected:
    void SetUp() override {
        chromium_ = FindChromium();
        filetest::OrganFixture f = filetest::SixtySixStops();
        config_ = files::ConfigurationOf(f.model, f.options, f.setup);
        // Markup and an ampersand on purpose: the page has to show them as characters, which the
        // screenshot test looks for in their escaped form.
        SetTextField(config_.info.notepad, "<b>north & south</b>");
        kyl_ = dir_ / "organ.kyl";
        html_ = dir_ / "organ.html";
        ASSERT_TRUE(files::SaveConfigurationFile(kyl_, config_));
        std::string out, err;
        // A fatal failure in SetUp keeps the test's body from running, so the tests may rely on
        // html_ being there.
        ASSERT_EQ(RunProgram(kCli, {"report", kyl_, "-o", html_}, &out, &err), 0) << err;
    }

    // Runs Chromium headless on the page with a profile of its own; false when it failed.
    bool Chromium(const std::string& page, std::vector<std::string> args) {
        // runs_ goes up with each call, so the Letter and A4 runs of one test use profile-0 and
        // profile-1 and do not meet in one profile.
        const std::string profile = dir_ / ("profile-" + std::to_string(runs_++));
        std::vector<std::string> all = {"--headless", "--disable-gpu", "--no-first-run",
                                        "--disable-background-networking", "--disable-component-update",
                                        "--disable-sync", "--user-data-dir=" + profile};
        if (geteuid() == 0) all.push_back("--no-sandbox");  // Chromium refuses root without it
        all.insert(all.end(), args.begin(), args.end());
        // The path must be absolute, or its first part would be read as a host name.
        all.push_back("file://" + page);
        std::string out, err;
        const int rc = RunProgram(chromium_, all, &out, &err, 90000);
        // This failure does not end the test by itself. Callers wrap the call in ASSERT_TRUE so as
        // not to go on to a picture that was not made.
        if (rc != 0) ADD_FAILURE() << "chromium: " << rc << "\n" << err;
        return rc == 0;
    }

    // The pages of a PDF Chromium printed, and the size of the first, in points.
    static size_t Pages(const std::string& pdf, std::string* mediaBox) {
        // Counts page objects in the raw bytes. The character after /Page must not be an s, which
        // leaves out the /Pages node that groups them.
        const std::regex page(R"(/Type\s*/Page[^s])");
        std::smatch m;
        // From "/MediaBox [0 0 612 792]" it takes "0 0 612 792". Without a match mediaBox stays as
        // the caller set it.
        if (std::regex_search(pdf, m, std::regex(R"(/MediaBox\s*\[([^\]]*)\])"))) *mediaBox = m[1].str();
        return static_cast<size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                                                 std::sregex_iterator()));
    }

    std::string chromium_;
    filetest::TempFolder dir_;
    files::ConfigurationFile config_;
    std::string kyl_, html_;
    int runs_ = 0;
};

TEST_F(ReportRender, TheScreenshotShowsThePageWithItsPlots) {
    HV_NEEDS(!chromium_.empty(), "chromium is not installed (scripts/setup.sh installs it)");
    const std::string png = KeptAs("report.png");
    // A picture from an earlier run would otherwise be read as this one's if Chromium wrote none.
    fs::remove(png);
    fs::copy_file(html_, KeptAs("report.html"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Chromium(html_, {"--window-size=1000,2400", "--screenshot=" + png}));
    gfx::Surface shot(1, 1);
    ASSERT_TRUE(gfx::ReadPng(png, shot)) << png;
    ASSERT_EQ(shot.width(), 1000);
    // Not blank: text and rules on white; and the plots' curves, drawn in blue, are there.
    size_t dark = 0, blue = 0;
    // Rows are visited from the top down, so the last value stored is the lowest row with a blue
    // pixel.
    int lowestBlue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const gfx::Colour c = shot.GetPixel(x, y);
            const int r = gfx::RedOf(c), g = gfx::GreenOf(c), b = gfx::BlueOf(c);
            // Dark means a mean below 128 over the three channels. The comparison adds 1 or 0.
            dark += r + g + b < 3 * 128;
            // Blue must stand out from both other channels: 40, 90, 200 counts, while a light grey
            // of 200, 200, 200 fails against red.
            if (b > 120 && b > r + 60 && b > g + 40) {
                ++blue;
                lowestBlue = y;
            }
        }
    // At 1000 by 2400 this is 2,400,000 pixels, so more than 12,000 must be dark and some blue
    // must lie below row 1200.
    const size_t all = static_cast<size_t>(shot.width()) * static_cast<size_t>(shot.height());
    EXPECT_GT(dark, all / 200) << "the page looks blank";
    EXPECT_GT(blue, 2000u) << "no curves drawn";
    EXPECT_GT(lowestBlue, shot.height() / 2) << "the plots follow the table";
    // What the picture shows of the organ is in the page as text.
    const std::string html = ReadAll(html_);
    for (const Section& s : config_.sections)
        for (const VoiceEntry& v : s.voices) {
            // Free entries are left out; only the others must have their name in a table cell.
            if (v.isFree()) continue;
            std::string name = Latin1ToUtf8(FieldText(v.name));
            // Brings the name into the form the page uses for an apostrophe: "d'or" becomes
            // "d&#39;or". The replacement holds no apostrophe itself, so searching on from the
            // same place ends.
            for (size_t at = name.find('\''); at != std::string::npos; at = name.find('\'', at))
                name.replace(at, 1, "&#39;");
            EXPECT_NE(html.find("<td>" + name + "</td>"), std::string::npos) << name;
        }
    EXPECT_NE(html.find("&lt;b&gt;north &amp; south&lt;/b&gt;"), std::string::npos);
}

TEST_F(ReportRender, ItPrintsOnLetterAndOnA4WithASectionAPage) {
    HV_NEEDS(!chromium_.empty(), "chromium is not installed (scripts/setup.sh installs it)");
    // Chromium prints on Letter unless the page asks for a size; the A4 copy asks for A4.
    std::string a4 = ReadAll(html_);
    const size_t style = a4.find("</style>");
    ASSERT_NE(style, std::string::npos);
    // Put in at the end of the style block, so it comes after the page's own rules and wins over
    // an earlier page size.
    a4.insert(style, "@page{size:A4}");
    const std::string a4Page = dir_ / "organ-a4.html";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // Chromium opens it.
    std::ofstream(a4Page, std::ios::binary) << a4;
    struct Paper {
        std::string page, pdf;
        int width, height;  // points
    };
    // A point is 1/72 inch: Letter is 8.5 by 11 inches, which gives 612 by 792. A4, 210 by 297 mm,
    // comes to 595.28 by 841.89 and is rounded.
    for (const Paper& paper : {Paper{html_, KeptAs("report-letter.pdf"), 612, 792},
                               Paper{a4Page, KeptAs("report-a4.pdf"), 595, 842}}) {
        fs::remove(paper.pdf);
        ASSERT_TRUE(Chromium(paper.page, {"--no-pdf-header-footer", "--print-to-pdf=" + paper.pdf}));
        const std::string pdf = ReadAll(paper.pdf);
        ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << paper.pdf;
        std::string mediaBox;
        // The count is checked as a lower bound, since a long section may run over several pages:
        // three sections need at least five.
        const size_t pages = Pages(pdf, &mediaBox);
        // The organ and each section start a page of their own, and the setup one more.
        EXPECT_GE(pages, config_.sections.size() + 2) << paper.pdf;
        // If no media box was found nothing is read, and these starting values give a size that
        // matches neither paper.
        double x0 = -1, y0 = -1, x1 = 0, y1 = 0;
        std::istringstream(mediaBox) >> x0 >> y0 >> x1 >> y1;
        // Rounded because the box may hold fractions of a point.
        EXPECT_EQ(std::lround(x1 - x0), paper.width) << mediaBox;
        EXPECT_EQ(std::lround(y1 - y0), paper.height) << mediaBox;
    }
}

TEST_F(ReportRender, BesideASecondConfigurationItsCurvesShowBehindInASecondColour) {
    HV_NEEDS(!chromium_.empty(), "chromium is not installed (scripts/setup.sh installs it)");
    files::ConfigurationFile b = config_;
    // Every voice gets a curve that falls from 30 to 11 above neutral and starts again after 20
    // columns, so B has a shape of its own to draw in all plots.
    for (Section& s : b.sections)
        for (VoiceEntry& v : s.voices)
            for (int c = 0; c < kCompColumns; ++c) v.levelComp[c] = static_cast<uint8_t>(kNeutralComp + 30 - c % 20);
    // Picks 60 when the volume is already 70, so the two configurations differ here whatever the
    // fixture holds.
    b.sections[0].voices[0].volume = b.sections[0].voices[0].volume == 70 ? 60 : 70;  // marked in the table
    const std::string bKyl = dir_ / "after.kyl";
    const std::string page = dir_ / "compared.html";
    ASSERT_TRUE(files::SaveConfigurationFile(bKyl, b));
    std::string out, err;
    ASSERT_EQ(RunProgram(kCli, {"report", kyl_, "--compare", bKyl, "-o", page}, &out, &err), 0) << err;
    fs::copy_file(page, KeptAs("report-compared.html"), fs::copy_options::overwrite_existing);
    const std::string png = KeptAs("report-compared.png");
    fs::remove(png);
    ASSERT_TRUE(Chromium(page, {"--window-size=1000,2400", "--screenshot=" + png}));
    gfx::Surface shot(1, 1);
    ASSERT_TRUE(gfx::ReadPng(png, shot)) << png;
    size_t blue = 0, orange = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const gfx::Colour c = shot.GetPixel(x, y);
            const int r = gfx::RedOf(c), g = gfx::GreenOf(c), bl = gfx::BlueOf(c);
            blue += bl > 120 && bl > r + 60 && bl > g + 40;
            // Orange needs strong red, and green between it and blue: 230, 140, 30 counts. The
            // curves in blue fail on red, so no pixel is counted for both.
            orange += r > 180 && r > bl + 90 && g > bl + 30;
        }
    EXPECT_GT(blue, 2000u) << "the first configuration's curves";
    EXPECT_GT(orange, 1000u) << "B's curves";
}

struct Outcome {
    // Stays -1 until a run has put its exit code here.
    int code = -1;
    std::string out, err;
};
Outcome Cli(const std::vector<std::string>& args) {
    Outcome r;
    r.code = RunProgram(kCli, args, &r.out, &r.err, 60000);
    return r;
}

TEST_F(ReportRender, TheToolWritesTheReportOfAFileOrOfTheLinkedOrganAndRefusesWhatItCannot) {
    const std::string html = ReadAll(html_);
    // The expected cell is built with the report's own function, so this checks that the origin is
    // on the page and not how it is worded.
    EXPECT_NE(html.find("<td>" + report::FileOrigin(kyl_) + "</td>"), std::string::npos);
    // The demo organ, linked.
    const std::string linked = dir_ / "linked.html";
    Outcome r = Cli({"report", "--port", "demo", "-o", linked});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(linked + ": the voicing report of "), std::string::npos) << r.out;
    EXPECT_NE(ReadAll(linked).find("<td>" + report::OrganOrigin("demo") + "</td>"), std::string::npos);

    struct Refusal {
        std::vector<std::string> args;
        // 1 stands for a command that is incomplete or would overwrite something, 4 for a file or
        // folder that cannot be used.
        int code;
        const char* errorPart;
    };
    const std::string other = dir_ / "other.html";
    const std::string text = dir_ / "organ.txt";
    std::ofstream(text) << "not a configuration";
    // Serves as the second configuration and as the output at once: --force must not let the
    // report replace either of the files it is made from.
    const std::string copy = dir_ / "copy.kyl";
    fs::copy_file(kyl_, copy);
    for (const Refusal& c : std::vector<Refusal>{
             {{"report", kyl_}, 1, "-o FILE is required"},
             {{"report", "-o", other}, 1, "report takes FILE.kyl -o OUT.html"},
             {{"report", kyl_, kyl_, "-o", other}, 1, "report takes"},
             {{"report", kyl_, "-o", html_}, 1, "exists; nothing was written: add --force"},
             {{"report", kyl_, "-o", kyl_, "--force"}, 1, "overwrite the configuration file it is made from"},
             {{"report", kyl_, "--compare", copy, "-o", copy, "--force"}, 1, "overwrite the configuration file"},
             {{"report", kyl_, "--compare", text, "-o", other}, 4, ".kyl"},
             {{"report", kyl_, "--compare", dir_ / "gone.kyl", "-o", other}, 4, "File not found"},
             {{"report", text, "-o", other}, 4, ".kyl"},
             {{"report", kyl_, "-o", dir_ / "missing/r.html"}, 4, "does not exist"},
         }) {
        r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(other));
    // The copy was taken before the refusals, so equal bytes show that neither configuration was
    // written over.
    EXPECT_EQ(ReadAll(copy), ReadAll(kyl_));
    EXPECT_EQ(ReadAll(html_), html) << "nothing replaced without --force";
    // The command refused above, now with --force: the existing page was the only obstacle.
    r = Cli({"report", kyl_, "-o", html_, "--force"});
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace harmovel::test
