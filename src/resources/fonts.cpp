/*
 * Parses the embedded BDF texts into one registry, built on the first call to Fonts(). The other
 * lookups go through Fonts(), so no separate set-up call is needed before them.
 */
#include "resources/fonts.h"

#include <string>

#include "resources/font_data.h"

namespace harmovel::resources {
namespace {

gfx::FontRegistry Load() {
    gfx::FontRegistry registry;
    for (size_t i = 0; i < kEmbeddedFontCount; ++i) {
        const EmbeddedFont& e = kEmbeddedFonts[i];
        gfx::BitmapFont font;
        const std::string_view text(reinterpret_cast<const char*>(e.data), e.size);
        // A font that fails to parse is skipped without stopping the others; RegisterFonts then
        // returns false if a required face is absent.
        if (font.LoadBdf(text)) registry.Add(std::move(font));
    }
    return registry;
}

}  // namespace

const gfx::FontRegistry& Fonts() {
    static const gfx::FontRegistry registry = Load();
    return registry;
}

bool RegisterFonts() {
    return FindFont(kFaceKyl13) && FindFont(kFaceSans) && FindFont(kFaceEfx812);
}

const gfx::BitmapFont* FindFont(std::string_view face) { return Fonts().Find(face); }

const gfx::BitmapFont* PointFont(std::string_view face, int tenthsOfPoint) {
    return Fonts().PointFont(face, tenthsOfPoint);
}

}  // namespace harmovel::resources
