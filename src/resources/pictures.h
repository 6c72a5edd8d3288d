#pragma once
// The program's pictures by resource number. Each is a painted sheet of frames whose top-left
// pixel is its transparent key; the sheets are installed once at start-up and stay put for the
// rest of the run, so a pointer handed out by FindPicture stays valid. The program's own are
// made from the pictures embedded at build time when first looked up (pictures_install.h).
#include <functional>
#include <optional>
#include <utility>

#include "gfx/surface.h"
#include "resources/picture_table.h"

namespace harmovel::resources {

// The sheet of picture `number`, or nullptr when there is none. A picture made on first use is
// made here.
const gfx::Surface* FindPicture(int number);
inline const gfx::Surface* FindPicture(Picture picture) { return FindPicture(Number(picture)); }
bool HasPicture(int number);
// The sheet only if it has been painted already (nullptr otherwise, never paints).
const gfx::Surface* PaintedPicture(int number);
// Width and height of a picture that waits to be made on first use.
std::optional<std::pair<int, int>> PendingPictureSize(int number);

// Puts a sheet under `number`. Installing over an existing number replaces the pixels in place,
// so pointers already handed out see the new sheet.
void InstallPicture(int number, gfx::Surface sheet);

// A picture made only when it is first looked up (on the calling thread), so start-up makes
// only the sheets its first frame shows. Nothing for a number that has its sheet already.
void InstallPicturePainter(int number, std::function<gfx::Surface()> paint);

// For tests that need sheets of their own: the same as InstallPicture.
void RegisterPictureForTest(int number, gfx::Surface sheet);
inline void RegisterPictureForTest(Picture picture, gfx::Surface sheet) {
    RegisterPictureForTest(Number(picture), std::move(sheet));
}

}  // namespace harmovel::resources
