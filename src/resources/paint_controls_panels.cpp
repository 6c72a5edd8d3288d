// Stop and section tabs, the section selectors, the view selector and the graph tool strip.
#include <cmath>
#include <string_view>

#include "gfx/text.h"
#include "resources/paint_controls.h"

namespace harmovel::resources::controls {
namespace {

using art::Canvas;
using art::Hex;
using art::Rgb;

constexpr unsigned kCentred = gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine;

// Neighbouring tabs may stand 76 pixels apart: the outer two columns on each side stay keyed
// so that they never paint over each other.
void KeepSidesKeyed(Canvas& c, int margin) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < margin; ++x) {
            c.Set(x, y, {}, 0);
            c.Set(c.width() - 1 - x, y, {}, 0);
        }
}

// A stop tab. Its caption ("   12  Principal", black, left-aligned) is drawn by the tab
// button; the three leading blanks leave room for the lamp at the left.
Canvas StopTab(bool selected, bool on) {
    Canvas c(78, 19);
    const art::Distance body = art::RoundedRectShape(2.0f, 0.5f, 76.0f, 17.8f, 3.0f);
    art::DropShadow(c, body, 0.0f, 1.1f, 0.8f, 0.7f);
    // Ivory when off; lit from behind, a warm amber glow when on.
    const Rgb top = on ? Hex(0xffe9a8) : Hex(0xefe6cf);
    const Rgb mid = on ? Hex(0xffc95a) : Hex(0xddd2b6);
    const Rgb bottom = on ? Hex(0xe49a2c) : Hex(0xb9ad90);
    art::Fill(c, body,
              art::LinearGradient(0, 0.5f, 0, 17.8f, {{0, top}, {0.45f, mid}, {1, bottom}}));
    if (on) {
        // The lamp inside shines through the middle of the face.
        art::Fill(c, body, art::RadialGradient(34, 9, 40, {{0, Hex(0xfff4cc)}, {1, Hex(0xffc95a)}}),
                  0.35f);
    }
    // Fine grain of the tab's material.
    art::Fill(
        c, body,
        [](float x, float y) {
            const float n = art::ValueNoise(x * 0.7f, y * 0.15f, 197);
            return Rgb{1, 1, 1} * (0.85f + 0.3f * n);
        },
        0.06f);
    art::BevelShape(c, body, 1.6f, 0.45f, !selected);
    if (selected) {
        // The selected tab sits in a red frame and looks pressed in.
        art::Stroke(c, body, Hex(0xc8280e), 2.0f, 1.0f, 1.0f);
        art::Stroke(c, body, Hex(0x000000), 1.0f, 2.3f, 0.25f);
    }
    art::Stroke(c, body, Hex(0x2a1c10), 1.0f, 0.5f, 0.9f);
    // Lamp: dark red glass when off, glowing when on.
    if (on) art::Glow(c, art::DiscShape(6.5f, 9.0f, 2.2f), 4.0f, Hex(0xff8a20), 0.55f);
    art::FillDisc(c, 6.5f, 9.0f, 2.9f, art::Solid(Hex(0x2a1a10)), 0.9f);
    art::FillDisc(
        c, 6.5f, 9.0f, 2.2f,
        on ? art::RadialGradient(6.0f, 8.4f, 3.0f,
                                 {{0, Hex(0xfffbe0)}, {0.5f, Hex(0xffb030)}, {1, Hex(0xe06010)}})
           : art::RadialGradient(6.0f, 8.4f, 3.0f, {{0, Hex(0x7a3a28)}, {1, Hex(0x3a1410)}}));
    art::FillDisc(c, 5.8f, 8.2f, 0.7f, art::Solid(Hex(0xffffff)), on ? 0.8f : 0.45f);
    KeepSidesKeyed(c, 2);
    return c;
}

// A section header: a brass name plate with an engraved border; the caption (black, centred)
// is drawn by the tab button.
Canvas SectionTab(bool selected, bool lit) {
    Canvas c(78, 19);
    const art::Distance body = art::RoundedRectShape(2.0f, 0.5f, 76.0f, 17.8f, 2.0f);
    art::DropShadow(c, body, 0.0f, 1.1f, 0.8f, 0.7f);
    const Rgb base = lit ? Hex(0xf0cf7a) : Hex(0xcfa955);
    art::Fill(c, body, art::BrushedMetal(base, 200, 0.08f));
    art::Fill(
        c, body,
        art::LinearGradient(0, 0, 0, 18, {{0, Hex(0xfff4c8)}, {0.5f, base}, {1, Hex(0x7a5a20)}}),
        0.55f);
    art::BevelShape(c, body, 1.6f, 0.5f, !selected);
    // Engraved border line inside the plate.
    const art::Distance inner = art::RoundedRectShape(4.5f, 3.0f, 73.5f, 15.5f, 1.5f);
    art::Stroke(c, inner, Hex(0x5a3e12), 0.8f, 0.0f, 0.6f);
    art::Stroke(c, inner, Hex(0xfff0c0), 0.8f, -0.9f, 0.45f);
    if (selected) art::Stroke(c, body, Hex(0xc8280e), 2.0f, 1.0f, 1.0f);
    art::Stroke(c, body, Hex(0x2a1c08), 1.0f, 0.5f, 0.9f);
    // Two small screws.
    for (float sx : {7.0f, 71.0f}) {
        art::FillDisc(
            c, sx, 9.0f, 1.6f,
            art::RadialGradient(sx - 0.5f, 8.5f, 2.2f, {{0, Hex(0xfff2c0)}, {1, Hex(0x6a4a18)}}));
        art::DrawLine(c, sx - 1.1f, 9.9f, sx + 1.1f, 8.1f, 0.6f, Hex(0x3a2808), 0.8f);
    }
    KeepSidesKeyed(c, 2);
    return c;
}

Canvas SectionSelector(bool pressed) {
    Canvas c(81, 17);
    const art::Distance body = art::RoundedRectShape(0.5f, 0.5f, 80.5f, 16.5f, 3.0f);
    art::Fill(c, body,
              art::LinearGradient(0, 0, 0, 17,
                                  {{0, Hex(0xe8e9ec)}, {0.5f, Hex(0x9a9ca2)}, {1, Hex(0x505257)}}));
    art::Stroke(c, body, Hex(0x0a0a0a), 1.0f, 0.5f, 0.9f);
    const float o = pressed ? 0.6f : 0.0f;
    const art::Distance face = art::RoundedRectShape(2.0f, 2.0f + o, 79.0f, 15.0f + o, 2.0f);
    art::Fill(c, face,
              art::VerticalGradient(2, 15, pressed ? Hex(0xcfc6ae) : Hex(0xf6efdc),
                                    pressed ? Hex(0xb3a98e) : Hex(0xd8ceb4)));
    art::BevelShape(c, face, 1.3f, 0.45f, !pressed);
    // The drop-down mark at the right.
    const float ax = 73.5f, ay = 8.5f + o;
    art::Fill(c,
              art::PolygonShapeF({{ax - 3.0f, ay - 1.6f}, {ax + 3.0f, ay - 1.6f}, {ax, ay + 2.0f}}),
              art::Solid(Hex(0x3a3326)), 0.85f);
    return c;
}

constexpr std::string_view kViewLabels[4][2] = {
    {"Param", "EDIT"}, {"L/P", "EDIT"}, {"Stops", "MAP"}, {"Setup", ""}};

Canvas ViewSelector(bool lit, float glow) {
    Canvas c(160, 36);
    const gfx::BitmapFont* font = art::ArtFont("Sans");
    for (int i = 0; i < 4; ++i) {
        const float l = float(40 * i) + 1.0f;
        const art::Distance key = art::RoundedRectShape(l, 0.5f, l + 38.0f, 35.5f, 3.5f);
        art::Fill(c, key,
                  art::VerticalGradient(0, 36, lit ? Hex(0x4a4038) : Hex(0x3a3b40),
                                        lit ? Hex(0x1e1a16) : Hex(0x141518)));
        art::BevelShape(c, key, 1.8f, 0.5f, !lit);
        art::Stroke(c, key, Hex(0x050505), 1.0f, 0.5f, 0.95f);
        // Lamp strip at the top of the key.
        const art::Distance strip = art::RoundedRectShape(l + 7.0f, 3.5f, l + 31.0f, 6.5f, 1.5f);
        if (lit) art::Glow(c, strip, 4.0f, Hex(0xffa030), 0.55f * glow);
        art::Fill(c, strip,
                  lit ? art::HorizontalGradient(l + 7, l + 31, Hex(0xffe08a), Hex(0xffa030))
                      : art::Solid(Hex(0x3a2410)));
        if (font) {
            const Rgb ink = lit ? Hex(0xffd890) : Hex(0xc8c2b4);
            const int x = 40 * i;
            if (kViewLabels[i][1].empty()) {
                art::EmbossedText(c, *font, kViewLabels[i][0], {x + 2, 9, x + 39, 34}, kCentred,
                                  ink, Hex(0x000000), Hex(0x000000));
            } else {
                art::EmbossedText(c, *font, kViewLabels[i][0], {x + 2, 9, x + 39, 22}, kCentred,
                                  ink, Hex(0x000000), Hex(0x000000));
                art::EmbossedText(c, *font, kViewLabels[i][1], {x + 2, 21, x + 39, 34}, kCentred,
                                  ink, Hex(0x000000), Hex(0x000000));
            }
        }
    }
    return c;
}

// The pictogram of graph tool `tool` (1..14) in a 23 x 23 cell at (ox, 0).
void ToolIcon(Canvas& c, int tool, float ox, Rgb ink) {
    auto L = [&](float x0, float y0, float x1, float y1, float w = 1.3f) {
        art::DrawLine(c, ox + x0, y0, ox + x1, y1, w, ink);
    };
    auto Tri = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
        art::Fill(c, art::PolygonShapeF({{ox + x0, y0}, {ox + x1, y1}, {ox + x2, y2}}),
                  art::Solid(ink));
    };
    auto Box = [&](float x0, float y0, float x1, float y1, float a = 1.0f) {
        art::Fill(c, art::RoundedRectShape(ox + x0, y0, ox + x1, y1, 0.5f), art::Solid(ink), a);
    };
    switch (tool) {
        case 1:  // one column follows the pointer
            Box(5, 13, 8, 18, 0.45f);
            Box(15, 11, 18, 18, 0.45f);
            Box(10, 8, 13, 18);
            Tri(8.5f, 7, 14.5f, 7, 11.5f, 3.5f);
            L(4, 18.5f, 19, 18.5f, 1.0f);
            break;
        case 2:  // freehand
            for (int i = 0; i < 14; ++i) {
                const float x0 = 4.5f + float(i), x1 = x0 + 1;
                L(x0, 11.5f - 5 * std::sin(float(i) * 0.55f), x1,
                  11.5f - 5 * std::sin(float(i + 1) * 0.55f));
            }
            break;
        case 3:  // straight line
            L(5, 17, 18, 6);
            art::FillDisc(c, ox + 5, 17, 1.8f, art::Solid(ink));
            art::FillDisc(c, ox + 18, 6, 1.8f, art::Solid(ink));
            break;
        case 4:  // curve, flat at the lower end
        case 5:  // curve, flat at the higher end
            for (int i = 0; i < 13; ++i) {
                auto f = [&](float t) {
                    return tool == 4 ? 17 - 11 * t * t : 6 + 11 * (1 - t) * (1 - t);
                };
                L(5 + float(i), f(float(i) / 13), 6 + float(i), f(float(i + 1) / 13));
            }
            break;
        case 6:  // pointer only
            Tri(8, 4, 8, 17, 16.5f, 12.5f);
            L(11, 13, 14, 19, 2.0f);
            break;
        case 7:  // shift all up or down
            L(11.5f, 6, 11.5f, 17);
            Tri(7.5f, 8, 15.5f, 8, 11.5f, 3.5f);
            Tri(7.5f, 15, 15.5f, 15, 11.5f, 19.5f);
            L(4, 11.5f, 7, 11.5f, 1.0f);
            L(16, 11.5f, 19, 11.5f, 1.0f);
            break;
        case 8:  // scale about the zero line
            L(4, 11.5f, 19, 11.5f, 1.2f);
            L(11.5f, 4.5f, 11.5f, 9);
            L(11.5f, 14, 11.5f, 18.5f);
            Tri(8, 6.5f, 15, 6.5f, 11.5f, 3);
            Tri(8, 16.5f, 15, 16.5f, 11.5f, 20);
            break;
        case 9:  // mirror left and right
            for (float y = 4; y < 19; y += 3) L(11.5f, y, 11.5f, y + 1.5f, 1.0f);
            L(4, 11.5f, 9.5f, 11.5f);
            L(13.5f, 11.5f, 19, 11.5f);
            Tri(6, 8, 6, 15, 2.5f, 11.5f);
            Tri(17, 8, 17, 15, 20.5f, 11.5f);
            break;
        case 10:  // negate
            L(6, 8, 17, 8, 1.6f);
            L(11.5f, 3, 11.5f, 13, 1.6f);
            L(6, 17, 17, 17, 1.6f);
            break;
        case 11:  // clear to zero: an eraser over the line
            L(3.5f, 18.5f, 19.5f, 18.5f, 1.0f);
            art::Fill(
                c, art::PolygonShapeF({{ox + 6, 16}, {ox + 13, 5}, {ox + 19, 9}, {ox + 12, 19.5f}}),
                art::Solid(ink), 0.9f);
            art::Fill(
                c,
                art::PolygonShapeF(
                    {{ox + 6, 16}, {ox + 9.5f, 10.5f}, {ox + 15.5f, 14.5f}, {ox + 12, 19.5f}}),
                art::Solid(Hex(0x000000)), 0.35f);
            break;
        case 12:  // the cursor keys step through the columns
            Tri(3.5f, 11.5f, 9, 7, 9, 16);
            Tri(19.5f, 11.5f, 14, 7, 14, 16);
            break;
        case 13:  // copy
            art::Stroke(c, art::RoundedRectShape(ox + 4, 4, ox + 13, 15, 1), ink, 1.2f);
            Box(9, 8, 19, 19);
            break;
        case 14:  // paste
            art::Stroke(c, art::RoundedRectShape(ox + 5, 5, ox + 18, 20, 1.5f), ink, 1.3f);
            Box(8.5f, 3, 14.5f, 7);
            for (float y = 10; y < 18; y += 3) L(8, y, 15, y, 1.0f);
            break;
        default:
            break;
    }
}

Canvas ToolStrip(bool lit, float glow) {
    Canvas c(324, 23);
    for (int i = 0; i < 14; ++i) {
        const float l = float(23 * i);
        const art::Distance key = art::RoundedRectShape(l + 0.5f, 0.5f, l + 22.5f, 22.5f, 3.0f);
        art::Fill(c, key,
                  art::VerticalGradient(0, 23, lit ? Hex(0x5a4630) : Hex(0x3c3d42),
                                        lit ? Hex(0x2a1e12) : Hex(0x17181b)));
        art::BevelShape(c, key, 1.5f, 0.5f, !lit);
        art::Stroke(c, key, Hex(0x050505), 1.0f, 0.5f, 0.95f);
        const Rgb ink = lit ? Hex(0xffc060) : Hex(0xc8c4ba);
        if (lit) {
            Canvas icon(324, 23);
            ToolIcon(icon, i + 1, l, ink);
            // A halo round the lit pictogram.
            for (int y = 0; y < 23; ++y)
                for (int x = int(l) + 2; x < int(l) + 21; ++x) {
                    float m = 0;
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            if (icon.Inside(x + dx, y + dy))
                                m = std::max(m,
                                             icon.alpha(x + dx, y + dy) *
                                                 (1 - 0.3f * float(std::abs(dx) + std::abs(dy))));
                    if (m > 0) c.Blend(x, y, Hex(0xff9020), 0.35f * m * glow);
                }
        }
        ToolIcon(c, i + 1, l, ink);
    }
    return c;
}

}  // namespace

gfx::Surface PaintStopTab() {
    gfx::Surface sheet = NewSheet(Picture::kStopTab);
    // Frame = 1 + (selected ? 1 : 0) + (on ? 2 : 0).
    for (int f = 1; f <= 4; ++f)
        PutFrame(sheet, Picture::kStopTab, f, StopTab((f - 1) & 1, (f - 1) & 2));
    return sheet;
}

gfx::Surface PaintSectionTab() {
    gfx::Surface sheet = NewSheet(Picture::kSectionTab);
    for (int f = 1; f <= 4; ++f)
        PutFrame(sheet, Picture::kSectionTab, f, SectionTab((f - 1) & 1, (f - 1) & 2));
    return sheet;
}

gfx::Surface PaintSectionSelector() {
    gfx::Surface sheet = NewSheet(Picture::kSectionSelector);
    PutFrame(sheet, Picture::kSectionSelector, 1, SectionSelector(false));
    PutFrame(sheet, Picture::kSectionSelector, 2, SectionSelector(true));
    return sheet;
}

gfx::Surface PaintViewSelector() {
    gfx::Surface sheet = NewSheet(Picture::kViewSelector);
    // Frame 1 nothing lit, frame 3 every view lit (the strip copies one segment of it);
    // frame 2 is not shown by the strip and holds a half-lit look.
    PutFrame(sheet, Picture::kViewSelector, 1, ViewSelector(false, 0));
    PutFrame(sheet, Picture::kViewSelector, 2, ViewSelector(true, 0.4f));
    PutFrame(sheet, Picture::kViewSelector, 3, ViewSelector(true, 1));
    return sheet;
}

gfx::Surface PaintToolStrip() {
    gfx::Surface sheet = NewSheet(Picture::kToolStrip);
    PutFrame(sheet, Picture::kToolStrip, 1, ToolStrip(false, 0));
    PutFrame(sheet, Picture::kToolStrip, 2, ToolStrip(true, 0.4f));
    PutFrame(sheet, Picture::kToolStrip, 3, ToolStrip(true, 1));
    return sheet;
}

}  // namespace harmovel::resources::controls
