/*
 * Sets up a page of toolkit widgets, brings each into a chosen state and composes the result in
 * the recording window's screen. The Gallery constructor does all the setting up: pictures are
 * loaded, the backdrop is painted, the page is created, and then a row of builders fills it. A
 * builder typically sets up its widgets, adds them to the page and drives them with values or
 * direct mouse calls. The builders share the page, the bitmaps and the test host's clock, which
 * moves only in the scroller's builder. Several presses are never released, because the pressed
 * look has to last until Compose draws it.
 */
#pragma once
// Every widget of the toolkit in its states, drawn from the program's own pictures, on one
// client-sized page of a recording window: the picture a person looks over, and the golden one
// that catches a drawing change in any widget or picture. The states are reached the way the
// program reaches them (presses, drags, program values, timer ticks), not by poking fields.
//
// Header only; needs hv_toolkit and the pictures (InstallAllPictures is called here).
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/draw.h"
#include "gfx/geometry.h"
#include "gfx/surface.h"
#include "platform/host.h"
#include "resources/pictures_install.h"
#include "support/recording_owner.h"
#include "support/test_host.h"
#include "toolkit/digit_display.h"
#include "toolkit/fader.h"
#include "toolkit/keyboard.h"
#include "toolkit/knob.h"
#include "toolkit/level_bar.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/note_graph.h"
#include "toolkit/panel.h"
#include "toolkit/pedal_keyboard.h"
#include "toolkit/picture.h"
#include "toolkit/popup_selector.h"
#include "toolkit/push_button.h"
#include "toolkit/scrolling_text.h"
#include "toolkit/selector_strip.h"
#include "toolkit/spin_button.h"
#include "toolkit/tab_button.h"
#include "toolkit/text_label.h"
#include "toolkit/toggle_button.h"

namespace harmovel::test {

// A finished gallery must stay where it was built: the window keeps the address of host, and the
// page is handed the addresses of the widgets, all members of this object. Members are destroyed
// in reverse order, so the widgets go before the bitmaps, the page, the window and the host
// declared above them.
class Gallery {
  public:
    static constexpr int kWidth = platform::kClientWidth;
    static constexpr int kHeight = platform::kClientHeight;
    static constexpr int32_t kZ = 50;
    static constexpr int32_t kCaptionZ = 40;
    static constexpr gfx::Colour kPageColour = 0x2e2e2e;
    static constexpr gfx::Colour kCaptionColour = 0xb4b4b4;
    static constexpr gfx::Colour kScreenColour = 0x000000;  // under the graph bars
    static constexpr gfx::Colour kLabelFill = 0x161616;
    static constexpr uint32_t kLeft = 0x24, kCentred = 0x25, kRight = 0x26;

    // Where the parts of the gallery are.
    static constexpr gfx::Point kKeyboardAt{4, 16};
    static constexpr gfx::Point kPedalAt{4, 120};
    static constexpr gfx::Point kKnobsAt{340, 228};
    // Edges are left, top, right and bottom, so a graph is 324 pixels wide, which gives each of
    // the 36 columns 9 pixels. It is 61 high, and the pitch of 65 leaves 4 pixels between graphs.
    static constexpr gfx::Rect kGraphRect{4, 344, 328, 405};  // first of three, 65 apart
    static constexpr int kGraphPitch = 65;
    static constexpr int kGraphColumns = 36;

    // Tags, only so the reports can be told apart.
    enum : int32_t {
        kTagKeyboard = 4,
        kTagPedal = 5,
        kTagStrip = 21,
        kTagTool = 30,
        kTagGraph = 28,
        kTagKnob = 37,
        // The scroller takes this value itself; the kinds of widget without a tag of their own add
        // 1 to 10 to it.
        kTagFirstOther = 100,
    };

    TestHost host;
    RecordingOwner window;
    gfx::Surface backdrop{kWidth, kHeight, kPageColour};
    CMaskedBitmap backdropPicture;
    CPanel page;

    // Each bitmap here needs its row in LoadPictures, which must run before a builder uses it.
    CMaskedBitmap manualKeys, pedalKeys, viewPicture, toolPicture, storePicture, linkPicture,
        activePicture, delayPicture, spinPicture, sectionPicture, stopTabPicture, sectionTabPicture,
        largeKnobPicture, smallKnobPicture, faderKnobPicture, logoPicture;

    CKeyboard keyboard;
    CPedalKeyboard pedal;
    std::array<CSelectorStrip, 4> viewStrips;  // segments 1..4
    std::array<CSelectorStrip, 4> toolStrips;  // none, 1, 7, 14
    std::array<CNoteGraph, 3> graphs;          // tool 2 with a selection; line and curve previews
    std::array<CKnob, 6> knobs;                // large min, mid, max; small min, mid, max
    std::array<CTextLabel, 9> labels;          // three faces x left, centred, right
    std::array<CLevelBar, 5> levelBars;
    CScrollingText scroller;
    CPicture picture;
    std::array<CPushButton, 2> pushButtons;  // up, pressed
    std::array<CPopupSelector, 2> popups;    // up, pressed
    std::array<CToggleButton, 9> toggles;    // Link, Active, delay x off, on, pressed
    std::array<CSpinButton, 5> spins;        // the five frames
    std::array<CFader, 3> faders;            // min, mid, max
    std::array<CTabButton, 8> tabs;          // stop tab x 4 frames, section tab x 4 frames
    std::array<CDigitDisplay, 4> digits;
    // Held by pointer, so that growth of the vector moves only the pointers and the addresses
    // given to the page stay good.
    std::vector<std::unique_ptr<CTextLabel>> captions;

    // The order matters. Pictures are installed before they are loaded, and loaded before the
    // builders, one of which spaces its widgets by a picture's frame width. The backdrop is
    // painted before it is attached and handed to the page.
    Gallery() {
        resources::InstallAllPictures();
        window.host = &host;
        LoadPictures();
        PaintBackdrop();
        backdropPicture.Attach(&backdrop, 0, 0);
        page.Create(&window, &backdropPicture, {0, 0, kWidth, kHeight}, 0);
        window.AddPage(&page);
        // The scroller runs first: the spin buttons' repeat timers must not tick afterwards.
        BuildScroller();
        BuildKeyboards();
        BuildStrips();
        BuildGraphs();
        BuildKnobs();
        BuildLabels();
        BuildLevelBars();
        BuildPictures();
        BuildButtons();
        BuildFaders();
        BuildTabs();
        BuildDigits();
        // Drops what the window recorded during the building, so that a test sees only what it
        // causes itself.
        window.Clear();
    }

    // The whole page composed into the window's screen, as the window would show it.
    const gfx::Surface& Compose() {
        // The result is a reference to the live screen, not a snapshot. A caller that goes on to
        // paint or repaint the window must copy it first, as the tiled repaint test does.
        window.RepaintRect({0, 0, kWidth, kHeight});
        return window.screen;
    }

    // A page point of a knob for a given pointer angle (degrees, 0 = right, 90 = up).
    static gfx::Point KnobPoint(const CKnob& k, double degrees, int reach) {
        // The point counts from the knob's own top-left corner, since the knob's place on the page
        // is not added. The sine is subtracted because y grows downwards. Half the frame width
        // serves as the centre in both directions, which suits a square frame. With reach 10, 90
        // degrees gives the point 10 above the centre, and 225 degrees gives 7 left and 7 below,
        // from 7.07 rounded.
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const int w = k.GetImage() ? k.GetImage()->GetFrameWidth() : k.GetWidth();
        return {int(std::lround(w / 2 + reach * std::cos(a))),
                int(std::lround(w / 2 - reach * std::sin(a)))};
    }

  private:
    // Adds a line of text 12 pixels high. The page gets the raw pointer while the captions vector
    // takes over ownership; moving the unique_ptr does not move the label, so the page's pointer
    // stays valid.
    void Caption(int x, int y, int width, std::string_view text) {
        auto label = std::make_unique<CTextLabel>();
        label->Setup(
            &page, gfx::RectOfSize(x, y, width, 12), kCaptionZ,
            {.face = "Sans", .pointSize = 10, .format = kLeft, .textColour = kCaptionColour}, 0);
        label->SetText(std::string(text));
        page.AddChild(label.get());
        captions.push_back(std::move(label));
    }
    // Hands the page the address only; the widget stays a member of the gallery.
    template <typename W>
    void Add(W& widget) {
        page.AddChild(&widget);
    }

    void LoadPictures() {
        using P = resources::Picture;
        struct Use {
            CMaskedBitmap* bitmap;
            P picture;
        };
        const Use uses[] = {
            {&manualKeys, P::kManualKeyboard},  {&pedalKeys, P::kPedalKeyboard},
            {&viewPicture, P::kViewSelector},   {&toolPicture, P::kToolStrip},
            {&storePicture, P::kStoreButton},   {&linkPicture, P::kLinkSwitch},
            {&activePicture, P::kActiveSwitch}, {&delayPicture, P::kDelaySwitch},
            {&spinPicture, P::kSpinButton},     {&sectionPicture, P::kSectionSelector},
            {&stopTabPicture, P::kStopTab},     {&sectionTabPicture, P::kSectionTab},
            {&largeKnobPicture, P::kLargeKnob}, {&smallKnobPicture, P::kSmallKnob},
            {&faderKnobPicture, P::kFaderKnob}, {&logoPicture, P::kLogo},
        };
        for (const Use& u : uses) u.bitmap->Load(u.picture);
    }

    // The page: flat, with black screens under the graphs and grooves for the faders, which
    // leave their tracks to the page as the views' backdrops do.
    void PaintBackdrop() {
        // Only the array sizes and the fixed rectangles are used here, so this can run before any
        // graph or fader has been set up.
        for (int i = 0; i < int(graphs.size()); ++i)
            gfx::FillRect(backdrop, GraphRect(i), kScreenColour);
        for (int i = 0; i < int(faders.size()); ++i) {
            // The first fader covers 716..738 by 376..496, so its centre is 727. The groove fills
            // columns 725 to 728 and rows 388 to 483, and the light line is column 729.
            const gfx::Rect r = FaderRect(i);
            const int cx = r.left + r.width() / 2;
            gfx::FillRect(backdrop, {cx - 2, r.top + 12, cx + 2, r.bottom - 12}, 0x0c0c0c);
            gfx::FillRect(backdrop, {cx + 2, r.top + 12, cx + 3, r.bottom - 12}, 0x5a5a5a);
            for (int t = 0; t <= 4; ++t) {
                // Multiplying before dividing keeps the last mark exact. With a height of 120 the
                // span is 91, so the marks fall at 390, 412, 435, 458 and 481 for t from 0 to 4.
                // They lie just left of the fader's rectangle, where the fader does not cover
                // them.
                const int y = r.top + 14 + t * (r.height() - 29) / 4;
                gfx::FillRect(backdrop, {r.left - 3, y, r.left, y + 1}, 0x8a8a8a);
            }
        }
    }

    static gfx::Rect GraphRect(int i) {
        return {kGraphRect.left, kGraphRect.top + i * kGraphPitch, kGraphRect.right,
                kGraphRect.bottom + i * kGraphPitch};
    }
    // Shared by the backdrop and BuildFaders, so that groove and knob stay in line. A step of 28
    // for a width of 22 leaves 6 pixels between faders, room for the 3-pixel marks.
    static gfx::Rect FaderRect(int i) { return gfx::RectOfSize(716 + 28 * i, 376, 22, 120); }

    void BuildScroller() {
        Caption(340, 506, 224, "CScrollingText after 120 ticks");
        scroller.Setup(&page, gfx::RectOfSize(340, 520, 220, 14), kZ,
                       {.face = "Sans",
                        .pointSize = 10,
                        .period = 30,
                        .background = kLabelFill,
                        .textColour = gfx::kWhite,
                        .secondColour = 0x640a0a},
                       kTagFirstOther);
        scroller.SetText("Harmovel Organ Editor - voicing, setup and stops for the console");
        Add(scroller);
        scroller.SetRunning(true);
        // The period is 30, so 3600 units of time make the 120 ticks named in the caption, and the
        // tests expect a scroll offset of 120. The scroller must be running first, or no tick
        // would reach it.
        host.AdvanceTime(120 * 30);
    }

    void BuildKeyboards() {
        Caption(kKeyboardAt.x, 2, 600,
                "CKeyboard (130), notes 30..101: lit 30 36 49 60 64 70 101, 84 held");
        keyboard.Setup(&page, &manualKeys, 30, 101, kKeyboardAt.x, kKeyboardAt.y, kZ, kTagKeyboard);
        Add(keyboard);
        // DrawKeyDown only lights a key: it reports nothing and leaves the held note alone, so
        // note 84 below is the only one held.
        for (uint8_t n : {30, 36, 49, 60, 64, 70, 101}) keyboard.DrawKeyDown(n);
        // Note 84 (C6) pressed with the mouse, in its lower zone.
        const int c6 = 7 * CKeyboard::kOctaveWidth - keyboard.originX + 5;
        // Mouse points are local to the keyboard. Note 84 is 7 octaves of 12, each 108 wide, and
        // with note 30 lowest originX is 252, so x is 756 - 252 + 5 = 509. Row 70 lies in the
        // lower zone, which starts at row 51. No release follows, so the key stays held.
        keyboard.OnLButtonDown(platform::kMouseLeft, c6, 70);

        Caption(kPedalAt.x, 106, 398, "CPedalKeyboard (212), notes 30..72: lit 30 43 60, 36 held");
        pedal.Setup(&page, &pedalKeys, 30, 72, kPedalAt.x, kPedalAt.y, kZ, kTagPedal);
        Add(pedal);
        for (uint8_t n : {30, 43, 60}) pedal.DrawKeyDown(n);
        // Note 36 is 3 octaves of 12, so its octave starts at 3 octave widths; subtracting originX
        // turns that into a point local to the pedal keyboard, 3 pixels into the key.
        const int c2 = 3 * CKeyboard::kOctaveWidth - pedal.originX + 3;
        pedal.OnLButtonDown(platform::kMouseLeft, c2, 45);
    }

    void BuildStrips() {
        Caption(412, 106, 330, "CSelectorStrip (196), 4 views: segments 1, 2, 3, 4");
        for (int i = 0; i < 4; ++i) {
            CSelectorStrip& s = viewStrips[size_t(i)];
            // Two by two: i = 3 lands at x 412 + 166 = 578 and y 120 + 38 = 158.
            s.Setup(&page, &viewPicture, 412 + 166 * (i % 2), 120 + 38 * (i / 2), kZ, 4, kTagStrip);
            Add(s);
            // A press on the segment, as the user picks a view.
            s.OnLButtonDown(platform::kMouseLeft, s.SegmentWidth() * i + 3, 18);
            // The point is 3 pixels into segment i counted from 0, while values count from 1: i =
            // 2 leaves the strip at value 3.
            s.OnLButtonUp(0, s.SegmentWidth() * i + 3, 18);
        }
        Caption(4, 214, 330, "CSelectorStrip (150), 14 tools: none, 1, 7, 14");
        const int segments[] = {0, 1, 7, 14};
        for (int i = 0; i < 4; ++i) {
            CSelectorStrip& s = toolStrips[size_t(i)];
            s.Setup(&page, &toolPicture, 4, 228 + 25 * i, kZ, 14, kTagTool);
            Add(s);
            // The first strip gets no value at all, so it shows the state Setup leaves, which the
            // tests expect to be 0.
            if (segments[i] != 0) s.SetValue(float(segments[i]));
        }
    }

    void BuildGraphs() {
        Caption(4, 330, 330, "CNoteGraph: tools 2 (column 21), 3 and 4");
        const gfx::Colour bars[] = {0x3fa000, 0x1e14c0, 0x3fa000};
        for (int i = 0; i < 3; ++i) {
            CNoteGraph& g = graphs[size_t(i)];
            g.Setup(&page, GraphRect(i), kZ, kGraphColumns, 1, bars[i], gfx::kWhite, kTagGraph + i);
            g.SetMax(60);
            g.SetMin(-60);
            Add(g);
            for (int c = 0; c < kGraphColumns; ++c) {
                // Each graph starts one radian further along the wave, and the middle one is
                // scaled to 24 instead of 40, so all values stay within -60..60. Column 4 of the
                // first graph gets 40 * sin(1.4) = 39.4, rounded to 39.
                const double wave = 40.0 * std::sin(c * 0.35 + i) * (i == 1 ? 0.6 : 1.0);
                g.SetColumnValue(c, float(std::lround(wave)));
            }
        }
        // Freehand tool: the pointer drew columns 20..22 and rests on 21.
        CNoteGraph& draw = graphs[0];
        draw.SetTool(CNoteGraph::kToolDraw);
        // The three graphs have equal rectangles and column counts, so this one width also serves
        // the drags on the other two.
        const int w = draw.columnWidth;
        draw.OnLButtonDown(platform::kMouseLeft, 20 * w + 4, 10);
        draw.OnMouseMove(platform::kMouseLeft, 22 * w + 4, 20);
        // Going back from column 22 to 21 makes the selected column differ from the last one first
        // reached.
        draw.OnMouseMove(platform::kMouseLeft, 21 * w + 4, 15);
        draw.OnLButtonUp(0, 21 * w + 4, 15);
        // Line and low curve: held mid-drag, so the previews show.
        for (int i = 1; i < 3; ++i) {
            CNoteGraph& g = graphs[size_t(i)];
            g.SetTool(i == 1 ? CNoteGraph::kToolLine : CNoteGraph::kToolCurveLow);
            g.OnLButtonDown(platform::kMouseLeft, 4 * w + 4, 50);
            // Without a release the graph stays pressed and keeps its drag end, which the tests
            // check; the drag runs from column 4 to column 30.
            g.OnMouseMove(platform::kMouseLeft, 30 * w + 4, 8);
        }
    }

    void BuildKnobs() {
        Caption(kKnobsAt.x, 214, 226, "CKnob (193, 213): min, mid, max");
        for (int i = 0; i < 6; ++i) {
            CKnob& k = knobs[size_t(i)];
            const bool large = i < 3;
            // Large knobs stand at 340, 382 and 424, small ones at 470, 502 and 534.
            const int x = large ? kKnobsAt.x + 42 * i : kKnobsAt.x + 130 + 32 * (i - 3);
            const int y = large ? kKnobsAt.y : kKnobsAt.y + 5;
            k.Setup(&page, large ? &largeKnobPicture : &smallKnobPicture, x, y, kZ, large ? 18 : 13,
                    {0, 0}, kTagKnob + i);
            k.SetMax(127);
            k.SetMin(0);
            k.SetStep(1);
            Add(k);
        }
        // Program values for the large ones, drags for the small ones.
        knobs[0].SetValue(0);
        knobs[1].SetValue(64);
        knobs[2].SetValue(127);
        // The two ends are 270 degrees apart and 90 lies halfway between them. The tests expect
        // the same frames as for the values 0, 64 and 127: 1, 32 and 64.
        const double angles[] = {225, 90, -45};
        for (int i = 0; i < 3; ++i) {
            CKnob& k = knobs[size_t(i + 3)];
            const gfx::Point p = KnobPoint(k, angles[i], 10);
            // A press and a release at one point are enough to turn the knob; no move is needed
            // between them.
            k.OnLButtonDown(platform::kMouseLeft, p.x, p.y);
            k.OnLButtonUp(0, p.x, p.y);
        }
    }

    void BuildLabels() {
        Caption(340, 270, 226, "CTextLabel: left, centred, right");
        const char* faces[] = {"KYL13", "Sans", "EFX812"};
        const int sizes[] = {13, 10, 12};
        const uint32_t formats[] = {kLeft, kCentred, kRight};
        const char* texts[] = {"Principal 8'", "Voice Name", "Volume: 64"};
        for (int f = 0; f < 3; ++f) {
            for (int a = 0; a < 3; ++a) {
                // The face changes every three labels and the alignment within each three. For
                // example f = 1, a = 2 is label 5, at y 374, reading "Sans Volume: 64" at the
                // right.
                CTextLabel& l = labels[size_t(f * 3 + a)];
                l.Setup(&page, gfx::RectOfSize(340, 284 + 18 * (f * 3 + a), 220, 16), kZ,
                        {.face = faces[f],
                         .pointSize = sizes[f],
                         .format = formats[a],
                         .background = kLabelFill,
                         .textColour = gfx::kWhite},
                        kTagFirstOther + 1);
                l.SetText(std::string(faces[f]) + " " + texts[a]);
                Add(l);
            }
        }
    }

    void BuildLevelBars() {
        Caption(340, 450, 226, "CLevelBar: 56, 64, 72; -30; dragged");
        // The equaliser's 25-pixel bars at 56, 64 and 72.
        const float eq[] = {56, 64, 72};
        for (int i = 0; i < 3; ++i) {
            CLevelBar& b = levelBars[size_t(i)];
            b.Setup(&page, gfx::RectOfSize(340 + 32 * i, 466, 25, 8), kZ, 0x1a1a1a, 0x2fa0f4,
                    kTagFirstOther + 2);
            b.SetMax(72);
            b.SetMin(56);
            // Bars are lit from the origin towards the value, so the middle bar, whose value
            // equals the origin, shows a single lit column.
            b.SetOrigin(64);
            b.SetValue(eq[i]);
            Add(b);
        }
        // Wide bars about a middle origin: a program value below it, a drag above it.
        for (int i = 3; i < 5; ++i) {
            CLevelBar& b = levelBars[size_t(i)];
            b.Setup(&page, gfx::RectOfSize(340, 480 + 12 * (i - 3), 220, 8), kZ, 0x1a1a1a,
                    i == 3 ? 0x1e14c0 : 0x3fa000, kTagFirstOther + 2);
            b.SetMax(50);
            b.SetMin(-50);
            b.SetOrigin(0);
            b.SetValue(0);
            Add(b);
        }
        levelBars[3].SetValue(-30);
        // The bar is 220 wide and its range is even about 0, so the origin is near x 110 and a
        // press at 180 gives a positive value.
        levelBars[4].OnLButtonDown(platform::kMouseLeft, 180, 4);
        levelBars[4].OnLButtonUp(0, 180, 4);
    }

    void BuildPictures() {
        Caption(340, 536, 226, "CPicture (242)");
        picture.Create(&page, &logoPicture, gfx::RectOfSize(340, 550, 196, 48), kZ,
                       kTagFirstOther + 3);
        Add(picture);
    }

    void BuildButtons() {
        Caption(572, 214, 226, "CPushButton (207): up, pressed");
        for (int i = 0; i < 2; ++i) {
            CPushButton& b = pushButtons[size_t(i)];
            b.Setup(&page, &storePicture, 572 + 60 * i, 228, kZ, kTagFirstOther + 4);
            Add(b);
        }
        // Never released, so the button is still down when the page is drawn.
        pushButtons[1].OnLButtonDown(platform::kMouseLeft, 27, 22);
        for (int i = 0; i < 2; ++i) {
            CPopupSelector& p = popups[size_t(i)];
            p.Setup(&page, &sectionPicture, 0, 572, 434 + 22 * i, kZ,
                    {.face = "KYL13", .pointSize = 13, .textColour = 0x11171b}, kTagFirstOther + 5);
            p.SetText(i == 0 ? "GREAT" : "PEDAL");
            Add(p);
        }
        Caption(572, 420, 136, "CPopupSelector (151)");
        // An empty list opens nothing: the button stays down while held.
        popups[1].OnLButtonDown(platform::kMouseLeft, 40, 8);

        Caption(572, 276, 226, "CToggleButton: off, on, pressed");
        CMaskedBitmap* pictures[] = {&linkPicture, &activePicture, &delayPicture};
        const gfx::Point origins[] = {{572, 290}, {572, 338}, {700, 340}};
        for (int p = 0; p < 3; ++p) {
            // Frame widths differ between the three pictures, so the spacing is taken from each
            // one, with 6 pixels between neighbours.
            const int pitch = pictures[p]->GetFrameWidth() + 6;
            for (int s = 0; s < 3; ++s) {
                CToggleButton& t = toggles[size_t(p * 3 + s)];
                t.Setup(&page, pictures[p], origins[p].x + pitch * s, origins[p].y, kZ,
                        kTagFirstOther + 6);
                Add(t);
            }
            // In each group of three the first is left untouched, the second is clicked on and the
            // third is held down; the tests expect frames 1, 2 and 3.
            CToggleButton& on = toggles[size_t(p * 3 + 1)];
            on.OnLButtonDown(platform::kMouseLeft, 2, 2);
            on.OnLButtonUp(0, 2, 2);
            // The events go straight to the widget and not through the page, so the click is
            // handed over by itself after the release.
            on.OnClick();
            toggles[size_t(p * 3 + 2)].OnLButtonDown(platform::kMouseLeft, 2, 2);
        }

        Caption(572, 362, 136, "CSpinButton (219)");
        Caption(712, 362, 86, "CFader (211)");
        struct Press {
            float value;
            int y;  // lower half below 18
        };
        // A y of -1 means no press. The next two press the lower and upper half at the middle
        // value 5, giving frames 2 and 3. The last two press the lower half at the minimum 0 and
        // the upper half at the maximum 10, giving frames 4 and 5.
        const Press presses[] = {{5, -1}, {5, 30}, {5, 6}, {0, 30}, {10, 6}};
        for (int i = 0; i < 5; ++i) {
            CSpinButton& s = spins[size_t(i)];
            s.Setup(&page, &spinPicture, 572 + 26 * i, 376, kZ, 10, 18, 1.0f, kTagFirstOther + 7);
            s.SetMax(10);
            s.SetMin(0);
            s.SetValue(presses[i].value);
            Add(s);
            // Must come after the range and value are set, because the frame shown depends on
            // whether the value is at its limit. The button stays held, and its repeat does not
            // run as long as the host's clock stands still.
            if (presses[i].y >= 0) s.OnLButtonDown(platform::kMouseLeft, 10, presses[i].y);
        }
    }

    void BuildFaders() {
        const float values[] = {0, 50, 100};
        for (int i = 0; i < 3; ++i) {
            CFader& f = faders[size_t(i)];
            f.Setup(&page, &faderKnobPicture, FaderRect(i), kZ, kTagFirstOther + 8);
            Add(f);
            // No range is set, so 0 and 100 rely on the fader's own limits. The tests expect value
            // 0 at the far end of Travel() and value 100 at knob position 0.
            f.SetValue(values[i]);
        }
    }

    void BuildTabs() {
        Caption(4, 539, 330, "CTabButton (197, 200): off, selected, on, on selected");
        // As the Stops MAP writes them: the stop number, then the name right-aligned in ten.
        const char* stops[] = {"   01    Bourdon", "   02     Octave", "   03      Flute",
                               "   04    Mixture"};
        const char* sections[] = {"GREAT", "SWELL", "CHOIR", "PEDAL"};
        for (int i = 0; i < 8; ++i) {
            // Stop tabs fill the upper row and section tabs the lower one, 21 pixels further down,
            // with four to a row.
            CTabButton& t = tabs[size_t(i)];
            const bool stop = i < 4;
            t.Setup(&page, stop ? &stopTabPicture : &sectionTabPicture, 4 + 80 * (i % 4),
                    553 + 21 * (i / 4), kZ,
                    {.face = "Sans",
                     .pointSize = 10,
                     .format = stop ? kLeft : kCentred,
                     .textColour = gfx::kBlack},
                    kTagFirstOther + 9);
            t.SetText(stop ? stops[i] : sections[i - 4]);
            // Frames count from 0 here and follow the order in the caption, once for each row.
            t.SetFrame(uint8_t(i % 4));
            Add(t);
        }
    }

    void BuildDigits() {
        Caption(708, 2, 90, "CDigitDisplay");
        struct Style {
            const char* face;
            int size, digits;
            bool spaces;
            gfx::Colour fill, text, ghost;
            float value;
        };
        // The values are picked to differ from their fields: 7 is short of two digits with space
        // padding, 42 is short of three without it, 123 is one digit too long for two, and -7.9 is
        // negative with a fraction. The middle two also have a fill and a ghost colour.
        const Style styles[] = {
            {"KYL13", 13, 2, true, gfx::kNoColour, gfx::kWhite, gfx::kNoColour, 7},
            {"EFX812", 12, 3, false, 0x101010, 0x3c3cff, 0x281428, 42},
            {"EFX812", 12, 2, true, 0x101010, 0x40e060, 0x143014, 123},
            {"Sans", 10, 3, true, gfx::kNoColour, gfx::kWhite, gfx::kNoColour, -7.9f},
        };
        for (int i = 0; i < 4; ++i) {
            const Style& s = styles[i];
            CDigitDisplay& d = digits[size_t(i)];
            d.Setup(&page, gfx::RectOfSize(708, 18 + 20 * i, 60, 16), kZ,
                    {.face = s.face,
                     .pointSize = s.size,
                     .digits = s.digits,
                     .spacePad = s.spaces,
                     .background = s.fill,
                     .textColour = s.text,
                     .ghostColour = s.ghost},
                    kTagFirstOther + 10);
            // The range -99..999 holds all four values, so 123 exceeds only its two-digit field
            // and not the limits.
            d.SetMax(999);
            d.SetMin(-99);
            d.SetValue(s.value);
            Add(d);
        }
    }
};

}  // namespace harmovel::test
