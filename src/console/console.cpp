#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/configuration_dialog.h"
#include "dialogs/organ_info_dialog.h"
#include "model/format.h"
#include "model/rules.h"
#include "model/status_text.h"
#include "resources/fonts.h"
#include "resources/pictures_install.h"
#include "resources/strings.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

namespace {

constexpr gfx::Rect kMainRect{26, 17, 780, 548};
constexpr gfx::Rect kViewRect{53, 135, 752, 441};
constexpr gfx::Rect kAboutRect{161, 152, 618, 413};
constexpr char kTitle[] = "Harmovel Organ Editor";

// A control with the tag among a page's visible children.
CControl* FindChildControl(CPanel& page, int tag) {
    for (CWidget* w : page.children)
        if (auto* c = dynamic_cast<CControl*>(w); c && c->tag == tag) return c;
    return nullptr;
}

}  // namespace

CConsole::CConsole(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs)
    : host_(host),
      ports_(ports),
      dialogs_(dialogs),
      link_(*this, [this](const uint8_t* p, size_t n) { return port_.Write(p, n); }),
      mainPage_(std::make_unique<CMainPage>()),
      stopsMap_(std::make_unique<CStopsMapPage>()),
      about_(std::make_unique<CAboutPanel>()) {
    ReadSettings();
    port_.SetNotify([this](size_t) { link_.OnSerialData(port_); });
}

CConsole::~CConsole() {
    if (linkTimer_) host_.StopTimer(linkTimer_);
    port_.Close();
}

void CConsole::ReadSettings() {
    settings_.serialPortIndex = host_.GetSettingInt("SerialPort", 1);
    settings_.autoConnect = host_.GetSettingInt("AutoConnect", 0) != 0;
    settings_.serialPortName = host_.GetSettingString("SerialPortName", "");
    int m = host_.GetSettingInt("ManufacturerId", kDefaultManufacturerId);
    link_.SetManufacturerId(static_cast<uint8_t>(m >= 0 && m <= 0x7F ? m : kDefaultManufacturerId));
    stored_ = settings_;
}

void CConsole::UseDemoOrganForThisRun() {
    demoRun_ = true;
    runPortName_ = settings_.serialPortName = ports_.DemoPortName();
    runAutoConnect_ = settings_.autoConnect = true;
}

void CConsole::UsePortForThisRun(const std::string& device) {
    demoRun_ = true;
    runPortName_ = settings_.serialPortName = device;
}

void CConsole::WriteSettings() {
    if (demoRun_) {
        // Only what the user changed on purpose during a demo run is kept.
        if (settings_.serialPortName == runPortName_) settings_.serialPortName = stored_.serialPortName;
        if (settings_.autoConnect && runAutoConnect_) settings_.autoConnect = stored_.autoConnect;
    }
    host_.SetSettingInt("SerialPort", settings_.serialPortIndex);
    host_.SetSettingInt("AutoConnect", settings_.autoConnect ? 1 : 0);
    host_.SetSettingString("SerialPortName", settings_.serialPortName);
}

bool CConsole::Create() {
    platform::Rect client = host_.ClientRect();
    int cx = client.right > client.left ? client.right - client.left : kWidth;
    int cy = client.bottom > client.top ? client.bottom - client.top : kHeight;
    surface_.Resize(cx, cy);
    title_ = kTitle;
    host_.SetTitle(title_);
    host_.SetMenuBar(resources::MainMenu(false));

    if (!resources::RegisterFonts())
        host_.ShowMessage(platform::MessageKind::kInformation, "Font not found!!", "Error");
    // Pictures are painted once per process; a second console (tests) reuses them.
    static const bool painted = (resources::InstallAllPictures(), true);
    (void)painted;
    consolePicture_.Load(131, 0, 0);
    stopsMapPicture_.Load(195, 0, 0);
    aboutPicture_.Load(203, 0, 0);
    setupPicture_.Load(210, 0, 0);

    mainPage_->Create(this, &consolePicture_, kMainRect, 50);
    paramEdit_.Create(this, nullptr, kViewRect, 49);
    stopsMap_->Create(this, &stopsMapPicture_, kViewRect, 48);
    setup_.Create(this, &setupPicture_, kViewRect, 48);
    about_->Create(this, &aboutPicture_, kAboutRect, 40);
    AddPage(mainPage_.get());
    LayoutPages(cx, cy);
    SwitchView(mainPage_->SelectedView());
    RepaintRect({0, 0, cx, cy});

    about_->ShowFor(kSplashMs);

    if (!OpenSerialPort()) RunConfiguration();
    if (settings_.autoConnect) mainPage_->LinkSwitch().SetValue(1);
    return true;
}

// ---- Serial port ----------------------------------------------------------------------------

bool CConsole::OpenSerialPort() {
    std::string name = settings_.serialPortName;
    if (name.empty()) {
        auto names = ports_.PortNames();
        int i = settings_.serialPortIndex;
        // Without a stored device, the index picks from the list; the demo organ ends it.
        name = (i >= 0 && i < static_cast<int>(names.size())) ? names[static_cast<size_t>(i)] : ports_.DemoPortName();
    }
    port_.Close();
    port_.SetDevice(ports_.DeviceFor(name));
    return harmovel::OpenSerialPort(port_, name, kOrganBaudRate, 8, 0, 0, 0);
}

// Asks for a port until one opens or the user cancels.
void CConsole::RunConfiguration() {
    for (;;) {
        std::vector<std::string> names = ports_.PortNames();
        std::vector<std::string> labels;
        for (const auto& n : names) labels.push_back(ports_.PortLabel(n));
        ConfigurationDialog dialog(names);
        dialog.SetPortLabels(std::move(labels));
        dialog.Initialise(settings_.serialPortIndex, settings_.serialPortName, settings_.autoConnect);
        if (!port_.isOpen())  // why the dialog comes up: the device that failed, and why
            dialog.ReportOpenFailure(port_.DeviceName(), port_.LastError(),
                                     ports_.OpenFailureAdvice(port_.DeviceName(), port_.LastError()));
        if (!dialogs_ || !dialogs_->RunConfigurationDialog(dialog)) return;
        dialog.ApplyTo(settings_.serialPortIndex, settings_.serialPortName, settings_.autoConnect);
        // A choice made in the dialog is the user's own, also during a demo run.
        runPortName_.clear();
        runAutoConnect_ = false;
        SetLinkSwitch(0);
        if (OpenSerialPort()) return;
        std::string text = ConfigurationDialog::kPortErrorText;
        std::string advice = ports_.OpenFailureAdvice(port_.DeviceName(), port_.LastError());
        if (!advice.empty()) text += "\n\n" + advice;
        host_.ShowMessage(platform::MessageKind::kNotice, text);
    }
}

void CConsole::RunOrganInfo() {
    OrganInfo* info = link_.organ() ? &link_.organ()->info : nullptr;
    OrganInfoDialog dialog(info);
    if (!dialogs_ || !dialogs_->RunOrganInfoDialog(dialog) || !info) return;
    OrganInfoSends sends = dialog.Apply(*info);
    if (sends.sendIds) link_.SendIds();
    if (sends.sendNotepad) link_.SendNotepad();
}

// ---- Painting -------------------------------------------------------------------------------

void CConsole::RepaintRect(const gfx::Rect& r) {
    if (!paintEnabled_) return;
    if (!dirtyRects_.empty() && gfx::Intersects(dirtyRects_.front(), r))
        dirtyRects_.front() = gfx::Union(dirtyRects_.front(), r);
    else
        dirtyRects_.insert(dirtyRects_.begin(), r);
    while (!dirtyRects_.empty()) {
        gfx::Rect head = dirtyRects_.front();
        dirtyRects_.erase(dirtyRects_.begin());
        PaintRect(head);
    }
}

void CConsole::PaintRect(const gfx::Rect& r) {
    if (r.empty()) return;
    gfx::Rect area = gfx::Intersect(r, surface_.bounds());
    if (area.empty()) return;
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        gfx::Rect part = gfx::Intersect((*it)->rect, area);
        if (!part.empty()) (*it)->Draw(surface_, part);
    }
    platform::PixelSource src{surface_.pixels().data(), surface_.width(), surface_.height()};
    host_.Present(src, {area.left, area.top, area.right, area.bottom});
}

void CConsole::OnPaint(const platform::Rect& a) { PaintRect({a.left, a.top, a.right, a.bottom}); }

void CConsole::SetPaintEnabled(bool on) { paintEnabled_ = on; }

void CConsole::RepaintMain() { RepaintRect(mainPage_->rect); }

// ---- Pages ----------------------------------------------------------------------------------

bool CConsole::AddPage(CPanel* page) {
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return false;
    auto pos = std::find_if(pages_.begin(), pages_.end(), [&](CPanel* p) { return p->z >= page->z; });
    pages_.insert(pos, page);
    return true;
}

bool CConsole::RemovePage(CPanel* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return false;
    pages_.erase(it);
    return true;
}

void CConsole::ResortPage(CPanel* page) {
    if (RemovePage(page)) AddPage(page);
}

void CConsole::SetFocusControl(CWidget* control) {
    if (focusControl_) focusControl_->KillFocus();
    focusControl_ = control;
}

void CConsole::LayoutPages(int cx, int cy) {
    int mx = gfx::FloorDiv(cx - 780, 2) + 5;
    int my = gfx::FloorDiv(cy - 565, 2) + 20;
    mainPage_->MoveTo(mx, my);
    paramEdit_.MoveTo(mx + 27, my + 118);
    stopsMap_->MoveTo(mx + 27, my + 118);
    setup_.MoveTo(mx + 27, my + 118);
    about_->MoveTo((cx - 457) / 2, (cy - 261) / 2);
}

void CConsole::OnSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    surface_.Resize(width, height);
    LayoutPages(width, height);
    RepaintRect({0, 0, width, height});
}

void CConsole::SetPagesEnabled(bool enable) {
    for (CPanel* p : {static_cast<CPanel*>(mainPage_.get()), &paramEdit_, static_cast<CPanel*>(stopsMap_.get()), &setup_})
        enable ? p->Enable() : p->Disable();
}

void CConsole::EnableMenuBar(bool enable) {
    menuEnabled_ = enable;
    host_.EnableMenuBar(enable);
}

int CConsole::view() const { return mainPage_->SelectedView(); }

void CConsole::SwitchView(int v) {
    auto show = [this](CPanel& p, bool on) {
        if (on) {
            if (AddPage(&p)) p.shown = 1;
        } else if (RemovePage(&p)) {
            p.shown = 0;
        }
    };
    show(paramEdit_, v == 1);
    show(*stopsMap_, v == 3);
    show(setup_, v == 4);
    RepaintRect(paramEdit_.rect);
}

// ---- Input ----------------------------------------------------------------------------------

CPanel* CConsole::FirstPageHit(int x, int y) const {
    for (CPanel* p : pages_)
        if (p->HitTest(x, y)) return p;
    return nullptr;
}

CPanel* CConsole::PressedPage() const {
    for (CPanel* p : pages_)
        if (p->pressed) return p;
    return nullptr;
}

void CConsole::OnLButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnLButtonDown(flags, x - p->rect.left, y - p->rect.top);
}

void CConsole::OnLButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    if (CPanel* p = PressedPage()) p->OnLButtonUp(flags, x - p->rect.left, y - p->rect.top);
}

void CConsole::OnLButtonDblClk(unsigned flags, int x, int y) {
    if (CPanel* p = FirstPageHit(x, y)) p->OnLButtonDblClk(flags, x - p->rect.left, y - p->rect.top);
}

void CConsole::OnRButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnRButtonDown(flags, x - p->rect.left, y - p->rect.top);
}

void CConsole::OnRButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    if (CPanel* p = PressedPage()) p->OnRButtonUp(flags, x - p->rect.left, y - p->rect.top);
}

void CConsole::OnMouseMove(unsigned flags, int x, int y) {
    cursorId_ = 0;
    for (CPanel* p : pages_) {
        if (p->HitTest(x, y) || p->pressed) {
            p->OnMouseMove(flags, x - p->rect.left, y - p->rect.top);
            break;
        }
    }
    host_.SetCursor(cursorId_);
}

void CConsole::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (key == platform::kKeyNumpadAdd) {
        StepStopSelection(+1);
    } else if (key == platform::kKeyNumpadSubtract) {
        StepStopSelection(-1);
    } else if (focusControl_) {
        focusControl_->OnKeyDown(key, repeat, flags);
    }
}

void CConsole::OnChar(unsigned character, unsigned repeat, unsigned flags) {
    if (focusControl_) focusControl_->OnChar(character, repeat, flags);
}

void CConsole::OnSystemCommand() {
    if (about_->shown) about_->Hide();
}

void CConsole::OnClose() {
    WriteSettings();
    ForgetOrgan();
}

void CConsole::StepStopSelection(int direction) {
    CTabButton* selected = stopsMap_->GetSelectedTab();
    if (!selected) return;
    int count = stopsMap_->GetStopTabCount();
    int n = static_cast<int>(selected->GetValue());   // its stop number, taken as a position
    for (int pos = n + direction; pos >= 1 && pos <= count; pos += direction) {
        CTabButton* tab = stopsMap_->GetStopTab(pos - 1);
        if (tab && tab->enabled) {
            SelectStopIndex(pos - 1);
            return;
        }
    }
}

// ---- Menus ----------------------------------------------------------------------------------

void CConsole::NotAvailableYet(const char* what) {
    std::string text = std::string(what) + " is not available in this version of the editor yet.";
    host_.ShowMessage(platform::MessageKind::kInformation, text);
}

void CConsole::OnCommand(int command) {
    namespace c = resources::cmd;
    switch (command) {
        case c::kViewParamEdit: mainPage_->ViewSelector().SetValue(1); return;
        case c::kViewLpEdit: mainPage_->ViewSelector().SetValue(2); return;
        case c::kViewStopsMap: mainPage_->ViewSelector().SetValue(3); return;
        case c::kViewSetup: mainPage_->ViewSelector().SetValue(4); return;
        case c::kLinkToOrgan: {
            CToggleButton& sw = mainPage_->LinkSwitch();
            sw.SetValue(sw.GetValue() == 0 ? 1 : 0);
            return;
        }
        case c::kStoreToOrgan:
            if (mainPage_->StoreButton().enabled) mainPage_->StoreButton().OnClick();
            return;
        case c::kAbout: ShowAbout(false); return;
        case c::kWeb:
            host_.OpenUrl(host_.GetSettingString("WebAddress", resources::kDefaultWebAddress));
            return;
        case c::kExit: host_.CloseWindow(); return;
        case c::kConfiguration: RunConfiguration(); return;
        case c::kOpen: NotAvailableYet("Opening a configuration file"); return;
        case c::kSave: NotAvailableYet("Saving a configuration file"); return;
        case c::kExport: NotAvailableYet("Exporting the parameter table"); return;
        case c::kOrganInfo: RunOrganInfo(); return;
        case c::kUpdateFirmware: NotAvailableYet("Updating the firmware"); return;
        default:
            if (command >= c::kFinishingStore1 && command <= c::kFactoryRecall) {
                NotAvailableYet("Storing and recalling organ finishings");
            } else if (command >= c::kUploadAll && command <= c::kUploadMemory) {
                NotAvailableYet("Uploading memory dumps");
            } else if (command >= c::kDownloadAll && command <= c::kDownloadMemory) {
                NotAvailableYet("Downloading memory dumps");
            }
            return;
    }
}

bool CConsole::IsCommandChecked(int command) {
    namespace c = resources::cmd;
    int v = static_cast<int>(mainPage_->ViewSelector().GetValue());
    switch (command) {
        case c::kViewParamEdit: return v == 1;
        case c::kViewLpEdit: return v == 2;
        case c::kViewStopsMap: return v == 3;
        case c::kViewSetup: return v == 4;
        case c::kLinkToOrgan: return static_cast<int>(mainPage_->LinkSwitch().GetValue()) != 0;
        default: return false;
    }
}

void CConsole::ReloadMenuBar(bool organFinishingEnabled) {
    organFinishing_ = organFinishingEnabled;
    host_.SetMenuBar(resources::MainMenu(organFinishingEnabled));
    host_.EnableMenuBar(menuEnabled_);
}

void CConsole::ShowAbout(bool splash) {
    if (splash)
        about_->ShowFor(kSplashMs);
    else
        about_->ShowAboutScreen();
}

// ---- Dispatchers ----------------------------------------------------------------------------

void CConsole::OnChildChanged(int32_t tag) {
    if (tag == 0) {
        bool shown = about_->shown;
        SetPagesEnabled(!shown);
        EnableMenuBar(!shown);
        return;
    }
    if (tag >= CMainPage::kTagFirstSection && tag <= CMainPage::kTagLastSection) {
        CPopupSelector* sel = mainPage_->SectionSelector(tag - CMainPage::kTagFirstSection);
        if (sel) SelectSectionVoice(tag - CMainPage::kTagFirstSection, static_cast<int>(sel->GetValue()));
        return;   // the status line follows inside, only when the choice was taken
    }
    switch (tag) {
        case CMainPage::kTagViewSelector: SwitchView(mainPage_->SelectedView()); break;
        case CMainPage::kTagActive: break;
        case CMainPage::kTagLevelGraph:
        case CMainPage::kTagPitchGraph: GraphEdited(tag); break;
        case CMainPage::kTagToolStrip: break;   // the page hands the tool to both graphs
        case CMainPage::kTagLink:
            link_.ClearLinked();
            if (mainPage_->LinkSwitch().GetValue() != 0) {
                StartLinkAttempt();
            } else {
                // A pending time-out would otherwise report a failure the user did not have.
                if (linkTimer_) host_.StopTimer(linkTimer_);
                linkTimer_ = 0;
                ForgetOrgan();
                SetTitle(kTitle);
                mainPage_->ClearHeader();
                RepaintMain();
            }
            break;
        default: return;
    }
    StatusText(tag);
}

void CConsole::OnChildClicked(int32_t tag) {
    switch (tag) {
        case CMainPage::kTagActive: OnActiveClicked(); break;
        case CMainPage::kTagStore: NotAvailableYet("Storing the edited voices in the organ"); break;
        default: break;
    }
}

void CConsole::OnChildLButtonDown(int32_t tag, unsigned, int, int) {
    if (tag >= kStopTagBase && tag < kStopTagBase + 100) SelectStopIndex(tag - kStopTagBase);
}

void CConsole::OnChildDblClk(int32_t tag, unsigned, int, int) {
    if (tag >= kStopTagBase && tag < kStopTagBase + 100 && link_.selectedVoice())
        mainPage_->ActiveSwitch().OnClick();
}

void CConsole::OnChildHover(int32_t tag, unsigned, int, int) {
    StatusText(tag);
    HoverText(tag);
}

void CConsole::OnChildRButton(int32_t, unsigned, int, int) {}

void CConsole::OnChildCommit(int32_t tag) { CommitParameter(tag); }

void CConsole::OnNoteOn(int32_t, int note) {
    if (link_.linked()) link_.SendNoteOn(note);
}

void CConsole::OnNoteOff(int32_t, int note) {
    if (link_.linked()) link_.SendNoteOff(note);
}

// ---- Link -----------------------------------------------------------------------------------

void CConsole::StartLinkAttempt() {
    SetPagesEnabled(false);
    EnableMenuBar(false);
    mainPage_->SetStatus("Link To Organ", "Please,Wait...");
    if (linkTimer_) host_.StopTimer(linkTimer_);
    linkTimer_ = host_.StartTimer(kLinkTimeoutMs, platform::TimerKind::kOneShot, [this] { LinkTimedOut(); });
    link_.StartLink();
}

void CConsole::LinkTimedOut() {
    if (linkTimer_) host_.StopTimer(linkTimer_);
    linkTimer_ = 0;
    SetLinkSwitch(0);
    mainPage_->SetStatus("Please, connect RS-232 ", "to the organ and retry ");
    EnablePagesAndMenus();
}

bool CConsole::LinkSwitchOn() const { return mainPage_->LinkSwitch().GetValue() != 0; }

void CConsole::SetLinkSwitch(int value) { mainPage_->LinkSwitch().SetValue(static_cast<float>(value)); }

void CConsole::StopLinkTimeout() {
    if (linkTimer_) host_.StopTimer(linkTimer_);
    linkTimer_ = 0;
}

void CConsole::ShowWarning(std::string_view text) { host_.ShowMessage(platform::MessageKind::kWarning, text); }

void CConsole::EnablePagesAndMenus() {
    SetPagesEnabled(true);
    EnableMenuBar(true);
}

void CConsole::SetTitle(std::string_view title) {
    title_ = title;
    host_.SetTitle(title_);
}

void CConsole::SetStatus(std::string_view caption, std::string_view value) { mainPage_->SetStatus(caption, value); }

void CConsole::ForgetOrgan() { link_.ForgetOrgan(); }

void CConsole::OrganForgotten() {
    stopsMap_->ClearTabs();
    mainPage_->RemoveAllSectionSelectors();
}

void CConsole::AddSectionSelector(int index) { mainPage_->AddSectionSelector(index); }

void CConsole::SetSectionName(int index, std::string_view name) {
    if (CPopupSelector* sel = mainPage_->SectionSelector(index)) sel->SetText(name);
    stopsMap_->SetSectionHeaderText(index, std::string(name));
}

void CConsole::ClearSectionItems() { mainPage_->ClearSectionItems(); }

void CConsole::AppendSectionItem(int index, std::string_view text) {
    if (CPopupSelector* sel = mainPage_->SectionSelector(index)) sel->AppendItem(text);
}

void CConsole::BuildFromLayout(int layoutIndex) { stopsMap_->BuildFromLayout(layoutIndex); }

bool CConsole::SetStopTabText(int stopNumber, std::string_view text) {
    CTabButton* tab = stopsMap_->FindStopTab(stopNumber);
    return tab && stopsMap_->SetStopTabText(tab, std::string(text));
}

bool CConsole::SetStopTabOn(int stopNumber, bool on) {
    CTabButton* tab = stopsMap_->FindStopTab(stopNumber);
    return tab && stopsMap_->SetStopTabOn(tab, on);
}

bool CConsole::IsStopTabSelected(int stopNumber) const {
    CTabButton* tab = stopsMap_->GetSelectedTab();
    return tab && static_cast<int>(tab->GetValue()) == stopNumber;
}

void CConsole::SetControlValue(int tag, int value, bool force) {
    for (CPanel* page : {static_cast<CPanel*>(&paramEdit_), &setup_}) {
        if (CControl* c = FindChildControl(*page, tag)) {
            force ? c->SetValueForce(static_cast<float>(value)) : (void)c->SetValue(static_cast<float>(value));
            return;
        }
    }
}

void CConsole::SetControlRange(int tag, int min, int max) {
    for (CPanel* page : {static_cast<CPanel*>(&paramEdit_), &setup_}) {
        if (CControl* c = FindChildControl(*page, tag)) {
            c->SetMin(static_cast<float>(min));
            c->SetMax(static_cast<float>(max));
            return;
        }
    }
}

void CConsole::SetGraphColumns(int tag, int firstColumn, int count) {
    VoiceEntry* v = link_.selectedVoice();
    CNoteGraph* graph = mainPage_->Graph(tag);
    if (!v || !graph) return;
    const uint8_t* stored = tag == CMainPage::kTagLevelGraph ? v->levelComp : v->pitchComp;
    for (int c = firstColumn; c < firstColumn + count && c < kCompColumns; ++c)
        graph->SetColumnValue(c, static_cast<float>(stored[c]) - 64.0f);
    graph->Invalidate();
}

void CConsole::SetActiveSwitch(int value) { mainPage_->ActiveSwitch().SetValue(static_cast<float>(value)); }

void CConsole::DrawKey(bool manualKeyboard, int note, bool down) {
    CKeyboard& kb = manualKeyboard ? static_cast<CKeyboard&>(mainPage_->ManualKeyboard())
                                   : static_cast<CKeyboard&>(mainPage_->PedalKeyboard());
    down ? kb.DrawKeyDown(static_cast<uint8_t>(note)) : kb.DrawKeyUp(static_cast<uint8_t>(note));
}

// ---- Selection ------------------------------------------------------------------------------

void CConsole::SelectStopIndex(int i) {
    if (i < 0 || i >= stopsMap_->GetStopTabCount()) return;
    CTabButton* tab = stopsMap_->GetStopTab(i);
    if (!tab || !stopsMap_->SelectStopTab(tab)) return;
    statusEnabled_ = false;
    OrganModel* organ = link_.organ();
    VoiceEntry* v = organ ? organ->findByStop(static_cast<int>(tab->GetValue())) : nullptr;
    StoreVoice(link_.selectedVoice());
    LoadVoice(v);
    ShowHeader(v);
    statusEnabled_ = true;
    link_.SetSelectedVoice(v);
}

void CConsole::SelectSectionVoice(int section, int item) {
    OrganModel* organ = link_.organ();
    if (!organ || section < 0 || section >= static_cast<int>(organ->sections.size())) return;
    auto& voices = organ->sections[static_cast<size_t>(section)].voices;
    if (item < 0 || item >= static_cast<int>(voices.size()) || voices[static_cast<size_t>(item)].isFree()) return;
    VoiceEntry& v = voices[static_cast<size_t>(item)];
    CTabButton* tab = stopsMap_->FindStopTab(v.stopNumber);
    if (!tab || !stopsMap_->SelectStopTab(tab)) return;
    StoreVoice(link_.selectedVoice());
    LoadVoice(&v);
    ShowHeader(&v);
    link_.SetSelectedVoice(&v);
    StatusText(CMainPage::kTagStopNumber);
}

void CConsole::SelectVoice(VoiceEntry& voice) {
    LoadVoice(&voice);
    ShowHeader(&voice);
    link_.SetSelectedVoice(&voice);
}

void CConsole::SelectFirstVoice() {
    OrganModel* organ = link_.organ();
    if (!organ) return;
    for (auto s = organ->sections.rbegin(); s != organ->sections.rend(); ++s) {
        auto first = std::find_if(s->voices.begin(), s->voices.end(), [](const VoiceEntry& v) { return !v.isFree(); });
        if (first == s->voices.end()) continue;
        CTabButton* tab = stopsMap_->FindStopTab(first->stopNumber);
        if (tab && stopsMap_->SelectStopTab(tab)) {
            LoadVoice(&*first);
            ShowHeader(&*first);
            link_.SetSelectedVoice(&*first);
        }
        return;
    }
}

void CConsole::LoadVoice(VoiceEntry* v) {
    if (!v) return;
    bool wasPainting = paintEnabled_;
    paintEnabled_ = false;
    statusEnabled_ = false;
    mainPage_->FillGraphs(v->levelComp, v->pitchComp);
    paintEnabled_ = wasPainting;
    if (view() == 1 || view() == 2) RepaintRect(paramEdit_.rect);
    mainPage_->ShowKeyboardFor(v->compass);
    mainPage_->LimitGraphsTo(v->compass);
    statusEnabled_ = true;
}

void CConsole::StoreVoice(VoiceEntry* v) {
    if (!v) return;
    v->active = mainPage_->ActiveSwitch().GetValue() != 0 ? 1 : 0;
    const CNoteGraph& level = mainPage_->LevelGraph();
    const CNoteGraph& pitch = mainPage_->PitchGraph();
    for (int c = 0; c < kCompColumns; ++c) {
        v->levelComp[c] = static_cast<uint8_t>(static_cast<int>(level.ColumnValue(c)) + 64);
        v->pitchComp[c] = static_cast<uint8_t>(static_cast<int>(pitch.ColumnValue(c)) + 64);
    }
}

void CConsole::ShowHeader(VoiceEntry* v) {
    bool wasPainting = paintEnabled_;
    paintEnabled_ = false;
    std::string section;
    if (v && link_.organ()) {
        int k = link_.organ()->sectionIndexOf(*v);
        if (CPopupSelector* sel = k >= 0 ? mainPage_->SectionSelector(k) : nullptr) section = sel->GetText();
    }
    int stop = v ? v->stopNumber
                 : (stopsMap_->GetSelectedTab() ? static_cast<int>(stopsMap_->GetSelectedTab()->GetValue()) : 0);
    mainPage_->ShowHeader(v ? FieldText(v->name) : std::string(), section, stop, v ? v->active != 0 : false);
    paintEnabled_ = wasPainting;
    gfx::Rect header = mainPage_->HeaderArea();
    RepaintRect(header.Offset(mainPage_->rect.left, mainPage_->rect.top));
}

void CConsole::OnActiveClicked() {
    VoiceEntry* v = link_.selectedVoice();
    if (!v) return;
    bool on = mainPage_->ActiveSwitch().GetValue() != 0;
    SetStopTabOn(v->stopNumber, on);
    if (link_.linked()) link_.SendStopSwitch(on);
}

void CConsole::GraphEdited(int tag) {
    VoiceEntry* v = link_.selectedVoice();
    CNoteGraph* graph = mainPage_->Graph(tag);
    if (!v || !graph) return;
    bool level = tag == CMainPage::kTagLevelGraph;
    uint8_t* stored = level ? v->levelComp : v->pitchComp;
    auto& clipboard = level ? levelClipboard_ : pitchClipboard_;
    bool& clipValid = level ? levelClipValid_ : pitchClipValid_;
    auto copyColumns = [&](int first, int count) {
        for (int c = first; c < first + count && c < kCompColumns; ++c)
            stored[c] = static_cast<uint8_t>(static_cast<int>(graph->ColumnValue(c)) + 64);
    };
    switch (graph->tool) {
        case CNoteGraph::kToolCopy:
            for (int c = 0; c < kCompColumns; ++c) clipboard[static_cast<size_t>(c)] = graph->ColumnValue(c);
            clipValid = true;
            return;
        case CNoteGraph::kToolPaste: {
            if (!clipValid) return;
            int n = std::min<int>(v->compass, kCompColumns);
            for (int c = 0; c < n; ++c) graph->SetColumnValue(c, clipboard[static_cast<size_t>(c)]);
            graph->Invalidate();
            copyColumns(0, n);
            return;
        }
        default: {
            if (auto r = CompCommitRange(graph->tool, graph->CurrentColumn(), graph->AnchorColumn()))
                copyColumns(r->first, r->count);
            return;
        }
    }
}

void CConsole::CommitParameter(int tag) {
    if (!link_.linked()) return;
    if (tag == CMainPage::kTagLevelGraph || tag == CMainPage::kTagPitchGraph) {
        CNoteGraph* graph = mainPage_->Graph(tag);
        auto r = CompCommitRange(graph->tool, graph->CurrentColumn(), graph->AnchorColumn());
        if (!r || r->count <= 0) return;
        tag == CMainPage::kTagLevelGraph ? link_.SendLevelComp(r->first, r->count) : link_.SendPitchComp(r->first, r->count);
    }
}

// ---- Status line ----------------------------------------------------------------------------

void CConsole::StatusText(int tag) {
    if (!statusEnabled_) return;
    StatusInput in;
    CMainPage& m = *mainPage_;
    in.voiceName = m.VoiceName().GetText();
    in.sectionLabel = m.SectionName().GetText();
    in.stopNumber = static_cast<int>(m.StopNumber().GetValue());
    in.hasOrganInfo = link_.hasOrgan();
    switch (tag) {
        case CMainPage::kTagViewSelector: in.value = m.ViewSelector().GetValue(); break;
        case CMainPage::kTagActive: in.value = m.ActiveSwitch().GetValue(); break;
        case CMainPage::kTagLink: in.value = m.LinkSwitch().GetValue(); break;
        case CMainPage::kTagLevelGraph:
        case CMainPage::kTagPitchGraph: {
            CNoteGraph* g = m.Graph(tag);
            in.graphColumn = g->CurrentColumn();
            in.graphValue = g->ColumnValue(g->CurrentColumn());
            break;
        }
        default:
            if (tag >= kStopTagBase && tag < kStopTagBase + 100) {
                int i = tag - kStopTagBase;
                CTabButton* tab = stopsMap_->GetStopTab(i);
                const StopSlot* slot = stopsMap_->GetStopSlot(i);
                if (!tab || !slot) return;
                in.stopButtonText = tab->GetText();
                const OrganModel* organ = link_.organ();
                if (organ && slot->section < organ->sections.size())
                    in.stopSectionName = FieldText(organ->sections[slot->section].entry.name);
            }
            break;
    }
    if (auto text = BuildStatusText(tag, in)) m.SetStatus(text->caption, text->value);
}

void CConsole::HoverText(int tag) {
    CMainPage& m = *mainPage_;
    HoverInput in;
    switch (tag) {
        case CMainPage::kTagManualKeyboard: in.noteIndex = m.ManualKeyboard().GetHoverIndex(); break;
        case CMainPage::kTagPedalKeyboard: in.noteIndex = m.PedalKeyboard().GetHoverIndex(); break;
        case CMainPage::kTagLevelGraph:
        case CMainPage::kTagPitchGraph: {
            CNoteGraph* g = m.Graph(tag);
            in.noteIndex = g->CurrentColumn();
            in.pointerValue = g->GetValue();
            cursorId_ = GraphToolCursor(g->tool);
            break;
        }
        default: return;
    }
    if (auto text = BuildHoverText(tag, in)) m.SetReadOut(*text);
}

}  // namespace harmovel
