/*
 * Compares two configurations and lists what turns A into B. Voices are first paired across the
 * sides in passes from the strictest match to the loosest, then each pair is compared field by
 * field and curve by curve; a voice left without a partner is compared with nothing. Setup values
 * are merged by key, and the organ's texts, IDs and sections are compared one by one. The pairing
 * works on pointers into both sides' sections, which must not change during the call.
 */
#include "model/config_diff.h"

#include <algorithm>
#include <cstring>

#include "model/format.h"
#include "model/voice_fields.h"

namespace harmovel {

namespace {

// A named voice of one side, and whether it has found its counterpart on the other.
struct Listed {
    const VoiceEntry* voice;
    bool paired = false;
};

std::vector<Listed> ListedByStop(const std::vector<Section>& sections) {
    std::vector<Listed> list;
    for (const Section& s : sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree()) list.push_back({&v});
    // The order decides who is paired first when several voices match. Being stable, the sort
    // keeps voices of one stop in section order, so equal input gives equal output.
    std::stable_sort(list.begin(), list.end(),
                     [](const Listed& x, const Listed& y) { return x.voice->stopNumber < y.voice->stopNumber; });
    return list;
}

// The name up to its terminator: what is left in the field after it is not part of it.
std::string_view NameOf(const VoiceEntry& v) { return {v.name, strnlen(v.name, sizeof v.name)}; }

bool SameName(const VoiceEntry& x, const VoiceEntry& y) { return NameOf(x) == NameOf(y); }

// Pairs each unpaired voice of A with the first unpaired voice of B that `match` accepts.
template <typename Match>
void Pair(std::vector<Listed>& a, std::vector<Listed>& b, std::vector<std::pair<const VoiceEntry*, const VoiceEntry*>>& pairs,
          Match match) {
    // The flags outlast the call, so a later pass with a looser match sees only what earlier
    // passes left over. Each voice ends up in at most one pair.
    for (Listed& x : a) {
        if (x.paired) continue;
        for (Listed& y : b) {
            if (y.paired || !match(*x.voice, *y.voice)) continue;
            x.paired = y.paired = true;
            pairs.emplace_back(x.voice, y.voice);
            break;
        }
    }
}

// Which parameter fields a voice of this type carries, as bits by VoiceField.
unsigned ParameterBits(int voiceType) {
    unsigned bits = 0;
    // One bit per field, which needs every VoiceField value to be smaller than the number of bits
    // in an unsigned.
    for (VoiceField f : VoiceReportFields(voiceType)) bits |= 1u << f;
    return bits;
}

bool IsKeyRange(VoiceField f) { return f == kKeyRangeLow || f == kKeyRangeUp; }

DiffValue ByteOf(const VoiceEntry* v, const VoiceByteField& f) {
    // A missing voice gives the empty alternative, which differs from every number, 0 included.
    if (!v) return {};
    return int{v->*f.member};
}

// Compares one side's voice with the other's; either may be missing (added, removed).
void CompareVoices(const VoiceEntry* a, const VoiceEntry* b, VoiceDiff& out) {
    // A missing side always yields a name entry, so an added or removed voice never comes out
    // without differences.
    if (!a || !b || !SameName(*a, *b))
        out.fields.push_back({"name", std::nullopt, a ? DiffValue{FieldText(a->name)} : DiffValue{},
                              b ? DiffValue{FieldText(b->name)} : DiffValue{}});

    // The union of both types' fields: where the types differ, a field that only one of them
    // carries is still compared, with the byte read from both records.
    const unsigned carried = (a ? ParameterBits(a->voiceType) : 0) | (b ? ParameterBits(b->voiceType) : 0);
    const bool rangeA = a && HasKeyRange(a->voiceType) && KeyRangeKnown(*a);
    const bool rangeB = b && HasKeyRange(b->voiceType) && KeyRangeKnown(*b);
    for (const VoiceByteField& f : VoiceByteFields()) {
        if (f.member == &VoiceEntry::stopNumber) continue;  // the stop is the voice's place, said apart
        const VoiceEntry* sideA = a;
        const VoiceEntry* sideB = b;
        if (f.parameter && IsKeyRange(*f.parameter)) {
            // An unknown range is treated like a missing voice. If A's low end is 36 and B's range
            // is unknown, the entry is 36 against nothing; if neither is known, the field is
            // skipped.
            if (!rangeA) sideA = nullptr;
            if (!rangeB) sideB = nullptr;
            if (!sideA && !sideB) continue;
        } else if (f.parameter && !(carried & (1u << *f.parameter))) {
            continue;
        }
        DiffValue x = ByteOf(sideA, f), y = ByteOf(sideB, f);
        if (x != y) out.fields.push_back({f.name, f.parameter, std::move(x), std::move(y)});
    }

    auto curve = [](const VoiceEntry* a, const VoiceEntry* b, const uint8_t (VoiceEntry::*member)[kCompColumns],
                    std::vector<CurveColumnDiff>& columns) {
        const bool knownA = a && CurveKnown(a->*member);
        const bool knownB = b && CurveKnown(b->*member);
        // Past this point at least one side is known, which the listing test below relies on when
        // it reads *y because x is empty.
        if (!knownA && !knownB) return;
        for (int k = 0; k < kCompColumns; ++k) {
            std::optional<int> x, y;
            if (knownA) x = (a->*member)[k];
            if (knownB) y = (b->*member)[k];
            // Beside an unknown curve only the columns that shape the known one are listed.
            const bool listed = knownA && knownB ? x != y : (x ? *x : *y) != kNeutralComp;
            // A known curve that is neutral in every column therefore adds nothing beside an
            // unknown one. The note comes from the column's position, so column 0 is
            // kFirstCompNote.
            if (listed) columns.push_back({kFirstCompNote + k, x, y});
        }
    };
    curve(a, b, &VoiceEntry::levelComp, out.levelCurve);
    curve(a, b, &VoiceEntry::pitchComp, out.pitchCurve);
}

void DiffVoices(const ConfigurationSide& sideA, const ConfigurationSide& sideB, std::vector<VoiceDiff>& out) {
    std::vector<Listed> a = ListedByStop(sideA.sections);
    std::vector<Listed> b = ListedByStop(sideB.sections);
    std::vector<std::pair<const VoiceEntry*, const VoiceEntry*>> pairs;
    pairs.reserve(std::max(a.size(), b.size()));
    // The same voice in the same stop; then one that moved (its name, and its voice ID where
    // names repeat); then whatever voice holds the same stop on both sides.
    Pair(a, b, pairs, [](const VoiceEntry& x, const VoiceEntry& y) { return x.stopNumber == y.stopNumber && SameName(x, y); });
    // The voice ID keeps repeated names apart. Say A has "Flute" in stops 1 (ID 10) and 2 (ID 11),
    // and B has it in stops 3 (ID 11) and 4 (ID 10): this pass pairs 1 with 4 and 2 with 3, where
    // the name alone would pair 1 with 3.
    Pair(a, b, pairs, [](const VoiceEntry& x, const VoiceEntry& y) { return SameName(x, y) && x.voiceId() == y.voiceId(); });
    Pair(a, b, pairs, [](const VoiceEntry& x, const VoiceEntry& y) { return SameName(x, y); });
    // This has to come last. Run earlier, it would report two voices that swapped stops as two
    // renamed voices instead of two moves.
    Pair(a, b, pairs, [](const VoiceEntry& x, const VoiceEntry& y) { return x.stopNumber == y.stopNumber; });
    // What is still unpaired goes in with a null partner, which leaves stopB empty for a removed
    // voice and stopA empty for an added one.
    for (const Listed& x : a)
        if (!x.paired) pairs.emplace_back(x.voice, nullptr);
    for (const Listed& y : b)
        if (!y.paired) pairs.emplace_back(nullptr, y.voice);

    for (const auto& [va, vb] : pairs) {
        VoiceDiff d;
        if (va) {
            d.stopA = va->stopNumber;
            d.addressA = AddressOf(*va);
        }
        if (vb) {
            d.stopB = vb->stopNumber;
            d.addressB = AddressOf(*vb);
        }
        d.name = FieldText((va ? va : vb)->name);
        CompareVoices(va, vb, d);
        // The move is tested separately because CompareVoices leaves the stop number out: a voice
        // that only changed stop has no fields or curve columns to show.
        if (d.moved() || !d.fields.empty() || !d.levelCurve.empty() || !d.pitchCurve.empty()) out.push_back(std::move(d));
    }
    // Pairs came in A's order with added voices at the end, so they are sorted again. At equal
    // stops the stable sort keeps paired voices before removed ones, and those before added ones.
    std::stable_sort(out.begin(), out.end(), [](const VoiceDiff& x, const VoiceDiff& y) { return x.stop() < y.stop(); });
}

void DiffSetup(const SetupValueMap& a, const SetupValueMap& b, std::vector<SetupDiff>& out) {
    // Walks both maps in step, which relies on both being in ascending key order. With A {2: 5, 4:
    // 1} and B {4: 3, 7: 0} it lists key 2 as 5 against nothing, key 4 as 1 against 3, and key 7
    // as nothing against 0.
    auto x = a.begin();
    auto y = b.begin();
    while (x != a.end() || y != b.end()) {
        if (y == b.end() || (x != a.end() && x->first < y->first)) {
            out.push_back({x->first, x->second, std::nullopt});
            ++x;
        } else if (x == a.end() || y->first < x->first) {
            out.push_back({y->first, std::nullopt, y->second});
            ++y;
        } else {
            if (x->second != y->second) out.push_back({x->first, x->second, y->second});
            ++x;
            ++y;
        }
    }
}

void DiffOrgan(const ConfigurationSide& a, const ConfigurationSide& b, std::vector<OrganFieldDiff>& out) {
    // Takes both values as DiffValue, so texts, numbers and absent values go through one
    // comparison and only unequal ones are listed.
    auto field = [&out](std::string name, DiffValue x, DiffValue y) {
        if (x != y) out.push_back({std::move(name), std::move(x), std::move(y)});
    };
    field("code", OrganCodeText(a.info), OrganCodeText(b.info));
    field("model", FieldText(a.info.model), FieldText(b.info.model));
    field("version", FieldText(a.info.version), FieldText(b.info.version));
    field("releaseText", FieldText(a.info.releaseText), FieldText(b.info.releaseText));
    field(kNotepadField, FieldText(a.info.notepad), FieldText(b.info.notepad));
    field("layoutIndex", int{a.info.layoutIndex}, int{b.info.layoutIndex});
    field(kLayoutIdField, int{a.info.layoutId}, int{b.info.layoutId});
    field(kMachineIdField, int{a.info.machineId}, int{b.info.machineId});
    field("sectionCount", static_cast<int>(a.sections.size()), static_cast<int>(b.sections.size()));
    // Sections are matched by position, not by name or number, so one inserted at the front makes
    // the later ones compare with their neighbours. With 2 sections in A and 3 in B, section3Name
    // and section3Number are listed with nothing on A's side.
    const size_t sections = std::max(a.sections.size(), b.sections.size());
    for (size_t k = 0; k < sections; ++k) {
        const SectionEntry* x = k < a.sections.size() ? &a.sections[k].entry : nullptr;
        const SectionEntry* y = k < b.sections.size() ? &b.sections[k].entry : nullptr;
        const std::string prefix = "section" + std::to_string(k + 1);
        field(prefix + "Name", x ? DiffValue{FieldText(x->name)} : DiffValue{}, y ? DiffValue{FieldText(y->name)} : DiffValue{});
        field(prefix + "Number", x ? DiffValue{int{x->number}} : DiffValue{}, y ? DiffValue{int{y->number}} : DiffValue{});
    }
}

}  // namespace

ConfigDiff DiffConfigurations(const ConfigurationSide& a, const ConfigurationSide& b) {
    ConfigDiff diff;
    DiffVoices(a, b, diff.voices);
    DiffSetup(a.setup, b.setup, diff.setup);
    DiffOrgan(a, b, diff.organ);
    return diff;
}

}  // namespace harmovel
