// The voicing report's page: every stop in its section's table, every curve's points over its
// compass, the organ's texts escaped, the setup values by name, and nothing from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/organ_fixture.h"  // tests/files
#include "model/format.h"
#include "model/setup_params.h"
#include "report/report_texts.h"
#include "report/voicing_report.h"

namespace harmovel::report {
namespace {

// Each call builds a fresh configuration from the fixture's model, options and setup, returned by
// value, so a test may alter its own without touching another's.
files::ConfigurationFile Organ66() {
    filetest::OrganFixture f = filetest::SixtySixStops();
    return files::ConfigurationOf(f.model, f.options, f.setup);
}

// The report input holds a pointer to config, not a copy, so config must live until the call
// returns; a temporary in the caller's expression does. The fixed date keeps pages repeatable.
std::string Page(const files::ConfigurationFile& config, std::string origin = "configuration file organ.kyl") {
    ReportInput in;
    in.organ = {&config, std::move(origin)};
    in.date = "2027-01-05 14:30";
    return VoicingReportHtml(in);
}

// The matches hold iterators into html, so html must outlive the returned vector. That is why
// callers copy a submatch into a named string before searching inside it.
std::vector<std::smatch> All(const std::string& html, const std::regex& re) {
    std::vector<std::smatch> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back(*it);
    return found;
}

// Plain text search, so a mark such as +6 can be counted, whose plus a regular expression would
// read as an operator. The search resumes one character on, so overlapping hits count too: aa
// occurs twice in aaa.
size_t Count(const std::string& html, const std::string& part) {
    size_t n = 0;
    for (size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
    return n;
}

// What a browser shows for text of the page (the references the page uses).
std::string Shown(std::string html) {
    // The ampersand's reference comes last: &amp;lt; must become &lt; and stay so. Were it first,
    // the result would be decoded a second time into a bare less-than sign.
    for (const auto& [ref, c] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                 std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}}) {
        // Resuming after the replaced character decodes each reference once: &amp;amp; turns into
        // &amp; and is then left alone.
        for (size_t at = html.find(ref); at != std::string::npos; at = html.find(ref, at + 1))
            html.replace(at, std::string(ref).size(), c);
    }
    return html;
}

// Each part of text between an opening and the next closing mark, in order.
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> parts;
    // Parts come without their marks, and the scan resumes behind the closing one, so marks may
    // not nest: an inner opening would become part of the outer text, which ends at the first
    // closing mark.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t from = at + open.size();
        const size_t to = text.find(close, from);
        if (to == std::string::npos) break;
        parts.push_back(text.substr(from, to - from));
        at = to + close.size();
    }
    return parts;
}

// The text of each cell of each row of the stop tables, in page order. Tables and rows are cut
// out by their marks: the standard matcher recurses once a character, too deep for a whole table.
std::vector<std::vector<std::string>> StopRows(const std::string& html) {
    std::vector<std::vector<std::string>> rows;
    // The lazy repeat stops at the nearest closing td, so neighbouring cells stay apart, and
    // [\s\S] also crosses line ends, which a dot does not in this syntax.
    static const std::regex cell(R"(<td[^>]*>([\s\S]*?)</td>)");
    for (const std::string& table : Between(html, "<table class=\"stops\">", "</table>")) {
        for (const std::string& cells : Between(table, "<tr>", "</tr>")) {
            std::vector<std::string> texts;
            for (const auto& c : All(cells, cell)) texts.push_back(c[1].str());
            // A row without td cells, such as one of th headings, is dropped; otherwise the row
            // indices would no longer pair with those of NamedVoices.
            if (!texts.empty()) rows.push_back(std::move(texts));
        }
    }
    return rows;
}

// The plotted points of each curve drawn in front, in page order.
std::vector<std::vector<std::pair<double, int>>> FrontCurves(const std::string& html) {
    std::vector<std::vector<std::pair<double, int>>> curves;
    static const std::regex line(R"(<polyline class="front" points="([^"]*)\")");
    static const std::regex point(R"(([0-9.]+),([0-9]+))");
    for (const auto& l : All(html, line)) {
        const std::string points = l[1].str();
        std::vector<std::pair<double, int>> curve;
        for (const auto& p : All(points, point)) curve.emplace_back(std::stod(p[1].str()), std::stoi(p[2].str()));
        curves.push_back(std::move(curve));
    }
    return curves;
}

// The pointers lead into config, so it must outlive them and its sections and voices must not be
// resized meanwhile. The order, section by section, is the one the tests expect of the page's rows
// and curves.
std::vector<const VoiceEntry*> NamedVoices(const files::ConfigurationFile& config) {
    std::vector<const VoiceEntry*> voices;
    for (const Section& s : config.sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree()) voices.push_back(&v);
    return voices;
}

TEST(VoicingReport, EveryStopIsARowOfItsSectionsTableWithItsNumberNameIdAndType) {
    const files::ConfigurationFile config = Organ66();
    const std::string html = Page(config);
    const auto rows = StopRows(html);
    const auto voices = NamedVoices(config);
    ASSERT_EQ(rows.size(), voices.size());
    ASSERT_EQ(voices.size(), 57u) << "the four-manual console";
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceEntry& v = *voices[i];
        // The cells are number, name, id, type, parameters and key range, in that order.
        ASSERT_GE(rows[i].size(), 6u);
        EXPECT_EQ(std::stoi(rows[i][0]), v.stopNumber);
        EXPECT_EQ(Shown(rows[i][1]), Latin1ToUtf8(FieldText(v.name)));
        EXPECT_EQ(rows[i][2], VoiceIdText(v.voiceIdHigh, v.voiceIdLow));
        EXPECT_EQ(std::stoi(rows[i][3]), v.voiceType);
    }
    // Each section has its heading, in the organ's order.
    size_t at = 0;
    for (size_t k = 0; k < config.sections.size(); ++k) {
        // The raw name goes into the expected heading, so this works for section names without
        // characters the page would escape.
        const std::string heading =
            "<h2>" + FormatText(text::kSectionFormat, static_cast<int>(k + 1), FieldText(config.sections[k].entry.name).c_str());
        const size_t found = html.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading;
        // The next search starts here, so a heading that stands before its predecessor is not
        // found and the order is checked as well.
        at = found;
    }
}

TEST(VoicingReport, EachCurveIsPlottedAtEveryColumnOfItsVoicesCompass) {
    const files::ConfigurationFile config = Organ66();
    const auto curves = FrontCurves(Page(config));
    const auto voices = NamedVoices(config);
    // Each voice has its level curve and then its pitch curve: voice 3 owns curves 6 and 7.
    ASSERT_EQ(curves.size(), 2 * voices.size());
    bool manual = false, pedal = false;
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceEntry& v = *voices[i];
        const size_t columns = std::min<size_t>(v.compass, kCompColumns);
        manual = manual || columns == 72;
        pedal = pedal || columns == 32;
        for (int which = 0; which < 2; ++which) {
            const auto& curve = curves[2 * i + static_cast<size_t>(which)];
            const uint8_t* bytes = which == 0 ? v.levelComp : v.pitchComp;
            ASSERT_EQ(curve.size(), columns) << FieldText(v.name);
            // Left to right, one byte a unit up: the heights follow the record's bytes.
            for (size_t c = 1; c < curve.size(); ++c) {
                EXPECT_GT(curve[c].first, curve[c - 1].first);
                // Heights in SVG grow downwards, so previous minus current is the rise: bytes 100
                // then 103 must lower the coordinate by 3. Comparing differences leaves the
                // baseline's position free.
                EXPECT_EQ(curve[c - 1].second - curve[c].second, bytes[c] - bytes[c - 1])
                    << FieldText(v.name) << " column " << c;
            }
        }
    }
    // Without both lengths in the fixture the loop could pass having tried just one of them.
    EXPECT_TRUE(manual && pedal) << "the organ has manual and pedal voices";
}

TEST(VoicingReport, AVoiceOfAKnownCurveHas72PointsAndTheNotesAlongItsAxis) {
    files::ConfigurationFile config = Organ66();
    const auto voices = NamedVoices(config);
    const auto manual = std::find_if(voices.begin(), voices.end(), [](const VoiceEntry* v) { return v->compass >= 72; });
    ASSERT_NE(manual, voices.end());
    // A page of that one voice: its plots alone.
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices)
            if (&v != *manual) v.name[0] = 0;
    // The emptied names made the other records free, and the page leaves those out; the two curves
    // counted next are the chosen voice's level and pitch.
    const std::string html = Page(config);
    const auto curves = FrontCurves(html);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].size(), 72u);
    EXPECT_EQ(curves[1].size(), 72u);
    // F#1 opens the compass; the Cs of C2 to C7 mark the octaves; neutral is a line of its own.
    for (const char* note : {">F#1<", ">C2<", ">C3<", ">C4<", ">C5<", ">C6<", ">C7<"})
        EXPECT_EQ(All(html, std::regex(note)).size(), 2u) << note;
    // One for each of the two plots, like the note labels above. The scale marks below count once,
    // because decibels belong to the level plot and cents to the pitch plot.
    EXPECT_EQ(All(html, std::regex("class=\"neutral\"")).size(), 2u);
    // The scales in the curves' units: six decibels and thirty cents each side of neutral.
    for (const char* mark : {">+6<", ">-6<", ">+2<", ">+30<", ">-30<", ">+10<"})
        EXPECT_EQ(Count(html, mark), 1u) << mark;
}

TEST(VoicingReport, ACurveTheEditorDoesNotKnowIsSaidToBeTheOrgansAndNotDrawnFlat) {
    files::ConfigurationFile config = Organ66();
    VoiceEntry& v = config.sections.front().voices.front();
    ASSERT_FALSE(v.isFree());
    // A level curve of nothing but neutral bytes stands for one not known. The voice's pitch curve
    // is still drawn, so the page has one curve fewer, not two.
    std::fill(std::begin(v.levelComp), std::end(v.levelComp), kNeutralComp);
    const std::string html = Page(config);
    EXPECT_EQ(FrontCurves(html).size(), 2 * NamedVoices(config).size() - 1);
    EXPECT_NE(html.find(text::kCurveNotKnown), std::string::npos);
}

TEST(VoicingReport, ParametersAreInTheStatusLinesUnitsAndOnlyThoseOfTheVoicesType) {
    files::ConfigurationFile config = Organ66();
    VoiceEntry* flue = nullptr;
    VoiceEntry* other = nullptr;
    for (Section& s : config.sections)
        for (VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            if (v.voiceType == 0 && !flue) flue = &v;
            if (v.voiceType == 6 && !other) other = &v;
        }
    ASSERT_TRUE(flue && other);
    // Volume and the low rescale are shown relative to 64: 56 reads -8 and 72 reads +8.
    flue->volume = 56;
    // Note 85 is 16 semitones above A4, which is note 69 at 440 Hz: 440 times 2 to the power 16/12
    // is about 1109 Hz, C#6.
    flue->colorCutOff = 85;
    flue->pan = 2;
    flue->lowRescale = 72;
    other->harmonicBase = 0;
    other->keyRangeLow = 36;
    other->keyRangeUp = 96;
    const auto rows = StopRows(Page(config));
    // Number and name must both match. No match gives an empty row, which the size checks below
    // turn into a failure before any cell is indexed.
    auto rowOf = [&](const VoiceEntry* v) {
        for (const auto& r : rows)
            if (std::stoi(r[0]) == v->stopNumber && Shown(r[1]) == Latin1ToUtf8(FieldText(v->name))) return r;
        return std::vector<std::string>{};
    };
    const auto f = rowOf(flue), o = rowOf(other);
    ASSERT_EQ(f.size(), 6u);
    ASSERT_EQ(o.size(), 6u);
    // The less-than sign that follows the value belongs to the search, so that -8 cannot be
    // satisfied by -80.
    EXPECT_NE(f[4].find("<b>Volume</b> -8<"), std::string::npos) << f[4];
    EXPECT_NE(f[4].find("<b>ColorFreq</b> C#6 (1109 Hz)<"), std::string::npos) << f[4];
    EXPECT_NE(Shown(f[4]).find("<b>Panning</b> Left&Right<"), std::string::npos) << f[4];
    EXPECT_NE(f[4].find("<b>ScaleLow</b> +8<"), std::string::npos) << f[4];
    EXPECT_EQ(f[4].find("HarmonicBase"), std::string::npos) << "a flue voice has no harmonic base";
    EXPECT_EQ(f[5], text::kNoKeyRange) << "nor a key range";
    EXPECT_NE(Shown(o[4]).find("<b>HarmonicBase</b> 2' 2/3<"), std::string::npos) << o[4];
    EXPECT_EQ(o[4].find("Panning"), std::string::npos);
    EXPECT_EQ(o[5], "C2\u2013C7");
}

TEST(VoicingReport, HostileOrganTextsAreShownAsTextNeverAsMarkupOrControls) {
    files::ConfigurationFile config = Organ66();
    SetTextField(config.info.model, "</title><script>x");
    SetTextField(config.info.notepad, "a<b>&\"quoted\" 'it'\x1b[2J\x9b");
    SetTextField(config.sections.front().entry.name, "<img src=x>");
    VoiceEntry& v = config.sections.front().voices.front();
    SetTextField(v.name, "<svg onload=y>\x07");
    const std::string html = Page(config, "configuration file <evil>\x1b.kyl");
    // Each string is one the page's own markup does not produce: bold captions are legitimate, so
    // b is looked for with the ampersand that follows it in the notepad.
    for (const char* raw : {"<script", "<img", "<svg onload", "<b>&", "<evil>"})
        EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    // Read as unsigned char, because with a signed char the UTF-8 bytes from 0x80 up would be
    // negative and count as below 0x20. Line feed is the one control allowed.
    for (unsigned char c : html) EXPECT_FALSE(c < 0x20 && c != '\n') << static_cast<int>(c);
    EXPECT_EQ(html.find("\xc2\x9b"), std::string::npos) << "no C1 control either";
    EXPECT_NE(html.find("&lt;/title&gt;&lt;script&gt;x"), std::string::npos);
    EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;quoted&quot; &#39;it&#39;\\x1b[2J\\x9b"), std::string::npos);
    EXPECT_NE(html.find("&lt;img src=x&gt;"), std::string::npos);
    EXPECT_NE(html.find("&lt;svg onload=y&gt;\\x07"), std::string::npos);
    EXPECT_NE(html.find("&lt;evil&gt;\\x1b.kyl"), std::string::npos);
}

TEST(VoicingReport, ThePageHoldsEverythingItShowsAndRunsNothing) {
    const std::string html = Page(Organ66());
    // Bare text is matched, not attributes: the entry of a space and "on" catches event handlers
    // but equally any visible word beginning so, and "http:" rules out a namespace address on the
    // SVG, which HTML does not need.
    for (const char* outside : {"<script", "<link", "<img", "<iframe", "<object", "src=", "href=", "url(", "@import",
                                "http:", "https:", " on"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<style>"), std::string::npos);
}

TEST(VoicingReport, TheOrgansFactsAreInItsHeader) {
    files::ConfigurationFile config = Organ66();
    SetTextField(config.info.notepad, "St. Mary, north aisle");
    config.info.machineId = 17;
    const std::string html = Page(config, "the organ linked on /dev/ttyUSB0");
    const size_t end = html.find("</header>");
    ASSERT_NE(end, std::string::npos);
    const std::string header = html.substr(0, end);
    // A cell with elements inside does not match and reads as missing, as does an absent caption,
    // while an empty cell gives an empty string. The caption enters the expression unescaped, so
    // it must hold no operators.
    auto fact = [&](const char* caption) {
        std::smatch m;
        const std::regex re(std::string("<tr><th>") + caption + "</th><td>([^<]*)</td></tr>");
        return std::regex_search(header, m, re) ? Shown(m[1].str()) : std::string("(missing)");
    };
    EXPECT_EQ(fact(text::kModel), FieldText(config.info.model));
    EXPECT_EQ(fact(text::kVersion), FieldText(config.info.version));
    EXPECT_EQ(fact(text::kNotepad), "St. Mary, north aisle");
    EXPECT_EQ(fact(text::kMachineId), "17");
    EXPECT_EQ(fact(text::kDate), "2027-01-05 14:30");
    EXPECT_EQ(fact(text::kDataFrom), "the organ linked on /dev/ttyUSB0");
    config.info.machineId = 255;
    EXPECT_NE(Page(config).find("<tr><th>Machine ID</th><td>none</td></tr>"), std::string::npos);
}

TEST(VoicingReport, TheSetupValuesAreListedByNameWithTheStatusLinesTexts) {
    files::ConfigurationFile config = Organ66();
    ASSERT_FALSE(config.setup.empty());
    config.setup[{SetupMessage::ReverbType}] = 3;
    // The last index counts from zero and the name from one: 2 is intAmpEqBand3. Its value is
    // shown relative to 64, so 60 reads -4.
    config.setup[{SetupMessage::IntAmpEqBand, 0, 2}] = 60;
    const std::string html = Page(config);
    const size_t setup = html.find("<table class=\"setup\">");
    ASSERT_NE(setup, std::string::npos);
    const std::string table = html.substr(setup);
    std::vector<std::string> names;
    for (const auto& m : All(table, std::regex(R"(<td>([A-Za-z0-9]+)</td></tr>)"))) names.push_back(m[1].str());
    std::vector<std::string> expected;
    for (const auto& [p, value] : config.setup) expected.push_back(SetupParameterName(p));
    // Sorted because the page need not list parameters in the order of the map. Equal sorted lists
    // still show one that is left out or listed twice.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_NE(table.find("<tr><td>Reverberation Type:</td><td>Baroque Church</td><td>reverbType</td></tr>"),
              std::string::npos);
    EXPECT_NE(table.find("<tr><td>Int.Ampl.Equalizer</td><td> 600 Hz: -4</td><td>intAmpEqBand3</td></tr>"),
              std::string::npos);
}

TEST(VoicingReport, SectionsAndTheSetupEachStartAPageAndNoVoiceIsCutAcrossTwo) {
    const std::string html = Page(Organ66());
    // The adjacent selector breaks before a part that follows another, so the first part gets no
    // break of its own.
    EXPECT_NE(html.find("section.part+section.part{break-before:page"), std::string::npos);
    EXPECT_NE(html.find(".voice{break-inside:avoid"), std::string::npos);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_EQ(All(html, std::regex("<section class=\"part\">")).size(), Organ66().sections.size() + 1);
}

// ---- Beside a second configuration --------------------------------------------------------------

std::string ComparedPage(const files::ConfigurationFile& a, const files::ConfigurationFile& b) {
    ReportInput in;
    in.organ = {&a, "configuration file a.kyl"};
    in.compare = ReportedConfiguration{&b, "configuration file b.kyl"};
    in.date = "2027-01-05 14:30";
    return VoicingReportHtml(in);
}

// The plotted points of each curve drawn behind, in page order.
std::vector<std::vector<int>> BehindHeights(const std::string& html) {
    std::vector<std::vector<int>> curves;
    static const std::regex line(R"(<polyline class="behind" points="([^"]*)\")");
    static const std::regex point(R"([0-9.]+,([0-9]+))");
    for (const auto& l : All(html, line)) {
        const std::string points = l[1].str();
        std::vector<int> curve;
        for (const auto& p : All(points, point)) curve.push_back(std::stoi(p[1].str()));
        curves.push_back(std::move(curve));
    }
    return curves;
}

TEST(VoicingReportCompared, ValuesThatDifferAreMarkedWithBothAndTheRestAreNot) {
    const files::ConfigurationFile a = Organ66();
    files::ConfigurationFile b = a;
    VoiceEntry& changed = b.sections[1].voices[0];
    ASSERT_FALSE(changed.isFree());
    const VoiceEntry& original = a.sections[1].voices[0];
    // Chosen to differ whatever the fixture holds: 70, or 60 if it is 70 already. The
    // reverberation type below is changed the same way, and at() throws if the fixture has none.
    changed.volume = original.volume == 70 ? 60 : 70;
    SetTextField(b.info.notepad, "after the voicing");
    b.setup[{SetupMessage::ReverbType}] = a.setup.at({SetupMessage::ReverbType}) == 1 ? 2 : 1;

    const std::string same = ComparedPage(a, a);
    EXPECT_EQ(same.find("<mark>"), std::string::npos) << "nothing differs from itself";
    const std::string html = ComparedPage(a, b);
    // Volume, notepad and reverberation type make three; a fourth mark would be on something that
    // does not differ.
    EXPECT_EQ(All(html, std::regex("<mark>")).size(), 3u);
    const auto rows = StopRows(html);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return std::stoi(r[0]) == original.stopNumber && Shown(r[1]) == Latin1ToUtf8(FieldText(original.name));
    });
    ASSERT_NE(row, rows.end());
    const std::string volume =
        FormatText("<b>Volume</b> <mark>%s</mark> <span class=\"was\">(B: %s)</span>",
                   VoiceValueText(kVolume, original.volume).c_str(), VoiceValueText(kVolume, changed.volume).c_str());
    EXPECT_NE((*row)[4].find(volume), std::string::npos) << (*row)[4];
    EXPECT_NE(html.find(FormatText("<mark>%s</mark> <span class=\"was\">(B: after the voicing)</span>",
                                   FieldText(a.info.notepad).c_str())),
              std::string::npos);
    EXPECT_NE(html.find(std::string("<mark>") + std::string(ReverbName(a.setup.at({SetupMessage::ReverbType}))) +
                        "</mark> <span class=\"was\">(B: " +
                        std::string(ReverbName(b.setup.at({SetupMessage::ReverbType}))) + ")</span>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><th>Compared with</th><td>configuration file b.kyl</td></tr>"), std::string::npos);
}

TEST(VoicingReportCompared, BsCurvesAreDrawnBehindEachOfTheFirstsOverTheSameCompass) {
    const files::ConfigurationFile a = Organ66();
    files::ConfigurationFile b = a;
    VoiceEntry& changed = b.sections[2].voices[1];
    ASSERT_FALSE(changed.isFree());
    // A sawtooth of 40 to 46: column 6 holds 46 and column 7 drops to 40, so the steps checked
    // below are +1 and -6.
    for (int c = 0; c < kCompColumns; ++c) changed.pitchComp[c] = static_cast<uint8_t>(40 + c % 7);
    const std::string html = ComparedPage(a, b);
    const auto front = FrontCurves(html);
    const auto behind = BehindHeights(html);
    ASSERT_EQ(behind.size(), front.size());
    size_t differing = 0;
    for (size_t i = 0; i < front.size(); ++i) {
        ASSERT_EQ(behind[i].size(), front[i].size()) << i;
        bool same = true;
        // Heights are compared as they are, not as steps, so two equal curves also have to share a
        // baseline.
        for (size_t c = 0; c < front[i].size(); ++c) same = same && behind[i][c] == front[i][c].second;
        // Unchanged curves end here, which is why the steps below may be compared with the one
        // altered record.
        if (same) continue;
        ++differing;
        // B's bytes, a unit each, from the same baseline as the first's.
        for (size_t c = 1; c < behind[i].size(); ++c)
            EXPECT_EQ(behind[i][c - 1] - behind[i][c], changed.pitchComp[c] - changed.pitchComp[c - 1]);
    }
    EXPECT_EQ(differing, 1u);
    EXPECT_EQ(All(html, std::regex(std::string("<mark>") + text::kCurveDiffers)).size(), 1u);
}

TEST(VoicingReportCompared, VoicesOnlyOnOneSideOrMovedAreSaidSo) {
    const files::ConfigurationFile a = Organ66();
    files::ConfigurationFile b = a;
    // The record keeps its stop number and changes its name, so the two sides still meet at that
    // stop.
    VoiceEntry& gone = b.sections[1].voices[0];
    SetTextField(gone.name, "Vox humana 8'");  // the stop now holds another voice: A's is not in B
    const int movedFrom = b.sections[2].voices[0].stopNumber;
    b.sections[2].voices[0].stopNumber = 99;
    const std::string html = ComparedPage(a, b);
    EXPECT_NE(html.find("Vox humana 8&#39;"), std::string::npos);
    EXPECT_NE(html.find(FormatText("<mark>%02d</mark> <span class=\"was\">(B: 99)</span>", movedFrom)),
              std::string::npos);
    // Neither a new name nor a new number leaves a voice without its counterpart, so this note
    // must not appear.
    EXPECT_EQ(html.find("only in B"), std::string::npos);
    const auto rows = StopRows(html);
    bool marked = false;
    for (const auto& r : rows)
        if (r[1].find("<mark>") != std::string::npos) marked = marked || r[1].find("Vox humana") != std::string::npos;
    EXPECT_TRUE(marked) << "the voice of the stop differs by name";
}

}  // namespace
}  // namespace harmovel::report
