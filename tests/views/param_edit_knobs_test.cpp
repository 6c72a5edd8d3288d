/*
 * Checks the knob table of the voice parameter page for consistency, without building a page. One
 * test walks the entries and asks both lookups for each, another checks ranges against start
 * values, and the last places the knobs offered for a voice type side by side and looks for
 * overlaps, using Area for their page rectangles.
 */
#include "views/param_edit_knobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace harmovel {
namespace {

gfx::Rect Area(const ParamKnob& k) {
    const bool large = k.size == ParamKnob::kLarge;
    return gfx::RectOfSize(k.place.x, k.place.y, large ? kLargeKnobFrame : kSmallKnobFrameWidth,
                           large ? kLargeKnobFrame : kSmallKnobFrameHeight);
}

TEST(ParamKnobs, EachTagAndEachFieldHasOneKnob) {
    std::set<int> tags;
    std::set<VoiceField> fields;
    for (const ParamKnob& k : ParamKnobs()) {
        EXPECT_TRUE(tags.insert(k.tag).second) << k.tag;
        EXPECT_TRUE(fields.insert(k.field).second) << k.tag;
        // Both lookups must return the address of the table's own entry, so the loop has to bind
        // by reference; a copy would fail here.
        EXPECT_EQ(FindParamKnob(k.tag), &k);
        EXPECT_EQ(FindParamKnobOf(k.field), &k);
    }
    EXPECT_EQ(ParamKnobs().size(), kParamKnobCount);
    // Every voice field but none of the compensation curves has a knob.
    EXPECT_EQ(fields.size(), size_t(kKeyRangeUp) + 1);
    for (int tag : {28, 29, 34, 36, 52, 53, 57}) EXPECT_EQ(FindParamKnob(tag), nullptr) << tag;
}

TEST(ParamKnobs, StartValuesLieOnTheKnobsRange) {
    for (const ParamKnob& k : ParamKnobs()) {
        SCOPED_TRACE(k.tag);
        EXPECT_LT(k.min, k.max);
        EXPECT_GE(k.initial, k.min);
        EXPECT_LE(k.initial, k.max);
        EXPECT_GT(k.step, 0.0f);
        // The start value is one the knob can show.
        const float steps = (k.initial - k.min) / k.step;
        EXPECT_EQ(steps, float(int(steps)));
    }
}

// Knobs offered together never overlap, and each type is offered the common knobs.
TEST(ParamKnobs, KnobsOfferedTogetherNeverOverlap) {
    // The range runs past kLastVoiceType on purpose, to cover types that have no knobs of their
    // own.
    for (int type = 0; type <= 12; ++type) {
        SCOPED_TRACE(type);
        std::vector<const ParamKnob*> shown;
        for (const ParamKnob& k : ParamKnobs())
            if (k.OfferedFor(type)) shown.push_back(&k);
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(gfx::Intersects(Area(*shown[i]), Area(*shown[j])))
                    << shown[i]->tag << " and " << shown[j]->tag;
            }
        }
        for (int common : {37, 40, 42, 50, 51, 54, 55, 56}) {
            EXPECT_TRUE(FindParamKnob(common)->OfferedFor(type)) << common;
        }
        if (type > kLastVoiceType) {
            // Eight is the length of the list of common tags above, so such a type is offered
            // those and nothing else.
            EXPECT_EQ(shown.size(), 8u);
        }
    }
    EXPECT_FALSE(FindParamKnob(41)->OfferedFor(-1));
}

}  // namespace
}  // namespace harmovel
