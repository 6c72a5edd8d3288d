/*
 * Renders a finished comparison in two forms. DiffText puts DiffLines between a line naming both
 * sides and a closing verdict, while DiffJson walks the same voice, setup and organ lists into one
 * object. DiffPlaces supplies the number in that verdict, so what it counts has to stay in step
 * with what DiffLines prints. The functions keep no state between calls and leave writing the
 * result to the caller.
 */
#include "cli/diff_out.h"

#include "cli/cli_texts.h"
#include "cli/describe.h"
#include "cli/text_out.h"
#include "model/format.h"
#include "model/setup_params.h"

namespace harmovel::cli {

namespace {

// A value for the JSON: the bytes as the records hold them, as describe and show give them (the
// text gives the status line's units).
JsonDocument ValueJson(const DiffValue& v) {
    // A value that is neither number nor string becomes null, so a script can tell it from 0 or an
    // empty string. Strings are converted because JSON text has to be UTF-8.
    if (const int* n = std::get_if<int>(&v)) return *n;
    if (const std::string* s = std::get_if<std::string>(&v)) return Latin1ToUtf8(*s);
    return nullptr;
}

template <typename T>
JsonDocument OptionalJson(const std::optional<T>& v) {
    // Both arms are built as JsonDocument because the conditional operator needs one common type
    // for a value and nullptr.
    return v ? JsonDocument(*v) : JsonDocument(nullptr);
}

std::string TrimmedNote(int note) {
    // Trailing blanks would show up in the JSON and before the text's separators: a name "C "
    // comes back as "C". The empty test keeps back() off an empty string.
    std::string name(NoteName(note));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Gives the columns as stored, without the neutral offset that CurveText subtracts. No differing
// columns give an empty array, not null.
JsonDocument CurveJson(const std::vector<CurveColumnDiff>& columns) {
    JsonDocument out = JsonDocument::array();
    for (const CurveColumnDiff& c : columns) {
        JsonDocument column;
        column["note"] = TrimmedNote(c.note);
        column["a"] = OptionalJson(c.a);
        column["b"] = OptionalJson(c.b);
        out.push_back(std::move(column));
    }
    return out;
}

// A voice field's value as the status line shows it; a side that does not know it says so.
std::string ShownFieldText(const FieldDiff& f, const DiffValue& v) {
    // A field without a parameter has no status-line unit to convert to, so its number is printed
    // plainly.
    if (const int* n = std::get_if<int>(&v)) return f.parameter ? VoiceValueText(*f.parameter, *n) : std::to_string(*n);
    if (const std::string* s = std::get_if<std::string>(&v)) return "\"" + TerminalText(*s) + "\"";
    return kNotKnownText;
}

// For organ fields, which have no parameter units: numbers stay as they are and a missing value is
// a dash.
std::string ValueText(const DiffValue& v) {
    if (const int* n = std::get_if<int>(&v)) return std::to_string(*n);
    if (const std::string* s = std::get_if<std::string>(&v)) return "\"" + TerminalText(*s) + "\"";
    return "-";
}

std::string CurveText(bool level, const std::optional<int>& v) {
    if (!v) return kNotKnownText;
    // Stored columns are centred on kNeutralComp, and the text functions take the signed distance
    // from it: a column equal to kNeutralComp is passed as 0, one step higher as 1.
    return level ? LevelCompText(*v - kNeutralComp) : PitchCompText(*v - kNeutralComp);
}

}  // namespace

// RunPush subtracts the count of the unsent differences from the count of the whole, so a
// difference must weigh the same in both.
size_t DiffPlaces(const ConfigDiff& diff) {
    size_t n = diff.setup.size() + diff.organ.size();
    // A voice on one side counts once, however many fields it has. Otherwise two fields, three
    // level columns and a move make 2 + 3 + 0 + 1 = 6.
    for (const VoiceDiff& v : diff.voices)
        n += v.added() || v.removed() ? 1 : v.fields.size() + v.levelCurve.size() + v.pitchCurve.size() + v.moved();
    return n;
}

std::string DiffJson(const ConfigDiff& diff) {
    JsonDocument j;
    j["equal"] = diff.equal();
    // The reference points into j, so this array is filled completely before the next key is added
    // to j.
    JsonDocument& voices = j["voices"] = JsonDocument::array();
    for (const VoiceDiff& v : diff.voices) {
        JsonDocument voice;
        voice["stop"] = v.stop();
        voice["name"] = Latin1ToUtf8(v.name);
        JsonDocument& fields = voice["fields"] = JsonDocument::array();
        for (const FieldDiff& f : v.fields) {
            JsonDocument field;
            field["field"] = std::string(f.field);
            field["a"] = ValueJson(f.a);
            field["b"] = ValueJson(f.b);
            fields.push_back(std::move(field));
        }
        voice["levelCurve"] = CurveJson(v.levelCurve);
        voice["pitchCurve"] = CurveJson(v.pitchCurve);
        // Both stops are tested before they are read, so a voice with a stop on one side only gets
        // null here.
        if (v.stopA && v.stopB && v.moved())
            voice["moved"] = {{"a", *v.stopA}, {"b", *v.stopB}};
        else
            voice["moved"] = nullptr;
        voices.push_back(std::move(voice));
    }
    JsonDocument& setup = j["setup"] = JsonDocument::array();
    for (const SetupDiff& s : diff.setup) {
        JsonDocument setting;
        setting["parameter"] = SetupParameterName(s.parameter);
        setting["a"] = OptionalJson(s.a);
        setting["b"] = OptionalJson(s.b);
        setup.push_back(std::move(setting));
    }
    JsonDocument& organ = j["organ"] = JsonDocument::array();
    for (const OrganFieldDiff& o : diff.organ) {
        JsonDocument field;
        field["field"] = o.field;
        field["a"] = ValueJson(o.a);
        field["b"] = ValueJson(o.b);
        organ.push_back(std::move(field));
    }
    return JsonText(j) + "\n";
}

std::string DiffText(const ConfigDiff& diff, const std::string& sideA, const std::string& sideB,
                     const OrganModel& organ) {
    return FormatText(text::kDiffSides, sideA.c_str(), sideB.c_str()) + DiffLines(diff, organ) +
           (diff.equal() ? std::string(text::kDiffSame)
                         : FormatText(text::kDiffCount, CountText(DiffPlaces(diff), "place").c_str()));
}

std::string DiffLines(const ConfigDiff& diff, const OrganModel& organ) {
    std::string out;
    auto both = [&out](const std::string& what, const std::string& a, const std::string& b) {
        out += FormatText(text::kDiffInBoth, what.c_str(), a.c_str(), b.c_str());
    };
    for (const VoiceDiff& v : diff.voices) {
        const std::string voice = FormatText(text::kDiffVoice, v.stop(), TerminalText(v.name).c_str());
        // A one-sided voice gets a single line and skips its fields, which matches the single
        // place DiffPlaces counts for it.
        if (v.added() || v.removed()) {
            out += FormatText(text::kDiffOnlyIn, voice.c_str(), v.added() ? "B" : "A");
            continue;
        }
        out += voice + "\n";
        // One-sided voices have left the loop by now, so the stops are read without a further
        // test.
        if (v.moved()) both(text::kDiffMoved, std::to_string(*v.stopA), std::to_string(*v.stopB));
        for (const FieldDiff& f : v.fields) both(std::string(f.field), ShownFieldText(f, f.a), ShownFieldText(f, f.b));
        for (const CurveColumnDiff& c : v.levelCurve)
            both(FormatText(text::kDiffLevelCurve, TrimmedNote(c.note).c_str()), CurveText(true, c.a), CurveText(true, c.b));
        for (const CurveColumnDiff& c : v.pitchCurve)
            both(FormatText(text::kDiffPitchCurve, TrimmedNote(c.note).c_str()), CurveText(false, c.a), CurveText(false, c.b));
    }
    if (!diff.setup.empty()) out += std::string(text::kDiffSetup) + "\n";
    for (const SetupDiff& s : diff.setup) {
        // The organ is needed here because SetupLine turns a parameter and its value into display
        // text.
        auto line = [&](const std::optional<int>& v) {
            return v ? "\"" + TerminalText(SetupLine(s.parameter, *v, organ)) + "\"" : std::string("-");
        };
        both(SetupParameterName(s.parameter), line(s.a), line(s.b));
    }
    if (!diff.organ.empty()) out += std::string(text::kDiffOrgan) + "\n";
    for (const OrganFieldDiff& o : diff.organ) both(o.field, ValueText(o.a), ValueText(o.b));
    return out;
}

}  // namespace harmovel::cli
