// The pictures the program carries: one for every entry of the picture table, each exactly what
// its painter paints now (so a painter changed without a rebuild of the pictures shows here),
// installed so that each sheet shows its embedded pixels in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>

#include "resources/backgrounds.h"
#include "resources/cursors.h"
#include "resources/fonts.h"
#include "resources/picture_data.h"
#include "resources/picture_table.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"

namespace harmovel::resources {
namespace {

std::span<const EmbeddedPicture> Embedded() { return {kEmbeddedPictures, kEmbeddedPictureCount}; }

const EmbeddedPicture* FindEmbedded(int number) {
    for (const EmbeddedPicture& e : Embedded())
        if (e.number == number) return &e;
    return nullptr;
}

gfx::Surface PaintAfresh(int number) {
    for (auto& [n, paint] : BackgroundPictureJobs())
        if (Number(n) == number) return paint();
    return PaintControlPicture(number);
}

TEST(EmbeddedPictures, OneForEveryPictureOfTheTable) {
    std::set<int> numbers;
    for (const EmbeddedPicture& e : Embedded()) {
        EXPECT_NE(FindPictureEntry(e.number), nullptr) << e.number << " is not a picture of the table";
        EXPECT_TRUE(numbers.insert(e.number).second) << e.number << " is embedded twice";
    }
    EXPECT_EQ(numbers.size(), PictureTable().size());
}

class EmbeddedPictureSheet : public ::testing::TestWithParam<int> {};

TEST_P(EmbeddedPictureSheet, IsWhatItsPainterPaints) {
    ASSERT_TRUE(RegisterFonts());  // the painters write legends
    const int number = GetParam();
    const resources::EmbeddedPicture* e = FindEmbedded(number);
    ASSERT_NE(e, nullptr);
    const gfx::Surface embedded = EmbeddedSheet(*e);
    const PictureEntry& sheet = *FindPictureEntry(number);
    EXPECT_EQ(embedded.width(), sheet.width);
    EXPECT_EQ(embedded.height(), sheet.height);
    EXPECT_TRUE(embedded == PaintAfresh(number)) << "picture " << number << " differs from its painter's";
}

std::vector<int> TableNumbers() {
    std::vector<int> out;
    for (const PictureEntry& sheet : PictureTable()) out.push_back(sheet.number());
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, EmbeddedPictureSheet, ::testing::ValuesIn(TableNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// A picture made on first use is made once, when it is first looked up, and stays put.
TEST(PicturesMadeOnFirstUse, AreMadeWhenFirstLookedUpAndOnlyOnce) {
    constexpr int kNumber = 9001;  // a number of this test's own
    int made = 0;
    InstallPicturePainter(kNumber, [&made] {
        ++made;
        return gfx::Surface(3, 2, 0x00123456);
    });
    EXPECT_TRUE(HasPicture(kNumber));
    EXPECT_EQ(PaintedPicture(kNumber), nullptr);
    EXPECT_EQ(made, 0);
    const gfx::Surface* sheet = FindPicture(kNumber);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(sheet->width(), 3);
    EXPECT_EQ(FindPicture(kNumber), sheet);
    EXPECT_EQ(PaintedPicture(kNumber), sheet);
    EXPECT_EQ(made, 1);
    // A painter for a number that has its sheet changes nothing.
    InstallPicturePainter(kNumber, [] { return gfx::Surface(1, 1, 0); });
    EXPECT_EQ(FindPicture(kNumber), sheet);
    EXPECT_EQ(sheet->width(), 3);
}

// Installed over a sheet of a test's own, the embedded pixels come back into the sheet handed
// out; installed afresh, each sheet is the embedded one.
TEST(EmbeddedPictures, InstallingPutsTheEmbeddedPixelsIntoSheetsHandedOut) {
    constexpr Picture kStopsMap = Picture::kStopsMap;
    RegisterPictureForTest(kStopsMap, gfx::Surface(699, 306, 0x00123456));
    const gfx::Surface* sheet = FindPicture(kStopsMap);
    ASSERT_NE(sheet, nullptr);
    InstallAllPictures();
    EXPECT_EQ(FindPicture(kStopsMap), sheet);
    for (const resources::EmbeddedPicture& e : Embedded()) {
        SCOPED_TRACE(e.number);
        ASSERT_NE(FindPicture(e.number), nullptr);
        EXPECT_TRUE(*FindPicture(e.number) == EmbeddedSheet(e));
    }
}

// Each sheet is kept compact: a byte a pixel where it has at most 256 colours, two bytes
// otherwise, every index naming a colour of its palette, each colour once.
TEST(EmbeddedPictures, AreIndicesIntoAPaletteOfTheirOwnColours) {
    for (const resources::EmbeddedPicture& e : Embedded()) {
        SCOPED_TRACE(e.number);
        ASSERT_NE(e.palette, nullptr);
        ASSERT_GT(e.colours, 0u);
        EXPECT_EQ(e.indices8 != nullptr, e.colours <= 256);
        EXPECT_EQ(e.indices16 != nullptr, e.colours > 256);
        const size_t count = size_t(e.width) * size_t(e.height);
        size_t highest = 0;
        for (size_t i = 0; i < count; ++i) highest = std::max<size_t>(highest, e.indices8 ? e.indices8[i] : e.indices16[i]);
        EXPECT_EQ(highest + 1, e.colours) << "every colour used, none beyond the palette";
        EXPECT_EQ(std::set<uint32_t>(e.palette, e.palette + e.colours).size(), e.colours);
    }
}

// Installed, every sheet reads the embedded indices where they lie in the program: nothing is
// decoded or copied at start-up, and a look-up makes nothing either.
TEST(EmbeddedPictures, SheetsReadTheEmbeddedIndicesInPlace) {
    InstallAllPictures();
    for (const resources::EmbeddedPicture& e : Embedded()) {
        SCOPED_TRACE(e.number);
        const gfx::Surface* sheet = PaintedPicture(e.number);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->indexed());
        EXPECT_TRUE(*sheet == EmbeddedSheet(e));
        EXPECT_EQ(sheet->width(), e.width);
        EXPECT_EQ(sheet->height(), e.height);
    }
}

// The icons likewise: each embedded one is what its painter paints, and once installed the
// window's icon is the embedded pixels in place, not painted at start.
TEST(EmbeddedIcons, AreWhatTheirPainterPaintsAndAreShownInPlace) {
    const std::span<const EmbeddedIcon> icons(kEmbeddedIcons, kEmbeddedIconCount);
    ASSERT_EQ(icons.size(), IconTable().size());
    InstallAllPictures();
    for (const EmbeddedIcon& e : icons) {
        SCOPED_TRACE(e.number);
        const IconEntry* entry = FindIconEntry(e.number);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(e.width, entry->size);
        EXPECT_EQ(e.height, entry->size);
        EXPECT_TRUE(gfx::Surface::View(e.width, e.height, e.pixels) == PaintIconPicture(e.number));
        const gfx::Surface* icon = FindIcon(e.number);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->pixels().data(), e.pixels);
    }
}

}  // namespace
}  // namespace harmovel::resources
