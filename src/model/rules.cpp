#include "model/rules.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

namespace harmovel {

namespace {

constexpr uint16_t Types(std::initializer_list<int> types) {
    uint16_t mask = 0;
    for (int t : types) mask = static_cast<uint16_t>(mask | 1u << t);
    return mask;
}

constexpr bool kAll = true;
constexpr bool kSome = false;

constexpr std::array<VoiceControl, 20> kVoiceControls = {{
    {kTagLevelGraph, std::nullopt, '1', kAll, 0},
    {kTagPitchGraph, std::nullopt, '2', kAll, 0},
    {37, kVolume, 'v', kAll, 0},
    {38, kKeyRangeLow, '0', kSome, Types({1, 2, 3, 4, 5, 6, 7, 8})},
    {39, kKeyRangeUp, '0', kSome, Types({1, 2, 3, 4, 5, 6, 7, 8})},
    {40, kAttack, '4', kAll, 0},
    {41, kRelease, '5', kSome, Types({0, 1, 2, 3, 4, 6, 7, 8})},
    {42, kColorGain, 'D', kAll, 0},
    {43, kColorCutOff, 'E', kSome, Types({0})},
    {44, kPan, '3', kSome, Types({0})},
    {45, kNoise, ';', kSome, Types({1, 2, 3, 4, 5, 8})},
    {46, kDetune, '?', kSome, Types({8})},
    {47, kHarmonicBase, '=', kSome, Types({6})},
    {48, kRanks, '>', kSome, Types({6, 7})},
    {49, kFrequencySkew, '<', kSome, Types({5})},
    {50, kHighRescale, '7', kAll, 0},
    {51, kLowRescale, '6', kAll, 0},
    {54, kWindchest, '8', kAll, 0},
    {55, kRouterWidth, ':', kAll, 0},
    {56, kRouterCenter, '9', kAll, 0},
}};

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
            c = {h + 1, 15 - h, 0};
            break;
        }
        default:
            return std::nullopt;
    }
    c.value = ClampToRange(center, c.min, c.max);
    return c;
}

KeyRange ApplyKeyRangeRule(int changedTag, KeyRange range) {
    if (changedTag == 38 && range.low > range.up) range.low = range.up;
    if (changedTag == 39 && range.up < range.low) range.up = range.low;
    return range;
}

std::span<const VoiceControl> VoiceControls() { return kVoiceControls; }

const VoiceControl* FindVoiceControl(int tag) {
    for (const VoiceControl& c : kVoiceControls)
        if (c.tag == tag) return &c;
    return nullptr;
}

bool VoiceControlShown(int tag, int voiceType) {
    const VoiceControl* c = FindVoiceControl(tag);
    if (!c || voiceType < 0) return false;
    if (c->allTypes) return true;
    return voiceType <= 8 && (c->typeMask >> voiceType & 1);
}

std::vector<VoiceSend> VoiceCommitPlan(int tag) {
    if (tag == kTagLevelGraph) return {{VoiceSend::LevelComp, 0}};
    if (tag == kTagPitchGraph) return {{VoiceSend::PitchComp, 0}};
    if (tag == 38 || tag == 39) return {{VoiceSend::KeyRange, 0}};
    // The router values depend on each other, so the organ always gets the set in this order.
    if (tag == 54)
        return {
            {VoiceSend::Parameter, '8'}, {VoiceSend::Parameter, ':'}, {VoiceSend::Parameter, '9'}};
    if (tag == 55 || tag == 56) return {{VoiceSend::Parameter, ':'}, {VoiceSend::Parameter, '9'}};
    if (tag == 37 || (tag >= 40 && tag <= 51)) {
        const VoiceControl* c = FindVoiceControl(tag);
        if (c) return {{VoiceSend::Parameter, c->code}};
    }
    return {};
}

std::optional<CompRange> CompCommitRange(int tool, int currentColumn, int anchorColumn) {
    switch (tool) {
        case 1:
        case 2:
            return CompRange{currentColumn, 1};
        case 3:
        case 4:
        case 5:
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
