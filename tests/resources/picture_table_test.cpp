// The resource table against the pictures the pages load: every number with its sheet size
// and frame layout, and the cursors of the graph tools.
#include "resources/picture_table.h"

#include <gtest/gtest.h>

#include <set>

namespace harmovel::resources {
namespace {

struct Expected {
    int number;
    int frameWidth, frameHeight, frameCount;
    int columns, rows;
    PictureKind kind;
};

constexpr PictureKind C = PictureKind::kControl;
constexpr PictureKind B = PictureKind::kBackground;

// As the pages load them: resource number, frame size, frames (and the sheet arrangement).
const Expected kExpected[] = {
    // Main page and its keyboards.
    {131, 754, 531, 1, 1, 1, B},
    {130, 698, 172, 1, 1, 1, C},
    {212, 398, 180, 1, 1, 1, C},
    {151, 81, 17, 2, 2, 1, C},
    {196, 160, 36, 3, 3, 1, C},
    {150, 324, 23, 3, 3, 1, C},
    {153, 36, 19, 3, 3, 1, C},
    {154, 54, 44, 3, 3, 1, C},
    {207, 54, 44, 3, 3, 1, C},
    // Param EDIT: knobs of 8 x 8 positions and the two pictures per voice type and model.
    {193, 37, 37, 64, 8, 8, C},
    {213, 27, 28, 64, 8, 8, C},
    {225, 288, 306, 1, 1, 1, B},
    {226, 288, 306, 1, 1, 1, B},
    {227, 288, 306, 1, 1, 1, B},
    {228, 288, 306, 1, 1, 1, B},
    {236, 288, 306, 1, 1, 1, B},
    {239, 288, 306, 1, 1, 1, B},
    {237, 411, 306, 1, 1, 1, B},
    {238, 411, 306, 1, 1, 1, B},
    // Setup.
    {210, 699, 306, 1, 1, 1, B},
    {229, 699, 306, 1, 1, 1, B},
    {211, 22, 29, 1, 1, 1, C},
    {217, 22, 16, 3, 3, 1, C},
    {219, 21, 36, 5, 5, 1, C},
    // Stops MAP.
    {195, 699, 306, 1, 1, 1, B},
    {197, 78, 19, 4, 4, 1, C},
    {200, 78, 19, 4, 4, 1, C},
    // About panel.
    {203, 457, 261, 1, 1, 1, B},
    {242, 196, 48, 1, 1, 1, B},
};

TEST(PictureTable, EveryPictureThePagesLoadHasItsSizeAndFrames) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.number);
        const PictureSpec* sheetSpec = FindPictureSpec(e.number);
        ASSERT_NE(sheetSpec, nullptr);
        EXPECT_EQ(sheetSpec->frameWidth, e.frameWidth);
        EXPECT_EQ(sheetSpec->frameHeight, e.frameHeight);
        EXPECT_EQ(sheetSpec->frameCount, e.frameCount);
        EXPECT_EQ(sheetSpec->width, e.frameWidth * e.columns);
        EXPECT_EQ(sheetSpec->height, e.frameHeight * e.rows);
        EXPECT_EQ(sheetSpec->kind, e.kind);
        EXPECT_FALSE(sheetSpec->role.empty());
    }
}

TEST(PictureTable, HoldsNothingElseAndEachNumberOnce) {
    std::set<int> expected;
    for (const Expected& e : kExpected) expected.insert(e.number);
    std::set<int> seen;
    for (const PictureSpec& sheetSpec : PictureTable()) {
        EXPECT_TRUE(seen.insert(sheetSpec.number).second) << "twice: " << sheetSpec.number;
        EXPECT_TRUE(expected.count(sheetSpec.number)) << "unexpected: " << sheetSpec.number;
        // A frame layout that leaves no remainder, so the frame count is what the loader finds.
        EXPECT_EQ(sheetSpec.width % sheetSpec.frameWidth, 0) << sheetSpec.number;
        EXPECT_EQ(sheetSpec.height % sheetSpec.frameHeight, 0) << sheetSpec.number;
        EXPECT_EQ(sheetSpec.columns() * sheetSpec.rows(), sheetSpec.frameCount) << sheetSpec.number;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(FindPictureSpec(172), nullptr);  // a cursor, not a picture
    EXPECT_EQ(FindPictureSpec(0), nullptr);
}

TEST(PictureTable, EveryGraphToolCursorExistsWithItsHotSpotInside) {
    // Cursor by tool 0..14 as the window picks it; 0 is the standard arrow.
    const int kByTool[15] = {0, 174, 173, 172, 172, 172, 0, 179, 178, 180, 181, 182, 0, 243, 244};
    std::set<int> needed;
    for (int n : kByTool)
        if (n) needed.insert(n);
    std::set<int> seen;
    for (const CursorSpec& sheetSpec : CursorTable()) {
        seen.insert(sheetSpec.number);
        EXPECT_GT(sheetSpec.width, 0);
        EXPECT_GE(sheetSpec.hotX, 0);
        EXPECT_LT(sheetSpec.hotX, sheetSpec.width);
        EXPECT_GE(sheetSpec.hotY, 0);
        EXPECT_LT(sheetSpec.hotY, sheetSpec.height);
    }
    EXPECT_EQ(seen, needed);
    ASSERT_NE(FindIconSpec(128), nullptr);
    EXPECT_EQ(FindCursorSpec(0), nullptr);
}

}  // namespace
}  // namespace harmovel::resources
