#include "cli/describe.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <map>

#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/text_out.h"
#include "model/format.h"
#include "model/layouts.h"
#include "model/setup_params.h"

namespace harmovel::cli {

namespace {

struct NamedField {
    const char* name;
    uint8_t VoiceEntry::*field;
};

// The parameter fields of a voice record in record order, which is VoiceField's order.
constexpr NamedField kParameterFields[] = {
    {"volume", &VoiceEntry::volume},           {"attack", &VoiceEntry::attack},
    {"release", &VoiceEntry::release},         {"pan", &VoiceEntry::pan},
    {"windchest", &VoiceEntry::windchest},     {"routerWidth", &VoiceEntry::routerWidth},
    {"routerCenter", &VoiceEntry::routerCenter}, {"highRescale", &VoiceEntry::highRescale},
    {"lowRescale", &VoiceEntry::lowRescale},   {"colorGain", &VoiceEntry::colorGain},
    {"colorCutOff", &VoiceEntry::colorCutOff}, {"noise", &VoiceEntry::noise},
    {"detune", &VoiceEntry::detune},           {"harmonicBase", &VoiceEntry::harmonicBase},
    {"ranks", &VoiceEntry::ranks},             {"frequencySkew", &VoiceEntry::frequencySkew},
    {"keyRangeLow", &VoiceEntry::keyRangeLow}, {"keyRangeUp", &VoiceEntry::keyRangeUp},
};

static_assert(std::size(kParameterFields) == kKeyRangeUp + 1);

std::string CodeText(const OrganInfo& info) {
    return FormatText("%d.%d.%d.%d.%d", info.code[0], info.code[1], info.code[2], info.code[3], info.code[4]);
}

std::string IdText(uint8_t id) { return id == 255 ? "none" : std::to_string(id); }

// "1 section", "4 sections".
std::string Count(int n, const char* what) { return FormatText("%d %s%s", n, what, n == 1 ? "" : "s"); }

// Which of a voice's curves the editor knows, for the table: "level pitch", or "not known".
std::string CurvesText(const VoiceUnknowns& u) {
    std::string known;
    if (!u.levelComp) known = "level";
    if (!u.pitchComp) known += known.empty() ? "pitch" : " pitch";
    return known.empty() ? kNotKnownText : known;
}

// The values of the organ the editor does not know, in words; empty when it knows them all.
std::string NotKnownLine(const OrganModel& organ) {
    int level = 0, pitch = 0, keyRange = 0;
    for (const Section& s : organ.sections)
        for (const VoiceEntry& v : s.voices) {
            const VoiceUnknowns u = UnknownValuesOf(v);
            level += u.levelComp;
            pitch += u.pitchComp;
            keyRange += u.keyRange;
        }
    if (level + pitch + keyRange == 0) return {};
    return FormatText("Not known   the level curves of %s, the pitch curves of %s and the key ranges of %s: the "
                      "organ keeps its own",
                      Count(level, "voice").c_str(), Count(pitch, "voice").c_str(), Count(keyRange, "voice").c_str());
}

// A voice's values the editor does not know, as the JSON names their fields.
std::string NotKnownJson(const VoiceUnknowns& u) {
    std::string j;
    for (const auto& [unknown, name] : {std::pair{u.levelComp, "\"levelComp\""}, std::pair{u.pitchComp, "\"pitchComp\""},
                                        std::pair{u.keyRange, "\"keyRange\""}})
        if (unknown) j += (j.empty() ? "" : ",") + std::string(name);
    return "[" + j + "]";
}

}  // namespace

const char* VoiceFieldName(VoiceField field) {
    return field < std::size(kParameterFields) ? kParameterFields[field].name : "?";
}

// The setup line as the status line describes the setting; the section rows are named after
// the organ's first four sections, as the Setup view names them.
std::string SetupLine(const SetupParameter& setting, int value, const OrganModel& organ) {
    std::array<std::string, 4> rows;
    for (size_t k = 0; k < rows.size() && k < organ.sections.size(); ++k)
        rows[k] = FieldText(organ.sections[k].entry.name);
    auto text = SetupStatusText(setting, value, rows);
    if (!text) return FormatText("%s: %d", SetupParameterName(setting).c_str(), value);
    std::string line = text->caption;
    if (!text->value.empty()) line += "  " + text->value;
    return line;
}


std::string DescribeText(const COrganLink& link, const SetupValues& setup) {
    return DescribeText(link.organ(), link.voiceMenu(), setup);
}

std::string DescribeJson(const COrganLink& link, const SetupValues& setup) {
    return DescribeJson(link.organ(), link.voiceMenu(), setup);
}

std::string DescribeText(const OrganModel* organ, const std::vector<VoiceSubmenu>& menu, const SetupValues& setup) {
    if (!organ) return "No organ described.\n";
    const OrganInfo& info = organ->info;
    std::string out;
    // Whole lines are escaped: organ texts sit anywhere in them, our own never hold controls.
    auto line = [&](const std::string& s) { out += TerminalText(s) + "\n"; };
    line(FormatText("Model       %s", FieldText(info.model).c_str()));
    line(FormatText("Version     %s", FieldText(info.version).c_str()));
    line(FormatText("Release     %s", FieldText(info.releaseText).c_str()));
    line(FormatText("Notepad     %s", FieldText(info.notepad).c_str()));
    line(FormatText("Code        %s  (language %s, %s)", CodeText(info).c_str(),
                    std::string(LanguageName(info.code[3])).c_str(), Count(info.code[4], "section").c_str()));
    line(FormatText("Layout      %d", info.layoutIndex));
    line(FormatText("Layout ID   %s", IdText(info.layoutId).c_str()));
    line(FormatText("Machine ID  %s", IdText(info.machineId).c_str()));
    if (const std::string notKnown = NotKnownLine(*organ); !notKnown.empty()) line(notKnown);

    for (size_t k = 0; k < organ->sections.size(); ++k) {
        const Section& s = organ->sections[k];
        line("");
        line(FormatText("Section %zu: %s (number %d, %s)", k + 1, FieldText(s.entry.name).c_str(),
                        s.entry.number, Count(s.entry.voiceCount, "voice").c_str()));
        line("  stop name                 ID   ch type on comp  vol att rel pan wch  rw  rc  hi  lo  cg  cf"
             "  no  de  hb  ra  fs  kl  ku curves");
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) {
                line("    -- (free)");
                continue;
            }
            std::string row = FormatText("  %4d %-19s %s %3d %4d %2d %4d ", v.stopNumber, FieldText(v.name).c_str(),
                                         VoiceIdText(v.voiceIdHigh, v.voiceIdLow).c_str(), v.channel, v.voiceType,
                                         v.active, v.compass);
            const VoiceUnknowns unknown = UnknownValuesOf(v);
            for (const auto& f : kParameterFields) {
                const bool keyRange = f.field == &VoiceEntry::keyRangeLow || f.field == &VoiceEntry::keyRangeUp;
                row += keyRange && unknown.keyRange ? std::string("  --") : FormatText(" %3d", v.*f.field);
            }
            line(row + " " + CurvesText(unknown));
        }
    }

    if (!menu.empty()) {
        line("");
        line("Voice menu");
        for (const auto& sub : menu) {
            std::string items;
            for (const auto& item : sub.items) items += (items.empty() ? "" : ", ") + item.text;
            line(FormatText("  %s: %s", sub.title.c_str(), items.c_str()));
        }
    }

    if (!setup.values.empty()) {
        line("");
        line("Setup");
        for (const auto& [setting, value] : setup.values) line("  " + SetupLine(setting, value, *organ));
    }
    return out;
}

std::string DescribeJson(const OrganModel* organ, const std::vector<VoiceSubmenu>& menu, const SetupValues& setup) {
    if (!organ) return "{}\n";
    const OrganInfo& info = organ->info;
    std::string j = "{";
    j += "\"code\":[" + FormatText("%d,%d,%d,%d,%d", info.code[0], info.code[1], info.code[2], info.code[3],
                                   info.code[4]) + "]";
    j += ",\"model\":" + JsonString(FieldText(info.model));
    j += ",\"version\":" + JsonString(FieldText(info.version));
    j += ",\"releaseText\":" + JsonString(FieldText(info.releaseText));
    j += ",\"notepad\":" + JsonString(FieldText(info.notepad));
    j += FormatText(",\"layoutIndex\":%d,\"layoutId\":%d,\"machineId\":%d", info.layoutIndex, info.layoutId,
                    info.machineId);
    j += ",\"sections\":[";
    for (size_t k = 0; k < organ->sections.size(); ++k) {
        const Section& s = organ->sections[k];
        if (k) j += ",";
        j += "{\"name\":" + JsonString(FieldText(s.entry.name));
        j += FormatText(",\"number\":%d,\"voiceCount\":%d,\"voices\":[", s.entry.number, s.entry.voiceCount);
        bool first = true;
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            if (!first) j += ",";
            first = false;
            j += "{\"name\":" + JsonString(FieldText(v.name));
            j += FormatText(",\"voiceIdHigh\":%d,\"voiceIdLow\":%d,\"sectionNumber\":%d,\"channel\":%d,"
                            "\"stopNumber\":%d,\"voiceType\":%d,\"active\":%d,\"compass\":%d",
                            v.voiceIdHigh, v.voiceIdLow, v.sectionNumber, v.channel, v.stopNumber, v.voiceType,
                            v.active, v.compass);
            for (const auto& f : kParameterFields) j += FormatText(",\"%s\":%d", f.name, v.*f.field);
            j += ",\"notKnown\":" + NotKnownJson(UnknownValuesOf(v));
            j += "}";
        }
        j += "]}";
    }
    j += "],\"voiceMenu\":[";
    for (size_t i = 0; i < menu.size(); ++i) {
        if (i) j += ",";
        j += "{\"title\":" + JsonString(menu[i].title) + ",\"items\":[";
        for (size_t n = 0; n < menu[i].items.size(); ++n) j += (n ? "," : "") + JsonString(menu[i].items[n].text);
        j += "]}";
    }
    // Keyed by the setting's name, the same for every model.
    j += "],\"setup\":{";
    bool first = true;
    for (const auto& [setting, value] : setup.values) {
        j += FormatText("%s%s:%d", first ? "" : ",", JsonString(SetupParameterName(setting)).c_str(), value);
        first = false;
    }
    j += "}}\n";
    return j;
}

int RunDescribe(const CommonOptions& options) {
    CliSession session(options);
    if (int rc = session.Link(); rc != kExitOk) return rc;
    session.port().Close();
    const std::string text = options.json ? DescribeJson(session.link(), session.setup())
                                          : DescribeText(session.link(), session.setup());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

}  // namespace harmovel::cli
