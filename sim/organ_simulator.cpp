/*
 * Plays the organ's side of a MIDI line, with the whole instrument derived from a configured seed.
 * Incoming bytes are gathered into messages, dispatched by their address byte, and either change
 * the stored voices and setup or queue replies in one outbound buffer, which the caller drains.
 * The instrument is built in the constructor, and everything afterwards reads or overwrites that
 * shared state. File transfers go through a separate dump object, which needs regular ticks; area
 * images and single voices it delivers are written back into the same state. Configured faults
 * alter the line's behaviour at the points where bytes are queued, read or repeated.
 */
#include "sim/organ_simulator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "sim/organ_catalogue.h"
#include "sim/organ_messages.h"

namespace harmovel::sim {

namespace {

constexpr size_t kMaxInbound = 1024;  // longer than any message; a runaway one is dropped
constexpr int kVoiceTypes = 9;
constexpr int kOutputs = 12;
constexpr int kBands = 5;
constexpr uint8_t kSectionRanksDistance = 0x40;
constexpr uint8_t kSectionTremulantSpeed = 0x5A;
constexpr uint8_t kSectionTremulantDepth = 0x5C;
// Keep this a multiple of 1024: the MEM image stores the size in whole KiB, and a remainder would
// make its own image fail to restore.
constexpr size_t kWaveMemoryBytes = 32 * 1024;
// Memory area images start with these bytes (top bits set on purpose), then the area letter.
constexpr uint8_t kAreaMagic[] = {'H', 'V', 0xF0, 0xF7, 0xFF, 0x80};
constexpr size_t kMaxVoiceName = 19;
// Repetitions wait while this much is still untaken: the organ does not outrun a line nobody reads.
constexpr size_t kRepeatBacklog = 16384;
// A position travels as one data byte, so 127 is the last that fits.
constexpr int kMenuPositions = 128;
constexpr int kFloodMenuItems = 20;

// Turns a voice file's content into a seed, so the same bytes give the same voice whenever they
// are loaded.
uint32_t Fnv(const std::vector<uint8_t>& data) {
    uint32_t h = 2166136261u;
    for (uint8_t b : data) h = (h ^ b) * 16777619u;
    return h;
}

// Low byte first, as ImageReader::get16 expects: 300 (0x012C) becomes 2C 01. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, size_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}

// Reads an area image front to back; every read fails once the image has ended.
class ImageReader {
  public:
    explicit ImageReader(const std::vector<uint8_t>& b) : b_(b) {}
    bool get(uint8_t* out, size_t n) {
        // Comparing with what is left cannot wrap, because pos_ never passes the size. A failed
        // read moves nothing, and a read of zero bytes succeeds even at the end, which an empty
        // voice name relies on.
        if (b_.size() - pos_ < n) return false;
        std::copy_n(b_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out);
        pos_ += n;
        return true;
    }
    bool get16(size_t* v) {
        uint8_t two[2];
        if (!get(two, 2)) return false;
        *v = two[0] | size_t{two[1]} << 8;
        return true;
    }
    bool atEnd() const { return pos_ == b_.size(); }

  private:
    // Only a reference is held, so the image must outlive the reader.
    const std::vector<uint8_t>& b_;
    size_t pos_ = 0;
};

// Each step can be reversed (shift-xor, odd multiplier), so different inputs always give different
// outputs. Zero stays zero.
uint32_t Mix(uint32_t x) {
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
}

// Small deterministic generator: the same seed gives the same organ on every machine.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(Mix(seed ^ 0x5EED0F0Au)) {}
    uint32_t next() {
        // The step is odd, so the state passes through all 2^32 values before it repeats.
        state_ += 0x9E3779B9u;
        return Mix(state_);
    }
    // Both ends are included: range(0, 5) takes next() % 6. hi must not be below lo, as hi = lo -
    // 1 would divide by zero. Even a one-value range uses up a draw.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % (hi - lo + 1)); }
    // True in num of den cases: chance(2, 5) accepts the remainders 0 and 1 out of 0 to 4.
    bool chance(int num, int den) { return static_cast<int>(next() % den) < num; }

  private:
    uint32_t state_;
};

uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// Ranks of a mixture or cymbal from the numeral its name ends with ("Mixtur IV" -> 4).
int RanksFromName(std::string_view name) {
    static const char* numerals[] = {"VI", "V", "IV", "III", "II"};
    static const int values[] = {6, 5, 4, 3, 2};
    for (int i = 0; i < 5; ++i) {
        std::string_view n = numerals[i];
        // The space in front keeps a shorter numeral from matching the tail of a longer one:
        // "Mixtur IV" also ends with "V", but the character before that is "I", so the search goes
        // on to "IV". A "VI" is held down to 5 by the clamp.
        if (name.size() > n.size() && name.substr(name.size() - n.size()) == n &&
            name[name.size() - n.size() - 1] == ' ')
            return std::clamp(values[i], 2, 5);
    }
    // Zero means no numeral was found; the caller then draws the ranks itself.
    return 0;
}

// Values a voicer would leave, each inside the range the editor's controls allow.
void DrawVoiceParameters(VoiceEntry& v, int type, std::string_view name, Random& r) {
    v.voiceType = U8(type);
    v.volume = U8(r.range(58, 68));
    v.attack = U8(r.range(0, 4));
    v.release = U8(r.range(1, 6));
    v.pan = U8(r.range(0, 8));
    v.windchest = U8(r.range(0, 7));
    if (v.windchest == 4) {
        v.routerWidth = U8(r.range(1, 15));
        v.routerCenter = 1;
    } else if (v.windchest == 5) {
        v.routerWidth = U8(r.range(1, 15));
        v.routerCenter = U8(r.range(1, 15));
    } else {
        // The width is odd, from 3 to 15, and the centre is chosen so that the whole width stays
        // within 1 to 15. A draw of 2 gives width 7 and h = 3, so the centre lies in 4 to 12 and
        // the span runs from 1-7 up to 9-15. Width 15 leaves only centre 8.
        v.routerWidth = U8(3 + 2 * r.range(0, 6));
        int h = (v.routerWidth - 1) / 2;
        v.routerCenter = U8(r.range(h + 1, 15 - h));
    }
    v.highRescale = U8(r.range(58, 70));
    v.lowRescale = U8(r.range(58, 70));
    v.colorGain = U8(type == 0 ? r.range(56, 72) : r.range(60, 68));
    v.colorCutOff = U8(r.range(45, 85));
    v.noise = U8(r.range(60, 68));
    v.detune = U8(type == 8 ? r.range(65, 70) : r.range(60, 68));
    v.harmonicBase = U8(r.range(0, 3));
    int ranks = RanksFromName(name);
    // The range is drawn only when the name has no numeral, so a name also decides how many draws
    // a voice takes from the generator.
    v.ranks = U8(ranks ? ranks : r.range(2, 5));
    v.frequencySkew = U8(r.range(0, 8));
}

// The voicer's per-note work, which the organ keeps and never reports: a level curve that
// tilts across the compass, a slightly stretched tuning, and on some voices a shortened key
// range. Drawn from the voice's own seed, so the rest of the organ stays as the seed makes it.
void DrawVoicing(VoiceEntry& v, uint32_t seed) {
    // Compass and voice type must already be set, since both shape the result. Using a generator
    // of its own means that changes here leave the caller's sequence alone.
    Random r(seed);
    // At least one column, because the tilt below divides by this number.
    const int columns = std::clamp<int>(v.compass, 1, kCompColumns);
    const int tilt = r.range(-12, 12), ripple = r.range(0, 3), stretch = r.range(1, 4);
    for (int c = 0; c < kCompColumns; ++c) {
        // Straight line through the middle of the compass, plus the ripple on every fifth column.
        // With 72 columns and tilt 12, column 0 gets -12, column 36 gets 0 and column 71 gets 840
        // / 72 = 11. Columns beyond a short compass continue the slope, which is one reason for
        // the clamp below.
        const int level = tilt * (2 * c - columns) / columns + (c % 5 == 0 ? ripple : 0);
        // Low notes go down and high notes up. With stretch 4 and 72 columns, column 0 gets -144 /
        // 12 = -12 and column 71 gets 140 / 12 = 11.
        const int pitch = stretch * (c - columns / 2) / 12;
        v.levelComp[c] = U8(std::clamp(kNeutralComp + level, 4, 124));
        v.pitchComp[c] = U8(std::clamp(kNeutralComp + pitch, 4, 124));
    }
    if (HasKeyRange(v.voiceType) && r.chance(1, 2)) {
        v.keyRangeLow = U8(kLowestKey + r.range(0, 5));
        // The upper limit is counted down from the last key the voice has, so a 32-note pedal
        // voice is shortened inside its own compass and not at the top of the keyboard.
        v.keyRangeUp = U8(std::min<int>(kHighestKey, kLowestKey + columns - 1) - r.range(1, 5));
    }
}

// The name is held twice: reports and the name part of an image use the full string, while the
// entry has its own text field. Renaming through here keeps the two in step.
void SetVoiceName(SimVoice& voice, std::string_view name) {
    voice.fullName = std::string(name);
    SetTextField(voice.entry.name, name);
}

}  // namespace

OrganSimulator::OrganSimulator(const SimConfig& config) : config_(config), rng_(Mix(config.seed)) {
    build();
}

// Same stepping as Random but on a separate state, so junk and babble on the line do not disturb
// the values the instrument is built from.
uint32_t OrganSimulator::nextRandom() {
    rng_ += 0x9E3779B9u;
    return Mix(rng_);
}

bool OrganSimulator::supportedModel() const { return layoutIndex_ >= 0; }
int OrganSimulator::layoutIndex() const { return layoutIndex_; }

void OrganSimulator::build() {
    // A negative index means the model code is unknown. The organ is then built from the generic
    // plan and gives 255 as its layout index.
    layoutIndex_ = LayoutForModelCode(config_.modelHigh, config_.modelLow);
    ConsolePlan plan = layoutIndex_ >= 0 ? PlanForLayout(layoutIndex_) : GenericPlan();
    options_ = plan.options;
    // One generator serves the whole build, in a fixed order. Inserting, removing or moving a draw
    // changes everything drawn after it, and so the organ that belongs to a seed.
    Random r(config_.seed);

    // Organ description.
    info = OrganInfo{};
    info.code[0] = 3;
    info.code[1] = 2;
    info.code[2] = U8(r.range(10, 60));
    info.setLanguage(U8(r.range(1, 6)));
    info.setSectionCount(U8(plan.sections.size()));
    SetTextField(info.model, plan.modelName);
    SetTextField(info.version, "V3.2." + std::to_string(info.code[2]));
    SetTextField(info.releaseText, "Release 3.2." + std::to_string(info.code[2]) +
                                       " - voicing library 5, equal temperament, A = 440 Hz");
    SetTextField(info.notepad, "Demo instrument " + std::to_string(config_.seed % 1000));
    info.layoutIndex = layoutIndex_ >= 0 ? U8(layoutIndex_) : 255;
    info.layoutId = U8(r.range(1, 120));
    info.machineId = U8(r.range(1, 120));

    // Sections, in the order the organ lists them.
    sections.clear();
    bool freeSlotModel = layoutIndex_ < 0 || layoutIndex_ % 2 == 0;
    int lastManual = -1;
    int manuals = 0;
    for (size_t k = 0; k < plan.sections.size(); ++k) {
        SimSection s;
        s.number = plan.sections[k].number;
        s.name = plan.sections[k].name;
        s.pedal = plan.sections[k].pedal;
        if (!s.pedal) {
            lastManual = static_cast<int>(k);
            ++manuals;
        }
        // Pedal sections get no free slots. The slots are added to the voice count when the
        // section is reported.
        if (freeSlotModel && !s.pedal) s.freeSlots = U8(r.range(1, 2));
        sections.push_back(std::move(s));
    }

    // Voices. The first nine manual voices take the nine voice types in a seeded order, so every
    // instrument has all of them; the rest are drawn freely.
    const auto& library = VoiceLibrary();
    std::array<int, kVoiceTypes> order{};
    for (int i = 0; i < kVoiceTypes; ++i) order[i] = i;
    // Shuffles from the back: each place swaps with itself or an earlier one, so the order stays a
    // permutation and no type is lost or doubled.
    for (int i = kVoiceTypes - 1; i > 0; --i) std::swap(order[i], order[r.range(0, i)]);
    std::array<int, kVoiceTypes> manualUses{}, pedalUses{}, manualOffset{}, pedalOffset{};
    for (int t = 0; t < kVoiceTypes; ++t) {
        manualOffset[t] = r.range(0, 50);
        pedalOffset[t] = r.range(0, 50);
    }
    static const int kCommonTypes[] = {0, 0, 1, 1, 1, 2, 3, 3, 4, 6};
    static const int kPedalTypes[] = {0, 1, 1, 1, 2, 3, 3, 4, 5, 6};
    // Ids start between 0x100 and 0x8FF and rise by a constant step of 1 to 5, so they are
    // distinct until they outgrow the 14 bits stored below; even the highest start and largest
    // step leave room for some 2800 voices.
    unsigned id = 0x100 + static_cast<unsigned>(r.range(0, 0x7FF));
    unsigned idStep = static_cast<unsigned>(r.range(1, 5));
    int manualOrdinal = 0;
    for (const auto& stop : plan.voiceStops) {
        SimSection& s = sections[stop.section];
        SimVoice voice;
        voice.entry = MakeAnnouncedVoice();
        VoiceEntry& e = voice.entry;
        int type;
        std::string_view name;
        if (s.pedal) {
            type = kPedalTypes[r.range(0, 9)];
            const auto& names = library[type].pedalNames;
            // Walks through the family's names from a seeded start and wraps round, so names
            // repeat only once the family is used up.
            name = names[(pedalOffset[type] + pedalUses[type]++) % names.size()];
            e.compass = 32;
        } else {
            type = manualOrdinal < kVoiceTypes ? order[manualOrdinal] : kCommonTypes[r.range(0, 9)];
            ++manualOrdinal;
            const auto& names = library[type].manualNames;
            int use = manualUses[type]++;
            // The first voice of a type takes the family's first name. Later ones count on from
            // the seeded offset, so that first name can come round again: with five names and
            // offset 3, uses 0, 1 and 2 pick names 0, 4 and 0.
            name = use == 0 ? names[0] : names[(manualOffset[type] + use) % names.size()];
            // Odd layouts with several manuals have a short last manual. The index -1 of an
            // unknown model does not count as odd here, since -1 % 2 is -1 in C++.
            bool shortManual = layoutIndex_ % 2 == 1 && manuals > 1 &&
                               static_cast<int>(stop.section) == lastManual;
            e.compass = shortManual ? 61 : 72;
        }
        SetVoiceName(voice, name);
        // Split into two 7-bit halves, so that both can travel as data bytes: 291 (0x123) becomes
        // 2 and 0x23.
        e.voiceIdHigh = U8((id >> 7) & 0x7F);
        e.voiceIdLow = U8(id & 0x7F);
        id += idStep;
        e.sectionNumber = s.number;
        // Messages carry the channel in four bits, so only the first sixteen sections can be
        // addressed.
        e.channel = stop.section;  // pedal 0, first manual listed 1, ...
        e.stopNumber = stop.number;
        e.active = r.chance(2, 5) ? 1 : 0;
        DrawVoiceParameters(e, type, name, r);
        // Must follow DrawVoiceParameters, which sets the voice type read here. The id has already
        // been stepped on, but it still differs from voice to voice, and so do the curves.
        DrawVoicing(e, config_.seed ^ Mix(id));
        s.voices.push_back(std::move(voice));
    }

    // Voice menu: the library, one submenu per voice type.
    voiceMenu.clear();
    // Submenu positions follow the library's order, so a position equals the index of the voice
    // type.
    for (const auto& family : library) {
        SimMenu menu;
        menu.title = family.title;
        for (const char* item : family.manualNames) menu.items.emplace_back(item);
        voiceMenu.push_back(std::move(menu));
    }

    // Setup values of the controls this model has.
    setup.clear();
    // A key in this map means that the model has the control. Incoming values, restored images and
    // reports all go by that, so a key must not be added for a control the model lacks.
    const LayoutOptions& o = options_;
    using M = SetupMessage;
    if (o.reverbType()) setup[{M::ReverbType}] = r.range(0, 7);
    if (o.antiphonal()) setup[{M::Antiphonal}] = r.range(0, 9);
    // The options count bands from 1, the setup keys from 0. The section rows below are shifted
    // the same way.
    for (int b = 1; b <= kBands; ++b)
        if (o.intAmpBand(b)) setup[{M::IntAmpEqBand, 0, b - 1, 0}] = r.range(56, 72);
    for (int k = 1; k <= 4 && k <= static_cast<int>(sections.size()); ++k) {
        if (o.tremulantDepth(k)) setup[{M::TremulantDepth, 0, 0, k - 1}] = r.range(1, 32);
        if (o.tremulantSpeed(k)) setup[{M::TremulantSpeed, 0, 0, k - 1}] = r.range(1, 32);
        if (o.ranksDistance(k)) setup[{M::RanksDistance, 0, 0, k - 1}] = r.range(0, 31);
    }
    // Output 0 stands for all outputs together; its delay is a switch (0 or 1), while the single
    // outputs take 0 to 31.
    if (o.extOutAllVolume()) setup[{M::ExtOutVolume, 0}] = r.range(1, 32);
    if (o.extOutAllDelay()) setup[{M::ExtOutDelay, 0}] = r.range(0, 1);
    for (int i = 1; i <= kOutputs; ++i) {
        if (o.outputVolume(i)) setup[{M::ExtOutVolume, i}] = r.range(1, 32);
        if (o.outputDelay(i)) setup[{M::ExtOutDelay, i}] = r.range(0, 31);
        if (o.outputEqualizer(i))
            for (int b = 0; b < kBands; ++b) setup[{M::ExtOutEqBand, i, b}] = r.range(56, 72);
    }
    splitLine = U8(r.range(0, layoutIndex_ == 23 ? 6 : 8));
    splitChannelMode = 0;

    // Sample memory: 8-bit data, so a MEMORY dump needs every bit of the packing.
    waveMemory.resize(kWaveMemoryBytes);
    // Drawn last, so another memory size would leave the rest of a seed's organ as it is.
    for (auto& b : waveMemory) b = U8(r.next() >> 24);

    // Taken once sections and setup are complete. The sample memory, the notepad and the split
    // settings are not part of this snapshot.
    factory_.stored = true;
    factory_.sections = sections;
    factory_.setup = setup;
}

// ---- lookups ----

SimVoice* OrganSimulator::findByStop(int stopNumber) {
    // The first match wins. The pointer leads into the section's own vector and holds only until
    // sections or voices are added, removed or rebuilt.
    for (auto& s : sections)
        for (auto& v : s.voices)
            if (v.entry.stopNumber == stopNumber) return &v;
    return nullptr;
}

// Channel and both id halves must agree; the caller gets null for an address no voice has.
SimVoice* OrganSimulator::findByAddress(int channel, int idHigh, int idLow) {
    for (auto& s : sections)
        for (auto& v : s.voices)
            if (v.entry.channel == channel && v.entry.voiceIdHigh == idHigh &&
                v.entry.voiceIdLow == idLow)
                return &v;
    return nullptr;
}

SimSection* OrganSimulator::findSection(int number) {
    int k = sectionIndexOfNumber(number);
    return k < 0 ? nullptr : &sections[k];
}

int OrganSimulator::sectionIndexOfNumber(int number) const {
    for (size_t k = 0; k < sections.size(); ++k)
        if (sections[k].number == number) return static_cast<int>(k);
    // Callers must test for -1 before indexing. A section's number need not equal its index.
    return -1;
}

std::vector<int> OrganSimulator::voiceStops() const {
    std::vector<int> stops;
    for (const auto& s : sections)
        for (const auto& v : s.voices) stops.push_back(v.entry.stopNumber);
    return stops;
}

// Changes name, type and drawn parameters only. Stop number, address, on/off state, compensation
// curves and key range stay. The same salt gives the same values again.
void OrganSimulator::redrawVoice(SimVoice& voice, int type, std::string_view name, uint32_t salt) {
    SetVoiceName(voice, name);
    Random r(config_.seed ^ salt);
    DrawVoiceParameters(voice.entry, type, name, r);
}

// ---- transmitting ----

size_t OrganSimulator::pending() const {
    // While babbling, a full burst is announced before it exists; take() and takeAll() make the
    // bytes when they are called. A loop that waits for zero here would not end in that state.
    return babbling_ ? std::max(outbound_.size(), kBabbleBurst) : outbound_.size();
}

void OrganSimulator::babbleOn(size_t atLeast) {
    // Data bytes only: without a status byte in front they never make a message.
    while (babbling_ && outbound_.size() < atLeast) {
        outbound_.push_back(U8(nextRandom() % 0x80));
        ++bytesTransmitted;
    }
}

size_t OrganSimulator::take(uint8_t* buffer, size_t max) {
    // Tops the buffer up only as far as this call can use, and by one burst at most.
    babbleOn(std::min(max, kBabbleBurst));
    size_t n = std::min(max, outbound_.size());
    std::copy_n(outbound_.begin(), n, buffer);
    outbound_.erase(outbound_.begin(), outbound_.begin() + static_cast<long>(n));
    return n;
}

std::vector<uint8_t> OrganSimulator::takeAll() {
    babbleOn(kBabbleBurst);
    std::vector<uint8_t> out(outbound_.begin(), outbound_.end());
    outbound_.clear();
    return out;
}

void OrganSimulator::send(std::vector<uint8_t> msg) {
    // Checked first, so a silent organ neither queues nor counts anything, although its state
    // still changes.
    if (config_.faults.silent) return;
    if (config_.faults.garbage) sendJunk();
    for (uint8_t b : msg) {
        // Tested for each byte, so the line can go dead inside a message: with a limit of 10 and 7
        // bytes already sent, a six-byte message gets three bytes through. A negative limit
        // switches the fault off, and junk bytes count too.
        if (config_.faults.cutAfterBytes >= 0 &&
            bytesTransmitted >= static_cast<size_t>(config_.faults.cutAfterBytes))
            return;
        outbound_.push_back(b);
        ++bytesTransmitted;
    }
}

void OrganSimulator::sendJunk() {
    // Junk between messages only. A stray F7 always follows an active-sensing byte, so that a
    // listener that dispatches on every F7 finds no leftover of the previous message in front of
    // it.
    auto dataByte = [this]() {
        uint8_t b;
        // Draws again on either id byte, so that junk cannot be taken for the id that follows a
        // message's F0.
        do b = U8(nextRandom() % 0x70);
        while (b == config_.manufacturerId || b == kUniversalNonRealTime);
        return b;
    };
    std::vector<uint8_t> junk;
    switch (nextRandom() % 6) {
        case 0: {
            int n = 1 + static_cast<int>(nextRandom() % 3);
            for (int i = 0; i < n; ++i) junk.push_back(dataByte());
            break;
        }
        case 1:
            junk = {0xFE};
            break;
        case 2:
            junk = {0xFE, dataByte(), kEox};
            break;
        case 3:
            junk = {0xFE, kEox};
            break;
        default:
            return;  // most messages come clean
    }
    for (uint8_t b : junk) {
        if (config_.faults.cutAfterBytes >= 0 &&
            bytesTransmitted >= static_cast<size_t>(config_.faults.cutAfterBytes))
            return;
        outbound_.push_back(b);
        ++bytesTransmitted;
    }
}

void OrganSimulator::sendIdentityReply() {
    static const uint8_t version[4] = {0x03, 0x02, 0x00, 0x01};
    send(IdentityReply(config_.deviceId, config_.manufacturerId, config_.modelHigh,
                       config_.modelLow, version));
    // Babbling starts behind the first identity reply, which therefore still arrives whole in
    // front of it. From then on handleMessage only records what comes in.
    if (config_.faults.babble && !config_.faults.silent) babbling_ = true;
}

void OrganSimulator::describe() {
    const uint8_t m = config_.manufacturerId;
    // The whole description is queued in one go, from the organ code to the closing
    // kReportDescribed. The stall fault ends it right after the first message, and then
    // descriptionsSent_ does not rise.
    send(OrganReport(m, kReportOrganCode, Bytes(std::begin(info.code), std::end(info.code))));
    if (config_.faults.stallAfterOrganCode) return;
    send(TextReport(m, kReportModel, FieldText(info.model)));
    send(TextReport(m, kReportVersion, FieldText(info.version)));
    send(TextReport(m, kReportRelease, FieldText(info.releaseText)));
    send(TextReport(m, kReportNotepad, FieldText(info.notepad)));
    for (const auto& s : sections)
        send(SectionReport(m, s.number, U8(s.voices.size() + s.freeSlots), s.name));
    reportVoices();
    for (size_t p = 0; p < voiceMenu.size(); ++p) {
        // The title goes out before its items, which refer to the submenu by position.
        send(MenuReport(m, U8(p), voiceMenu[p].title));
        for (size_t i = 0; i < voiceMenu[p].items.size(); ++i)
            send(MenuItemReport(m, U8(p), U8(i), voiceMenu[p].items[i]));
    }
    reportSetup();
    // Masked because both numbers can be set from outside, and a data byte must stay below 0x80.
    send(GlobalMessage(m, {0x5F, U8(info.layoutId & 0x7F), U8(info.machineId & 0x7F)}));
    send(GlobalMessage(m, {0x77, splitLine}));
    // The split channel mode (55) is reported only when it changes: the editor answers it by
    // asking for every voice again, which would double the description.
    send(OrganReport(m, kReportDescribed, {}));
    ++descriptionsSent_;
}

void OrganSimulator::reportSetup() {
    const uint8_t m = config_.manufacturerId;
    using M = SetupMessage;
    // at() throws on a missing key, so each use below is guarded by has(). The index operator
    // would instead create the key and with it a control the model does not have.
    auto value = [this](const SetupParameter& p) { return U8(setup.at(p)); };
    auto has = [this](const SetupParameter& p) { return setup.count(p) != 0; };
    // The master volume and delay first, each before the outputs' own.
    for (int i = 0; i <= kOutputs; ++i)
        if (has({M::ExtOutVolume, i})) send(GlobalMessage(m, {kGlobalOutputVolume, U8(i), value({M::ExtOutVolume, i})}));
    for (int i = 0; i <= kOutputs; ++i)
        if (has({M::ExtOutDelay, i})) send(GlobalMessage(m, {kGlobalOutputDelay, U8(i), value({M::ExtOutDelay, i})}));
    for (int i = 1; i <= kOutputs; ++i)
        for (int b = 0; b < kBands; ++b)
            if (has({M::ExtOutEqBand, i, b}))
                send(GlobalMessage(m, {kGlobalOutputBand, U8(i), U8(b), value({M::ExtOutEqBand, i, b})}));
    if (has({M::ReverbType})) send(GlobalMessage(m, {kGlobalReverbType, value({M::ReverbType})}));
    for (int b = 0; b < kBands; ++b)
        if (has({M::IntAmpEqBand, 0, b}))
            send(GlobalMessage(m, {kGlobalIntAmpBand, U8(b), value({M::IntAmpEqBand, 0, b})}));
    if (has({M::Antiphonal})) send(GlobalMessage(m, {kGlobalAntiphonal, value({M::Antiphonal})}));
    // Only the first four sections have rows. The row is the section's index, while the message
    // carries its number.
    for (size_t k = 0; k < sections.size() && k < 4; ++k) {
        const uint8_t n = sections[k].number;
        const int row = static_cast<int>(k);
        for (auto [message, code] : {std::pair{M::RanksDistance, kSectionRanksDistance},
                                     std::pair{M::TremulantSpeed, kSectionTremulantSpeed},
                                     std::pair{M::TremulantDepth, kSectionTremulantDepth}}) {
            const SetupParameter p{message, 0, 0, row};
            if (has(p)) send(SectionMessage(m, n, U8(code), value(p)));
        }
    }
}

void OrganSimulator::reportVoices() {
    for (const auto& s : sections)
        for (const auto& v : s.voices)
            send(VoiceReport(config_.manufacturerId, v.entry, v.fullName));
}

void OrganSimulator::announceIdentity() { sendIdentityReply(); }

bool OrganSimulator::changeAtConsole(int stopNumber, uint8_t code, uint8_t value) {
    SimVoice* v = findByStop(stopNumber);
    VoiceField field;
    // The order matters: field has no value until VoiceFieldForCode succeeds. Values above 0x7F
    // are refused because they could not be sent as a data byte. Nothing changes on a refusal.
    if (!v || value > 0x7F || !VoiceFieldForCode(code, &field)) return false;
    VoiceFieldRef(v->entry, field) = value;
    send(VoiceMessage(config_.manufacturerId, v->entry.channel, code, v->entry.voiceIdHigh,
                      v->entry.voiceIdLow, value));
    return true;
}

bool OrganSimulator::switchStopAtConsole(int stopNumber, bool on) {
    SimVoice* v = findByStop(stopNumber);
    if (!v) return false;
    // The switch is reported even when the stop already had that state.
    v->entry.active = on ? 1 : 0;
    send(StopSwitchMessage(config_.manufacturerId, v->entry.channel, v->entry.voiceIdHigh,
                           v->entry.voiceIdLow, on));
    return true;
}

// ---- receiving ----

void OrganSimulator::receive(const uint8_t* data, size_t n) {
    // inbound_ survives between calls, so a message may arrive in pieces of any size, down to
    // single bytes.
    for (size_t i = 0; i < n; ++i) {
        if (stoppedReading()) return;
        // The byte that reaches the limit is still processed below; the check at the top of the
        // loop applies from the next byte on.
        if (config_.faults.stopReadingAfter >= 0 && ++bytesHeard_ >= config_.faults.stopReadingAfter)
            fileDump_.StopReading();
        uint8_t b = data[i];
        if (b >= 0xF8) continue;  // real-time bytes pass through a message without touching it
        if (b >= 0x80 && b != kEox) {
            inbound_.assign(1, b);  // every other status byte starts a new message
            continue;
        }
        if (inbound_.empty()) continue;  // data or F7 without a status byte: noise
        // After the drop the buffer is empty, so the rest of the runaway message is skipped as
        // noise until the next status byte.
        if (inbound_.size() >= kMaxInbound) {
            inbound_.clear();
            continue;
        }
        inbound_.push_back(b);
        const uint8_t status = inbound_[0];
        if (status == kSysEx) {
            if (b == kEox) {
                std::vector<uint8_t> msg;
                // Swapping empties inbound_ before the handler runs. Data after a finished message
                // then needs a new status byte, so MIDI running status is not followed.
                msg.swap(inbound_);
                handleMessage(msg);
            }
        } else if (b == kEox) {
            inbound_.clear();
        } else if (status < 0xF0) {
            // Program change (Cn) and channel pressure (Dn) have one data byte, the other channel
            // messages two.
            size_t length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
            if (inbound_.size() == length) {
                std::vector<uint8_t> msg;
                msg.swap(inbound_);
                handleMessage(msg);
            }
        }
    }
}

void OrganSimulator::handleMessage(const std::vector<uint8_t>& msg) {
    // Recorded before any filter, so the log also has channel messages, foreign ids and what came
    // in during babbling.
    received.push_back(msg);
    if (babbling_) return;   // too busy babbling to listen
    if (msg.size() < 4 || msg[0] != kSysEx) return;  // channel messages only sound
    if (msg[1] == kUniversalNonRealTime) {
        // 06 01 is the MIDI identity request. With ignoreIdentity set it falls through to the file
        // dump handler like the other universal messages.
        if (msg.size() >= 6 && msg[3] == 0x06 && msg[4] == 0x01 && !config_.faults.ignoreIdentity)
            sendIdentityReply();
        else
            fileDump_.OnMessage(msg);
        return;
    }
    if (msg[1] == config_.manufacturerId) handleOrganMessage(msg);
}

void OrganSimulator::handleOrganMessage(const std::vector<uint8_t>& msg) {
    // The high half of the address byte selects the kind of message, the low half the channel or
    // section: 0x43 switches a stop on channel 3 on, 0x03 switches it off.
    const uint8_t a = msg[2];
    const int hi = a >> 4, lo = a & 0x0F;
    if (hi == 0 || hi == 4) {
        if (msg.size() < 6) return;
        if (SimVoice* v = findByAddress(lo, msg[3], msg[4])) v->entry.active = hi == 4 ? 1 : 0;
    } else if (a == kGlobalAddress) {
        handleGlobal(msg);
    } else if (hi == 2) {
        // Voice and section messages share this address range, and only the code tells them apart.
        // The low half is a channel for a voice but a section number for a section setting.
        const uint8_t code = msg[3];
        if (code == kSectionRanksDistance || code == kSectionTremulantSpeed ||
            code == kSectionTremulantDepth)
            handleSectionMessage(msg);
        else
            handleVoiceMessage(msg);
    }
}

void OrganSimulator::handleVoiceMessage(const std::vector<uint8_t>& msg) {
    // F0, maker, address, code, two id bytes, one value and F7 make eight. The key range has two
    // values and so needs nine.
    if (msg.size() < 8) return;
    const uint8_t code = msg[3];
    SimVoice* v = findByAddress(msg[2] & 0x0F, msg[4], msg[5]);
    if (!v) return;
    VoiceEntry& e = v->entry;
    VoiceField field;
    if (code == 0x30) {
        if (msg.size() < 9) return;
        e.keyRangeLow = msg[6];
        e.keyRangeUp = msg[7];
    } else if (code == 0x31 || code == 0x32) {
        const size_t n = msg[6];
        const int first = msg[7];
        // Eight bytes up to the first note, n values and the closing F7.
        if (msg.size() < 9 + n) return;
        uint8_t* curve = code == 0x31 ? e.levelComp : e.pitchComp;
        for (size_t i = 0; i < n; ++i) {
            // Values outside the curve are skipped one by one, not the whole message: if the first
            // note lies two below kFirstCompNote, two values are lost and the third lands in
            // column 0.
            int column = first - kFirstCompNote + static_cast<int>(i);
            if (column >= 0 && column < kCompColumns) curve[column] = msg[8 + i];
        }
    } else if (VoiceFieldForCode(code, &field)) {
        VoiceFieldRef(e, field) = msg[6];
    }
}

void OrganSimulator::handleSectionMessage(const std::vector<uint8_t>& msg) {
    if (msg.size() < 6) return;
    int k = sectionIndexOfNumber(msg[2] & 0x0F);
    if (k >= 0) storeSectionSetting(k, msg[3], msg[4]);
}

void OrganSimulator::storeSectionSetting(int sectionIndex, uint8_t code, uint8_t value) {
    using M = SetupMessage;
    const M message = code == kSectionRanksDistance    ? M::RanksDistance
                      : code == kSectionTremulantSpeed ? M::TremulantSpeed
                                                       : M::TremulantDepth;
    auto row = [message](int k) { return SetupParameter{message, 0, 0, k}; };
    // The section's own row comes first, if it is among the first four and present.
    if (sectionIndex < 4 && setup.count(row(sectionIndex))) {
        setup[row(sectionIndex)] = value;
        return;
    }
    // A single control for the whole organ (the shared tremulant) takes any section's value.
    int present = -1, count = 0;
    for (int k = 0; k < 4; ++k)
        if (setup.count(row(k))) {
            present = k;
            ++count;
        }
    // If only row 1 exists, a value sent to section 0 ends up in row 1. With no row, or several,
    // the target would be unclear and the value is dropped.
    if (count == 1) setup[row(present)] = value;
}

void OrganSimulator::handleGlobal(const std::vector<uint8_t>& msg) {
    const size_t size = msg.size();
    const uint8_t cmd = msg[3];
    using M = SetupMessage;
    // Overwrites existing settings only, so a message for a control this model lacks has no
    // effect.
    auto store = [this](const SetupParameter& p, uint8_t v) {
        auto it = setup.find(p);
        if (it != setup.end()) it->second = v;
    };
    // Maintenance commands are tried first; what is handled there does not reach the switch.
    if (handleMaintenance(msg)) return;
    switch (cmd) {
        case 0x00: {  // requests
            if (size < 6) return;
            const uint8_t r = msg[4];
            if (r == 0x00) {
                describe();
            } else if (r == 0x05) {
                reportVoices();
            } else if (r == 0x7D) {
                fileDump_.OnPrepareRequest();
            }
            return;
        }
        case 0x01:  // the editor's notepad
            if (size >= 7 && msg[4] == kReportNotepad) {
                size_t n = msg[5];
                // Each character takes two bytes: a text of 3 needs 6 + 6 + 1 = 13 bytes with its
                // F7. The check at the case's start already covers msg[5].
                if (size < 7 + 2 * n) return;
                SetTextField(info.notepad, DecodeTextPairs(&msg[6], n));
            }
            return;
        case kGlobalOutputVolume:  // output 0 is the master volume
            if (size >= 7 && msg[4] <= kOutputs) store({M::ExtOutVolume, msg[4]}, msg[5]);
            return;
        case kGlobalOutputDelay:  // output 0 is the master switch
            if (size >= 7 && msg[4] <= kOutputs) store({M::ExtOutDelay, msg[4]}, msg[5]);
            return;
        case kGlobalOutputBand:
            if (size >= 8 && msg[4] >= 1 && msg[4] <= kOutputs && msg[5] < kBands)
                store({M::ExtOutEqBand, msg[4], msg[5]}, msg[6]);
            return;
        case kGlobalReverbType:
            if (size >= 6) store({M::ReverbType}, msg[4]);
            return;
        case kGlobalIntAmpBand:
            if (size >= 7 && msg[4] < kBands) store({M::IntAmpEqBand, 0, msg[4]}, msg[5]);
            return;
        case kGlobalAntiphonal:
            if (size >= 6) store({M::Antiphonal}, msg[4]);
            return;
        case 0x5F:
            if (size >= 7) {
                info.layoutId = msg[4];
                info.machineId = msg[5];
            }
            return;
        default:
            return;
    }
}

// ---- files ----

void OrganSimulator::tick(int64_t nowMs) {
    // The dump's own messages are queued before any unasked repetition of the same tick.
    fileDump_.Tick(nowMs);
    repeatUnasked(nowMs);
}

int64_t OrganSimulator::nextEventMs() const {
    const int64_t dump = fileDump_.NextEventMs();
    if (!repeating()) return dump;
    // A negative dump time means that nothing is due there, so it must not enter the minimum.
    return dump < 0 ? nextRepeatMs_ : std::min(dump, nextRepeatMs_);
}

bool OrganSimulator::repeating() const {
    const SimFaults& f = config_.faults;
    return f.repeatStatusError >= 0 || f.repeatIdentity || f.repeatVoiceMenu;
}

void OrganSimulator::repeatUnasked(int64_t nowMs) {
    if (!repeating() || nowMs < nextRepeatMs_) return;
    const SimFaults& f = config_.faults;
    // Set before the backlog test and counted from now, so a full line skips a round and missed
    // rounds are not made up in a burst. At least 1 ms keeps an interval of zero or less from
    // being due at once again.
    nextRepeatMs_ = nowMs + std::max(1, f.repeatMs);
    if (outbound_.size() >= kRepeatBacklog) return;
    const uint8_t m = config_.manufacturerId;
    if (f.repeatIdentity) sendIdentityReply();
    if (f.repeatStatusError >= 0)
        send(OrganReport(m, kReportTransferStatus, {kStatusError, U8(f.repeatStatusError & 0x7F)}));
    if (f.repeatVoiceMenu) {
        // After its own submenus; the last position once they run out.
        const uint8_t position = U8(std::min<size_t>(voiceMenu.size() + static_cast<size_t>(repeatRound_), kMenuPositions - 1));
        char title[20];
        // The remainder holds the number to three digits, so titles and items fit their 20
        // characters. The names start over after 1000 rounds.
        std::snprintf(title, sizeof title, "Flood %03d", repeatRound_ % 1000);
        send(MenuReport(m, position, title));
        for (int i = 0; i < kFloodMenuItems; ++i) {
            char item[20];
            std::snprintf(item, sizeof item, "Flood %03d.%02d", repeatRound_ % 1000, i);
            send(MenuItemReport(m, position, U8(i), item));
        }
    }
    ++repeatRound_;
}

// ALL: setup and voices; SET: setup; MEM: voices and the sample memory.
bool OrganSimulator::areaImage(const std::string& type, Bytes* image, std::string* name) {
    // The image is the magic, the area letter, then for A and S the settings, for A and M the
    // voices, and for M the sample memory, each part led by a 16-bit count. restoreArea reads the
    // same order, so the two must change together.
    char area;
    if (type == "ALL ") area = 'A';
    else if (type == "SET ") area = 'S';
    else if (type == "MEM ") area = 'M';
    else return false;
    Bytes out(std::begin(kAreaMagic), std::end(kAreaMagic));
    out.push_back(static_cast<uint8_t>(area));
    if (area != 'M') {
        std::map<int, int> byNumber;  // the image keeps the settings in number order
        for (const auto& [setting, value] : setup) byNumber.emplace(SettingNumber(setting), value);
        // The count comes from byNumber, not from setup: settings that share a number collapse
        // into one pair, and the count must match the pairs written.
        Put16(out, byNumber.size());
        for (const auto& [number, value] : byNumber) {
            out.push_back(U8(number));
            out.push_back(U8(value));
        }
    }
    if (area != 'S') {
        size_t voices = 0;
        for (const auto& s : sections) voices += s.voices.size();
        Put16(out, voices);
        for (const auto& s : sections)
            for (const auto& v : s.voices) {
                // The entry goes out as its raw bytes. VoiceEntry must therefore stay a plain
                // struct without pointers, and a change of its layout makes images saved before
                // unreadable.
                const auto* p = reinterpret_cast<const uint8_t*>(&v.entry);
                out.insert(out.end(), p, p + sizeof v.entry);
                // The length has one byte, so a longer name is cut to 255 characters here and in
                // the line below.
                out.push_back(U8(std::min(v.fullName.size(), size_t{255})));
                out.insert(out.end(), v.fullName.begin(), v.fullName.begin() + std::min(v.fullName.size(), size_t{255}));
            }
    }
    if (area == 'M') {
        // Counted in KiB to fit 16 bits: 32768 bytes are written as 32.
        Put16(out, waveMemory.size() / 1024);
        out.insert(out.end(), waveMemory.begin(), waveMemory.end());
    }
    *image = std::move(out);
    *name = FieldText(info.model) + "." + (area == 'A' ? "all" : area == 'S' ? "set" : "mem");
    return true;
}

int OrganSimulator::restoreArea(char area, const Bytes& image) {
    ImageReader in(image);
    uint8_t magic[sizeof kAreaMagic + 1];
    // The letter must match as well, so an image of another area is refused although its magic is
    // right.
    if (!in.get(magic, sizeof magic) || !std::equal(std::begin(kAreaMagic), std::end(kAreaMagic), magic) ||
        magic[sizeof kAreaMagic] != static_cast<uint8_t>(area))
        return kErrorFileData;
    SetupValueMap newSetup = setup;
    // Pointers to the voices to replace, each with its new content. They stay valid because
    // sections and voices are not resized before the values are moved in.
    std::vector<std::pair<SimVoice*, SimVoice>> newVoices;
    Bytes newWave = waveMemory;
    size_t n;
    if (area != 'M') {
        if (!in.get16(&n)) return kErrorFileData;
        for (size_t i = 0; i < n; ++i) {
            uint8_t pair[2];
            if (!in.get(pair, 2)) return kErrorFileData;
            const std::optional<SetupParameter> setting = SettingOfNumber(pair[0]);
            // Settings this organ does not know or does not have are passed over without an error,
            // so an image from another model can still load.
            if (setting && newSetup.count(*setting)) newSetup[*setting] = pair[1];
        }
    }
    if (area != 'S') {
        if (!in.get16(&n)) return kErrorFileData;
        for (size_t i = 0; i < n; ++i) {
            SimVoice v;
            uint8_t length;
            if (!in.get(reinterpret_cast<uint8_t*>(&v.entry), sizeof v.entry) || !in.get(&length, 1)) return kErrorFileData;
            v.fullName.resize(length);
            if (!in.get(reinterpret_cast<uint8_t*>(v.fullName.data()), length)) return kErrorFileData;
            SimVoice* mine = findByStop(v.entry.stopNumber);
            // Voices are matched by stop number, and those without a counterpart here are read but
            // left out.
            if (mine) newVoices.emplace_back(mine, std::move(v));
        }
    }
    if (area == 'M') {
        if (!in.get16(&n)) return kErrorFileData;
        // The image decides the size, so the sample memory may be larger or smaller after a
        // restore.
        newWave.resize(n * 1024);
        if (!in.get(newWave.data(), newWave.size())) return kErrorFileData;
    }
    // Leftover bytes mean that the counts and the content disagree, and the image is refused.
    if (!in.atEnd()) return kErrorFileData;
    // Only a whole, sound image replaces anything.
    setup = std::move(newSetup);
    // The whole entry is replaced, including channel and voice id. If a stop occurs twice in the
    // image, the later one stays.
    for (auto& [mine, theirs] : newVoices) *mine = std::move(theirs);
    waveMemory = std::move(newWave);
    return 0;
}

int OrganSimulator::absorbVoice(char kind, int stop, const std::string& name, const Bytes& data) {
    SimVoice* v = findByStop(stop);
    if (!v) return kErrorStopNumber;
    SimSection* s = findSection(v->entry.sectionNumber);
    // A pedal file fits only a pedal stop and any other only a manual one. A voice whose section
    // is not found counts as manual.
    if ((kind == 'P') != (s && s->pedal)) return kErrorVoiceType;
    if (data.empty()) return kErrorFileSize;
    // The voice is called as its file: the name without the " (k/T)" of a group and the extension.
    std::string voiceName = name;
    // "Flute 8.abc (2/3)" loses the group, then the extension, and becomes "Flute 8". The cut to
    // length comes last, since an earlier one could remove the closing bracket this test looks
    // for.
    size_t group = voiceName.rfind(" (");
    if (group != std::string::npos && voiceName.back() == ')') voiceName.resize(group);
    size_t dot = voiceName.rfind('.');
    // A dot in first place is kept, as cutting there would leave no name.
    if (dot != std::string::npos && dot > 0) voiceName.resize(dot);
    if (voiceName.size() > kMaxVoiceName) voiceName.resize(kMaxVoiceName);
    SetVoiceName(*v, voiceName);
    Random r(Fnv(data));
    // The stop keeps its voice type, address, curves and key range. The new name can set the
    // ranks, as with "Mixtur IV".
    DrawVoiceParameters(v->entry, v->entry.voiceType, voiceName, r);
    return 0;
}

int OrganSimulator::Absorb(const std::string& type, const std::string& name, const Bytes& data) {
    if (type == "ALL ") return restoreArea('A', data);
    if (type == "SET ") return restoreArea('S', data);
    if (type == "MEM ") return restoreArea('M', data);
    // The fourth character is the stop number itself, not a digit. The cast through uint8_t keeps
    // numbers above 127 positive where char is signed.
    if (type.size() == 4 && (type.compare(0, 3, "KEY") == 0 || type.compare(0, 3, "PED") == 0))
        return absorbVoice(type[0], static_cast<uint8_t>(type[3]), name, data);
    for (const char* firmware : {"SYS ", "LDR ", "DRV ", "KBD ", "PAN ", "BIN "})
        if (type == firmware) {
            // Firmware is only counted; its content is not looked at or kept, and zero reports
            // success.
            ++firmwareInstalled;
            return 0;
        }
    return kErrorFileType;
}

}  // namespace harmovel::sim
