// Cursor shapes and the program icon.
#include "resources/cursors.h"

#include <gtest/gtest.h>

#include "gfx/blit.h"
#include "resources/picture_table.h"

namespace harmovel::resources {
namespace {

// Looks up every cursor of the table by number and checks its size, hot spot, key colour and ink,
// then does the same in brief for the program icon. Neither test installs anything before its
// look-ups, and both expect a null pointer for a number that has no picture.
TEST(Cursors, EachHasItsSizeHotSpotAndInkAtTheHotSpot) {
    for (const CursorEntry& sheetEntry : CursorTable()) {
        SCOPED_TRACE(sheetEntry.number());
        const CursorPicture* c = FindCursor(sheetEntry.number());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->number, sheetEntry.number());
        EXPECT_EQ(c->image.width(), sheetEntry.width);
        EXPECT_EQ(c->image.height(), sheetEntry.height);
        EXPECT_EQ(c->hotSpot, (gfx::Point{sheetEntry.hotX, sheetEntry.hotY}));
        EXPECT_EQ(gfx::KeyColour(c->image), c->key);
        // The point that acts must be visibly on the shape.
        int ink = 0;
        // The 5 by 5 square round the hot spot needs at least 4 ink pixels. Key pixels and reads
        // that give kInvalidColour are left out, so neither can pass for ink.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const gfx::Colour p = c->image.GetPixel(sheetEntry.hotX + dx, sheetEntry.hotY + dy);
                ink += p != c->key && p != gfx::kInvalidColour;
            }
        EXPECT_GT(ink, 3);
        // Black ink with a white outline, nothing in between.
        int black = 0, white = 0;
        for (gfx::Colour p : c->image.pixels()) {
            black += p == gfx::kBlack;
            white += p == gfx::kWhite;
        }
        EXPECT_GT(black, 20);
        EXPECT_GT(white, 20);
    }
    EXPECT_EQ(FindCursor(0), nullptr);
    EXPECT_EQ(FindCursor(999), nullptr);
}

TEST(Cursors, ProgramIcon) {
    const gfx::Surface* icon = FindIcon(Icon::kProgram);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 32);
    EXPECT_EQ(icon->height(), 32);
    const gfx::Colour key = gfx::KeyColour(*icon);
    int opaque = 0;
    for (gfx::Colour p : icon->pixels()) opaque += p != key;
    // More than half the square must be drawn: at least 513 of its 1024 pixels.
    EXPECT_GT(opaque, 32 * 32 / 2);
    EXPECT_EQ(FindIcon(129), nullptr);
}

}  // namespace
}  // namespace harmovel::resources
