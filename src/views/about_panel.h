#pragma once
// The About panel: the program's picture with its name, version and a scrolling credits line,
// in the middle of the window and in front of every other page. It doubles as the start-up
// splash, which closes itself; any click on it closes it. Opening and closing report tag 0, on
// which the window disables or enables its other pages and the menus.
#include <cstdint>
#include <string>

#include "gfx/geometry.h"
#include "platform/host.h"
#include "resources/picture_table.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"
#include "toolkit/scrolling_text.h"
#include "toolkit/text_label.h"

namespace harmovel {

class CAboutPanel : public CPanel {
  public:
    // Where the window creates it: over its picture, the front-most page.
    static constexpr resources::Picture kPicture = resources::Picture::kAbout;
    static constexpr gfx::Rect kRect{161, 152, 618, 413};
    static constexpr int32_t kZ = 40;
    static constexpr int kSplashMs = 2500;
    // Tags: the panel itself (shown or hidden), the credits line, the release label.
    static constexpr int32_t kPanelTag = 0;
    static constexpr int32_t kCreditsTag = 1;
    static constexpr int32_t kReleaseTag = 2;

    CMaskedBitmap logoImage;
    CScrollingText creditsLine;
    CTextLabel releaseLabel;
    platform::TimerId autoHideTimer = 0;  // 0 while no auto-hide is pending

    CAboutPanel() = default;
    ~CAboutPanel() override;

    void BuildChildren() override;
    void InitChildren() override;
    void AttachChildren() override;
    // Stops the auto-hide and the credits, leaves the window and reports tag 0.
    void Hide() override;
    // The children's release first, then the panel closes: any click on it ends it.
    void OnLButtonUp(unsigned flags, int x, int y) override;

    // Shows the panel; with a delay other than 0 it hides itself that many milliseconds later
    // (the splash). Showing again while shown only restarts or cancels the auto-hide.
    virtual void ShowFor(int delayMs);

    // The Help menu's About screen: shown until clicked, credits scrolling.
    void ShowAboutScreen();
    bool IsAutoHidePending() const { return autoHideTimer != 0; }

    // The texts the version block gives.
    static std::string CreditsText();
    static std::string ReleaseText();

  private:
    void StopAutoHide();
    platform::Host* timerHost_ = nullptr;  // the host the pending auto-hide belongs to
};

}  // namespace harmovel
