#pragma once
// The edits that turn one configuration into another: what a push sends to the organ, what
// "send the differences" after Open sends, what taking a comparison's values makes. Each
// difference some edit carries becomes that edit's change (the same change a control would
// make); the others (a voice's name, ID, type, compass or section, a voice moved, added or
// removed, a setting one side lacks, the organ's model texts and sections) no edit can make, and
// are kept as they were found.
#include "model/config_diff.h"
#include "model/edit.h"

namespace harmovel {

struct DiffEdits {
    Edit edit;          // A's voices by A's addresses; every change's before is A's, its after B's
    ConfigDiff unsent;  // the differences no edit carries
    bool complete() const { return unsent.equal(); }
};

// The edits of `diff` (DiffConfigurations(a, b)). A curve or key range that B does not know is no
// difference to send: A keeps its own. One that A does not know and B does is sent whole; one
// both know is sent from its first differing column to its last. A voice's parameters go in
// record order (the windchest before the router it carries), then its key range, its curves and
// its stop switch; then the setup values, the notepad and the IDs.
DiffEdits EditsOf(const ConfigDiff& diff, const ConfigurationSide& a, const ConfigurationSide& b);

// The differences of one voice that an edit carries (for taking all differences of one stop):
// the voice at `index` of diff.voices.
Edit VoiceEdits(const ConfigDiff& diff, size_t index, const ConfigurationSide& a, const ConfigurationSide& b);

}  // namespace harmovel
