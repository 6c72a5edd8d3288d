#include "cli/describe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <map>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/text_out.h"
#include "comm/message_text.h"
#include "model/format.h"
#include "model/layouts.h"
#include "model/setup_params.h"
#include "model/voice_fields.h"

namespace harmovel::cli {

namespace {


// A section's voices as a table: a header row and one row per named voice, each column as wide
// as its widest cell; the organ's values in the status line's units.
// Which of a voice's curves the editor knows, for the table: "level pitch", or "not known";
// with where they came from when the library gave them ("level pitch, from the library,
// 2026-11-03").
std::string CurvesText(const VoiceUnknowns& u, const library::RecalledVoice* recalled) {
    std::string known;
    if (!u.levelComp) known = "level";
    if (!u.pitchComp) known += known.empty() ? "pitch" : " pitch";
    if (known.empty()) return kNotKnownText;
    if (recalled) known += ", " + FormatText(text::kFromLibrary, library::DateText(recalled->newest()).c_str());
    return known;
}

std::vector<std::string> VoiceTable(const Section& s, const Recalled& recalled) {
    std::vector<std::string> headers = {"Stop", "Name", "ID", "Channel", "Type", "Active", "Compass"};
    for (int f = 0; f <= kKeyRangeUp; ++f) headers.emplace_back(VoiceFieldCaption(static_cast<VoiceField>(f)));
    headers.push_back("Curves");
    std::vector<std::vector<std::string>> rows;
    for (const VoiceEntry& v : s.voices) {
        if (v.isFree()) {
            rows.push_back({});
            continue;
        }
        std::vector<std::string> row = {std::to_string(v.stopNumber), FieldText(v.name),
                                        VoiceIdText(v.voiceIdHigh, v.voiceIdLow), std::to_string(v.channel),
                                        std::to_string(v.voiceType), v.active ? "on" : "off",
                                        std::to_string(v.compass)};
        // A field the voice's type does not have is shown as "-"; the key range, which the editor
        // sets and the organ never reports, has its value once the editor knows it, "--" before.
        const std::vector<VoiceField>& carried = VoiceReportFields(v.voiceType);
        const VoiceUnknowns unknown = UnknownValuesOf(v);
        for (int i = 0; i <= kKeyRangeUp; ++i) {
            const auto field = static_cast<VoiceField>(i);
            const bool keyRange = field == kKeyRangeLow || field == kKeyRangeUp;
            const bool reported = keyRange || std::find(carried.begin(), carried.end(), field) != carried.end();
            row.push_back(keyRange && unknown.keyRange ? "--"
                          : reported                   ? VoiceValueText(field, VoiceFieldValue(v, field))
                                                       : "-");
        }
        row.push_back(CurvesText(unknown, library::FindRecalled(recalled, v)));
        rows.push_back(std::move(row));
    }
    std::vector<size_t> width(headers.size());
    for (size_t c = 0; c < headers.size(); ++c) {
        width[c] = headers[c].size();
        for (const auto& row : rows)
            if (!row.empty()) width[c] = std::max(width[c], row[c].size());  // Latin-1: a byte a letter
    }
    constexpr size_t kNameColumn = 1;  // left-aligned; the numbers and values right-aligned
    auto format = [&](const std::vector<std::string>& cells) {
        std::string line = " ";
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string pad(width[c] - cells[c].size(), ' ');
            line += " " + (c == kNameColumn ? cells[c] + pad : pad + cells[c]);
        }
        return line;
    };
    std::vector<std::string> lines = {format(headers)};
    for (const auto& row : rows) lines.push_back(row.empty() ? "    -- (free)" : format(row));
    return lines;
}


// 255 stands for no ID. Only the text output translates it; the JSON writes the plain number 255.
std::string IdText(uint8_t id) { return id == 255 ? "none" : std::to_string(id); }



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
                      CountText(level, "voice").c_str(), CountText(pitch, "voice").c_str(), CountText(keyRange, "voice").c_str());
}

// A voice's values the editor does not know, as the JSON names their fields.
JsonDocument NotKnownJson(const VoiceUnknowns& u) {
    JsonDocument names = JsonDocument::array();
    for (const auto& [unknown, name] : {std::pair{u.levelComp, "levelComp"}, std::pair{u.pitchComp, "pitchComp"},
                                        std::pair{u.keyRange, "keyRange"}})
        if (unknown) names.push_back(name);
    return names;
}

// An organ text for the JSON document, whose strings are UTF-8.
std::string JsonField(const std::string& latin1) { return Latin1ToUtf8(latin1); }

}  // namespace

std::string DescribeText(const COrganLink& link, const SetupValues& setup, const Recalled& recalled) {
    return DescribeText(link.organ(), link.voiceMenu(), setup, recalled);
}

std::string DescribeJson(const COrganLink& link, const SetupValues& setup, const Recalled& recalled) {
    return DescribeJson(link.organ(), link.voiceMenu(), setup, recalled);
}

std::string DescribeText(const OrganModel* organ, const std::vector<VoiceSubmenu>& menu, const SetupValues& setup,
                         const Recalled& recalled) {
    if (!organ) return "No organ described.\n";
    const OrganInfo& info = organ->info;
    std::string out;
    // Whole lines are escaped: organ texts sit anywhere in them, our own never hold controls.
    auto line = [&](const std::string& s) { out += TerminalText(s) + "\n"; };
    line(FormatText("Model       %s", FieldText(info.model).c_str()));
    line(FormatText("Version     %s", FieldText(info.version).c_str()));
    line(FormatText("Release     %s", FieldText(info.releaseText).c_str()));
    line(FormatText("Notepad     %s", FieldText(info.notepad).c_str()));
    line(FormatText("Code        %s  (language %s, %s)", OrganCodeText(info).c_str(),
                    std::string(LanguageName(info.language())).c_str(), CountText(info.sectionCount(), "section").c_str()));
    line(FormatText("Layout      %d", info.layoutIndex));
    line(FormatText("Layout ID   %s", IdText(info.layoutId).c_str()));
    line(FormatText("Machine ID  %s", IdText(info.machineId).c_str()));
    if (const std::string notKnown = NotKnownLine(*organ); !notKnown.empty()) line(notKnown);

    for (size_t k = 0; k < organ->sections.size(); ++k) {
        const Section& s = organ->sections[k];
        line("");
        line(FormatText("Section %zu: %s (number %d, %s)", k + 1, FieldText(s.entry.name).c_str(),
                        s.entry.number, CountText(s.entry.voiceCount, "voice").c_str()));
        for (const std::string& row : VoiceTable(s, recalled)) line(row);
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

std::string DescribeJson(const OrganModel* organ, const std::vector<VoiceSubmenu>& menu, const SetupValues& setup,
                         const Recalled& recalled) {
    if (!organ) return "{}\n";
    const OrganInfo& info = organ->info;
    // The members in the order scripts read them.
    JsonDocument j;
    j["code"] = {info.code[0], info.code[1], info.code[2], info.code[3], info.code[4]};
    j["model"] = JsonField(FieldText(info.model));
    j["version"] = JsonField(FieldText(info.version));
    j["releaseText"] = JsonField(FieldText(info.releaseText));
    j["notepad"] = JsonField(FieldText(info.notepad));
    j["layoutIndex"] = info.layoutIndex;
    j["layoutId"] = info.layoutId;
    j["machineId"] = info.machineId;
    JsonDocument& sections = j["sections"] = JsonDocument::array();
    for (const Section& s : organ->sections) {
        JsonDocument section;
        section["name"] = JsonField(FieldText(s.entry.name));
        section["number"] = s.entry.number;
        section["voiceCount"] = s.entry.voiceCount;
        JsonDocument& voices = section["voices"] = JsonDocument::array();
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            JsonDocument voice;
            voice["name"] = JsonField(FieldText(v.name));
            for (const VoiceByteField& f : VoiceByteFields()) voice[std::string(f.name)] = v.*f.member;
            voice["notKnown"] = NotKnownJson(UnknownValuesOf(v));
            // The values a link took from the library, and the day of the snapshot each came from.
            JsonDocument& fromLibrary = voice["fromLibrary"] = JsonDocument::object();
            if (const library::RecalledVoice* r = library::FindRecalled(recalled, v))
                for (const auto& [taken, name] : {std::pair{r->levelComp, "levelComp"}, std::pair{r->pitchComp, "pitchComp"},
                                                  std::pair{r->keyRange, "keyRange"}})
                    if (taken != 0) fromLibrary[name] = library::DateText(taken);
            voices.push_back(std::move(voice));
        }
        sections.push_back(std::move(section));
    }
    JsonDocument& voiceMenu = j["voiceMenu"] = JsonDocument::array();
    for (const VoiceSubmenu& sub : menu) {
        JsonDocument items = JsonDocument::array();
        for (const auto& item : sub.items) items.push_back(JsonField(item.text));
        JsonDocument submenu;
        submenu["title"] = JsonField(sub.title);
        submenu["items"] = std::move(items);
        voiceMenu.push_back(std::move(submenu));
    }
    // Keyed by the setting's name, the same for every model.
    JsonDocument& setupValues = j["setup"] = JsonDocument::object();
    for (const auto& [setting, value] : setup.values) setupValues[JsonField(SetupParameterName(setting))] = value;
    return JsonText(j) + "\n";
}

int RunDescribe(const CommonOptions& options) {
    CliSession session(options);
    if (int rc = session.Link(); rc != kExitOk) return rc;
    session.port().Close();
    const Recalled& recalled = session.library().recalled();
    const std::string text = options.json ? DescribeJson(session.link(), session.setup(), recalled)
                                          : DescribeText(session.link(), session.setup(), recalled);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
}

}  // namespace harmovel::cli
