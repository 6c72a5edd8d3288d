#pragma once
// The Stops MAP view: the console of the linked model drawn as tabs, one per stop at its place
// on the console and one header per section. Built from the model's layout whenever the organ
// or a configuration file names the model, emptied when the organ data goes. A stop tab keeps
// its stop number as value; its frame carries the selected bit and the stop-on bit.
//
// Presses, double clicks, hovers and right clicks on the tabs travel up by tag (headers
// 187 + i, stop tabs 203 + i); the window turns them into selections and context menus.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/geometry.h"
#include "model/layouts.h"
#include "resources/picture_table.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"
#include "toolkit/tab_button.h"

namespace harmovel {

class CStopsMapPage : public CPanel {
  public:
    // Where the window creates it: over its picture.
    static constexpr resources::Picture kPicture = resources::Picture::kStopsMap;
    static constexpr gfx::Rect kRect{53, 135, 752, 441};
    static constexpr int32_t kZ = 48;
    static constexpr int32_t kTabZ = 50;
    // The tags the tabs report with: header i reports 187 + i, stop tab i 203 + i.
    static constexpr int32_t kTagFirstSectionTab = 187;
    static constexpr int32_t kTagFirstStopTab = 203;
    static constexpr int kMaxStopTabs = 100;
    static bool IsStopTabTag(int32_t tag) { return tag >= kTagFirstStopTab && tag < kTagFirstStopTab + kMaxStopTabs; }
    // Stop tab i for its tag, or -1 for any other tag.
    static int StopTabIndexOf(int32_t tag) { return IsStopTabTag(tag) ? tag - kTagFirstStopTab : -1; }
    // Layout index meaning "no organ".
    static constexpr int kNoLayout = 255;

    CMaskedBitmap stopTabImage;
    CMaskedBitmap sectionTabImage;
    std::unique_ptr<CTabButton[]> stopTabs;     // one per stop slot, in layout order
    std::unique_ptr<CTabButton[]> sectionTabs;  // one per section slot, in layout order
    const SectionSlot* sectionSlots = nullptr;  // into the layout table, not owned
    const StopSlot* stopSlots = nullptr;        // into the layout table, not owned
    uint8_t stopCount = 0;
    uint8_t sectionCount = 0;
    CTabButton* selectedTab = nullptr;  // the stop tab drawn selected; null for none

    void BuildChildren() override;

    // Headers and stop tabs for layout `layoutIndex`, replacing any earlier ones. False, with
    // the page left as it is, for kNoLayout or an index outside the table.
    virtual bool BuildFromLayout(int layoutIndex);
    // Takes every tab off the page and drops them with the selection.
    virtual void ClearTabs();
    // The first stop tab whose value is `stopNumber`, or null.
    CTabButton* FindStopTab(int stopNumber) const;
    // Moves the selected bit to `tab`. Refused for null, a tab not of this page, a disabled tab
    // or the tab already selected; the stop-on bits stay as they are.
    bool SelectStopTab(CTabButton* tab);
    CTabButton* GetSelectedTab() const { return selectedTab; }
    // Sets or clears the stop-on bit of `tab`, keeping its selected bit. False for null.
    bool SetStopTabOn(CTabButton* tab, bool on);
    // The colour a comparison marks the stops that differ with.
    static constexpr gfx::Colour kDifferenceMark = gfx::Rgb(0, 200, 255);
    // Marks stop tab i as differing (or not); false past the end.
    bool SetStopTabMarked(int index, bool marked);
    bool IsStopTabMarked(int index) const;
    // Caption of a stop tab (the voice it plays) or of header i (the section's reported name).
    bool SetStopTabText(CTabButton* tab, const std::string& text);
    bool SetSectionHeaderText(int index, const std::string& name);

    int GetStopTabCount() const { return stopCount; }
    int GetSectionTabCount() const { return sectionCount; }
    // Tab i in layout order (stop tab i has tag 203 + i), or null past the end.
    CTabButton* GetStopTab(int index) const;
    CTabButton* GetSectionTab(int index) const;
    // The layout slot behind stop tab i (its section byte names the stop's section), or null.
    const StopSlot* GetStopSlot(int index) const;
    // Index of `tab` among the stop tabs, or -1 when it is not one of them.
    int IndexOfStopTab(const CTabButton* tab) const;

    // What the user does to the tabs, by stop tab index or section header index (layout order)
    // and at window client points; bound by the page's owner. The window hears of it by tag too.
    void OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildDblClk(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildRButton(int32_t tag, unsigned flags, int x, int y) override;
    void SetStopTabPressed(std::function<void(int stop)> handler) { stopTabPressed_ = std::move(handler); }
    void SetStopTabDoubleClicked(std::function<void(int stop)> handler) { stopTabDoubleClicked_ = std::move(handler); }
    void SetStopTabRightClicked(std::function<void(int stop, int x, int y)> handler) {
        stopTabRightClicked_ = std::move(handler);
    }
    void SetSectionTabRightClicked(std::function<void(int section, int x, int y)> handler) {
        sectionTabRightClicked_ = std::move(handler);
    }

  private:
    std::function<void(int)> stopTabPressed_;
    std::function<void(int)> stopTabDoubleClicked_;
    std::function<void(int, int, int)> stopTabRightClicked_;
    std::function<void(int, int, int)> sectionTabRightClicked_;
};

}  // namespace harmovel
