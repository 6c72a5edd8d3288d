/*
 * Fonts are kept in the order they were added and searched linearly by face, with SameFace as the
 * one comparison that adding and lookup share. PointFont turns a point size into pixels and leaves
 * the choice to Match.
 */
#include "gfx/font_registry.h"

#include <cstdlib>

namespace harmovel::gfx {
namespace {

// Only A to Z are folded; other bytes, accented letters included, must match exactly.
bool SameFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const unsigned char lx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const unsigned char ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (lx != ly) return false;
    }
    return true;
}

}  // namespace

// 720 is ten tenths times 72 points per inch; adding half of it with the sign of v rounds to
// nearest. 80 tenths at 96 dpi give (7680 + 360) / 720 = 11.
int PointSizeToPixels(int tenthsOfPoint, int dpi) {
    const long long v = static_cast<long long>(tenthsOfPoint) * dpi;
    return int((v + (v >= 0 ? 360 : -360)) / 720);
}

bool FontRegistry::Add(BitmapFont font) {
    for (const auto& f : fonts_)
        if (SameFace(f->face(), font.face()) && f->pixelHeight() == font.pixelHeight())
            return false;
    // Each font has its own allocation, so growth of the vector moves the pointers and not the
    // fonts.
    fonts_.push_back(std::make_unique<BitmapFont>(std::move(font)));
    return true;
}

const BitmapFont* FontRegistry::Find(std::string_view face) const {
    for (const auto& f : fonts_)
        if (SameFace(f->face(), face)) return f.get();
    return nullptr;
}

const BitmapFont* FontRegistry::Match(std::string_view face, int pixelHeight) const {
    const BitmapFont* best = nullptr;
    for (const auto& f : fonts_) {
        if (!SameFace(f->face(), face)) continue;
        if (!best) {
            best = f.get();
            continue;
        }
        const int d = std::abs(f->pixelHeight() - pixelHeight);
        const int bd = std::abs(best->pixelHeight() - pixelHeight);
        // With sizes 10 and 14 a request for 12 is 2 away from both and gets 10, whatever the
        // order of adding.
        if (d < bd || (d == bd && f->pixelHeight() < best->pixelHeight())) best = f.get();
    }
    return best;
}

const BitmapFont* FontRegistry::PointFont(std::string_view face, int tenthsOfPoint, int dpi) const {
    return Match(face, PointSizeToPixels(tenthsOfPoint, dpi));
}

}  // namespace harmovel::gfx
