#include "model/diff_edits.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "model/voice_fields.h"

namespace harmovel {

namespace {

bool IsKeyRange(const FieldDiff& f) { return f.parameter == kKeyRangeLow || f.parameter == kKeyRangeUp; }

// A curve of B's sent over A's: whole where A does not know its own, else its differing span.
void CurveEdit(const std::vector<CurveColumnDiff>& columns, CompCurve curve, const VoiceAddress& address,
               const uint8_t (&before)[kCompColumns], const uint8_t (&after)[kCompColumns], Edit& edit) {
    if (columns.empty() || !columns.front().b) return;  // B does not know it: A keeps its own
    int first = 0, last = kCompColumns - 1;
    if (columns.front().a) {
        first = columns.front().note - kFirstCompNote;
        last = columns.back().note - kFirstCompNote;
    }
    CurveChange c{address, curve, first, {}, {}};
    c.before.assign(std::begin(before) + first, std::begin(before) + last + 1);
    c.after.assign(std::begin(after) + first, std::begin(after) + last + 1);
    edit.changes.push_back(std::move(c));
}

// The changes of one paired voice; what no change carries goes to `unsent`.
void VoiceChanges(const VoiceDiff& d, const VoiceEntry& va, const VoiceEntry& vb, Edit& edit, VoiceDiff* unsent) {
    const VoiceAddress address = *d.addressA;
    bool keyRange = false;
    std::optional<StopSwitchChange> stop;
    for (const FieldDiff& f : d.fields) {
        const int* x = std::get_if<int>(&f.a);
        const int* y = std::get_if<int>(&f.b);
        if (f.parameter && IsKeyRange(f)) {
            keyRange |= y != nullptr;  // B knows it
        } else if (f.parameter && x && y) {
            edit.changes.push_back(VoiceValueChange{address, *f.parameter, static_cast<uint8_t>(*x), static_cast<uint8_t>(*y)});
        } else if (f.field == kActiveField && x && y) {
            if ((*x != 0) != (*y != 0)) stop = StopSwitchChange{address, *x != 0, *y != 0};
        } else if (unsent) {
            unsent->fields.push_back(f);
        }
    }
    if (keyRange)
        edit.changes.push_back(KeyRangeChange{address, {va.keyRangeLow, va.keyRangeUp}, {vb.keyRangeLow, vb.keyRangeUp}});
    CurveEdit(d.levelCurve, CompCurve::kLevel, address, va.levelComp, vb.levelComp, edit);
    CurveEdit(d.pitchCurve, CompCurve::kPitch, address, va.pitchComp, vb.pitchComp, edit);
    if (stop) edit.changes.push_back(*stop);
}

// A's and B's record of a voice both sides have; nullptr in `va` when one side lacks it.
bool Paired(const VoiceDiff& d, const ConfigurationSide& a, const ConfigurationSide& b, const VoiceEntry*& va,
            const VoiceEntry*& vb) {
    va = d.addressA ? FindVoice(a.sections, *d.addressA) : nullptr;
    vb = d.addressB ? FindVoice(b.sections, *d.addressB) : nullptr;
    return va && vb;
}

}  // namespace

Edit VoiceEdits(const ConfigDiff& diff, size_t index, const ConfigurationSide& a, const ConfigurationSide& b) {
    Edit edit;
    const VoiceEntry *va = nullptr, *vb = nullptr;
    if (index < diff.voices.size() && Paired(diff.voices[index], a, b, va, vb))
        VoiceChanges(diff.voices[index], *va, *vb, edit, nullptr);
    return edit;
}

DiffEdits EditsOf(const ConfigDiff& diff, const ConfigurationSide& a, const ConfigurationSide& b) {
    DiffEdits out;
    for (const VoiceDiff& d : diff.voices) {
        const VoiceEntry *va = nullptr, *vb = nullptr;
        if (!Paired(d, a, b, va, vb)) {
            out.unsent.voices.push_back(d);  // added or removed: all of it
            continue;
        }
        VoiceDiff unsent = d;
        unsent.fields.clear();
        unsent.levelCurve.clear();
        unsent.pitchCurve.clear();
        if (!d.moved()) unsent.stopB = unsent.stopA;
        VoiceChanges(d, *va, *vb, out.edit, &unsent);
        // What stays: the move and the fields no edit carries, with the voice's place.
        if (unsent.moved() || !unsent.fields.empty()) out.unsent.voices.push_back(std::move(unsent));
    }
    for (const SetupDiff& s : diff.setup) {
        if (s.a && s.b)
            out.edit.changes.push_back(SetupValueChange{s.parameter, *s.a, *s.b});
        else
            out.unsent.setup.push_back(s);
    }
    bool ids = false;
    for (const OrganFieldDiff& o : diff.organ) {
        if (o.field == kNotepadField) {
            out.edit.changes.push_back(NotepadChange{std::get<std::string>(o.a), std::get<std::string>(o.b)});
        } else if (o.field == kLayoutIdField || o.field == kMachineIdField) {
            ids = true;
        } else {
            out.unsent.organ.push_back(o);
        }
    }
    if (ids)
        out.edit.changes.push_back(IdsChange{a.info.layoutId, a.info.machineId, b.info.layoutId, b.info.machineId});
    return out;
}

}  // namespace harmovel
