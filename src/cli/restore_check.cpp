/*
 * Compares a configuration file with a linked organ, either to see whether the file fits it or to
 * list what differs after a restore. The full check goes from the organ's own data to the
 * sections, the voices and the settings, and carries on after a difference, so one run gathers
 * them all. Comparison writes each finding into one of the result's two lists. Text fields from
 * the file or the organ pass through TerminalText before they enter a line.
 */
#include "cli/restore_check.h"

#include <algorithm>

#include "cli/describe.h"
#include "cli/text_out.h"
#include "comm/organ_link.h"
#include "model/format.h"
#include "model/voice_fields.h"

namespace harmovel::cli {

namespace {

// Searches all sections, so a voice is found even if it sits in another section than expected.
// Free slots never match. The pointer refers into `sections` and holds only while those vectors
// are unchanged; with a duplicate address the first voice wins.
const VoiceEntry* FindByAddress(const std::vector<Section>& sections, const VoiceEntry& want) {
    for (const Section& s : sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && v.channel == want.channel && v.voiceIdHigh == want.voiceIdHigh &&
                v.voiceIdLow == want.voiceIdLow)
                return &v;
    return nullptr;
}

std::string VoiceText(const VoiceEntry& v) {
    return FormatText("stop %d \"%s\"", v.stopNumber, TerminalText(FieldText(v.name)).c_str());
}

std::string AddressText(const VoiceEntry& v) {
    return FormatText("channel %d, ID %s", v.channel, VoiceIdText(v.voiceIdHigh, v.voiceIdLow).c_str());
}

std::string Quoted(const std::string& latin1) { return "\"" + TerminalText(latin1) + "\""; }

std::string Drawn(uint8_t active) { return active ? "drawn" : "not drawn"; }

// An ID goes to the organ as 7 bits: "none" (255) is sent, and reported back, as 127.
bool SameId(uint8_t a, uint8_t b) { return (a & 0x7F) == (b & 0x7F); }

// Holds a reference to the result it fills, so the RestoreCheck must outlive it. The static
// helpers only build text; nothing is recorded until Differs or NotRestored is called.
class Comparison {
  public:
    explicit Comparison(RestoreCheck& r) : r_(r) {}
    void Differs(std::string line) { r_.differences.push_back(std::move(line)); }
    void NotRestored(std::string line) { r_.notRestored.push_back(std::move(line)); }
    // "what: X in the file, Y in the organ"
    static std::string Both(const std::string& what, const std::string& file, const std::string& organ) {
        return what + ": " + InFileAndOrgan(file, organ);
    }
    // "stop 5 "Name": field X in the file, Y in the organ"
    static std::string Field(const std::string& voice, const std::string& field, int file, int organ) {
        return voice + ": " + field + " " + InFileAndOrgan(std::to_string(file), std::to_string(organ));
    }
    static std::string InFileAndOrgan(const std::string& file, const std::string& organ) {
        return file + " in the file, " + organ + " in the organ";
    }

  private:
    RestoreCheck& r_;
};

// Texts are compared as FieldText reads them, not byte by byte. The notepad and the two IDs count
// as differences, the rest as not restorable.
void CompareOrgan(const OrganInfo& file, const OrganInfo& organ, Comparison& c) {
    auto model = [](const OrganInfo& i) {
        return FormatText("%s (layout %d)", ModelCodeText(i.layoutIndex).c_str(), i.layoutIndex);
    };
    if (file.layoutIndex != organ.layoutIndex) c.NotRestored(Comparison::Both("model", model(file), model(organ)));
    struct Text {
        const char* what;
        const char* file;
        const char* organ;
        size_t size;
    };
    // One size serves both sides, since file and organ are the same struct type with arrays of
    // equal length.
    for (const Text& t : {Text{"model name", file.model, organ.model, sizeof file.model},
                          Text{"version", file.version, organ.version, sizeof file.version},
                          Text{"release", file.releaseText, organ.releaseText, sizeof file.releaseText}}) {
        const std::string a = FieldText(t.file, t.size), b = FieldText(t.organ, t.size);
        if (a != b) c.NotRestored(Comparison::Both(t.what, Quoted(a), Quoted(b)));
    }
    if (!std::equal(std::begin(file.code), std::end(file.code), std::begin(organ.code)))
        c.NotRestored(Comparison::Both("organ code", OrganCodeText(file), OrganCodeText(organ)));
    const std::string notepad = FieldText(file.notepad), organNotepad = FieldText(organ.notepad);
    if (notepad != organNotepad) c.Differs(Comparison::Both("notepad", Quoted(notepad), Quoted(organNotepad)));
    // Compared on the low 7 bits: 255 in the file and 127 from the organ are equal and give no
    // line, while a real difference is shown with the full stored values.
    if (!SameId(file.layoutId, organ.layoutId))
        c.Differs(Comparison::Both("layout ID", std::to_string(file.layoutId), std::to_string(organ.layoutId)));
    if (!SameId(file.machineId, organ.machineId))
        c.Differs(Comparison::Both("machine ID", std::to_string(file.machineId), std::to_string(organ.machineId)));
}

// Sections are paired by position, not by number or name. With three in the file and two in the
// organ, the count is reported and the first two pairs are compared; the third gets no line of its
// own.
void CompareSections(const std::vector<Section>& file, const std::vector<Section>& organ, Comparison& c) {
    if (file.size() != organ.size())
        c.NotRestored(Comparison::Both("sections", std::to_string(file.size()), std::to_string(organ.size())));
    for (size_t k = 0; k < file.size() && k < organ.size(); ++k) {
        const SectionEntry& a = file[k].entry;
        const SectionEntry& b = organ[k].entry;
        const std::string name = FieldText(a.name), organName = FieldText(b.name);
        // Counted from 1 for the reader and named after the file's section, so index 0 reads as
        // section 1.
        const std::string what = FormatText("section %zu %s", k + 1, Quoted(name).c_str());
        if (name != organName) c.NotRestored(Comparison::Both(what + " name", Quoted(name), Quoted(organName)));
        if (a.number != b.number)
            c.NotRestored(Comparison::Both(what + " number", std::to_string(a.number), std::to_string(b.number)));
        if (a.voiceCount != b.voiceCount)
            c.NotRestored(Comparison::Both(what + " voice slots", std::to_string(a.voiceCount),
                                           std::to_string(b.voiceCount)));
    }
}

// Expects two voices already matched by address. Each line starts with the file's stop number and
// name, even where the organ's differ, so all findings about one voice read alike.
void CompareVoice(const VoiceEntry& want, const VoiceEntry& got, Comparison& c) {
    const std::string voice = VoiceText(want);
    if (FieldText(got.name) != FieldText(want.name))
        c.NotRestored(voice + ": the organ names it " + Quoted(FieldText(got.name)));
    if (got.sectionNumber != want.sectionNumber)
        c.NotRestored(Comparison::Field(voice, "section number", want.sectionNumber, got.sectionNumber));
    if (got.compass != want.compass) c.NotRestored(Comparison::Field(voice, "compass", want.compass, got.compass));
    if (got.stopNumber != want.stopNumber)
        c.Differs(Comparison::Field(voice, "stop", want.stopNumber, got.stopNumber));
    // Any nonzero value means drawn, so 1 against 127 is no difference.
    if ((got.active != 0) != (want.active != 0))
        c.Differs(voice + ": " + Comparison::InFileAndOrgan(Drawn(want.active), Drawn(got.active)));
    if (got.voiceType != want.voiceType) {
        c.NotRestored(Comparison::Field(voice, "voice type", want.voiceType, got.voiceType));
        return;  // the parameters of two types do not compare
    }
    // The types are equal from here on, so the file's type picks the fields for both sides.
    for (VoiceField f : VoiceReportFields(want.voiceType)) {
        const int a = VoiceFieldValue(want, f), b = VoiceFieldValue(got, f);
        if (a != b) c.Differs(Comparison::Field(voice, std::string(VoiceFieldName(f)), a, b));
    }
}

}  // namespace

// Only the layout and the section numbers, in their order, decide. The model name and version
// appear in the message but a difference in them alone still gives an empty result, as does a
// different voice count.
std::string OtherOrganReason(const files::ConfigurationFile& file, const OrganModel& organ) {
    const OrganInfo& a = file.info;
    const OrganInfo& b = organ.info;
    auto name = [](const OrganInfo& i) {
        std::string n = TerminalText(FieldText(i.model));
        if (i.version[0]) n += " " + TerminalText(FieldText(i.version));
        return n;
    };
    auto organText = [&](const OrganInfo& i, size_t sections) {
        return FormatText("\"%s\" (model %s, layout %d, %s)", name(i).c_str(), ModelCodeText(i.layoutIndex).c_str(),
                          i.layoutIndex, CountText(sections, "section").c_str());
    };
    // Equal sizes are established first; the loop condition then keeps the index valid for both
    // lists and stops at the first mismatch.
    bool sameSections = file.sections.size() == organ.sections.size();
    for (size_t k = 0; sameSections && k < file.sections.size(); ++k)
        sameSections = file.sections[k].entry.number == organ.sections[k].entry.number;
    if (a.layoutIndex == b.layoutIndex && sameSections) return {};
    return "the file is for " + organText(a, file.sections.size()) + ", the organ is " +
           organText(b, organ.sections.size());
}

// Changes neither side. `organSetup` should hold what the organ reported after the restore, since
// a setting absent from it is listed as a difference.
RestoreCheck CheckRestoredOrgan(const files::ConfigurationFile& file, const OrganModel& organ,
                                const SetupValueMap& organSetup) {
    RestoreCheck r;
    Comparison c(r);
    CompareOrgan(file.info, organ.info, c);
    CompareSections(file.sections, organ.sections, c);

    // First direction, from file to organ. A voice counts as checked even when the organ lacks it,
    // so voicesChecked is the number of occupied slots in the file.
    for (const Section& s : file.sections)
        for (const VoiceEntry& want : s.voices) {
            if (want.isFree()) continue;
            ++r.voicesChecked;
            if (const VoiceEntry* got = FindByAddress(organ.sections, want))
                CompareVoice(want, *got, c);
            else
                c.NotRestored(VoiceText(want) + ": not in the organ (" + AddressText(want) + ")");
        }
    // The other direction finds only voices the file lacks; those present on both sides were
    // compared above and would otherwise be listed twice.
    for (const Section& s : organ.sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && !FindByAddress(file.sections, v))
                c.NotRestored(VoiceText(v) + ": in the organ, not in the file (" + AddressText(v) + ")");

    // The file's options choose which settings are looked at. One the file holds no value for is
    // skipped and not counted, so an incomplete file gives no false differences.
    for (const SetupParameter& p : SetupParameters(file.options)) {
        auto want = file.setup.find(p);
        if (want == file.setup.end()) continue;
        ++r.settingsChecked;
        auto got = organSetup.find(p);
        // Both values are worded with the linked organ's model, so the two texts differ by the
        // value and not by the naming.
        const std::string fileLine = TerminalText(SetupLine(p, want->second, organ));
        if (got == organSetup.end())
            c.Differs("setup \"" + fileLine + "\": the organ did not report it");
        else if (got->second != want->second)
            c.Differs("setup \"" + fileLine + "\" in the file, \"" + TerminalText(SetupLine(p, got->second, organ)) +
                      "\" in the organ");
    }
    return r;
}

}  // namespace harmovel::cli
