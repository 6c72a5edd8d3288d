/*
 * Converts a configuration between its file bytes, its parsed form and the organ model the editor
 * works on. A file is the organ record, all section records, all voice records, the layout
 * options, and then one byte for each setup parameter those options call for. Opening reads the
 * bytes and passes them through the parser, which refuses a file at the first broken rule and
 * names that rule. Saving serializes and runs the same parser over the result before writing, so
 * reader and writer must change together.
 */
#include "files/config_file.h"

#include <cstddef>
#include <cstring>
#include <set>

#include "files/file_names.h"
#include "files/file_texts.h"
#include "model/format.h"
#include "model/setup_params.h"

namespace harmovel::files {

namespace {

// Records are copied to and from the file as they lie in memory, so changing the size or field
// order of one of these structs changes the file format.
constexpr size_t kOrganInfoSize = sizeof(OrganInfo);
constexpr size_t kSectionSize = sizeof(SectionEntry);
constexpr size_t kVoiceSize = sizeof(VoiceEntry);
constexpr size_t kOptionsSize = sizeof(LayoutOptions);
constexpr int kMaxSections = 15;        // organ section numbers run 0..14
constexpr int kMaxSectionNumber = 14;
constexpr int kMaxVoiceChannel = 14;    // 20 + F would address the organ as a whole

// Reads fixed-size records front to back and never past the end.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool take(void* out, size_t n) {
        // Since pos_ stays within the size, the subtraction cannot wrap. A refused read changes
        // neither the output nor the position.
        if (bytes_.size() - pos_ < n) return false;
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    size_t left() const { return bytes_.size() - pos_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

bool HasNul(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

// Every byte a configuration upload sends for this voice must be a MIDI data byte.
bool VoiceSendable(const VoiceEntry& v) {
    if (v.channel > kMaxVoiceChannel) return false;
    auto data = [](uint8_t b) { return b < 0x80; };
    if (!data(v.voiceIdHigh) || !data(v.voiceIdLow)) return false;
    for (int c = 0; c < kCompColumns; ++c)
        if (!data(v.levelComp[c]) || !data(v.pitchComp[c])) return false;
    // The parameter bytes, volume through the key range, lie together in the record.
    const auto* record = reinterpret_cast<const uint8_t*>(&v);
    // Both ends are included. The loop depends on the order of the fields in VoiceEntry: a field
    // moved into or out of this span changes what is checked.
    for (size_t at = offsetof(VoiceEntry, volume); at <= offsetof(VoiceEntry, keyRangeUp); ++at)
        if (!data(record[at])) return false;
    return true;
}

bool Refuse(std::string* why, const char* what) {
    if (why) *why = what;
    return false;
}

// On failure c is left partly filled; ParseConfiguration drops it then.
bool ParseInto(std::span<const uint8_t> bytes, ConfigurationFile& c, std::string* why) {
    Reader in(bytes);
    if (!in.take(&c.info, kOrganInfoSize)) return Refuse(why, "shorter than the organ record");
    const OrganInfo& info = c.info;
    // The index must be known to be valid before GetModelLayout is asked about it below.
    if (!IsValidLayoutIndex(info.layoutIndex)) return Refuse(why, "layout index out of range");
    // The texts are later read as NUL-terminated strings, so each needs its NUL inside its own
    // field.
    if (!HasNul(info.model, sizeof info.model) || !HasNul(info.version, sizeof info.version) ||
        !HasNul(info.releaseText, sizeof info.releaseText) || !HasNul(info.notepad, sizeof info.notepad))
        return Refuse(why, "organ text without its end");
    const int sectionCount = info.sectionCount();
    if (sectionCount > kMaxSections) return Refuse(why, "more than 15 sections");
    if (sectionCount > GetModelLayout(info.layoutIndex).sectionCount)
        return Refuse(why, "more sections than the layout has");

    c.sections.assign(static_cast<size_t>(sectionCount), Section{});
    std::set<int> numbers;
    for (Section& s : c.sections) {
        if (!in.take(&s.entry, kSectionSize)) return Refuse(why, "cut inside the sections");
        if (!HasNul(s.entry.name, sizeof s.entry.name)) return Refuse(why, "section name without its end");
        if (s.entry.number > kMaxSectionNumber) return Refuse(why, "section number out of range");
        // Section numbers serve as keys in the model's section map, so each may occur only once.
        if (!numbers.insert(s.entry.number).second) return Refuse(why, "section number used twice");
    }
    // The voice records must all be there before any is taken.
    size_t voiceTotal = 0;
    for (const Section& s : c.sections) voiceTotal += s.entry.voiceCount;
    // With this total checked, the reads of voices and options below cannot fail, which is why
    // their results are ignored. Two sections of 3 and 5 voices need 8 voice records plus the
    // options.
    if (in.left() < voiceTotal * kVoiceSize + kOptionsSize) return Refuse(why, "cut inside the voices");
    for (Section& s : c.sections) {
        s.voices.resize(s.entry.voiceCount);
        for (VoiceEntry& v : s.voices) {
            in.take(&v, kVoiceSize);
            if (!HasNul(v.name, sizeof v.name)) return Refuse(why, "voice name without its end");
            // A free slot may hold any values apart from its name, which must still have its end.
            if (!v.isFree() && !VoiceSendable(v)) return Refuse(why, "voice value out of range");
        }
    }
    in.take(&c.options, kOptionsSize);

    // The options decide which setup parameters exist, so they must be read first. The values
    // carry no keys in the file: the order of this list alone says which byte belongs to which
    // parameter.
    const std::vector<SetupParameter> settings = SetupParameters(c.options);
    // The count must match exactly, one byte to a parameter. With 40 parameters, 39 bytes are a
    // cut file and 41 have something left over.
    if (in.left() != settings.size())
        return Refuse(why, in.left() < settings.size() ? "cut inside the setup values" : "bytes after the setup values");
    for (const SetupParameter& p : settings) {
        uint8_t value = 0;
        in.take(&value, 1);
        if (value >= 0x80) return Refuse(why, "setup value out of range");
        c.setup[p] = value;
    }
    return true;
}

// A parameter without a stored value gets its initial one, so that a file has a byte for each
// parameter even when the map has gaps.
int ValueOr(const SetupValueMap& setup, const SetupParameter& p) {
    auto it = setup.find(p);
    return it != setup.end() ? it->second : SetupValueLimits(p).initial;
}

// The counterpart of Reader::take: copies the record's raw bytes, so T must be a plain record
// without pointers or owned memory.
template <typename T>
void Append(Bytes& out, const T& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    out.insert(out.end(), p, p + sizeof record);
}

}  // namespace

bool IsConfigFileName(const std::string& path) { return FileTypeOf(path) == kConfigFileType; }

std::optional<ConfigurationFile> ParseConfiguration(std::span<const uint8_t> bytes, std::string* why) {
    ConfigurationFile c;
    if (!ParseInto(bytes, c, why)) return std::nullopt;
    return c;
}

Bytes SerializeConfiguration(const ConfigurationFile& c) {
    Bytes out;
    size_t voices = 0;
    for (const Section& s : c.sections) voices += s.voices.size();
    const std::vector<SetupParameter> settings = SetupParameters(c.options);
    out.reserve(kOrganInfoSize + c.sections.size() * kSectionSize + voices * kVoiceSize + kOptionsSize +
                settings.size());
    // The counts are taken from the vectors and not from the stored fields, which may be out of
    // date after sections or voices were added or removed. They go into copies, as the caller's
    // configuration is const.
    OrganInfo info = c.info;
    info.setSectionCount(static_cast<uint8_t>(c.sections.size()));
    Append(out, info);
    for (const Section& s : c.sections) {
        SectionEntry e = s.entry;
        e.voiceCount = static_cast<uint8_t>(s.voices.size());
        Append(out, e);
    }
    // Voices follow only after the last section record, in section order; the parser needs all the
    // voice counts before the first voice.
    for (const Section& s : c.sections)
        for (const VoiceEntry& v : s.voices) Append(out, v);
    Append(out, c.options);
    for (const SetupParameter& p : settings) out.push_back(static_cast<uint8_t>(ValueOr(c.setup, p)));
    return out;
}

ConfigOpenResult OpenConfigurationFile(const std::string& path) {
    ConfigOpenResult r;
    Bytes bytes;
    // Reading comes before the name check, so a file that cannot be read gets the reading failure
    // as its message whatever its name. Only a parse failure fills why as well.
    if (const ReadStatus read = ReadWholeFile(path, &bytes, kMaxConfigFileSize); read != ReadStatus::kOk) {
        r.message = ReadFailureText(read == ReadStatus::kTooLarge);
        return r;
    }
    if (!IsConfigFileName(path)) {
        r.message = kWrongConfigFormat;
        return r;
    }
    r.config = ParseConfiguration(bytes, &r.why);
    if (!r.config) r.message = kWrongConfigFormat;
    return r;
}

// Gives the rule that would keep this configuration from being opened again, or nothing when it
// passes.
std::optional<std::string> BrokenFileRule(const ConfigurationFile& config) {
    std::string why;
    if (ParseConfiguration(SerializeConfiguration(config), &why)) return std::nullopt;
    return why;
}

SaveResult SaveConfigurationFile(const std::string& path, const ConfigurationFile& config) {
    const Bytes bytes = SerializeConfiguration(config);
    std::string why;
    // Refusing here happens before the path is touched, so a file already there keeps its
    // contents.
    if (!ParseConfiguration(bytes, &why)) {
        SaveResult refused;
        refused.reason = FormatText(kBrokenFileRuleFormat, why.c_str());
        return refused;
    }
    return WriteFileAtomically(path, bytes);
}

bool SectionReported(const OrganModel& organ, size_t k) {
    // The bounds test must come first, as it guards the access to sections[k]. When two sections
    // carry the same number, only the one the map points to passes.
    return k < organ.sections.size() && organ.sectionMap.lookup(organ.sections[k].entry.number) == k;
}

ConfigurationFile ConfigurationOf(const OrganModel& organ, const LayoutOptions& options, const SetupValueMap& setup) {
    ConfigurationFile c;
    c.info = organ.info;
    // Sections that are skipped may still be counted in the copied info; SerializeConfiguration
    // writes the count afresh.
    for (size_t k = 0; k < organ.sections.size(); ++k)
        if (SectionReported(organ, k)) c.sections.push_back(organ.sections[k]);
    c.options = options;
    // Only the parameters that belong to these options are carried over; other entries of the map
    // are left behind.
    for (const SetupParameter& p : SetupParameters(options)) c.setup[p] = ValueOr(setup, p);
    return c;
}

OrganModel ModelOf(const ConfigurationFile& c) {
    OrganModel m;
    m.info = c.info;
    m.info.setSectionCount(static_cast<uint8_t>(c.sections.size()));
    m.sections = c.sections;
    m.hasSectionTable = true;
    m.sectionMap.reset();
    // The second argument is the total number of sections, the same in each call, and not the
    // section's position.
    for (const Section& s : m.sections) m.sectionMap.add(s.entry.number, static_cast<int>(m.sections.size()));
    m.voiceCounters.assign(m.sections.size(), 0);
    m.setup = c.setup;
    return m;
}

std::optional<VoicePosition> InitialVoiceAfterOpen(const ConfigurationFile& c) {
    // Searches the sections from the last to the first, but the voices within one from the front.
    // With three sections and the last one all free, the first used voice of section index 1 is
    // chosen. Counting k down to 1 and using k - 1 keeps the unsigned index from wrapping, and no
    // used voice at all gives nullopt.
    for (size_t k = c.sections.size(); k > 0; --k) {
        const auto& voices = c.sections[k - 1].voices;
        for (size_t i = 0; i < voices.size(); ++i)
            if (!voices[i].isFree()) return VoicePosition{k - 1, i};
    }
    return std::nullopt;
}

std::string ConfigUploadQuestion(const OrganInfo& organ, const ConfigurationFile& file) {
    // The layout index alone decides whether the file fits the organ; a different model name or
    // version with the same layout still gets the ordinary question. The other question names the
    // file's model and version first, then the organ's.
    if (organ.layoutIndex == file.info.layoutIndex) return kAskConfigurationLost;
    return FormatText(kAskOtherOrganFormat, FieldText(file.info.model).c_str(), FieldText(file.info.version).c_str(),
                      FieldText(organ.model).c_str(), FieldText(organ.version).c_str());
}

}  // namespace harmovel::files
