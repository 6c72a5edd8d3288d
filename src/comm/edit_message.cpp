#include "comm/edit_message.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace harmovel {

namespace {

uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

std::vector<Bytes> SetupMessages(const SetupValueChange& c, uint8_t m, const OrganModel& organ) {
    using M = SetupMessage;
    const SetupParameter& p = c.parameter;
    const uint8_t value = Byte(c.after);
    auto section = [&](int k, uint8_t code) -> std::vector<Bytes> {
        if (!organ.hasSectionTable || k < 0 || k >= static_cast<int>(organ.sections.size())) return {};
        return {BuildSectionParameter(m, organ.sections[static_cast<size_t>(k)].entry.number, code, value)};
    };
    switch (p.message) {
        case M::ReverbType: return {BuildReverbType(m, value)};
        case M::Antiphonal: return {BuildAntiphonal(m, value)};
        case M::IntAmpEqBand: return {BuildIntAmpEqBand(m, Byte(p.band), value)};
        case M::RanksDistance: return section(p.section, kCodeRanksDistance);
        case M::TremulantDepth:
        case M::TremulantSpeed: {
            const uint8_t code = p.message == M::TremulantDepth ? kCodeTremulantDepth : kCodeTremulantSpeed;
            std::vector<Bytes> out;
            for (int k : TremulantRowSections(organ.info.layoutIndex, static_cast<int>(organ.sections.size()),
                                              p.section))
                for (Bytes& b : section(k, code)) out.push_back(std::move(b));
            return out;
        }
        case M::ExtOutVolume: return {BuildExtOutVolume(m, Byte(p.output), value)};
        case M::ExtOutDelay: return {BuildExtOutDelay(m, Byte(p.output), value)};
        case M::ExtOutEqBand: return {BuildExtOutEqBand(m, Byte(p.output), Byte(p.band), value)};
        case M::None: break;
    }
    return {};
}

}  // namespace

std::vector<Bytes> Message(const EditChange& change, uint8_t m, const OrganModel& organ) {
    return std::visit(
        [&](const auto& c) -> std::vector<Bytes> {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, VoiceValueChange>) {
                const uint8_t code = VoiceCodeOfField(c.field);
                if (code == 0) return {};
                return {BuildVoiceParameter(m, c.voice.channel, code, c.voice.voiceIdHigh, c.voice.voiceIdLow,
                                            c.after)};
            } else if constexpr (std::is_same_v<T, KeyRangeChange>) {
                return {BuildKeyRange(m, c.voice.channel, c.voice.voiceIdHigh, c.voice.voiceIdLow, Byte(c.after.low),
                                      Byte(c.after.up))};
            } else if constexpr (std::is_same_v<T, CurveChange>) {
                // The builder reads the columns from a whole curve.
                const int count = static_cast<int>(c.after.size());
                if (c.firstColumn < 0 || count <= 0 || c.firstColumn + count > kCompColumns) return {};
                uint8_t values[kCompColumns] = {};
                std::copy(c.after.begin(), c.after.end(), values + c.firstColumn);
                const uint8_t code = c.curve == CompCurve::kLevel ? kCodeLevelComp : kCodePitchComp;
                return {BuildCompBlock(m, c.voice.channel, code, c.voice.voiceIdHigh, c.voice.voiceIdLow,
                                       c.firstColumn, count, values)};
            } else if constexpr (std::is_same_v<T, StopSwitchChange>) {
                return {BuildStopSwitch(m, c.voice.channel, c.voice.voiceIdHigh, c.voice.voiceIdLow, c.after)};
            } else if constexpr (std::is_same_v<T, SetupValueChange>) {
                return SetupMessages(c, m, organ);
            } else if constexpr (std::is_same_v<T, NotepadChange>) {
                char notepad[sizeof(OrganInfo::notepad)] = {};
                std::memcpy(notepad, c.after.data(), std::min(c.after.size(), sizeof notepad));
                return {BuildNotepad(m, notepad)};
            } else {
                static_assert(std::is_same_v<T, IdsChange>);
                return {BuildIds(m, c.layoutIdAfter, c.machineIdAfter)};
            }
        },
        change);
}

std::vector<Bytes> Message(const Edit& edit, uint8_t m, const OrganModel& organ) {
    std::vector<Bytes> out;
    for (const EditChange& c : edit.changes)
        for (Bytes& b : Message(c, m, organ)) out.push_back(std::move(b));
    return out;
}

}  // namespace harmovel
