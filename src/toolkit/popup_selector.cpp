/*
 * Runs a drop-down list from an image button: a press opens the list through the host, and the
 * item number that comes back becomes the value. `popup` is a cached pointer to the first entry of
 * `menu`, so it has to be looked up again whenever the menu's entries are replaced. Numbering the
 * items by position is what lets a choice be turned into a value.
 */
#include "toolkit/popup_selector.h"

#include <utility>

#include "gfx/text.h"
#include "toolkit/paint.h"

namespace harmovel {

void CPopupSelector::LookUpPopup() {
    popup = nullptr;
    if (!menu.items.empty() && menu.items.front().kind == platform::MenuItem::Kind::kSubmenu) {
        popup = &menu.items.front();
    }
}

void CPopupSelector::SetMenu(platform::Menu m) {
    menu = std::move(m);
    LookUpPopup();
}

void CPopupSelector::Setup(CPanel* ownerPage, CMaskedBitmap* picture, int menuId, int x, int y,
                           int32_t stackKey, const PopupSelectorStyle& style, int32_t controlTag) {
    // Any other menuId leaves the menu empty and `popup` null, so AppendItem returns false until
    // SetMenu supplies a list.
    platform::Menu m;
    // No menu resource holds a selector's list; the owner hands one over with SetMenu.
    if (menuId == 0) m.items.push_back(platform::MenuItem::Submenu({}, {}));
    SetMenu(std::move(m));
    face = style.face;
    pointSize = style.pointSize;
    textColour = style.textColour;
    SetupFromImage(ownerPage, picture, x, y, stackKey, controlTag);
}

void CPopupSelector::Draw(gfx::Surface& surface, const gfx::Rect& clip) {
    // The button is drawn first so that the caption lands on top of it.
    CPushButton::Draw(surface, clip);
    paint::DrawWidgetText(surface, face, pointSize, text, rect, textColour,
                          gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine);
}

void CPopupSelector::OnLButtonDown(unsigned flags, int x, int y) {
    if (!enabled) return;
    pressed = true;
    Invalidate();
    LookUpPopup();
    // An empty list opens nothing; the button stays down until the release comes.
    if (popup == nullptr || popup->items.empty()) return;

    int chosen = 0;
    if (platform::Host* host = GetHost()) {
        const gfx::Point anchor = ClientPoint(1, GetHeight() + 1);  // just below, one in
        platform::Menu list;
        list.items = popup->items;
        chosen = host->TrackPopupMenu(list, anchor.x, anchor.y);
    }
    // Item 3 gives value 2; a result of 0, which is also the case without a host, keeps the old
    // value. The release handler then runs either way.
    if (chosen > 0) SetValueForce(static_cast<float>(chosen - 1));
    OnLButtonUp(flags, x, y);
}

void CPopupSelector::OnLButtonUp(unsigned flags, int x, int y) {
    CPushButton::OnLButtonUp(flags, x, y);
}

bool CPopupSelector::AppendItem(std::string_view itemText) {
    LookUpPopup();
    if (popup == nullptr) return false;
    const int number = static_cast<int>(popup->items.size()) + 1;
    popup->items.push_back(platform::MenuItem::Command(number, std::string(itemText)));
    return true;
}

void CPopupSelector::ClearItems() {
    LookUpPopup();
    if (popup == nullptr) return;
    menu.items.erase(menu.items.begin());
    // The fresh popup goes in at the front because LookUpPopup checks only the first entry;
    // entries behind it keep their order.
    menu.items.insert(menu.items.begin(), platform::MenuItem::Submenu({}, {}));
    LookUpPopup();
}

void CPopupSelector::SetText(std::string_view caption) {
    text = caption;
    Invalidate();
}

std::string CPopupSelector::GetText() const { return text; }

const platform::MenuItem* CPopupSelector::GetPopup() const { return popup; }

}  // namespace harmovel
