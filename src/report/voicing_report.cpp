/*
 * Builds the report page in one string, to which the parts append in page order: the facts, a part
 * for each section, then the setup. With a second configuration, a Comparison is made first and
 * handed down by pointer; a null pointer means a report without B, and each part then shows its
 * values unmarked. Tag and Differs put together finished HTML and escape nothing, so a text is
 * escaped once, where it enters the page, with HtmlText for organ texts and HtmlUtf8 for origins
 * and the date.
 */
#include "report/voicing_report.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "model/config_diff.h"
#include "model/format.h"
#include "model/setup_params.h"
#include "model/voice_fields.h"
#include "report/curve_plot.h"
#include "report/html_text.h"
#include "report/report_style.h"
#include "report/report_texts.h"
#include "model/time_text.h"

namespace harmovel::report {

namespace {

std::string IdText(int id) { return id == 255 ? text::kNoId : std::to_string(id); }

// A cell or heading of our own text (ASCII) around organ texts that are escaped already.
std::string Tag(const char* tag, const std::string& html, const char* cls = nullptr) {
    std::string open = cls ? FormatText("<%s class=\"%s\">", tag, cls) : FormatText("<%s>", tag);
    return open + html + FormatText("</%s>", tag);
}

// A shown value that differs from B's: marked, with B's after it (both escaped already).
std::string Differs(const std::string& html, const std::string& otherHtml) {
    // The other value goes in as an argument, not as part of the format, so a percent sign in an
    // organ text comes out unchanged.
    return "<mark>" + html + "</mark> <span class=\"was\">" + FormatText(text::kOtherValueFormat, otherHtml.c_str()) +
           "</span>";
}

// A side's value of a comparison as the report shows it; `shown` turns a number into words.
template <typename Shown>
std::string DiffValueHtml(const DiffValue& v, Shown shown) {
    // The number is escaped after `shown` has worded it, so `shown` must return plain text. A
    // value that holds neither a number nor a string becomes the dash.
    if (const int* n = std::get_if<int>(&v)) return HtmlText(shown(*n));
    if (const std::string* t = std::get_if<std::string>(&v)) return HtmlText(*t);
    return text::kNoValue;
}

// The second configuration and what differs, looked up as the page needs it.
class Comparison {
  public:
    Comparison(const files::ConfigurationFile& a, const files::ConfigurationFile& b)
        : b_(b), diff_(DiffConfigurations({a.info, a.sections, a.setup}, {b.info, b.sections, b.setup})) {
        // The key is what Voice() looks up: the stop number in A with the name. Voices only in B
        // have no stop in A and are left out here; Facts lists them from diff(). Should two
        // differences share a key, the later one stays.
        for (const VoiceDiff& d : diff_.voices)
            if (d.stopA) voices_[{*d.stopA, d.name}] = &d;
        for (const SetupDiff& d : diff_.setup) setup_[d.parameter] = &d;
        for (const OrganFieldDiff& d : diff_.organ) organ_[d.field] = &d;
    }

    const files::ConfigurationFile& b() const { return b_; }
    const ConfigDiff& diff() const { return diff_; }

    // What differs of a voice of A; null when nothing does.
    const VoiceDiff* Voice(const VoiceEntry& a) const {
        // The name is compared as FieldText gives it, so this must stay the same conversion that
        // PairedInB uses.
        const auto found = voices_.find({a.stopNumber, FieldText(a.name)});
        return found == voices_.end() ? nullptr : found->second;
    }
    // The voice of B paired with a voice of A; null when B has none.
    const VoiceEntry* PairedInB(const VoiceEntry& a) const {
        // A voice without a difference has the same stop number and name in B, so A's own are the
        // starting point and a difference replaces them. A voice at stop 5 whose difference gives
        // stopB 7 and no new name is sought in B at stop 7 under A's name.
        int stop = a.stopNumber;
        std::string name = FieldText(a.name);
        if (const VoiceDiff* d = Voice(a)) {
            // This test comes before stopB is read, because a voice that B lacks has no stop
            // there.
            if (d->removed()) return nullptr;
            stop = *d->stopB;
            if (const FieldDiff* f = Field(*d, "name"))
                if (const std::string* n = std::get_if<std::string>(&f->b)) name = *n;
        }
        // Every section of B is searched, so the pair may sit in another section than in A. The
        // first match is returned, as a pointer into B's own data.
        for (const Section& s : b_.sections)
            for (const VoiceEntry& v : s.voices)
                if (!v.isFree() && v.stopNumber == stop && FieldText(v.name) == name) return &v;
        return nullptr;
    }
    const SetupDiff* Setup(const SetupParameter& p) const {
        const auto found = setup_.find(p);
        return found == setup_.end() ? nullptr : found->second;
    }
    const OrganFieldDiff* Organ(const std::string& field) const {
        const auto found = organ_.find(field);
        return found == organ_.end() ? nullptr : found->second;
    }

    static const FieldDiff* Field(const VoiceDiff& d, std::string_view name) {
        for (const FieldDiff& f : d.fields)
            if (f.field == name) return &f;
        return nullptr;
    }
    // Takes a null difference, so callers need no test of their own when there is no comparison or
    // nothing differs.
    static const FieldDiff* Parameter(const VoiceDiff* d, VoiceField field) {
        if (!d) return nullptr;
        for (const FieldDiff& f : d->fields)
            if (f.parameter == field) return &f;
        return nullptr;
    }

  private:
    // Held by reference: B must outlive this object and the voices PairedInB returns.
    const files::ConfigurationFile& b_;
    ConfigDiff diff_;
    // The maps point into the vectors of diff_, so diff_ must not change once they are filled, and
    // a copy of this object would still point into the first one.
    std::map<std::pair<int, std::string>, const VoiceDiff*> voices_;
    std::map<SetupParameter, const SetupDiff*> setup_;
    std::map<std::string, const OrganFieldDiff*> organ_;
};

// One of the organ's facts; `field` names it for the comparison.
void FactRow(std::string& out, const char* caption, const std::string& html, const Comparison* cmp = nullptr,
             const char* field = nullptr) {
    std::string cell = html;
    if (cmp && field)
        if (const OrganFieldDiff* d = cmp->Organ(field))
            cell = Differs(html, DiffValueHtml(d->b, [](int n) { return IdText(n); }));
    out += "<tr>" + Tag("th", caption) + Tag("td", cell) + "</tr>\n";
}

// The curves' key beside a comparison: which line is which.
std::string CurveKey(const std::string& originA, const std::string& originB) {
    // The two empty spans are the line samples: the stylesheet's .key rules give them the colours
    // of the plots' lines.
    return "<p class=\"key\"><span class=\"front\"></span> " + std::string(text::kKeyFront) + " (" +
           HtmlUtf8(originA) + ") &nbsp; <span class=\"behind\"></span> " + text::kKeyBehind + " (" +
           HtmlUtf8(originB) + ")</p>\n";
}

void Facts(std::string& out, const ReportInput& in, const Comparison* cmp) {
    const OrganInfo& info = in.organ.config->info;
    out += "<table class=\"facts\">\n";
    FactRow(out, text::kModel, HtmlText(FieldText(info.model)), cmp, "model");
    FactRow(out, text::kVersion, HtmlText(FieldText(info.version)), cmp, "version");
    FactRow(out, text::kRelease, HtmlText(FieldText(info.releaseText)), cmp, "releaseText");
    FactRow(out, text::kNotepad, HtmlText(FieldText(info.notepad)), cmp, "notepad");
    FactRow(out, text::kMachineId, IdText(info.machineId), cmp, "machineId");
    FactRow(out, text::kLayout, std::to_string(info.layoutIndex), cmp, "layoutIndex");
    FactRow(out, text::kDate, HtmlUtf8(in.date));
    FactRow(out, text::kDataFrom, HtmlUtf8(in.organ.origin));
    // A comparison is only made when in.compare holds a configuration, so in.compare can be read
    // here without a test.
    if (cmp) {
        FactRow(out, text::kComparedWith, HtmlUtf8(in.compare->origin));
        std::string onlyInB;
        // These voices have no row in the stop tables, which go through A's voices, so this list
        // is the place where they show. Each is formatted first and escaped after: stop 3 gives
        // "03" and the name.
        for (const VoiceDiff& d : cmp->diff().voices)
            if (d.added())
                onlyInB += (onlyInB.empty() ? "" : ", ") +
                           HtmlText(FormatText(text::kVoiceHeadingFormat, *d.stopB, d.name.c_str()));
        if (!onlyInB.empty()) FactRow(out, text::kOnlyInB, "<mark>" + onlyInB + "</mark>");
    }
    out += "</table>\n";
    if (cmp) out += CurveKey(in.organ.origin, in.compare->origin);
}

// A parameter in the status line's units; the colour frequency also in hertz, as the line has it.
std::string ParameterValue(VoiceField field, int raw) {
    // The result is plain text; the callers escape it.
    std::string value = VoiceValueText(field, raw);
    if (field == kColorCutOff && ColorFrequency(raw) > 0)
        value = FormatText(text::kColorFreqFormat, value.c_str(), ColorFrequency(raw));
    return value;
}

std::string ParameterSpan(VoiceField f, const std::string& valueHtml) {
    return "<span class=\"p\"><b>" + std::string(VoiceFieldCaption(f)) + "</b> " + valueHtml + "</span>";
}

// The fields of the voice's type; beside B, a field that differs with B's value, and the fields
// only B's type has.
std::string Parameters(const VoiceEntry& v, const VoiceDiff* d) {
    std::string cell;
    // DiffValueHtml hands over only the number, so this makes a function that remembers which
    // field the number belongs to.
    auto shown = [](VoiceField f) { return [f](int n) { return ParameterValue(f, n); }; };
    const std::vector<VoiceField>& fields = VoiceReportFields(v.voiceType);
    for (VoiceField f : fields) {
        std::string value = HtmlText(ParameterValue(f, VoiceFieldValue(v, f)));
        if (const FieldDiff* diff = Comparison::Parameter(d, f)) value = Differs(value, DiffValueHtml(diff->b, shown(f)));
        cell += ParameterSpan(f, value);
    }
    // B's voice may have another type, with fields that A's type does not list. They follow A's
    // fields, with the dash as A's value and B's value after it. The key range's bounds are left
    // out because they have a column of their own.
    if (d)
        for (const FieldDiff& diff : d->fields)
            if (diff.parameter && *diff.parameter != kKeyRangeLow && *diff.parameter != kKeyRangeUp &&
                std::find(fields.begin(), fields.end(), *diff.parameter) == fields.end())
                cell += ParameterSpan(*diff.parameter, Differs(text::kNoValue, DiffValueHtml(diff.b, shown(*diff.parameter))));
    return cell;
}

std::string KeyRangeOf(bool has, bool known, int low, int up) {
    // The type is asked first: a voice type without a key range shows the dash, whatever is known
    // of its bounds.
    if (!has) return text::kNoKeyRange;
    if (!known) return kNotKnownText;
    // Note names are ours (ASCII); the format holds a dash of UTF-8.
    return FormatText(text::kKeyRangeFormat, VoiceValueText(kKeyRangeLow, low).c_str(),
                      VoiceValueText(kKeyRangeUp, up).c_str());
}

std::string KeyRangeText(const VoiceEntry& v, const VoiceEntry* b, const VoiceDiff* d) {
    const std::string mine = KeyRangeOf(HasKeyRange(v.voiceType), KeyRangeKnown(v), v.keyRangeLow, v.keyRangeUp);
    // One differing bound is enough to show B's whole range. It is read from the paired voice,
    // because the difference may hold only the bound that changed.
    if (!b || !(Comparison::Parameter(d, kKeyRangeLow) || Comparison::Parameter(d, kKeyRangeUp))) return mine;
    return Differs(mine, KeyRangeOf(HasKeyRange(b->voiceType), KeyRangeKnown(*b), b->keyRangeLow, b->keyRangeUp));
}

// A cell of the voice's identity, marked where B's differs.
std::string IdentityCell(const std::string& html, const VoiceDiff* d, std::string_view field,
                         std::string (*shown)(int)) {
    if (!d) return html;
    if (const FieldDiff* f = Comparison::Field(*d, field)) return Differs(html, DiffValueHtml(f->b, shown));
    return html;
}

std::string StopRow(const VoiceEntry& v, const Comparison* cmp) {
    // Null has two meanings here: no comparison, or a voice in which nothing differs. Either way
    // the row stays unmarked.
    const VoiceDiff* d = cmp ? cmp->Voice(v) : nullptr;
    const VoiceEntry* b = cmp ? cmp->PairedInB(v) : nullptr;
    std::string stop = FormatText("%02d", v.stopNumber);
    if (d && d->moved()) stop = Differs(stop, FormatText("%02d", *d->stopB));
    // Captures nothing, so it converts to the plain function pointer that IdentityCell takes.
    auto number = [](int n) { return std::to_string(n); };
    std::string name = HtmlText(FieldText(v.name));
    // A voice missing from B gets "not in B" beside its name, in place of a name from B.
    if (d && d->removed()) name = Differs(name, text::kNotInB);
    else name = IdentityCell(name, d, "name", number);
    std::string id = VoiceIdText(v.voiceIdHigh, v.voiceIdLow);
    // The ID is shown as one text made of two parts, so a difference in either part shows B's
    // complete ID, taken from the paired voice.
    if (d && b && (Comparison::Field(*d, "voiceIdHigh") || Comparison::Field(*d, "voiceIdLow")))
        id = Differs(id, VoiceIdText(b->voiceIdHigh, b->voiceIdLow));
    const std::string type = IdentityCell(std::to_string(v.voiceType), d, "voiceType", number);
    return "<tr>" + Tag("td", stop, "n") + Tag("td", name) + Tag("td", id, "n") + Tag("td", type, "n") +
           Tag("td", Parameters(v, d)) + Tag("td", KeyRangeText(v, b, d)) + "</tr>\n";
}

void StopTable(std::string& out, const Section& s, const Comparison* cmp) {
    out += "<table class=\"stops\"><thead><tr>";
    for (const char* h : {text::kStop, text::kName, text::kId, text::kType, text::kParameters, text::kKeyRange})
        out += Tag("th", h);
    out += "</tr></thead><tbody>\n";
    // Free entries get no row, just as SectionPart gives them no curves.
    for (const VoiceEntry& v : s.voices)
        if (!v.isFree()) out += StopRow(v, cmp);
    out += "</tbody></table>\n";
}

std::string Figure(const VoiceEntry& v, const VoiceEntry* b, const VoiceDiff* d, CompCurve curve) {
    const bool level = curve == CompCurve::kLevel;
    // The plot keeps a pointer to the voice's array, so `x` must be a reference to the
    // configuration's own voice; a copy would be gone before the plot is drawn.
    auto side = [level](const VoiceEntry& x) {
        const VoiceUnknowns unknown = UnknownValuesOf(x);
        return PlottedCurve{level ? &x.levelComp : &x.pitchComp, !(level ? unknown.levelComp : unknown.pitchComp)};
    };
    CurvePlot plot;
    plot.curve = curve;
    // A's compass sets the width for both curves, so a column is the same note in front and
    // behind.
    plot.columns = PlotColumns(v);
    plot.front = side(v);
    // Without a paired voice the values behind stay null and only the front curve is drawn.
    if (b) plot.behind = side(*b);
    std::string caption = level ? text::kLevelCurve : text::kPitchCurve;
    if (d && !(level ? d->levelCurve : d->pitchCurve).empty())
        caption += std::string(" <mark>") + text::kCurveDiffers + "</mark>";
    return "<figure>" + CurvePlotSvg(plot) + Tag("figcaption", caption) + "</figure>";
}

void VoiceCurves(std::string& out, const VoiceEntry& v, const Comparison* cmp) {
    const VoiceEntry* b = cmp ? cmp->PairedInB(v) : nullptr;
    const VoiceDiff* d = cmp ? cmp->Voice(v) : nullptr;
    out += "<div class=\"voice\">" +
           Tag("h3", HtmlText(FormatText(text::kVoiceHeadingFormat, v.stopNumber, FieldText(v.name).c_str()))) +
           "<div class=\"plots\">" + Figure(v, b, d, CompCurve::kLevel) + Figure(v, b, d, CompCurve::kPitch) +
           "</div></div>\n";
}

void SectionPart(std::string& out, const Section& s, int number, const Comparison* cmp) {
    out += "<section class=\"part\">\n" +
           Tag("h2", HtmlText(FormatText(text::kSectionFormat, number, FieldText(s.entry.name).c_str()))) + "\n";
    // Looked up before the table is begun, so that a section with nothing but free entries gets a
    // sentence instead of a table with only its headings. The early return has to close the
    // section element itself.
    bool any = false;
    for (const VoiceEntry& v : s.voices) any = any || !v.isFree();
    if (!any) {
        out += Tag("p", text::kNoVoices) + "\n</section>\n";
        return;
    }
    StopTable(out, s, cmp);
    for (const VoiceEntry& v : s.voices)
        if (!v.isFree()) VoiceCurves(out, v, cmp);
    out += "</section>\n";
}

// The section rows of the setup are named after the first four sections, as the Setup view
// names them.
std::array<std::string, kSetupSectionRows> RowLabels(const files::ConfigurationFile& config) {
    // With fewer sections than rows, the labels left over stay empty.
    std::array<std::string, kSetupSectionRows> rows;
    for (size_t k = 0; k < rows.size() && k < config.sections.size(); ++k)
        rows[k] = FieldText(config.sections[k].entry.name);
    return rows;
}

std::string SetupValueText(const SetupParameter& p, int value, const std::array<std::string, kSetupSectionRows>& rows) {
    // A value that has no status text is shown as its bare number. The result is not escaped yet.
    const auto line = SetupStatusText(p, value, rows);
    return line ? line->value : std::to_string(value);
}

void SetupPart(std::string& out, const files::ConfigurationFile& config, const Comparison* cmp) {
    out += "<section class=\"part\">\n" + Tag("h2", text::kSetup) + "\n";
    // A's options decide which settings are listed; B only adds its value to these rows.
    const std::vector<SetupParameter> settings = SetupParameters(config.options);
    if (settings.empty()) {
        out += Tag("p", text::kNoSetup) + "\n</section>\n";
        return;
    }
    const auto rows = RowLabels(config);
    out += "<table class=\"setup\"><thead><tr>" + Tag("th", text::kSetting) + Tag("th", text::kValue) +
           Tag("th", text::kSettingName) + "</tr></thead><tbody>\n";
    for (const SetupParameter& p : settings) {
        const auto found = config.setup.find(p);
        // A setting that the configuration does not hold is shown with its initial value.
        const int value = found != config.setup.end() ? found->second : SetupValueLimits(p).initial;
        const auto line = SetupStatusText(p, value, rows);
        std::string shown = HtmlText(SetupValueText(p, value, rows));
        // B's value is worded with the names of B's sections, since A's may be called something
        // else. If the difference has no value for B, the dash stands in its place.
        if (const SetupDiff* d = cmp ? cmp->Setup(p) : nullptr)
            shown = Differs(shown, d->b ? HtmlText(SetupValueText(p, *d->b, RowLabels(cmp->b()))) : text::kNoValue);
        // Without a status text the parameter's own name also serves as the caption.
        out += "<tr>" + Tag("td", HtmlText(line ? line->caption : SetupParameterName(p))) + Tag("td", shown) +
               Tag("td", SetupParameterName(p)) + "</tr>\n";
    }
    out += "</tbody></table>\n</section>\n";
}

}  // namespace

// The path stays unescaped here, since Facts and CurveKey escape the origin when they write it.
std::string FileOrigin(const std::string& path) { return FormatText(text::kFromFileFormat, path.c_str()); }
std::string OrganOrigin(const std::string& device) { return FormatText(text::kFromOrganFormat, device.c_str()); }

std::string ReportDate(std::time_t t) { return LocalTimeText(static_cast<int64_t>(t)); }

std::string VoicingReportHtml(const ReportInput& in) {
    // The first configuration must be set: it is read without a test. A second one whose pointer
    // is null counts as no comparison.
    const files::ConfigurationFile& config = *in.organ.config;
    std::optional<Comparison> comparison;
    // Built in place, because its maps point into its own members. It lives until the page is
    // done, as `cmp` is used by all the parts below.
    if (in.compare && in.compare->config) comparison.emplace(config, *in.compare->config);
    const Comparison* cmp = comparison ? &*comparison : nullptr;
    std::string out;
    // Room to begin with, so that the many appends seldom move the text; a longer page still grows
    // as needed.
    out.reserve(cmp ? 400 * 1024 : 256 * 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += Tag("title", HtmlText(FormatText(text::kTitleFormat, FieldText(config.info.model).c_str(),
                                            FieldText(config.info.version).c_str()))) + "\n";
    // The stylesheet goes in unescaped, because HTML does not read character references inside a
    // style element.
    out += Tag("style", kReportStyle) + "\n</head>\n<body>\n<header>\n" + Tag("h1", text::kTitle) + "\n";
    Facts(out, in, cmp);
    out += "</header>\n";
    // Sections are numbered from 1 on the page, so index 0 is headed "Section 1".
    for (size_t k = 0; k < config.sections.size(); ++k)
        SectionPart(out, config.sections[k], static_cast<int>(k + 1), cmp);
    SetupPart(out, config, cmp);
    out += "</body>\n</html>\n";
    return out;
}

files::SaveResult SaveVoicingReport(const std::string& path, const ReportInput& input) {
    // The whole page is built in memory before the file is written.
    return files::WriteFileAtomically(path, VoicingReportHtml(input));
}

}  // namespace harmovel::report
