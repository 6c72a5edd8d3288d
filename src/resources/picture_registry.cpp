// One table of the sheets by number, filled by the picture painters (and by tests).
#include <map>
#include <memory>
#include <utility>

#include "resources/pictures.h"

namespace harmovel::resources {
namespace {

std::map<int, std::unique_ptr<gfx::Surface>>& Sheets() {
    static std::map<int, std::unique_ptr<gfx::Surface>> sheets;
    return sheets;
}

}  // namespace

const gfx::Surface* FindPicture(int number) {
    auto it = Sheets().find(number);
    return it == Sheets().end() ? nullptr : it->second.get();
}

bool HasPicture(int number) { return FindPicture(number) != nullptr; }

void InstallPicture(int number, gfx::Surface sheet) {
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
