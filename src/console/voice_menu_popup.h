#pragma once
// The organ's voice menu as a popup (the Change submenu of the stop context menu), made from the
// link's menu. The organ reports that menu a submenu and an item at a time, often hundreds in a
// row: the popup is made again once per burst, on the next turn of the event loop, or at once
// when it is wanted before that.
#include "platform/host.h"

namespace harmovel {

class COrganLink;

class CVoiceMenuPopup {
  public:
    CVoiceMenuPopup(platform::Host& host, const COrganLink& link) : host_(host), link_(link) {}
    ~CVoiceMenuPopup();
    CVoiceMenuPopup(const CVoiceMenuPopup&) = delete;
    CVoiceMenuPopup& operator=(const CVoiceMenuPopup&) = delete;

    // The link's voice menu has changed.
    void Changed();
    // The popup as the link's voice menu stands now.
    const platform::Menu& menu();
    // How often the popup was made, for tests.
    int builds() const { return builds_; }

  private:
    void Build();

    platform::Host& host_;
    const COrganLink& link_;
    platform::Menu menu_;
    bool stale_ = false;
    platform::TimerId timer_ = 0;
    int builds_ = 0;
};

}  // namespace harmovel
