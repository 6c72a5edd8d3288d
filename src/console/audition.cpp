/*
 * Each pointer event becomes one note or silence: the on/off flag gates the question, a pressed
 * curve or held knob answers it, and the link does the sounding. The flag and the test note are
 * read from the host's settings at construction and written back on each change.
 */
#include "console/audition.h"

#include "comm/organ_link.h"
#include "model/records.h"
#include "views/main_page.h"
#include "views/param_edit_page.h"

namespace harmovel {

namespace {

bool IsMidiNote(int note) { return note >= 0 && note <= 127; }

}  // namespace

CAudition::CAudition(platform::Host& host, COrganLink& link, CMainPage& main, CParamEditPage& paramEdit)
    : host_(host), link_(link), main_(main), paramEdit_(paramEdit) {
    enabled_ = host_.GetSettingInt(kEnabledKey, 0) != 0;
    const int note = host_.GetSettingInt(kTestNoteKey, kMiddleC);
    // A stored note outside 0 to 127, such as 200, gives 60 here; the stored value itself stays
    // until a note is chosen.
    testNote_ = IsMidiNote(note) ? note : kMiddleC;
}

void CAudition::Toggle() {
    enabled_ = !enabled_;
    host_.SetSettingInt(kEnabledKey, enabled_ ? 1 : 0);
    if (!enabled_) Silence();
}

void CAudition::ChooseTestNote(int note) {
    if (!IsMidiNote(note)) return;
    testNote_ = note;
    host_.SetSettingInt(kTestNoteKey, note);
}

std::optional<int> CAudition::HeldNote() const {
    // A curve column sounds its own note: column 0 is the curves' first note.
    for (const CNoteGraph* graph : {&main_.LevelGraph(), &main_.PitchGraph()})
        if (graph->IsPressed() && graph->IsShown()) return kFirstCompNote + graph->CurrentColumn();
    // Reached only when no shown curve is pressed, so a curve column wins over a knob.
    if (paramEdit_.IsShown() && paramEdit_.KnobHeld()) return testNote_;
    return std::nullopt;
}

void CAudition::FollowPointer() {
    const std::optional<int> note = enabled_ ? HeldNote() : std::nullopt;
    if (note)
        link_.SoundNote(*note);
    else
        Silence();
}

void CAudition::Silence() { link_.SilenceNote(); }

}  // namespace harmovel
