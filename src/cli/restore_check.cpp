/*
 * Compares a configuration file with the organ's reported state and collects one readable line per
 * difference. The check runs both ways for voices: the first pass looks up each file voice in the
 * organ and compares its contents, the second finds organ voices the file lacks. A voice moved
 * from channel 2 to 3 therefore gives two lines, one from each pass. Setup values are compared
 * only from the file's side.
 */
#include "cli/restore_check.h"

#include "cli/describe.h"
#include "cli/text_out.h"
#include "model/format.h"

namespace harmovel::cli {

namespace {

// Returns the first match, or null. The pointer leads into `sections`, so it holds only while
// those vectors stay unchanged.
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

}  // namespace

RestoreCheck CheckRestoredOrgan(const files::ConfigurationFile& file, const OrganModel& organ,
                                const SetupValueMap& organSetup) {
    RestoreCheck r;
    auto differ = [&r](std::string line) { r.differences.push_back(std::move(line)); };
    if (file.info.layoutIndex != organ.info.layoutIndex)
        differ(FormatText("the organ has layout %d, the file layout %d", organ.info.layoutIndex,
                          file.info.layoutIndex));

    VoiceEntry fileVoice{}, organVoice{};
    for (const Section& s : file.sections)
        for (const VoiceEntry& want : s.voices) {
            if (want.isFree()) continue;
            // Counted before the lookup, so voices missing from the organ are included.
            ++r.voicesChecked;
            const VoiceEntry* got = FindByAddress(organ.sections, want);
            if (!got) {
                differ(VoiceText(want) + ": not in the organ (" + AddressText(want) + ")");
                continue;
            }
            if (FieldText(got->name) != FieldText(want.name))
                differ(VoiceText(want) + ": the organ names it \"" + TerminalText(FieldText(got->name)) + "\"");
            if (got->voiceType != want.voiceType) {
                differ(VoiceText(want) + FormatText(": voice type %d in the file, %d in the organ", want.voiceType,
                                                    got->voiceType));
                // The type selects which fields are compared below, so with different types a
                // field comparison would mean nothing. A different name does not stop the
                // comparison.
                continue;
            }
            // Copies that are not const, for VoiceFieldRef; the file and the organ model stay
            // untouched.
            fileVoice = want;
            organVoice = *got;
            for (VoiceField f : VoiceReportFields(want.voiceType)) {
                const int a = VoiceFieldRef(fileVoice, f), b = VoiceFieldRef(organVoice, f);
                if (a != b)
                    differ(VoiceText(want) + FormatText(": %s %d in the file, %d in the organ", VoiceFieldName(f), a, b));
            }
        }
    for (const Section& s : organ.sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && !FindByAddress(file.sections, v))
                differ(VoiceText(v) + ": in the organ, not in the file (" + AddressText(v) + ")");

    const SetupParameter masterDelay{SetupMessage::ExtOutDelay, 0};
    for (const SetupParameter& p : SetupParameters(file.options)) {
        if (p == masterDelay) continue;
        auto want = file.setup.find(p);
        // A setting the file does not hold has nothing to be compared with; it is neither counted
        // nor reported.
        if (want == file.setup.end()) continue;
        ++r.settingsChecked;
        auto got = organSetup.find(p);
        // Both sides are worded with the organ's model, so the two texts differ by the value
        // alone.
        const std::string fileLine = TerminalText(SetupLine(p, want->second, organ));
        if (got == organSetup.end())
            differ("setup \"" + fileLine + "\": the organ did not report it");
        else if (got->second != want->second)
            differ("setup \"" + fileLine + "\" in the file, \"" + TerminalText(SetupLine(p, got->second, organ)) + "\" in the organ");
    }
    return r;
}

}  // namespace harmovel::cli
