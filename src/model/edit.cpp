/*
 * Finds voices by address, and inverts or tests edits. The lookups share one linear search over
 * the sections; the edit functions visit the variant and treat IdsChange apart, because it has no
 * before and after members like the rest.
 */
#include "model/edit.h"

#include <type_traits>
#include <utility>

namespace harmovel {

VoiceAddress AddressOf(const VoiceEntry& v) { return {v.sectionNumber, v.channel, v.voiceIdHigh, v.voiceIdLow}; }

const VoiceEntry* FindVoice(const std::vector<Section>& sections, const VoiceAddress& a) {
    // Free records are skipped even when their bytes match, and the first match wins.
    for (const Section& s : sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree() && AddressOf(v) == a) return &v;
    return nullptr;
}

const VoiceEntry* FindVoice(const OrganModel& organ, const VoiceAddress& a) { return FindVoice(organ.sections, a); }

VoiceEntry* FindVoice(OrganModel& organ, const VoiceAddress& a) {
    // as_const selects the const overload; without it this function would call itself.
    return const_cast<VoiceEntry*>(FindVoice(std::as_const(organ), a));
}

Edit Reversed(const Edit& edit) {
    Edit back;
    back.changes.reserve(edit.changes.size());
    for (const EditChange& change : edit.changes)
        back.changes.push_back(std::visit(
            [](auto c) -> EditChange {
                // The lambda took c by value, so swapping leaves the caller's edit as it was.
                if constexpr (std::is_same_v<decltype(c), IdsChange>) {
                    std::swap(c.layoutIdBefore, c.layoutIdAfter);
                    std::swap(c.machineIdBefore, c.machineIdAfter);
                } else {
                    std::swap(c.before, c.after);
                }
                return c;
            },
            change));
    return back;
}

bool ChangesNothing(const EditChange& change) {
    return std::visit(
        [](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, IdsChange>)
                return c.layoutIdBefore == c.layoutIdAfter && c.machineIdBefore == c.machineIdAfter;
            else
                return c.before == c.after;
        },
        change);
}

}  // namespace harmovel
