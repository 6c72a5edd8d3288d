#include "report/voicing_report.h"

#include <array>

#include "model/format.h"
#include "model/setup_params.h"
#include "model/voice_fields.h"
#include "report/curve_plot.h"
#include "report/html_text.h"
#include "report/report_style.h"
#include "report/report_texts.h"

namespace harmovel::report {

namespace {

std::string IdText(uint8_t id) { return id == 255 ? text::kNoId : std::to_string(id); }

// A cell or heading of our own text (ASCII) around organ texts that are escaped already.
std::string Tag(const char* tag, const std::string& html, const char* cls = nullptr) {
    std::string open = cls ? FormatText("<%s class=\"%s\">", tag, cls) : FormatText("<%s>", tag);
    return open + html + FormatText("</%s>", tag);
}

void FactRow(std::string& out, const char* caption, const std::string& html) {
    out += "<tr>" + Tag("th", caption) + Tag("td", html) + "</tr>\n";
}

void Facts(std::string& out, const ReportInput& in) {
    const OrganInfo& info = in.organ.config->info;
    out += "<table class=\"facts\">\n";
    FactRow(out, text::kModel, HtmlText(FieldText(info.model)));
    FactRow(out, text::kVersion, HtmlText(FieldText(info.version)));
    FactRow(out, text::kRelease, HtmlText(FieldText(info.releaseText)));
    FactRow(out, text::kNotepad, HtmlText(FieldText(info.notepad)));
    FactRow(out, text::kMachineId, IdText(info.machineId));
    FactRow(out, text::kLayout, FormatText("%d", info.layoutIndex));
    FactRow(out, text::kDate, HtmlUtf8(in.date));
    FactRow(out, text::kDataFrom, HtmlUtf8(in.organ.origin));
    out += "</table>\n";
}

// A parameter in the status line's units; the colour frequency also in hertz, as the line has it.
std::string ParameterValue(VoiceField field, int raw) {
    std::string value = VoiceValueText(field, raw);
    if (field == kColorCutOff && ColorFrequency(raw) > 0)
        value = FormatText(text::kColorFreqFormat, value.c_str(), ColorFrequency(raw));
    return value;
}

std::string Parameters(const VoiceEntry& v) {
    std::string cell;
    for (VoiceField f : VoiceReportFields(v.voiceType))
        cell += "<span class=\"p\"><b>" + std::string(VoiceFieldCaption(f)) + "</b> " +
                HtmlText(ParameterValue(f, VoiceFieldValue(v, f))) + "</span>";
    return cell;
}

std::string KeyRangeText(const VoiceEntry& v) {
    if (!HasKeyRange(v.voiceType)) return text::kNoKeyRange;
    if (!KeyRangeKnown(v)) return kNotKnownText;
    // Note names are ours (ASCII); the format holds a dash of UTF-8.
    return FormatText(text::kKeyRangeFormat, VoiceValueText(kKeyRangeLow, v.keyRangeLow).c_str(),
                      VoiceValueText(kKeyRangeUp, v.keyRangeUp).c_str());
}

void StopTable(std::string& out, const Section& s) {
    out += "<table class=\"stops\"><thead><tr>";
    for (const char* h : {text::kStop, text::kName, text::kId, text::kType, text::kParameters, text::kKeyRange})
        out += Tag("th", h);
    out += "</tr></thead><tbody>\n";
    for (const VoiceEntry& v : s.voices) {
        if (v.isFree()) continue;
        out += "<tr>" + Tag("td", FormatText("%02d", v.stopNumber), "n") + Tag("td", HtmlText(FieldText(v.name))) +
               Tag("td", VoiceIdText(v.voiceIdHigh, v.voiceIdLow), "n") + Tag("td", std::to_string(v.voiceType), "n") +
               Tag("td", Parameters(v)) + Tag("td", KeyRangeText(v)) + "</tr>\n";
    }
    out += "</tbody></table>\n";
}

std::string Figure(const VoiceEntry& v, CompCurve curve) {
    CurvePlot plot;
    plot.curve = curve;
    plot.columns = PlotColumns(v);
    const VoiceUnknowns unknown = UnknownValuesOf(v);
    const bool level = curve == CompCurve::kLevel;
    plot.front = {level ? &v.levelComp : &v.pitchComp, !(level ? unknown.levelComp : unknown.pitchComp)};
    return "<figure>" + CurvePlotSvg(plot) + Tag("figcaption", level ? text::kLevelCurve : text::kPitchCurve) +
           "</figure>";
}

void VoiceCurves(std::string& out, const VoiceEntry& v) {
    out += "<div class=\"voice\">" +
           Tag("h3", HtmlText(FormatText(text::kVoiceHeadingFormat, v.stopNumber, FieldText(v.name).c_str()))) +
           "<div class=\"plots\">" + Figure(v, CompCurve::kLevel) + Figure(v, CompCurve::kPitch) + "</div></div>\n";
}

void SectionPart(std::string& out, const Section& s, int number) {
    out += "<section class=\"part\">\n" +
           Tag("h2", HtmlText(FormatText(text::kSectionFormat, number, FieldText(s.entry.name).c_str()))) + "\n";
    bool any = false;
    for (const VoiceEntry& v : s.voices) any = any || !v.isFree();
    if (!any) {
        out += Tag("p", text::kNoVoices) + "\n</section>\n";
        return;
    }
    StopTable(out, s);
    for (const VoiceEntry& v : s.voices)
        if (!v.isFree()) VoiceCurves(out, v);
    out += "</section>\n";
}

void SetupPart(std::string& out, const files::ConfigurationFile& config) {
    out += "<section class=\"part\">\n" + Tag("h2", text::kSetup) + "\n";
    const std::vector<SetupParameter> settings = SetupParameters(config.options);
    if (settings.empty()) {
        out += Tag("p", text::kNoSetup) + "\n</section>\n";
        return;
    }
    // The section rows are named after the first four sections, as the Setup view names them.
    std::array<std::string, kSetupSectionRows> rows;
    for (size_t k = 0; k < rows.size() && k < config.sections.size(); ++k)
        rows[k] = FieldText(config.sections[k].entry.name);
    out += "<table class=\"setup\"><thead><tr>" + Tag("th", text::kSetting) + Tag("th", text::kValue) +
           Tag("th", text::kSettingName) + "</tr></thead><tbody>\n";
    for (const SetupParameter& p : settings) {
        const auto found = config.setup.find(p);
        const int value = found != config.setup.end() ? found->second : SetupValueLimits(p).initial;
        const auto line = SetupStatusText(p, value, rows);
        out += "<tr>" + Tag("td", HtmlText(line ? line->caption : SetupParameterName(p))) +
               Tag("td", HtmlText(line ? line->value : std::to_string(value))) +
               Tag("td", SetupParameterName(p)) + "</tr>\n";
    }
    out += "</tbody></table>\n</section>\n";
}

}  // namespace

std::string FileOrigin(const std::string& path) { return FormatText(text::kFromFileFormat, path.c_str()); }
std::string OrganOrigin(const std::string& device) { return FormatText(text::kFromOrganFormat, device.c_str()); }

std::string ReportDate(std::time_t t) {
    char buffer[32] = {};
    if (const std::tm* local = std::localtime(&t)) std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", local);
    return buffer;
}

std::string VoicingReportHtml(const ReportInput& in) {
    const files::ConfigurationFile& config = *in.organ.config;
    std::string out;
    out.reserve(200 * 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += Tag("title", HtmlText(FormatText(text::kTitleFormat, FieldText(config.info.model).c_str(),
                                            FieldText(config.info.version).c_str()))) + "\n";
    out += Tag("style", kReportStyle) + "\n</head>\n<body>\n<header>\n" + Tag("h1", text::kTitle) + "\n";
    Facts(out, in);
    out += "</header>\n";
    for (size_t k = 0; k < config.sections.size(); ++k)
        SectionPart(out, config.sections[k], static_cast<int>(k + 1));
    SetupPart(out, config);
    out += "</body>\n</html>\n";
    return out;
}

files::SaveResult SaveVoicingReport(const std::string& path, const ReportInput& input) {
    return files::WriteFileAtomically(path, VoicingReportHtml(input));
}

}  // namespace harmovel::report
