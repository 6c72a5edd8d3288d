// link: bytes from the organ through the assembler, the dispatcher and COrganLink.
//
// Input: byte 0 chooses where the organ's bytes start. Its low two bits pick a recorded link
// (0: none, the Link switch has just gone on; 1..3: the link of one of kModels as the
// simulated organ answers it, see Recording), the other six which voice is then selected (its
// place among all voices, modulo their number). The bytes after it are what the organ sends. After each F7 one
// of the senders is called, in turn, with arguments taken from the bytes before it.
//
// Checked throughout: the model stays sound (sections, counters, texts, the selected voice
// inside it) and every message the editor writes is well formed and addressed as it should be.
// Outcome: what changed in the organ model, or "ignored".
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/organ_link.h"
#include "fuzz/harness/fuzz_target.h"
#include "sim/organ_simulator.h"
#include "support/recording_observer.h"

namespace harmovel::fuzz {
namespace {

// Puts a COrganLink into a starting state, feeds it arbitrary bytes and tests the model and the
// written messages as it goes. Session owns the link: its constructor picks the state, its Feed
// passes the bytes on and, at each F7, checks the model, calls one sender and checks again.
// Recorded builds a starting state once per organ model and keeps it for later inputs, and Start
// replays it into a fresh link. Snapshot and Describe turn the difference between two link states
// into text, both for the outcome and to compare the shortcut state with the fully replayed one.
struct ModelCode {
    uint8_t high, low;
};
// Layout 14 (four sections, free voice slots), layout 1 (three, and the section-knob
// exception) and layout 23 (one, and the organ finishings).
constexpr ModelCode kModels[] = {{0x70, 0x00}, {0x63, 0x00}, {0x6B, 0x00}};

// strnlen stops at size and returns it when no NUL was found, so a field filled to its last byte
// fails, and nothing past the field is read.
bool TextField(const char* field, size_t size) { return strnlen(field, size) < size; }

// What must hold of the model whatever the organ sent.
void CheckModel(const COrganLink& link) {
    const VoiceEntry* selected = link.selectedVoice();
    // With no organ there are no voices a selection could point into, so a pointer left over from
    // an earlier model fails here.
    if (!link.hasOrgan()) {
        HV_FUZZ_CHECK(selected == nullptr);
        return;
    }
    const OrganModel& o = *link.organ();
    HV_FUZZ_CHECK(o.info.layoutIndex <= 23);
    HV_FUZZ_CHECK(o.sections.size() <= 15);
    // The loop below reads voiceCounters with the section's index, so the sizes have to agree
    // before it starts.
    HV_FUZZ_CHECK(o.voiceCounters.size() == o.sections.size());
    HV_FUZZ_CHECK(o.sectionMap.count <= o.sections.size());
    HV_FUZZ_CHECK(TextField(o.info.model, sizeof o.info.model));
    HV_FUZZ_CHECK(TextField(o.info.version, sizeof o.info.version));
    HV_FUZZ_CHECK(TextField(o.info.releaseText, sizeof o.info.releaseText));
    HV_FUZZ_CHECK(TextField(o.info.notepad, sizeof o.info.notepad));
    // Starts true when nothing is selected, so the check after the loop fails only for a pointer
    // that matches no voice of the model.
    bool selectedFound = selected == nullptr;
    for (size_t k = 0; k < o.sections.size(); ++k) {
        const Section& s = o.sections[k];
        HV_FUZZ_CHECK(s.voices.size() == s.entry.voiceCount);
        // A counter may stand anywhere from 0 to the announced number of voices, since bytes can
        // stop in the middle of a description.
        HV_FUZZ_CHECK(o.voiceCounters[k] >= 0 && o.voiceCounters[k] <= s.entry.voiceCount);
        HV_FUZZ_CHECK(TextField(s.entry.name, sizeof s.entry.name));
        for (const VoiceEntry& v : s.voices) {
            HV_FUZZ_CHECK(TextField(v.name, sizeof v.name));
            // Compares addresses, not contents: two voices may hold equal bytes, and a pointer
            // into storage the model has since given up has to count as not found.
            if (&v == selected) selectedFound = true;
        }
    }
    HV_FUZZ_CHECK(selectedFound);
    for (const VoiceSubmenu& sub : link.voiceMenu()) {
        HV_FUZZ_CHECK(sub.title.size() < 20);
        for (const VoiceMenuItem& item : sub.items) HV_FUZZ_CHECK(item.text.size() < 20);
    }
}

// Every message on the line: a whole SysEx message with data bytes only inside, or a note
// message of three bytes.
void CheckWellFormed(const uint8_t* p, size_t n) {
    // Three bytes also cover the fixed reads of p[1] and p[2] below, and sent[i][2] in
    // CheckVoiceAddressed.
    HV_FUZZ_CHECK(n >= 3);
    if (p[0] == 0xF0) {
        HV_FUZZ_CHECK(p[n - 1] == 0xF7);
        // Skips the opening F0 and the closing F7: with n = 5 it tests bytes 1 to 3.
        for (size_t i = 1; i + 1 < n; ++i) HV_FUZZ_CHECK(p[i] < 0x80);
        return;
    }
    HV_FUZZ_CHECK(n == 3);
    // The low four bits are the channel and are masked off, so 0x93 counts as 0x90, while a status
    // such as 0xB0 fails.
    HV_FUZZ_CHECK((p[0] & 0xF0) == 0x80 || (p[0] & 0xF0) == 0x90);
    HV_FUZZ_CHECK(p[1] < 0x80 && p[2] < 0x80);
}

// ---- Outcome: the model before and after the organ's bytes, compared.

struct Snapshot {
    bool linked = false;
    std::optional<OrganModel> model;
    std::vector<VoiceSubmenu> menu;
    // Kept as indices because model is a copy, in which a pointer into the link's own model would
    // mean nothing. Both stay -1 when no voice is selected.
    int selectedSection = -1, selectedVoice = -1;
    uint8_t splitModes[128] = {};
    uint8_t splitChannelMode = 0;

    explicit Snapshot(const COrganLink& link) {
        linked = link.linked();
        if (link.organ()) model = *link.organ();
        menu = link.voiceMenu();
        for (int stop = 0; stop < 128; ++stop) splitModes[stop] = link.splitModeByStop(stop);
        splitChannelMode = link.splitChannelMode();
        const VoiceEntry* sel = link.selectedVoice();
        if (!sel || !model) return;
        // Searches the link's own sections, not the copy in model, because sel points into the
        // link's storage and would match no address in the copy.
        for (size_t k = 0; k < link.organ()->sections.size(); ++k) {
            const auto& voices = link.organ()->sections[k].voices;
            for (size_t i = 0; i < voices.size(); ++i)
                if (&voices[i] == sel) {
                    selectedSection = int(k);
                    selectedVoice = int(i);
                }
        }
    }
};

// Stops at the first NUL or at size, so an unterminated field can be printed too. Quotes and
// backslashes are escaped like control bytes, which keeps the result unambiguous: a quote comes
// out as \x22.
std::string Quoted(const char* field, size_t size) {
    std::string out = "\"";
    for (size_t i = 0; i < size && field[i]; ++i) {
        // Without the cast a byte such as 0x9B could be negative where char is signed, and would
        // print as FFFFFF9B instead of 9B.
        const auto c = static_cast<unsigned char>(field[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}
// Takes the size from the array type, so a caller cannot pass a length that does not belong to the
// field.
template <size_t N>
std::string Quoted(const char (&field)[N]) { return Quoted(field, N); }

std::string Hex(const uint8_t* p, size_t n) {
    std::string out;
    // Room for a space, two hex digits and the NUL. The space goes before every byte but the
    // first, so 0x70, 0x00 gives "70 00".
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
        out += b;
    }
    return out;
}

// The offset lets DiffVoice compare many fields in one loop. It reads exactly one byte there, so
// only fields one byte wide belong in the table.
struct NamedByte {
    const char* name;
    size_t offset;
};
// The order here is the order in which changes are printed. The name and the two curves are longer
// than a byte and are compared separately in DiffVoice.
constexpr NamedByte kVoiceBytes[] = {
    {"voiceIdHigh", offsetof(VoiceEntry, voiceIdHigh)},   {"voiceIdLow", offsetof(VoiceEntry, voiceIdLow)},
    {"sectionNumber", offsetof(VoiceEntry, sectionNumber)}, {"channel", offsetof(VoiceEntry, channel)},
    {"stopNumber", offsetof(VoiceEntry, stopNumber)},     {"voiceType", offsetof(VoiceEntry, voiceType)},
    {"active", offsetof(VoiceEntry, active)},             {"compass", offsetof(VoiceEntry, compass)},
    {"volume", offsetof(VoiceEntry, volume)},             {"attack", offsetof(VoiceEntry, attack)},
    {"release", offsetof(VoiceEntry, release)},           {"pan", offsetof(VoiceEntry, pan)},
    {"windchest", offsetof(VoiceEntry, windchest)},       {"routerWidth", offsetof(VoiceEntry, routerWidth)},
    {"routerCenter", offsetof(VoiceEntry, routerCenter)}, {"highRescale", offsetof(VoiceEntry, highRescale)},
    {"lowRescale", offsetof(VoiceEntry, lowRescale)},     {"colorGain", offsetof(VoiceEntry, colorGain)},
    {"colorCutOff", offsetof(VoiceEntry, colorCutOff)},   {"noise", offsetof(VoiceEntry, noise)},
    {"detune", offsetof(VoiceEntry, detune)},             {"harmonicBase", offsetof(VoiceEntry, harmonicBase)},
    {"ranks", offsetof(VoiceEntry, ranks)},               {"frequencySkew", offsetof(VoiceEntry, frequencySkew)},
    {"keyRangeLow", offsetof(VoiceEntry, keyRangeLow)},   {"keyRangeUp", offsetof(VoiceEntry, keyRangeUp)},
};

void DiffCurve(std::vector<std::string>& out, const std::string& who, const char* name,
               const uint8_t* before, const uint8_t* after) {
    // One line covers the span from the first to the last changed column, unchanged ones between
    // them included: changes in columns 3 and 6 print as [3..6] with four bytes.
    int first = -1, last = -1;
    for (int c = 0; c < kCompColumns; ++c)
        if (before[c] != after[c]) {
            if (first < 0) first = c;
            last = c;
        }
    if (first < 0) return;
    out.push_back(who + " " + name + "[" + std::to_string(first) + ".." + std::to_string(last) +
                  "] = " + Hex(after + first, size_t(last - first + 1)));
}

void DiffVoice(std::vector<std::string>& out, const std::string& who, const VoiceEntry* before,
               const VoiceEntry& after) {
    // A voice with no predecessor is compared with a default one, so only the values that differ
    // from the defaults are listed.
    static const VoiceEntry kFresh{};
    const VoiceEntry& b = before ? *before : kFresh;
    // A quick way out for equal voices. Bytes behind the name's terminator can differ and get past
    // it, yet add no line, since strncmp stops at the NUL.
    if (std::memcmp(&b, &after, sizeof after) == 0) return;
    if (std::strncmp(b.name, after.name, sizeof after.name) != 0)
        out.push_back(who + " name " + Quoted(after.name));
    const auto* pb = reinterpret_cast<const uint8_t*>(&b);
    const auto* pa = reinterpret_cast<const uint8_t*>(&after);
    std::string fields;
    // All changed bytes of a voice go on one line, joined by commas, for example "volume 100 ->
    // 90, pan 64 -> 0".
    for (const NamedByte& f : kVoiceBytes)
        if (pb[f.offset] != pa[f.offset])
            fields += std::string(fields.empty() ? "" : ", ") + f.name + " " + std::to_string(pb[f.offset]) +
                      " -> " + std::to_string(pa[f.offset]);
    if (!fields.empty()) out.push_back(who + " " + fields);
    DiffCurve(out, who, "levelComp", b.levelComp, after.levelComp);
    DiffCurve(out, who, "pitchComp", b.pitchComp, after.pitchComp);
}

std::string Describe(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> out;
    if (before.model && !after.model) out.push_back("organ forgotten");
    if (after.model) {
        const OrganModel& m = *after.model;
        // Null when there was no organ before; everything below then compares with empty values,
        // so a new organ is described in full.
        const OrganModel* old = before.model ? &*before.model : nullptr;
        if (!old) out.push_back("organ created, layout " + std::to_string(m.info.layoutIndex));
        static const OrganInfo kNoInfo{};
        const OrganInfo& oi = old ? old->info : kNoInfo;
        // The code is raw bytes in which 0 is an ordinary value, so it needs memcmp; strncmp would
        // stop at the first 0.
        if (std::memcmp(oi.code, m.info.code, sizeof m.info.code) != 0)
            out.push_back("organ code " + Hex(m.info.code, sizeof m.info.code));
        if (std::strncmp(oi.model, m.info.model, sizeof m.info.model)) out.push_back("model " + Quoted(m.info.model));
        if (std::strncmp(oi.version, m.info.version, sizeof m.info.version))
            out.push_back("version " + Quoted(m.info.version));
        if (std::strncmp(oi.releaseText, m.info.releaseText, sizeof m.info.releaseText))
            out.push_back("release text " + Quoted(m.info.releaseText));
        if (std::strncmp(oi.notepad, m.info.notepad, sizeof m.info.notepad))
            out.push_back("notepad " + Quoted(m.info.notepad));
        // Reported only for an organ that was already there; for a newly created one the IDs are
        // left out.
        if (old && (oi.layoutId != m.info.layoutId || oi.machineId != m.info.machineId))
            out.push_back("layout ID " + std::to_string(m.info.layoutId) + ", machine ID " +
                          std::to_string(m.info.machineId));
        for (size_t k = 0; k < m.sections.size(); ++k) {
            // Sections are matched by position. A null os marks a section that did not exist
            // before, and its voices are then compared with default ones.
            const Section* os = old && k < old->sections.size() ? &old->sections[k] : nullptr;
            const Section& s = m.sections[k];
            const std::string who = "section " + std::to_string(k);
            // voiceCount is part of entry, so a section that gains or loses voices shows up here;
            // the loop below visits only the voices that remain.
            if (!os || std::memcmp(&os->entry, &s.entry, sizeof s.entry) != 0)
                out.push_back(who + ": number " + std::to_string(s.entry.number) + ", " +
                              std::to_string(s.entry.voiceCount) + " voices, name " + Quoted(s.entry.name));
            for (size_t i = 0; i < s.voices.size(); ++i) {
                const VoiceEntry* ov = os && i < os->voices.size() ? &os->voices[i] : nullptr;
                DiffVoice(out, "voice " + std::to_string(k) + "." + std::to_string(i), ov, s.voices[i]);
            }
        }
        if (old && old->sections.size() > m.sections.size())
            out.push_back(std::to_string(old->sections.size() - m.sections.size()) + " sections dropped");
    }
    // Only the numbers of submenus and items are compared, so a menu with new texts but the same
    // counts adds no line.
    size_t beforeItems = 0, afterItems = 0;
    for (const auto& s : before.menu) beforeItems += s.items.size();
    for (const auto& s : after.menu) afterItems += s.items.size();
    if (before.menu.size() != after.menu.size() || beforeItems != afterItems)
        out.push_back("voice menu: " + std::to_string(after.menu.size()) + " submenus, " +
                      std::to_string(afterItems) + " items");
    for (int stop = 0; stop < 128; ++stop)
        if (before.splitModes[stop] != after.splitModes[stop])
            out.push_back("split mode of stop " + std::to_string(stop) + ": " + std::to_string(after.splitModes[stop]));
    if (before.splitChannelMode != after.splitChannelMode)
        out.push_back("split channel mode " + std::to_string(after.splitChannelMode));
    if (before.selectedSection != after.selectedSection || before.selectedVoice != after.selectedVoice)
        out.push_back(after.selectedVoice < 0 ? std::string("no voice selected")
                                              : "selected voice " + std::to_string(after.selectedSection) +
                                                    "." + std::to_string(after.selectedVoice));
    if (before.linked != after.linked) out.push_back(after.linked ? "linked" : "unlinked");
    // Recorded compares against this exact word to learn that two states are equal, so the two
    // have to change together.
    if (out.empty()) return "ignored";
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) text += (i ? "\n" : "") + out[i];
    return text;
}

// One recorded link: the simulated organ's answer to a whole link, with fewer voice menu items
// (they are half of a description and all alike: the first submenu keeps all of its items,
// its second column included, the others their first two). Each input starts from the state it leaves,
// reached quickly: the identity reply, a copy of the organ model the recorded link built, and
// again the reports the model does not hold (voice menu, description complete). Checked once
// against a link fed the whole recording, so the shortcut cannot drift from it.
struct Recording {
    std::vector<uint8_t> identity;
    OrganModel model;
    // The messages keep the order in which the organ sent them.
    std::vector<uint8_t> rest;
};

bool IsReport(std::span<const uint8_t> msg, uint8_t code) {
    // Six bytes are the least such a message can have: F0, one byte, the address, 01, the code and
    // F7. The size test comes first because the others read up to index 4.
    return msg.size() > 5 && msg[2] == kGlobalAddress && msg[3] == 0x01 && msg[4] == code;
}

void Start(COrganLink& link, const Recording& r) {
    link.StartLink();
    // Goes first because the model is then written through organ(), which can be null while no
    // organ is known.
    link.Feed(r.identity);
    *link.organ() = r.model;
    // Comes after the model is copied in, since that assignment replaces the whole model,
    // including anything these messages had put there.
    link.Feed(r.rest);
}

const Recording& Recorded(int model) {
    // Filled on first use and kept for the whole run, so later inputs pay only for Start. The
    // index is a place in kModels, 0 to 2, which is why Session passes its own number less one.
    static std::optional<Recording> recordings[std::size(kModels)];
    std::optional<Recording>& r = recordings[model];
    if (r) return *r;
    sim::SimConfig config;
    config.modelHigh = kModels[model].high;
    config.modelLow = kModels[model].low;
    // Declared before the link, so it outlives it: the link's output function holds a reference to
    // the simulator.
    sim::OrganSimulator organ(config);
    test::RecordingObserver seen;
    auto toOrgan = [&](const uint8_t* p, size_t n) {
        organ.receive(p, n);
        return n;
    };
    COrganLink live(toOrgan);
    seen.Observe(live);
    live.StartLink();
    std::vector<uint8_t> kept;
    r.emplace();
    // Each round hands the waiting answers to the link, whose next requests queue the answers for
    // the following round. It ends when nothing is pending; the limit of 1000 stops an exchange
    // that never falls quiet.
    for (int round = 0; round < 1000 && organ.pending() > 0; ++round) {
        const std::vector<uint8_t> bytes = organ.takeAll();
        live.Feed(bytes);
        // Cuts the batch into messages at each closing F7, which belongs to the message it ends:
        // with start = 0 and F7 at index 5 the span is 6 bytes long.
        for (size_t start = 0, end = 0; end < bytes.size(); ++end) {
            if (bytes[end] != kSysExEnd) continue;
            const std::span<const uint8_t> msg(bytes.data() + start, end + 1 - start);
            // Moved on before the filter below, or a message left out would be joined to the front
            // of the next one.
            start = end + 1;
            // Drops the 0x07 reports with a byte 5 other than 0 and a byte 6 of 2 or more: 3 and 2
            // is dropped, 3 and 1 or 0 and 9 is kept. The live link has already read them all, so
            // the exchange itself runs whole.
            if (IsReport(msg, 0x07) && msg.size() > 7 && msg[5] != 0 && msg[6] >= 2) continue;
            kept.insert(kept.end(), msg.begin(), msg.end());
            // assign replaces what was there, so if several such replies come, the last one
            // counts.
            if (msg[1] == kUniversalNonRealTime) r->identity.assign(msg.begin(), msg.end());
            if (IsReport(msg, 0x06) || IsReport(msg, 0x07) || IsReport(msg, 0x7F)) r->rest.insert(r->rest.end(), msg.begin(), msg.end());
        }
    }
    HV_FUZZ_CHECK(live.linked());
    test::RecordingObserver referenceSeen, shortcutSeen;
    // These two only replay recorded bytes, so they get no function to send through.
    COrganLink reference(nullptr), shortcut(nullptr);
    referenceSeen.Observe(reference);
    shortcutSeen.Observe(shortcut);
    reference.StartLink();
    reference.Feed(kept);
    // Taken from the reference, not from live, so that the model and rest come from the same kept
    // messages.
    r->model = *reference.organ();
    Start(shortcut, *r);
    HV_FUZZ_CHECK(Describe(Snapshot(reference), Snapshot(shortcut)) == "ignored");
    return *r;
}

struct Session {
    // seen and sent come before link on purpose: members are built in this order and destroyed in
    // reverse, so both exist for as long as the link can use them.
    test::RecordingObserver seen;
    std::vector<std::vector<uint8_t>> sent;
    // The function holds this, so a Session has to stay where it was built. Each message is
    // checked before it is stored, and n reports it as fully written.
    COrganLink link{[this](const uint8_t* p, size_t n) {
                        CheckWellFormed(p, n);
                        sent.emplace_back(p, p + n);
                        return n;
                    }};
    unsigned nextSender = 0;

    // For example 0x0E: the low bits give 2, so the second recording is used, and the upper six
    // give 3, so the fourth voice is selected.
    explicit Session(uint8_t start) {
        seen.Observe(link);
        const int model = start & 3;
        if (model == 0) {
            link.StartLink();
            return;
        }
        Start(link, Recorded(model - 1));
        // Flattens the sections into one list, in section order, so a single number can pick any
        // place in it.
        std::vector<VoiceEntry*> voices;
        for (Section& s : link.organ()->sections)
            for (VoiceEntry& v : s.voices) voices.push_back(&v);
        // start >> 2 is at most 63; with 50 voices, 63 wraps to place 13. An empty list has to be
        // skipped, as the modulo would divide by zero.
        if (!voices.empty()) link.SetSelectedVoice(voices[(start >> 2) % voices.size()]);
        CheckModel(link);
    }

    void Feed(Input bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // One byte at a time, so that the sender runs right after the F7 and before the link
            // sees the next message.
            link.Feed(&bytes[i], 1);
            if (bytes[i] != 0xF7) continue;
            CheckModel(link);
            // a is the byte just before the F7 and b the one before that; 05 40 F7 gives a = 0x40
            // and b = 0x05. Where the input has no such byte, 0 stands in.
            const uint8_t a = i >= 1 ? bytes[i - 1] : 0, b = i >= 2 ? bytes[i - 2] : 0;
            // The mask brings any byte into 0..127: when two F7 follow each other, the second gets
            // a = 0x77.
            CallSender(a & 0x7F, b & 0x7F);
            // Checked again because a sender may change the model as well as write to the line.
            CheckModel(link);
        }
    }

    // Voice-addressed messages carry the selected voice's channel in their address byte.
    void CheckVoiceAddressed(size_t from, uint8_t base) {
        const VoiceEntry* v = link.selectedVoice();
        // Looks only at what the last sender wrote. If that is nothing, the loop does not run, so
        // a sender that stays silent without a selected voice passes.
        for (size_t i = from; i < sent.size(); ++i) {
            HV_FUZZ_CHECK(v != nullptr);
            // With base 0x20 and a voice on channel 3 the address has to be 0x23.
            HV_FUZZ_CHECK(sent[i][2] == base + v->channel);
            HV_FUZZ_CHECK(sent[i][2] != kGlobalAddress);
        }
    }

    // One sender per F7, in turn; values as the controls give them (0..127).
    void CallSender(uint8_t a, uint8_t b) {
        const size_t before = sent.size();
        // column runs from -4 to 75 and count from 0 to 79, so the curve senders also get columns
        // below zero.
        const int column = int(a % 80) - 4, count = int(b % 80);
        // The position of an F7 in the input decides the sender: the first calls case 0, the 33rd
        // calls it again. A new case needs this 32 raised or the idle place 31 used.
        switch (nextSender++ % 32) {
            case 0: link.SendVoiceParameter(static_cast<char>(0x33 + a % 20), b); CheckVoiceAddressed(before, 0x20); break;
            case 1: link.SendKeyRange(a, b); CheckVoiceAddressed(before, 0x20); break;
            case 2: link.SendLevelComp(column, count); CheckVoiceAddressed(before, 0x20); break;
            case 3: link.SendPitchComp(column, count); CheckVoiceAddressed(before, 0x20); break;
            // The address base depends on the switch: 0x40 for on, 0x00 for off, so the check has
            // to use the same bit of a as the call.
            case 4: link.SendStopSwitch(a & 1); CheckVoiceAddressed(before, (a & 1) ? 0x40 : 0x00); break;
            case 5: link.SendRanksDistance(a % 17 - 1, b); break;
            // a % 17 - 1 gives -1 to 15, so the first argument also takes a negative value here
            // and in the next two cases.
            case 6: link.SendTremulantSpeed(a % 17 - 1, b); break;
            case 7: link.SendTremulantDepth(a % 17 - 1, b); break;
            case 8: link.SendCaptureIdRequest(); break;
            case 9: link.SendStoreRequest(); break;
            case 10: link.SendEraseRequest(a % 8); break;
            case 11: link.SendNotepad(); break;
            case 12: link.SendExtOutVolume(a % 13, b); break;
            case 13: link.SendExtOutEqBand(a % 13, b % 5, a); break;
            case 14: link.SendExtOutDelay(a % 13, b); break;
            case 15: link.SendManualSorting(a % 4, b % 4, a % 3); break;
            case 16: link.SendChangeVoice(a % 20, b); break;
            case 17: link.SendSplitMode(a % 15); break;
            case 18: link.SendFinishingStore(a % 4); break;
            case 19: link.SendFinishingRecall(a % 4); break;
            case 20: link.SendFactoryStore(); break;
            case 21: link.SendFactoryRecall(); break;
            case 22: link.SendIds(); break;
            case 23: link.SendReverbType(a); break;
            case 24: link.SendIntAmpEqBand(a % 5, b); break;
            case 25: link.SendAntiphonal(a); break;
            case 26: link.SendNoteOn(a); break;
            case 27: link.SendNoteOff(a); break;
            case 28: link.RequestVoicesAgain(); break;
            case 29: link.SendOrganRequest(a); break;
            case 30: link.SendIdentityRequest(); break;
            default: break;  // a message with no sender after it
        }
    }
};

void Run(Input in) {
    if (in.empty()) return;
    Session session(in[0]);
    session.Feed(in.subspan(1));
}

std::string Outcome(Input in) {
    if (in.empty()) return "ignored";
    Session session(in[0]);
    // Taken after the constructor, so the starting state does not count as a change. What the
    // senders do to the link during Feed does.
    const Snapshot before(session.link);
    session.Feed(in.subspan(1));
    return Describe(before, Snapshot(session.link));
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("link", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
