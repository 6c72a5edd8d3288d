#pragma once
// Screenshots of composed pages for a person to look at: written only when HV_SNAPSHOT_DIR
// names a folder, so ordinary test runs leave no files behind.
#include <cstdlib>
#include <string>

#include "gfx/blit.h"
#include "gfx/geometry.h"
#include "gfx/png.h"
#include "gfx/surface.h"

namespace harmovel::test {

// Writes `area` of `screen` as <HV_SNAPSHOT_DIR>/<name>.png; true when written or not asked for.
inline bool WriteSnapshotIfAsked(const gfx::Surface& screen, const gfx::Rect& area,
                                 const std::string& name) {
    const char* dir = std::getenv("HV_SNAPSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return true;
    gfx::Surface part(area.width(), area.height());
    gfx::CopyOpaque(part, {0, 0}, screen, area);
    return gfx::WritePng(part, std::string(dir) + "/" + name + ".png");
}

}  // namespace harmovel::test
