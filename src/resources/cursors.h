#pragma once
// The pointer shapes of the note-graph tools and the program icon, painted on first use.
// Pixels of `key` (the colour of the top-left pixel) are transparent.
#include <cstdint>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "resources/picture_table.h"

namespace harmovel::resources {

struct CursorPicture {
    int number = 0;
    gfx::Surface image;
    gfx::Point hotSpot;
    gfx::Colour key = 0;
};

// The cursor resource `number`, or nullptr (0, the standard arrow, is not one of ours).
const CursorPicture* FindCursor(int number);
inline const CursorPicture* FindCursor(Cursor cursor) { return FindCursor(Number(cursor)); }

// The icon resource `number` (Icon::kProgram), or nullptr; its top-left pixel is the key.
// The program's own is the one built into it (InstallIcon); without one it is painted here.
const gfx::Surface* FindIcon(int number);
inline const gfx::Surface* FindIcon(Icon icon) { return FindIcon(Number(icon)); }
// Icon `number` painted afresh (empty for a number that is not an icon).
gfx::Surface PaintIconPicture(int number);
// Puts an icon under `number`, replacing the painted one; FindIcon answers it from then on.
void InstallIcon(int number, gfx::Surface icon);

// The program icon painted at `size` pixels square with its soft edges kept as coverage, for
// the desktop's icon themes: R, G, B, A bytes a pixel, top row first (empty for a size below 1).
std::vector<uint8_t> PaintProgramIconRgba(int size);

}  // namespace harmovel::resources
