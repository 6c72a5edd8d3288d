// One table of the sheets by number, filled by the picture painters (and by tests).
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "resources/pictures.h"
#include "resources/picture_table.h"

namespace harmovel::resources {
namespace {

std::map<int, std::unique_ptr<gfx::Surface>>& Sheets() {
    static std::map<int, std::unique_ptr<gfx::Surface>> sheets;
    return sheets;
}

// A number is in at most one of the two maps: installing a sheet erases its painter, and a painter
// is refused once the sheet exists.
std::map<int, std::function<gfx::Surface()>>& Painters() {
    static std::map<int, std::function<gfx::Surface()>> painters;
    return painters;
}

}  // namespace

const gfx::Surface* FindPicture(int number) {
    auto it = Sheets().find(number);
    if (it != Sheets().end()) return it->second.get();
    auto painter = Painters().find(number);
    if (painter == Painters().end()) return nullptr;
    // The painter leaves the map before it runs, so a lookup of the same number from inside it
    // gets nullptr instead of recursing without end.
    auto paint = std::move(painter->second);
    Painters().erase(painter);
    InstallPicture(number, paint());
    return Sheets().at(number).get();
}

const gfx::Surface* PaintedPicture(int number) {
    auto it = Sheets().find(number);
    return it == Sheets().end() ? nullptr : it->second.get();
}

// Answers from the picture table without painting; empty once the sheet exists, since its painter
// is gone by then, and for a number with a painter but no table row.
std::optional<std::pair<int, int>> PendingPictureSize(int number) {
    if (Painters().count(number) == 0) return std::nullopt;
    const PictureEntry* entry = FindPictureEntry(number);
    if (entry == nullptr) return std::nullopt;
    return std::pair<int, int>{entry->width, entry->height};
}

bool HasPicture(int number) { return Sheets().count(number) != 0 || Painters().count(number) != 0; }

void InstallPicturePainter(int number, std::function<gfx::Surface()> paint) {
    if (Sheets().count(number) == 0) Painters()[number] = std::move(paint);
}

void InstallPicture(int number, gfx::Surface sheet) {
    Painters().erase(number);
    // A new number gets an empty slot here. For a known one the Surface object is assigned to, not
    // replaced, which keeps its address.
    auto& slot = Sheets()[number];
    if (slot) {
        *slot = std::move(sheet);
    } else {
        slot = std::make_unique<gfx::Surface>(std::move(sheet));
    }
}

void RegisterPictureForTest(int number, gfx::Surface sheet) {
    InstallPicture(number, std::move(sheet));
}

}  // namespace harmovel::resources
