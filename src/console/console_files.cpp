// The window's side of the file commands: the selected voice, the Setup view's settings, and a
// configuration read from a file taking the place of the model.

#include "console/console.h"
#include "console/parameter_tags.h"
#include "console/recovery_offer.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

void CConsole::StoreSelectedVoice() { voiceEditor_.StoreVoice(voiceEditor_.selected()); }

void CConsole::ReloadSelectedVoice() {
    if (VoiceEntry* v = voiceEditor_.selected()) {
        voiceEditor_.LoadVoice(v);
        voiceEditor_.ShowHeader(v);
    }
}

LayoutOptions CConsole::SetupOptions() const {
    if (const LayoutOptions* built = setup_.GetOptions()) return *built;
    const OrganModel* organ = link_.organ();
    if (organ && IsValidLayoutIndex(organ->info.layoutIndex)) return GetModelLayout(organ->info.layoutIndex).options;
    return {};
}

SetupValueMap CConsole::SetupValues() const {
    SetupValueMap values;
    for (const SetupParameter& p : SetupParameters(SetupOptions()))
        if (const CControl* c = setup_.GetControl(SetupTag(p))) values[p] = static_cast<int>(c->GetValue());
    return values;
}

void CConsole::ShowConfiguration(const files::ConfigurationFile& config) {
    const bool wasPainting = paintEnabled();
    SetPaintEnabled(false);
    SetStatusEnabled(false);
    mainPage_->ClearHeader();
    link_.AdoptOrgan(files::ModelOf(config));
    // The Setup view shows what the file's own options block asks for; the block belongs to
    // this model only: a later link builds the view from the organ's layout again.
    setup_.BuildFromOptions(config.info.layoutIndex, config.options);
    for (int row = 0; row < CSetupPage::kRows && row < static_cast<int>(config.sections.size()); ++row)
        setup_.SetSectionName(row, FieldText(config.sections[static_cast<size_t>(row)].entry.name));
    for (const auto& [setting, value] : config.setup) SetupValueChanged(setting, value);
    SetPaintEnabled(wasPainting);
    SetStatusEnabled(true);
    const platform::Rect client = host_.ClientRect();
    RepaintRect({0, 0, client.right - client.left, client.bottom - client.top});
    voiceEditor_.SelectFirstVoice();
    commands_.UpdateFileCommands();
    comparison_.Refresh();
}

void CConsole::UnlinkKeepingModel() {
    keepModelOnUnlink_ = true;
    SetLinkSwitch(0);
    keepModelOnUnlink_ = false;
}

void CConsole::ShowStopTabText(int stopNumber, const std::string& text) { SetStopTabText(stopNumber, text); }

void CConsole::ShowStatus(const std::string& caption, const std::string& value) { mainPage_->SetStatus(caption, value); }

void CConsole::ShowTitle() {
    title_ = workFile_.Title(plainTitle_);
    host_.SetTitle(title_);
}

bool CConsole::OnCloseRequested() { return keepUnsavedWork_ || fileCommands_.ConfirmDiscardChanges(); }

size_t CConsole::OfferRecovery() {
    CRecoveryOffer offer(host_, workFile_.journalPath());
    return offer.Offer({[this](const std::string& path) { return OpenHandedOverFile(path); },
                        // As a redo of the user's steps: the screen shows each.
                        [this](const Edit& edit) { return session_.Apply(edit, EditOrigin::kRedo); }});
}

bool CConsole::CanOpenHandedOverFile() const {
    return !fileCommands_.busy() && !engine_.running() && !maintenance_.waiting();
}

bool CConsole::OpenHandedOverFile(const std::string& path) {
    if (!CanOpenHandedOverFile()) return false;
    return fileCommands_.OpenHandedOver(path);
}

}  // namespace harmovel
