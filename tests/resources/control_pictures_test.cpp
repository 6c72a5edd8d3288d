// The painted control pictures: exact sizes, the transparent key, content in every frame, and
// that the frames show what the widgets select them for (knob positions, lit keys and tabs).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "gfx/blit.h"
#include "resources/picture_table.h"
#include "resources/pictures.h"
#include "resources/pictures_install.h"

namespace harmovel::resources {
namespace {

using gfx::Colour;
using gfx::Surface;

constexpr double kPi = std::numbers::pi;

double Luma(Colour c) {
    return (0.299 * gfx::RedOf(c) + 0.587 * gfx::GreenOf(c) + 0.114 * gfx::BlueOf(c)) / 255.0;
}

gfx::Rect FrameRect(const PictureEntry& sheetEntry, int frame) {
    const int col = (frame - 1) % sheetEntry.columns(), row = (frame - 1) / sheetEntry.columns();
    return gfx::RectOfSize(col * sheetEntry.frameWidth, row * sheetEntry.frameHeight, sheetEntry.frameWidth,
                           sheetEntry.frameHeight);
}

std::vector<Colour> FramePixels(const Surface& s, const gfx::Rect& r) {
    std::vector<Colour> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(s.GetPixel(x, y));
    return out;
}

// The painted sheets, once for the whole suite.
class ControlPictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int n : ControlPictureNumbers()) Sheets().emplace(n, PaintControlPicture(n));
    }
    static std::map<int, Surface>& Sheets() {
        static std::map<int, Surface> sheets;
        return sheets;
    }
    static const Surface& Sheet(int n) { return Sheets().at(n); }
};

TEST_F(ControlPictures, EveryControlPictureOfTheTableIsPaintedAtItsSize) {
    const std::vector<int> numbers = ControlPictureNumbers();
    const std::set<int> painted(numbers.begin(), numbers.end());
    for (const PictureEntry& sheetEntry : PictureTable()) {
        if (sheetEntry.kind != PictureKind::kControl) continue;
        SCOPED_TRACE(sheetEntry.number());
        ASSERT_TRUE(painted.count(sheetEntry.number()));
        EXPECT_EQ(Sheet(sheetEntry.number()).width(), sheetEntry.width);
        EXPECT_EQ(Sheet(sheetEntry.number()).height(), sheetEntry.height);
    }
    EXPECT_TRUE(PaintControlPicture(Number(Picture::kMainConsole))
                    .empty());  // a backdrop: not painted here
}

TEST_F(ControlPictures, KeyAtTheTopLeftAndOpaqueContentInEveryFrame) {
    for (int n : ControlPictureNumbers()) {
        const PictureEntry& sheetEntry = *FindPictureEntry(n);
        const Surface& sheet = Sheet(n);
        SCOPED_TRACE(n);
        const Colour key = gfx::KeyColour(sheet);
        EXPECT_EQ(key, 0xFF00FFu);
        const bool keyboard = n == 130 || n == 212;
        for (int f = 1; f <= sheetEntry.frameCount; ++f) {
            const gfx::Rect r = FrameRect(sheetEntry, f);
            int opaque = 0;
            for (Colour c : FramePixels(sheet, r)) opaque += c != key;
            // Knobs are discs in a square; everything else fills most of its frame.
            EXPECT_GT(opaque, r.width() * r.height() / 2) << "frame " << f;
            // Frames drawn transparently have keyed corners, so no square edge shows.
            if (!keyboard) {
                EXPECT_EQ(sheet.GetPixel(r.left, r.top), key) << "frame " << f;
                EXPECT_EQ(sheet.GetPixel(r.right - 1, r.bottom - 1), key) << "frame " << f;
            }
        }
    }
}

TEST_F(ControlPictures, FramesOfOneSheetAllDiffer) {
    for (int n : {193, 213, 153, 154, 207, 217, 219, 197, 200, 151, 150, 196}) {
        const PictureEntry& sheetEntry = *FindPictureEntry(n);
        std::set<std::vector<Colour>> frames;
        for (int f = 1; f <= sheetEntry.frameCount; ++f)
            frames.insert(FramePixels(Sheet(n), FrameRect(sheetEntry, f)));
        EXPECT_EQ(int(frames.size()), sheetEntry.frameCount) << n;
    }
}

// The pointer's direction in a knob frame: the centroid of the bright pixels on the dark skirt,
// seen from the rotation centre the drag uses (frame width / 2 on both axes), in degrees with
// y upwards, in [-90, 270).
double PointerAngle(const Surface& sheet, const gfx::Rect& r, double inner, double outer) {
    const double c = r.width() / 2 + 0.5;
    double sx = 0, sy = 0, n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double dx = x - r.left + 0.5 - c, dy = c - (y - r.top + 0.5);
            const double d = std::hypot(dx, dy);
            const Colour p = sheet.GetPixel(x, y);
            if (d < inner || d > outer || p == gfx::KeyColour(sheet) || Luma(p) < 0.6) continue;
            sx += dx;
            sy += dy;
            n += 1;
        }
    if (n == 0) return 1000;
    double a = std::atan2(sy, sx) * 180 / kPi;
    if (a < -90) a += 360;
    return a;
}

TEST_F(ControlPictures, KnobPointerTurnsClockwiseOverThreeQuartersOfATurn) {
    struct Knob {
        int number;
        double inner, outer;  // the skirt band, where only the pointer is bright
    };
    for (const Knob k : {Knob{193, 11.5, 15.0}, Knob{213, 8.2, 10.6}}) {
        SCOPED_TRACE(k.number);
        const PictureEntry& sheetEntry = *FindPictureEntry(k.number);
        std::vector<double> angles;
        for (int f = 1; f <= 64; ++f)
            angles.push_back(PointerAngle(Sheet(k.number), FrameRect(sheetEntry, f), k.inner, k.outer));
        // Frame 1 is the minimum, pointing down-left; halfway straight up; frame 64 the
        // maximum, down-right.
        EXPECT_NEAR(angles[0], 225, 5);
        EXPECT_NEAR(angles[31], 90, 5);
        EXPECT_NEAR(angles[63], -45, 5);
        for (int f = 1; f < 64; ++f) EXPECT_LT(angles[f], angles[f - 1]) << "frame " << f + 1;
    }
}

// Keyboard geometry as the widgets hit-test it.
constexpr int kUpperFrom[12] = {0, 9, 20, 28, 39, 46, 55, 66, 72, 83, 89, 100};
constexpr int kUpperTo[12] = {9, 20, 28, 39, 46, 55, 66, 72, 83, 89, 100, 108};
constexpr int kLowerFrom[7] = {0, 15, 31, 46, 61, 77, 93};
constexpr int kLowerTo[7] = {15, 31, 46, 61, 77, 93, 108};
constexpr int kWhiteOf[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};

TEST_F(ControlPictures, ManualKeysLieWhereTheKeyboardLooksAndLightWhenDown) {
    const Surface& s = Sheet(130);
    const int origin = kUpperFrom[30 % 12] + (30 / 12) * 108 - 19;
    for (int note = 30; note <= 101; ++note) {
        SCOPED_TRACE(note);
        const int k = note % 12, base = (note / 12) * 108 - origin;
        const bool white = kWhiteOf[k] >= 0;
        // The middle of the key's upper part (row 25) and, for a natural, of its lower part.
        const int ux = base + (kUpperFrom[k] + kUpperTo[k]) / 2;
        const Colour up = s.GetPixel(ux, 25), down = s.GetPixel(ux, 86 + 25);
        if (white) {
            const int w = kWhiteOf[k];
            const int lx = base + (kLowerFrom[w] + kLowerTo[w]) / 2;
            EXPECT_GT(Luma(up), 0.7);
            EXPECT_GT(Luma(s.GetPixel(lx, 70)), 0.7);
            EXPECT_NE(s.GetPixel(lx, 70), s.GetPixel(lx, 86 + 70));
        } else {
            EXPECT_LT(Luma(up), 0.3);
        }
        EXPECT_NE(up, down);
    }
}

TEST_F(ControlPictures, PedalKeysLieInTheirColumnsAndLightWhenDown) {
    const int kBound[13] = {0, 8, 18, 26, 36, 44, 52, 63, 71, 81, 89, 99, 108};
    const Surface& s = Sheet(212);
    const int origin = kBound[30 % 12] + (30 / 12) * 108;
    auto centre = [&](int note) {
        const int k = note % 12, o = (note / 12) * 108 - origin;
        return o + (kBound[k] + kBound[k + 1]) / 2;
    };
    for (int note = 30; note <= 72; ++note) {
        SCOPED_TRACE(note);
        const int x = centre(note);
        const Colour far = s.GetPixel(x, 20);
        // A sharp is the dark one between two light naturals (both always in range here).
        if (kWhiteOf[note % 12] < 0) {
            EXPECT_LT(Luma(far), Luma(s.GetPixel(centre(note - 1), 20)) - 0.15);
            EXPECT_LT(Luma(far), Luma(s.GetPixel(centre(note + 1), 20)) - 0.15);
        } else {
            EXPECT_GT(Luma(far), 0.3);
        }
        EXPECT_NE(far, s.GetPixel(x, 90 + 20));
    }
}

TEST_F(ControlPictures, StopTabsKeepTheirSidesKeyedAndGlowWhenOn) {
    for (int n : {197, 200}) {
        SCOPED_TRACE(n);
        const PictureEntry& sheetEntry = *FindPictureEntry(n);
        const Surface& s = Sheet(n);
        double warmth[5] = {};
        for (int f = 1; f <= 4; ++f) {
            const gfx::Rect r = FrameRect(sheetEntry, f);
            // Tabs may stand 76 pixels apart: two keyed columns on each side.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x : {0, 1, 76, 77}) EXPECT_EQ(s.GetPixel(r.left + x, y), 0xFF00FFu);
            double sum = 0;
            for (int x = r.left + 20; x < r.left + 70; ++x) sum += Luma(s.GetPixel(x, 8));
            warmth[f] = sum / 50;
        }
        // Frames 3 and 4 (on) are brighter than 1 and 2 (off).
        EXPECT_GT(warmth[3], warmth[1]);
        EXPECT_GT(warmth[4], warmth[2]);
    }
}

TEST_F(ControlPictures, StripsLightEverySegmentInTheirLitFrame) {
    struct Strip {
        int number, segments;
    };
    for (const Strip st : {Strip{196, 4}, Strip{150, 14}}) {
        const PictureEntry& sheetEntry = *FindPictureEntry(st.number);
        const int w = sheetEntry.frameWidth / st.segments;
        const gfx::Rect plain = FrameRect(sheetEntry, 1), lit = FrameRect(sheetEntry, 3);
        for (int i = 0; i < st.segments; ++i) {
            int changed = 0;
            for (int y = 0; y < sheetEntry.frameHeight; ++y)
                for (int x = i * w; x < (i + 1) * w; ++x)
                    changed += Sheet(st.number).GetPixel(plain.left + x, y) !=
                               Sheet(st.number).GetPixel(lit.left + x, y);
            EXPECT_GT(changed, w * sheetEntry.frameHeight / 4) << st.number << " segment " << i + 1;
        }
    }
}

TEST(InstalledPictures, EveryTableEntryIsInstalledAtItsSize) {
    InstallAllPictures();
    for (const PictureEntry& sheetEntry : PictureTable()) {
        SCOPED_TRACE(sheetEntry.number());
        const Surface* sheet = FindPicture(sheetEntry.number());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->width(), sheetEntry.width);
        EXPECT_EQ(sheet->height(), sheetEntry.height);
        if (sheetEntry.kind == PictureKind::kControl) {
            EXPECT_EQ(gfx::KeyColour(*sheet), 0xFF00FFu);
        }
    }
}

}  // namespace
}  // namespace harmovel::resources
