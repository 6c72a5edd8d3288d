#pragma once
// The bytes that carry an edit to the organ: the after-values of each change, built by the
// message catalogue's builders. Pure: the same edit to the same organ is always the same bytes,
// whoever sends it (a control, an undo, a push of differences) and whether or not a link is up.
#include <cstdint>
#include <vector>

#include "comm/messages.h"
#include "model/edit.h"
#include "model/records.h"

namespace harmovel {

// The messages of one change, in sending order. The organ gives the section numbers of the
// section settings and the layout that says which sections a tremulant setting goes to; a
// change that names a section the organ does not have makes no message.
std::vector<Bytes> Message(const EditChange& change, uint8_t manufacturerId, const OrganModel& organ);
// The messages of every change of the edit, in the edit's order.
std::vector<Bytes> Message(const Edit& edit, uint8_t manufacturerId, const OrganModel& organ);

}  // namespace harmovel
