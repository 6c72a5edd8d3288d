/*
 * Works out which parameters a voice type has, how one changed value limits its neighbours and
 * which messages a commit sends, from the arguments and constant tables alone; nothing is
 * remembered between calls. One table, searched by FindRule, supplies the message codes, the
 * per-type test and the codes in a commit plan. After a windchest change, take the width from
 * RouterWidthLimits first and pass it to RouterCenterLimits, because the centre's range is
 * computed from the width.
 */
#include "model/rules.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

namespace harmovel {

namespace {

// Bit t stands for type t, so Types({6, 7}) gives 0x40 | 0x80 = 0xC0. The mask holds 16 bits; the
// cast would drop a type of 16 or more.
constexpr uint16_t Types(std::initializer_list<int> types) {
    uint16_t mask = 0;
    for (int t : types) mask = static_cast<uint16_t>(mask | 1u << t);
    return mask;
}

constexpr bool kAll = true;
constexpr bool kSome = false;

struct FieldRule {
    VoiceField field;
    char code;       // code character of the voice message
    bool allTypes;   // every voice type has it
    uint16_t typeMask;  // else: bit t set = voiceType t (0..8) has it
};

// Row order is free, since lookups go by field, but a field needs its row here: without one its
// code reads 0 and no voice type shows it.
constexpr std::array<FieldRule, 18> kFieldRules = {{
    {kVolume, 'v', kAll, 0},
    {kKeyRangeLow, '0', kSome, Types({1, 2, 3, 4, 5, 6, 7, 8})},
    {kKeyRangeUp, '0', kSome, Types({1, 2, 3, 4, 5, 6, 7, 8})},
    {kAttack, '4', kAll, 0},
    {kRelease, '5', kSome, Types({0, 1, 2, 3, 4, 6, 7, 8})},
    {kColorGain, 'D', kAll, 0},
    {kColorCutOff, 'E', kSome, Types({0})},
    {kPan, '3', kSome, Types({0})},
    {kNoise, ';', kSome, Types({1, 2, 3, 4, 5, 8})},
    {kDetune, '?', kSome, Types({8})},
    {kHarmonicBase, '=', kSome, Types({6})},
    {kRanks, '>', kSome, Types({6, 7})},
    {kFrequencySkew, '<', kSome, Types({5})},
    {kHighRescale, '7', kAll, 0},
    {kLowRescale, '6', kAll, 0},
    {kWindchest, '8', kAll, 0},
    {kRouterWidth, ':', kAll, 0},
    {kRouterCenter, '9', kAll, 0},
}};

const FieldRule* FindRule(VoiceField f) {
    for (const FieldRule& r : kFieldRules)
        if (r.field == f) return &r;
    return nullptr;
}

}  // namespace

int ClampToRange(int value, int min, int max) {
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

std::optional<WidthLimits> RouterWidthLimits(int windchest, int width) {
    WidthLimits w;
    switch (windchest) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
            // A band of outputs around a centre: odd widths from 3 up.
            w = {3, 15, 2, 0, true};
            break;
        case 4:
        case 5:
            w = {1, 15, 1, 0, false};
            break;
        default:
            return std::nullopt;
    }
    // The 0 in each case's braces only holds the place until here. A width of 1 becomes 3 in the
    // band modes but stays 1 in modes 4 and 5.
    w.value = ClampToRange(width, w.min, w.max);
    return w;
}

std::optional<CenterLimits> RouterCenterLimits(int windchest, int width, int center) {
    CenterLimits c;
    switch (windchest) {
        case 4:
            c = {1, 1, 0};
            break;
        case 5:
            c = {1, 15, 0};
            break;
        case 0:
        case 1:
        case 2:
        case 3:
        case 6:
        case 7: {
            // Keep the whole band of `width` outputs around the centre inside 1..15.
            const int h = (width - 1) / 2;
            // Width 5 gives h = 2 and centres 3..13; width 15 gives h = 7 and leaves only 8. From
            // width 17 on min passes max (9..7), and the clamp then answers min, 9.
            c = {h + 1, 15 - h, 0};
            break;
        }
        default:
            return std::nullopt;
    }
    c.value = ClampToRange(center, c.min, c.max);
    return c;
}

// The bound that was just changed gives way and the other stays put: 60..50 becomes 50..50 when
// the low bound changed, 60..60 when the up bound did.
KeyRange ApplyKeyRangeRule(VoiceField changed, KeyRange range) {
    if (changed == kKeyRangeLow && range.low > range.up) range.low = range.up;
    if (changed == kKeyRangeUp && range.up < range.low) range.up = range.low;
    return range;
}

char CompCurveCode(CompCurve curve) { return curve == CompCurve::kLevel ? '1' : '2'; }

char VoiceFieldCode(VoiceField field) {
    const FieldRule* r = FindRule(field);
    return r ? r->code : 0;
}

bool VoiceFieldShown(VoiceField field, int voiceType) {
    const FieldRule* r = FindRule(field);
    if (!r || voiceType < 0) return false;
    if (r->allTypes) return true;
    // The comparison comes first so that the shift stays inside the mask. For kRanks (0xC0), type
    // 6 shifts to 3, lowest bit set, so shown; type 5 shifts to 6, lowest bit clear, so not.
    return voiceType <= 8 && (r->typeMask >> voiceType & 1);
}

// The result points into the arrays below, so they must stay static; a span over ordinary locals
// would dangle on return.
std::span<const VoiceField> VoiceCommitFields(VoiceField field) {
    // Every field in enum order, so that a field on its own is a span of one.
    static constexpr VoiceField kEach[] = {
        kVolume,    kAttack,     kRelease,      kPan,     kWindchest,     kRouterWidth,
        kRouterCenter, kHighRescale, kLowRescale, kColorGain, kColorCutOff, kNoise,
        kDetune,    kHarmonicBase, kRanks,      kFrequencySkew, kKeyRangeLow, kKeyRangeUp};
    static constexpr VoiceField kKeyRange[] = {kKeyRangeLow, kKeyRangeUp};
    // The router values depend on each other, so the organ always gets the set in this order.
    static constexpr VoiceField kWindchestSet[] = {kWindchest, kRouterWidth, kRouterCenter};
    static constexpr VoiceField kRouter[] = {kRouterWidth, kRouterCenter};
    switch (field) {
        case kKeyRangeLow:
        case kKeyRangeUp: return kKeyRange;
        case kWindchest: return kWindchestSet;
        case kRouterWidth:
        case kRouterCenter: return kRouter;
        default:
            if (size_t(field) < std::size(kEach)) return {&kEach[field], 1};
            return {};
    }
}

// Committing kWindchest gives the codes '8', ':', '9' in that order, while either key bound gives
// a single KeyRange entry. The voice type plays no part here; VoiceFieldShown answers for that.
std::vector<VoiceSend> VoiceCommitPlan(VoiceField field) {
    std::vector<VoiceSend> plan;
    for (VoiceField f : VoiceCommitFields(field)) {
        if (f == kKeyRangeUp) continue;  // travels with the low bound
        if (f == kKeyRangeLow)
            plan.push_back({VoiceSend::KeyRange, 0});
        else if (const FieldRule* r = FindRule(f))
            plan.push_back({VoiceSend::Parameter, r->code});
    }
    return plan;
}

std::vector<VoiceSend> VoiceCommitPlan(CompCurve curve) {
    return {{curve == CompCurve::kLevel ? VoiceSend::LevelComp : VoiceSend::PitchComp, 0}};
}

std::optional<CompRange> CompCommitRange(int tool, int currentColumn, int anchorColumn) {
    switch (tool) {
        case 1:
            return CompRange{currentColumn, 1};
        case 2:   // the columns of the last freehand stroke
        case 3:
        case 4:
        case 5:
            // A stroke may run in either direction and both ends count: columns 14 and 10 give
            // first 10, count 5.
            return CompRange{std::min(currentColumn, anchorColumn),
                             std::abs(currentColumn - anchorColumn) + 1};
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
            return CompRange{0, kCompColumns};
        default:
            return std::nullopt;
    }
}

}  // namespace harmovel
