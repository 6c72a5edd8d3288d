/*
 * Mirrors the link's voice menu as a platform menu. Changed marks the copy stale and starts at
 * most one timer; the timer or a call of menu(), whichever comes first, rebuilds it, and the other
 * then finds nothing to do. Until the first Changed the menu stays empty.
 */
#include "console/voice_menu_popup.h"

#include <utility>
#include <vector>

#include "comm/organ_link.h"

namespace harmovel {

CVoiceMenuPopup::~CVoiceMenuPopup() {
    // The timer's callback uses this object and must not run after it is gone.
    if (timer_) host_.StopTimer(timer_);
}

void CVoiceMenuPopup::Changed() {
    stale_ = true;
    if (!timer_)
        timer_ = host_.StartTimer(0, platform::TimerKind::kOneShot, [this] {
            timer_ = 0;
            Build();
        });
}

const platform::Menu& CVoiceMenuPopup::menu() {
    Build();
    return menu_;
}

void CVoiceMenuPopup::Build() {
    if (!stale_) return;
    stale_ = false;
    ++builds_;
    menu_.items.clear();
    for (const VoiceSubmenu& sub : link_.voiceMenu()) {
        std::vector<platform::MenuItem> items;
        items.reserve(sub.items.size());
        for (const VoiceMenuItem& item : sub.items) {
            items.push_back(platform::MenuItem::Command(item.command, platform::MenuLiteral(item.text)));
            items.back().columnBreak = item.columnBreak;
        }
        menu_.items.push_back(platform::MenuItem::Submenu(platform::MenuLiteral(sub.title), std::move(items)));
    }
}

}  // namespace harmovel
