/*
 * Builds the console page's widgets, turns their tagged reports into the owner's events, and fills
 * the widgets with what the owner supplies. Set-up runs in three stages: pictures and widgets are
 * built, start values are set quietly, then the starting widgets are attached. After that a user
 * action comes back as a tag through one of the OnChild methods, which call the bound handler and,
 * in all but two cases, pass the tag on to CPanel. Data flows the other way through the Set, Show
 * and Fill methods. Section selectors stand apart: they are created and destroyed at run time, and
 * an empty slot means the section has none.
 */
#include "views/main_page.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {
namespace {

// The pictures of the page's controls; their frames are the picture table's.
struct PictureUse {
    // A pointer to member names the field, not an object, so one constexpr table serves whichever
    // page runs BuildChildren.
    CMaskedBitmap CMainPage::*bitmap;
    resources::Picture picture;
};
using P = resources::Picture;

// Places, in page coordinates, and the set-up values of the widgets.
constexpr int kSelectorLeft = 38;  // selector i at (38 + 86 i, 4)
constexpr int kSelectorPitch = 86;
constexpr int kSelectorTop = 4;
constexpr gfx::Colour kSelectorText = 0x11171b;

constexpr gfx::Point kManualAt{28, 441};
constexpr gfx::Point kPedalAt{45, 441};
// Graph columns count from this note: column 0 is note 30 and column 71 is note 101, the manual's
// top key. The pedal's range, 30 to 72, is 43 notes.
constexpr uint8_t kLowNote = 30;
constexpr uint8_t kManualHighNote = 101;
constexpr uint8_t kPedalHighNote = 72;

constexpr gfx::Point kViewSelectorAt{53, 34};
constexpr int kViews = 4;

constexpr gfx::Rect kStopNumberRect{674, 88, 693, 101};
constexpr gfx::Rect kVoiceNameRect{211, 88, 411, 101};
constexpr gfx::Rect kSectionNameRect{496, 88, 588, 101};
constexpr gfx::Point kActiveAt{109, 86};
constexpr gfx::Rect kStatusCaptionRect{494, 39, 693, 51};
constexpr gfx::Rect kStatusValueRect{494, 53, 693, 65};
constexpr gfx::Point kLinkAt{429, 29};
constexpr gfx::Point kStoreAt{373, 29};

constexpr gfx::Rect kLevelGraphRect{47, 143, 695, 264};
constexpr gfx::Rect kPitchGraphRect{47, 294, 695, 415};
constexpr gfx::Colour kLevelBar = 0x3fa000;
constexpr gfx::Colour kPitchBar = 0x1e14c0;
constexpr gfx::Colour kCurve = 0xffffff;
constexpr int kGraphGap = 1;
constexpr float kGraphMin = -60.0f;
constexpr float kGraphMax = 60.0f;
constexpr gfx::Point kToolStripAt{240, 268};
constexpr int kTools = 14;
// Wider to the left than the view's 612..682: right-aligned, its widest texts (a key's note with
// its trailing blanks, 109 pixels in Sans) would lose the note name off the left edge.
constexpr gfx::Rect kReadOutRect{572, 274, 682, 284};

// Faces and sizes as the widgets take them.
constexpr const char* kHeaderFace = "KYL13";
constexpr int kHeaderSize = 13;
constexpr const char* kStatusFace = "EFX812";
constexpr int kStatusSize = 12;
constexpr const char* kReadOutFace = "Sans";
constexpr int kReadOutSize = 10;
constexpr gfx::Colour kHeaderText = 0xffffff;
constexpr gfx::Colour kStatusText = 0x0e3430;
constexpr uint32_t kCentred = 0x25;       // centred, vertically centred, single line
constexpr uint32_t kRightAligned = 0x26;  // right-aligned, vertically centred, single line
constexpr int kStopDigits = 2;
constexpr float kStopNumberMax = 255.0f;  // a stop number is a byte

// Stored bytes are unsigned with 64 as zero: byte 4 is -60 and byte 124 is +60, the ends of the
// graphs' range.
constexpr uint8_t kGraphBias = 64;

}  // namespace

// Members are destroyed in reverse order of declaration, so the widgets go before the bitmaps they
// were given pointers to. Keep the bitmaps declared first.
CMainPage::~CMainPage() = default;

void CMainPage::BuildChildren() {
    static constexpr PictureUse kPictures[] = {
        {&CMainPage::manualKeys_, P::kManualKeyboard},
        {&CMainPage::pedalKeys_, P::kPedalKeyboard},
        {&CMainPage::sectionPicture_, P::kSectionSelector},
        {&CMainPage::viewPicture_, P::kViewSelector},
        {&CMainPage::toolPicture_, P::kToolStrip},
        {&CMainPage::activePicture_, P::kActiveSwitch},
        {&CMainPage::linkPicture_, P::kLinkSwitch},
        {&CMainPage::storePicture_, P::kStoreButton},
    };
    // Applies the table's member pointer to this page, so each picture is loaded into its own
    // field.
    for (const PictureUse& p : kPictures) (this->*p.bitmap).Load(p.picture);

    // One stacking key serves all the page's widgets, so it sets no order among them. The two
    // keyboards share the same area and are kept apart by showing one at a time.
    const int32_t z = kWidgetZ;
    manualKeyboard_.Setup(this, &manualKeys_, kLowNote, kManualHighNote, kManualAt.x, kManualAt.y,
                          z, kTagManualKeyboard);
    pedalKeyboard_.Setup(this, &pedalKeys_, kLowNote, kPedalHighNote, kPedalAt.x, kPedalAt.y, z,
                         kTagPedalKeyboard);
    viewSelector_.Setup(this, &viewPicture_, kViewSelectorAt.x, kViewSelectorAt.y, z, kViews,
                        kTagViewSelector);
    stopNumber_.Setup(this, kStopNumberRect, z,
                      {.face = kHeaderFace,
                       .pointSize = kHeaderSize,
                       .digits = kStopDigits,
                       .spacePad = true,
                       .textColour = kHeaderText},
                      kTagStopNumber);
    voiceName_.Setup(this, kVoiceNameRect, z,
                     {.face = kHeaderFace,
                      .pointSize = kHeaderSize,
                      .format = kCentred,
                      .textColour = kHeaderText},
                     kTagVoiceName);
    sectionName_.Setup(this, kSectionNameRect, z,
                       {.face = kHeaderFace,
                        .pointSize = kHeaderSize,
                        .format = kCentred,
                        .textColour = kHeaderText},
                       kTagSectionName);
    activeSwitch_.Setup(this, &activePicture_, kActiveAt.x, kActiveAt.y, z, kTagActive);
    statusCaption_.Setup(this, kStatusCaptionRect, z,
                         {.face = kStatusFace,
                          .pointSize = kStatusSize,
                          .format = kRightAligned,
                          .textColour = kStatusText},
                         kTagStatusCaption);
    statusValue_.Setup(this, kStatusValueRect, z,
                       {.face = kStatusFace,
                        .pointSize = kStatusSize,
                        .format = kRightAligned,
                        .textColour = kStatusText},
                       kTagStatusValue);
    // The rectangle is 648 pixels wide, which gives each of the 72 columns 9 pixels. A change to
    // the width or the column count should keep that division whole.
    levelGraph_.Setup(this, kLevelGraphRect, z, kGraphColumns, kGraphGap, kLevelBar, kCurve,
                      kTagLevelGraph);
    pitchGraph_.Setup(this, kPitchGraphRect, z, kGraphColumns, kGraphGap, kPitchBar, kCurve,
                      kTagPitchGraph);
    toolStrip_.Setup(this, &toolPicture_, kToolStripAt.x, kToolStripAt.y, z, kTools, kTagToolStrip);
    readOut_.Setup(this, kReadOutRect, z,
                   {.face = kReadOutFace,
                    .pointSize = kReadOutSize,
                    .format = kRightAligned,
                    .textColour = kHeaderText},
                   kTagReadOut);
    linkSwitch_.Setup(this, &linkPicture_, kLinkAt.x, kLinkAt.y, z, kTagLink);
    storeButton_.Setup(this, &storePicture_, kStoreAt.x, kStoreAt.y, z, kTagStore);
}

// Gives the widgets their start values before anything is shown. Voice data and section selectors
// come later, from the owner.
void CMainPage::InitChildren() {
    // Preset, not SetValue: the page is not on screen yet, and a report now would reach a
    // window whose other pages do not exist yet.
    viewSelector_.Preset(1.0f, 1.0f, viewSelector_.GetMax());
    stopNumber_.Preset(0.0f, stopNumber_.GetMin(), kStopNumberMax);
    activeSwitch_.Preset(0.0f);
    linkSwitch_.Preset(0.0f);

    for (CNoteGraph* g : {&levelGraph_, &pitchGraph_}) {
        g->SetMin(kGraphMin);
        g->SetMax(kGraphMax);
        g->SetStep(1.0f);
        std::fill(g->ColumnValues().begin(), g->ColumnValues().end(), 0.0f);
    }
    // Preset sends no report, so OnChildChanged does not hand this first tool to the graphs; the
    // direct call that follows does.
    toolStrip_.Preset(1.0f, 1.0f, toolStrip_.GetMax());
    // The graphs edit with the tool the strip shows from the start.
    SetGraphTool(1);

    manualKeyboard_.SetLowNote(kLowNote);
    manualKeyboard_.SetHighNote(kManualHighNote);
    pedalKeyboard_.SetLowNote(kLowNote);
    pedalKeyboard_.SetHighNote(kPedalHighNote);
}

// The pedal keyboard is left out because the page starts with the manual one in that place;
// ShowKeyboardFor swaps them.
void CMainPage::AttachChildren() {
    // The element type is spelled out because the addresses have different widget types, from
    // which a plain braced list could not deduce a common one.
    for (CControl* c : std::initializer_list<CControl*>{
             &manualKeyboard_, &viewSelector_, &stopNumber_, &voiceName_, &sectionName_,
             &statusCaption_, &statusValue_, &activeSwitch_, &levelGraph_, &pitchGraph_,
             &toolStrip_, &readOut_, &linkSwitch_, &storeButton_})
        c->Attach();
}

// Cases that break go on to CPanel after their handler has run; those that return end here. A new
// tag needs that choice made deliberately.
void CMainPage::OnChildChanged(int32_t tag) {
    // The tag carries the section number: tag 9 is section 3.
    if (tag >= kTagFirstSection && tag <= kTagLastSection) {
        const int section = tag - kTagFirstSection;
        if (const CPopupSelector* sel = SectionSelector(section); sel && sectionVoiceChosen_)
            sectionVoiceChosen_(section, static_cast<int>(sel->GetValue()));
        // Returns even when no handler is bound, so a section's choice is not passed on by tag.
        return;
    }
    switch (tag) {
        case kTagToolStrip: SetGraphTool(uint8_t(toolStrip_.GetValue())); break;
        case kTagViewSelector:
            if (viewChosen_) viewChosen_(SelectedView());
            break;
        case kTagLevelGraph:
        case kTagPitchGraph:
            if (graphEdited_) graphEdited_(CurveOf(tag));
            break;
        case kTagLink:
            if (linkSwitched_) linkSwitched_(linkSwitch_.GetValue() != 0);
            return;
        default: break;
    }
    CPanel::OnChildChanged(tag);
}

// The handler runs before the base call, so whatever the owner changes is already in place when
// the commit travels further.
void CMainPage::OnChildCommit(int32_t tag) {
    if (curveCommitted_ && (tag == kTagLevelGraph || tag == kTagPitchGraph)) curveCommitted_(CurveOf(tag));
    CPanel::OnChildCommit(tag);
}

void CMainPage::OnChildClicked(int32_t tag) {
    if (activeClicked_ && tag == kTagActive) activeClicked_();
    if (storePressed_ && tag == kTagStore) storePressed_();
    CPanel::OnChildClicked(tag);
}

// --- section selectors

bool CMainPage::AddSectionSelector(int section) {
    // The range test must come first: it keeps the array from being indexed with a bad section. An
    // occupied slot is refused, so an existing selector is not replaced.
    if (section < 0 || section >= kMaxSections || sectionSelectors_[size_t(section)]) return false;
    auto selector = std::make_unique<CPopupSelector>();
    selector->Setup(this, &sectionPicture_, 0, kSelectorLeft + kSelectorPitch * section,
                    kSelectorTop, kWidgetZ,
                    {.face = kHeaderFace, .pointSize = kHeaderSize, .textColour = kSelectorText},
                    kTagFirstSection + section);
    selector->Show();
    // Only ownership moves; the selector keeps its address, so pointers to it taken during Setup
    // or Show remain valid.
    sectionSelectors_[size_t(section)] = std::move(selector);
    return true;
}

bool CMainPage::RemoveSectionSelector(int section) {
    if (section < 0 || section >= kMaxSections) return false;
    // A reference to the slot, so that the reset below empties the array entry itself.
    std::unique_ptr<CPopupSelector>& slot = sectionSelectors_[size_t(section)];
    if (!slot) return false;
    // The window must not keep sending keys to a selector that is gone.
    if (window && window->GetFocusControl() == slot.get()) window->SetFocusControl(nullptr);
    // Hidden while the object still exists, then destroyed. The slot is null afterwards, so the
    // same section can be added again.
    slot->Hide();
    slot.reset();
    return true;
}

void CMainPage::RemoveAllSectionSelectors() {
    // Sections without a selector simply return false, so gaps are harmless.
    for (int i = 0; i < kMaxSections; ++i) RemoveSectionSelector(i);
}

CPopupSelector* CMainPage::SectionSelector(int section) const {
    if (section < 0 || section >= kMaxSections) return nullptr;
    // The page keeps ownership; the pointer is good only until that selector is removed.
    return sectionSelectors_[size_t(section)].get();
}

int CMainPage::SectionSelectorCount() const {
    // Counts filled slots, not the highest section: with only sections 0 and 4 present the result
    // is 2.
    return int(std::count_if(sectionSelectors_.begin(), sectionSelectors_.end(),
                             [](const auto& s) { return s != nullptr; }));
}

void CMainPage::ClearSectionItems() {
    for (auto& s : sectionSelectors_) {
        if (s) s->ClearItems();
    }
}

// --- header

bool CMainPage::ReplaceText(CTextLabel& label, std::string_view text) {
    // The comparison comes first so that unchanged text builds no string and causes no repaint.
    if (label.GetText() == text) return false;
    label.SetText(std::string(text));
    return true;
}

void CMainPage::SetVoiceName(std::string_view name) { ReplaceText(voiceName_, name); }
void CMainPage::SetSectionName(std::string_view name) { ReplaceText(sectionName_, name); }
void CMainPage::SetStopNumber(int number) { stopNumber_.SetValue(float(number)); }
// Changes only the switch's value. The owner's ActiveClicked event is raised from OnChildClicked,
// not from here.
void CMainPage::SetActive(bool on) { activeSwitch_.SetValue(on ? 1.0f : 0.0f); }

void CMainPage::ShowHeader(std::string_view name, std::string_view section, int stopNumber,
                           bool active) {
    SetVoiceName(name);
    SetSectionName(section);
    SetStopNumber(stopNumber);
    SetActive(active);
}

void CMainPage::ClearHeader() { ShowHeader({}, {}, 0, false); }

gfx::Rect CMainPage::HeaderArea() const {
    // This is one bounding box, so it also covers the gaps between the widgets, from the Active
    // switch on the left to the stop number on the right.
    return gfx::Union(gfx::Union(voiceName_.GetRect(), sectionName_.GetRect()),
                      gfx::Union(stopNumber_.GetRect(), activeSwitch_.GetRect()));
}

// --- status line

bool CMainPage::SetStatus(std::string_view caption, std::string_view value) {
    // Both labels are updated before the results are combined; writing the calls directly into the
    // || would skip the value whenever the caption changed.
    const bool a = ReplaceText(statusCaption_, caption);
    const bool b = ReplaceText(statusValue_, value);
    return a || b;
}

// Starts with the whole text and moves the cut back one blank at a time until the first part fits.
// If only "Cannot store" fits, "Cannot store voice now" is cut at 22, then 18, then 12, leaving
// "voice now" for the second line.
bool CMainPage::ShowStatusMessage(std::string_view text) {
    const gfx::BitmapFont* font = paint::WidgetFont(kStatusFace, kStatusSize);
    const auto fits = [&](std::string_view line) {
        // Without a font nothing can be measured, so the text counts as fitting and goes whole
        // into the caption.
        return font == nullptr || gfx::MeasureText(*font, line) <= statusCaption_.GetWidth();
    };
    size_t cut = text.size();
    while (!fits(text.substr(0, cut))) {
        // Searching from cut - 1 steps past the blank already tried, so the cut shrinks on every
        // pass and the loop ends.
        const size_t blank = text.rfind(' ', cut == 0 ? 0 : cut - 1);
        // With no usable blank left, the cut stays where it is: a single long word goes to the
        // caption whole.
        if (blank == std::string_view::npos || blank == 0) break;
        cut = blank;
    }
    // Skips the blank at the cut. When nothing was cut, the empty rest clears the second line of
    // its earlier text.
    std::string_view rest = cut < text.size() ? text.substr(cut + 1) : std::string_view();
    return SetStatus(text.substr(0, cut), rest);
}

// --- keyboards

void CMainPage::ShowKeyboardFor(int compass) {
    // A compass of exactly 72 already takes the manual keyboard; 71 takes the pedals.
    const bool pedal = compass < kManualCompass;
    // Hidden first, so the area the other one leaves shows the console behind it.
    if (pedal) {
        manualKeyboard_.Hide();
        pedalKeyboard_.Show();
    } else {
        pedalKeyboard_.Hide();
        manualKeyboard_.Show();
    }
}

CKeyboard& CMainPage::VisibleKeyboard() {
    if (pedalKeyboard_.IsShown()) return pedalKeyboard_;
    // Also the answer when neither keyboard is shown, so callers always get a valid reference.
    return manualKeyboard_;
}

// --- compensation editor

void CMainPage::FillGraphs(std::span<const uint8_t> levelBytes,
                           std::span<const uint8_t> pitchBytes) {
    const auto fill = [](CNoteGraph& g, std::span<const uint8_t> bytes) {
        std::span<float> columns = g.ColumnValues();
        // The shorter of the two lengths bounds the copy, so neither span is overrun.
        const size_t n = std::min(bytes.size(), columns.size());
        for (size_t i = 0; i < n; ++i) columns[i] = float(int(bytes[i]) - kGraphBias);
        // The values were written straight into the graph's storage, so the repaint has to be
        // asked for.
        g.Invalidate();
    };
    fill(levelGraph_, levelBytes);
    fill(pitchGraph_, pitchBytes);
}

void CMainPage::LimitGraphsTo(int compass) {
    // Turns a count into an index: a compass of 43 makes column 42 the last, which is note 72.
    levelGraph_.SetLastColumn(compass - 1);
    pitchGraph_.SetLastColumn(compass - 1);
}

void CMainPage::SetGraphTool(uint8_t tool) {
    levelGraph_.SetTool(tool);
    pitchGraph_.SetTool(tool);
}

void CMainPage::SetReadOut(std::string_view text) { ReplaceText(readOut_, text); }

void CMainPage::ClearVoiceViews() {
    for (CNoteGraph* g : {&levelGraph_, &pitchGraph_}) {
        std::fill(g->ColumnValues().begin(), g->ColumnValues().end(), 0.0f);
        g->Invalidate();
    }
    // Lifts the limit left by the last voice, making column 71 the last again.
    LimitGraphsTo(kGraphColumns);
    SetReadOut({});
    // Passing the threshold itself selects the manual keyboard.
    ShowKeyboardFor(kManualCompass);
}

CNoteGraph* CMainPage::Graph(int32_t tag) {
    if (tag == kTagLevelGraph) return &levelGraph_;
    if (tag == kTagPitchGraph) return &pitchGraph_;
    return nullptr;
}

int CMainPage::SelectedView() const { return int(std::trunc(viewSelector_.GetValue())); }

CControl* CMainPage::FindControl(int32_t tag) {
    // Section tags are resolved by arithmetic, and a missing selector gives nullptr at once. The
    // fixed widgets are searched by tag, including the pedal keyboard while it is hidden.
    if (tag >= kTagFirstSection && tag <= kTagLastSection)
        return SectionSelector(tag - kTagFirstSection);
    for (CControl* c : std::initializer_list<CControl*>{
             &manualKeyboard_, &pedalKeyboard_, &viewSelector_, &stopNumber_, &voiceName_,
             &sectionName_, &activeSwitch_, &statusCaption_, &statusValue_, &levelGraph_,
             &pitchGraph_, &toolStrip_, &readOut_, &linkSwitch_, &storeButton_}) {
        if (c->GetTag() == tag) return c;
    }
    return nullptr;
}

}  // namespace harmovel
