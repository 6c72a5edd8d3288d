#pragma once
// An image button with a caption that drops down a list when pressed; choosing the k-th item
// sets the value to k - 1 (reported even when the same item is chosen again). The list is a
// menu whose first entry is the popup; items are numbered from 1 in the order appended.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "toolkit/push_button.h"

namespace harmovel {

// The look of a selector's caption, given once at set-up by name.
struct PopupSelectorStyle {
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    gfx::Colour textColour = gfx::kBlack;
};

class CPopupSelector : public CPushButton {
  public:
    platform::Menu menu;                  // its first entry is the popup
    platform::MenuItem* popup = nullptr;  // points into `menu`; null when there is none
    std::string face;
    int32_t pointSize = 0;  // tenths of a point
    gfx::Colour textColour = gfx::kBlack;

    void Draw(gfx::Surface& surface, const gfx::Rect& clip) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;

    using CPushButton::Setup;
    // menuId 0: an empty popup of the selector's own. The program's selectors all use 0; a
    // list given as a menu resource comes through SetMenu.
    virtual void Setup(CPanel* ownerPage, CMaskedBitmap* picture, int menuId, int x, int y,
                       int32_t stackKey, const PopupSelectorStyle& style, int32_t controlTag);
    // Appends an item numbered one more than the items already there; false without a popup.
    virtual bool AppendItem(std::string_view itemText);
    // A fresh empty popup in place of the old one, when the menu has one.
    virtual void ClearItems();
    virtual void SetText(std::string_view caption);
    virtual std::string GetText() const;
    // The list, e.g. for a context menu that offers it as a submenu.
    virtual const platform::MenuItem* GetPopup() const;

    // Takes a whole menu whose first entry should be the popup.
    void SetMenu(platform::Menu m);

  protected:
    std::string text;  // the caption

  private:
    void LookUpPopup();
};

}  // namespace harmovel
