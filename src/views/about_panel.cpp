#include "views/about_panel.h"

#include "views/version_info.h"

namespace harmovel {
namespace {

constexpr gfx::Rect kCreditsRect{12, 245, 357, 260};
constexpr gfx::Rect kReleaseRect{367, 244, 455, 258};
constexpr int32_t kChildZ = 38;
constexpr int32_t kTextSize = 10;
constexpr int32_t kCreditsPeriodMs = 30;
constexpr gfx::Colour kCreditsSecondColour = 0x640a0a;
constexpr uint32_t kCentredSingleLine = 0x25;
constexpr int32_t kTightSpacing = -1;  // for a release text too wide for its label
constexpr int kTextMargin = 1;         // kept clear on either side of it

}  // namespace

CAboutPanel::~CAboutPanel() { StopAutoHide(); }

std::string CAboutPanel::CreditsText() {
    std::string s(version::kFileDescription);
    s += "  v";
    s += version::kFileVersion;
    s += version::kCreditsText;
    return s;
}

std::string CAboutPanel::ReleaseText() {
    std::string s = "RELEASE:  ";
    s += version::kFileVersion;
    return s;
}

void CAboutPanel::BuildChildren() {
    logoImage.Load(resources::Picture::kLogo);
    creditsLine.Setup(this, kCreditsRect, kChildZ,
                      {.face = "Sans",
                       .pointSize = kTextSize,
                       .period = kCreditsPeriodMs,
                       .textColour = gfx::kWhite,
                       .secondColour = kCreditsSecondColour},
                      kCreditsTag);
    releaseLabel.Setup(this, kReleaseRect, kChildZ,
                       {.face = "Sans",
                        .pointSize = kTextSize,
                        .format = kCentredSingleLine,
                        .background = gfx::kBlack,
                        .textColour = gfx::kWhite},
                       kReleaseTag);
}

void CAboutPanel::InitChildren() {
    creditsLine.SetText(CreditsText());
    // "RELEASE:  1.0.0" is two pixels wider than its label in the program's Sans: set tighter,
    // it stays whole.
    releaseLabel.SetFittedText(ReleaseText(), kTightSpacing, kTextMargin);
}

void CAboutPanel::AttachChildren() {
    creditsLine.Show();
    releaseLabel.Show();
}

void CAboutPanel::StopAutoHide() {
    if (autoHideTimer != 0 && timerHost_ != nullptr) timerHost_->StopTimer(autoHideTimer);
    autoHideTimer = 0;
    timerHost_ = nullptr;
}

void CAboutPanel::ShowFor(int delayMs) {
    Show();
    StopAutoHide();
    if (delayMs != 0) {
        if (platform::Host* host = GetHost()) {
            timerHost_ = host;
            autoHideTimer = host->StartTimer(delayMs, platform::TimerKind::kOneShot, [this] {
                // The one-shot is spent: nothing left to stop.
                autoHideTimer = 0;
                timerHost_ = nullptr;
                Hide();
            });
        }
    }
    OnChildChanged(kPanelTag);
}

void CAboutPanel::ShowAboutScreen() {
    ShowFor(0);
    creditsLine.SetRunning(true);
}

void CAboutPanel::Hide() {
    StopAutoHide();
    // Stopping also rewinds, so the next About starts the text from the right edge again.
    creditsLine.SetRunning(false);
    CPanel::Hide();
    OnChildChanged(kPanelTag);
}

void CAboutPanel::OnLButtonUp(unsigned flags, int x, int y) {
    CPanel::OnLButtonUp(flags, x, y);
    Hide();
}

}  // namespace harmovel
