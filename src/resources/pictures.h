#pragma once
// The program's pictures by resource number. Each is a painted sheet of frames whose top-left
// pixel is its transparent key; the sheets are installed once at start-up and stay put for the
// rest of the run, so a pointer handed out by FindPicture stays valid.
#include <functional>
#include <optional>
#include <utility>

#include "gfx/surface.h"

namespace harmovel::resources {

// The sheet of picture `number`, or nullptr when there is none. A picture painted on first use
// is painted here.
const gfx::Surface* FindPicture(int number);
bool HasPicture(int number);
// The sheet only if it has been painted already (nullptr otherwise, never paints).
const gfx::Surface* PaintedPicture(int number);
// Width and height of a picture that waits to be painted on first use.
std::optional<std::pair<int, int>> PendingPictureSize(int number);

// Puts a sheet under `number`. Installing over an existing number replaces the pixels in place,
// so pointers already handed out see the new sheet.
void InstallPicture(int number, gfx::Surface sheet);

// A picture painted only when it is first looked up (on the calling thread): for the sheets
// that no page needs at start-up.
void InstallPicturePainter(int number, std::function<gfx::Surface()> paint);

// For tests that need sheets of their own: the same as InstallPicture.
void RegisterPictureForTest(int number, gfx::Surface sheet);

}  // namespace harmovel::resources
