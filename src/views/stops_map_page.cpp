/*
 * Builds one tab for each stop and section of a model's layout and passes the user's presses on
 * them to the bound handlers. BuildFromLayout drops the old tabs, allocates new arrays and fills
 * them from the layout's slots. A tab's index, its slot and its tag all follow the same order, so
 * any one of them leads to the others. The counts guard every access to the arrays, and ClearTabs
 * sets them to zero together with the pointers.
 */
#include "views/stops_map_page.h"

#include <cstring>

namespace harmovel {
namespace {

constexpr int32_t kTextSize = 10;
constexpr uint32_t kLeftSingleLine = 0x24;
constexpr uint32_t kCentredSingleLine = 0x25;

// The layout's names are NUL-padded fixed fields; a full field has no terminator.
std::string FieldText(const char (&field)[22]) {
    return std::string(field, strnlen(field, sizeof field));
}

}  // namespace

// Loads only the pictures, because the number of tabs is not known until a layout is chosen.
void CStopsMapPage::BuildChildren() {
    stopTabImage.Load(resources::Picture::kStopTab);
    sectionTabImage.Load(resources::Picture::kSectionTab);
}

bool CStopsMapPage::BuildFromLayout(int layoutIndex) {
    if (layoutIndex == kNoLayout || !IsValidLayoutIndex(layoutIndex)) return false;
    // Old tabs still in the child list would dangle once their array is replaced.
    ClearTabs();

    const ModelLayout& layout = GetModelLayout(layoutIndex);
    stopSlots = layout.stops;
    sectionSlots = layout.sections;
    stopCount = layout.stopCount;
    sectionCount = layout.sectionCount;
    // Allocated once at its final size, since the child list and selectedTab refer to tabs by
    // address. A count of zero leaves the pointer null.
    stopTabs = stopCount ? std::make_unique<CTabButton[]>(stopCount) : nullptr;
    sectionTabs = sectionCount ? std::make_unique<CTabButton[]>(sectionCount) : nullptr;

    for (int i = 0; i < stopCount; ++i) {
        const StopSlot& slot = stopSlots[i];
        CTabButton& tab = stopTabs[i];
        // The tag carries the index: stop tab 4 gets 207, and StopTabIndexOf turns 207 back into
        // 4. Indices above 99 would fall outside the range that function accepts.
        tab.Setup(this, &stopTabImage, slot.x, slot.y, kTabZ,
                  {.face = "Sans",
                   .pointSize = kTextSize,
                   .format = kLeftSingleLine,
                   .textColour = gfx::kBlack},
                  kTagFirstStopTab + i);
        if (slot.selectable == 1) {
            tab.Enable();
        } else {
            tab.Disable();
        }
        // FindStopTab searches by this value, so it must stay the stop number and not be used for
        // state.
        tab.SetValue(slot.number);
        tab.SetText(FieldText(slot.label));
        tab.Show();
    }
    for (int i = 0; i < sectionCount; ++i) {
        const SectionSlot& slot = sectionSlots[i];
        CTabButton& tab = sectionTabs[i];
        // Header tags start at 187 and stop tags at 203, which leaves room for 16 headers before
        // the two ranges would meet.
        tab.Setup(this, &sectionTabImage, slot.x, slot.y, kTabZ,
                  {.face = "Sans",
                   .pointSize = kTextSize,
                   .format = kCentredSingleLine,
                   .textColour = gfx::kBlack},
                  kTagFirstSectionTab + i);
        if (slot.enabled == 1) {
            tab.Enable();
        } else {
            tab.Disable();
        }
        tab.SetValue(0);
        tab.SetText(FieldText(slot.name));
        tab.Show();
    }
    return true;
}

void CStopsMapPage::ClearTabs() {
    // With no tabs there is nothing to remove, so an empty page returns without a repaint.
    if (!stopTabs && !sectionTabs) return;
    // The children are removed while the arrays and counts still exist; the loops need both, and
    // the child list must not keep addresses of freed tabs.
    for (int i = 0; i < stopCount; ++i) RemoveChild(&stopTabs[i]);
    for (int i = 0; i < sectionCount; ++i) RemoveChild(&sectionTabs[i]);
    stopTabs.reset();
    sectionTabs.reset();
    stopSlots = nullptr;
    sectionSlots = nullptr;
    stopCount = 0;
    sectionCount = 0;
    // It pointed into the array just freed.
    selectedTab = nullptr;
    // Nothing else would take the dropped tabs off the screen.
    InvalidateRect(gfx::RectOfSize(0, 0, GetWidth(), GetHeight()));
}

CTabButton* CStopsMapPage::FindStopTab(int stopNumber) const {
    for (int i = 0; i < stopCount; ++i) {
        // Tab values are compared as floats. Whole numbers up to 16,777,216 convert exactly, so
        // testing for equality works for stop numbers.
        if (stopTabs[i].GetValue() == float(stopNumber)) return &stopTabs[i];
    }
    return nullptr;
}

bool CStopsMapPage::SelectStopTab(CTabButton* tab) {
    // Only a tab of this page may become its selection.
    if (IndexOfStopTab(tab) < 0) return false;
    return SelectTab(selectedTab, *tab);
}

// Tests for null only, so an unsuccessful FindStopTab result can be passed straight in. Whether
// the tab belongs to this page is left to the caller.
bool CStopsMapPage::SetStopTabOn(CTabButton* tab, bool on) {
    if (tab == nullptr) return false;
    tab->SetOn(on);
    return true;
}

bool CStopsMapPage::SetStopTabText(CTabButton* tab, const std::string& text) {
    if (tab == nullptr) return false;
    tab->SetText(text);
    return true;
}

// The text lasts until the next build, which creates new headers with the layout's own names.
bool CStopsMapPage::SetSectionHeaderText(int index, const std::string& name) {
    CTabButton* tab = GetSectionTab(index);
    if (tab == nullptr) return false;
    tab->SetText(name);
    return true;
}

// On an empty page the count is 0, so every index gives null and the null array is not touched.
CTabButton* CStopsMapPage::GetStopTab(int index) const {
    return index >= 0 && index < stopCount ? &stopTabs[index] : nullptr;
}

CTabButton* CStopsMapPage::GetSectionTab(int index) const {
    return index >= 0 && index < sectionCount ? &sectionTabs[index] : nullptr;
}

const StopSlot* CStopsMapPage::GetStopSlot(int index) const {
    return index >= 0 && index < stopCount ? &stopSlots[index] : nullptr;
}

// Compares addresses and does not read through the pointer, so null or a tab from elsewhere simply
// gives -1.
int CStopsMapPage::IndexOfStopTab(const CTabButton* tab) const {
    for (int i = 0; i < stopCount; ++i) {
        if (&stopTabs[i] == tab) return i;
    }
    return -1;
}

bool CStopsMapPage::SetStopTabMarked(int index, bool marked) {
    CTabButton* tab = GetStopTab(index);
    if (!tab) return false;
    // The mark is a colour, with kNoColour standing for none. IsStopTabMarked counts any other
    // colour as marked.
    tab->SetMark(marked ? kDifferenceMark : gfx::kNoColour);
    return true;
}

bool CStopsMapPage::IsStopTabMarked(int index) const {
    const CTabButton* tab = GetStopTab(index);
    return tab && tab->GetMark() != gfx::kNoColour;
}

// ---- what the user does to the tabs

void CStopsMapPage::OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y) {
    if (const int stop = StopTabIndexOf(tag); stop >= 0 && stopTabPressed_) stopTabPressed_(stop);
    CPanel::OnChildLButtonDown(tag, flags, x, y);
}

void CStopsMapPage::OnChildDblClk(int32_t tag, unsigned flags, int x, int y) {
    if (const int stop = StopTabIndexOf(tag); stop >= 0 && stopTabDoubleClicked_) stopTabDoubleClicked_(stop);
    CPanel::OnChildDblClk(tag, flags, x, y);
}

void CStopsMapPage::OnChildRButton(int32_t tag, unsigned flags, int x, int y) {
    if (const int stop = StopTabIndexOf(tag); stop >= 0) {
        if (stopTabRightClicked_) stopTabRightClicked_(stop, x, y);
    } else if (tag >= kTagFirstSectionTab && tag < kTagFirstStopTab) {
        if (sectionTabRightClicked_) sectionTabRightClicked_(tag - kTagFirstSectionTab, x, y);
    }
    CPanel::OnChildRButton(tag, flags, x, y);
}

}  // namespace harmovel
