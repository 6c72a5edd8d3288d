// kyl: the configuration file reader, and what opening a file offline makes of it.
//
// Input: the bytes of a configuration file (.kyl).
// Checked: a file that is read writes again byte for byte; its counts agree with its records
// and its options block (one setup value per setting the block calls for, each a MIDI data
// byte); every named voice holds only data bytes and a channel below the organ's global one;
// the model made from it maps each section's number to its index and finds each named voice by
// its address; the voice selected after opening is a named one; the parameter table has one
// line per named voice. A refused file gives its reason.
// Outcome: the file's layout, sections, voices and setup values, or "rejected: " and why.
#include <algorithm>
#include <cstddef>
#include <string>

#include "files/config_file.h"
#include "files/parameter_export.h"
#include "fuzz/harness/fuzz_target.h"
#include "model/layouts.h"
#include "model/setup_params.h"

namespace harmovel::fuzz {
namespace {

constexpr int kGlobalChannel = 15;  // 20 + F addresses the whole organ

bool Data(uint8_t b) { return b < 0x80; }

void CheckVoice(const VoiceEntry& v) {
    HV_FUZZ_CHECK(v.channel < kGlobalChannel);
    HV_FUZZ_CHECK(Data(v.voiceIdHigh) && Data(v.voiceIdLow));
    for (int c = 0; c < kCompColumns; ++c) HV_FUZZ_CHECK(Data(v.levelComp[c]) && Data(v.pitchComp[c]));
    VoiceEntry copy = v;
    for (int f = kVolume; f <= kKeyRangeUp; ++f) HV_FUZZ_CHECK(Data(VoiceFieldRef(copy, static_cast<VoiceField>(f))));
}

void CheckModel(const files::ConfigurationFile& c) {
    OrganModel m = files::ModelOf(c);
    HV_FUZZ_CHECK(static_cast<size_t>(m.info.sectionCount()) == m.sections.size());
    size_t named = 0;
    for (size_t k = 0; k < m.sections.size(); ++k) {
        HV_FUZZ_CHECK(m.sectionMap.lookup(m.sections[k].entry.number) == k);
        for (const VoiceEntry& v : m.sections[k].voices) {
            if (v.isFree()) continue;
            ++named;
            const VoiceEntry* found = m.findByAddress(v.channel, v.voiceIdHigh, v.voiceIdLow);
            HV_FUZZ_CHECK(found != nullptr);
            HV_FUZZ_CHECK(found->channel == v.channel && found->voiceId() == v.voiceId());
        }
    }
    if (auto at = files::InitialVoiceAfterOpen(c)) {
        HV_FUZZ_CHECK(at->section < c.sections.size() && at->index < c.sections[at->section].voices.size());
        HV_FUZZ_CHECK(!c.sections[at->section].voices[at->index].isFree());
    } else {
        HV_FUZZ_CHECK(named == 0);
    }
    const std::string table = files::BuildParameterExport(&m);
    size_t lines = 0;
    for (size_t at = 0; (at = table.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    HV_FUZZ_CHECK(lines == named + 1);
    HV_FUZZ_CHECK(std::count(table.begin(), table.end(), '\n') == static_cast<long>(lines));
}

void Run(Input in) {
    std::string why;
    const auto c = files::ParseConfiguration(in, &why);
    if (!c) {
        HV_FUZZ_CHECK(!why.empty());
        return;
    }
    HV_FUZZ_CHECK(IsValidLayoutIndex(c->info.layoutIndex));
    HV_FUZZ_CHECK(c->sections.size() == static_cast<size_t>(c->info.sectionCount()));
    HV_FUZZ_CHECK(c->sections.size() <= GetModelLayout(c->info.layoutIndex).sectionCount);
    for (const Section& s : c->sections) {
        HV_FUZZ_CHECK(s.voices.size() == s.entry.voiceCount);
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree()) CheckVoice(v);
    }
    const auto settings = SetupParameters(c->options);
    HV_FUZZ_CHECK(c->setup.size() == settings.size());
    for (const SetupParameter& p : settings) {
        auto it = c->setup.find(p);
        HV_FUZZ_CHECK(it != c->setup.end() && it->second >= 0 && it->second < 0x80);
    }
    const files::Bytes again = files::SerializeConfiguration(*c);
    HV_FUZZ_CHECK(std::equal(again.begin(), again.end(), in.begin(), in.end()));
    CheckModel(*c);
}

std::string Outcome(Input in) {
    std::string why;
    const auto c = files::ParseConfiguration(in, &why);
    if (!c) return "rejected: " + why;
    size_t records = 0, named = 0;
    for (const Section& s : c->sections) {
        records += s.voices.size();
        for (const VoiceEntry& v : s.voices) named += !v.isFree();
    }
    const bool ownOptions =
        !std::equal(std::begin(c->options.bytes), std::end(c->options.bytes),
                    std::begin(GetModelLayout(c->info.layoutIndex).options.bytes));
    std::string out = "layout " + std::to_string(c->info.layoutIndex) + ", " + std::to_string(c->sections.size()) +
                      " sections, " + std::to_string(records) + " voice records (" + std::to_string(named) +
                      " named), " + std::to_string(c->setup.size()) + " setup values" +
                      (ownOptions ? ", its own options block" : "");
    if (auto at = files::InitialVoiceAfterOpen(*c))
        out += "\nselected after opening: stop " +
               std::to_string(c->sections[at->section].voices[at->index].stopNumber) + " of section " +
               std::to_string(at->section + 1);
    return out;
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("kyl", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
