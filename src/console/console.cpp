#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "dialogs/configuration_dialog.h"
#include "dialogs/organ_info_dialog.h"
#include "model/format.h"
#include "model/layouts.h"
#include "model/rules.h"
#include "console/parameter_tags.h"
#include "console/port_choice.h"
#include "console/status_text.h"
#include "resources/fonts.h"
#include "resources/pictures_install.h"
#include "resources/strings.h"
#include "views/about_panel.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

namespace {

constexpr char kTitle[] = "Harmovel Organ Editor";
// After the hang-up itself, in the notice.
constexpr char kReconnectAdvice[] = "Connect it again, then switch LINK on.";
// A view page's top-left corner, from the main page's.
constexpr int kViewAreaLeft = 27;
constexpr int kViewAreaTop = 118;

}  // namespace

CConsole::CConsole(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs)
    : host_(host),
      ports_(ports),
      dialogs_(dialogs),
      link_(*this, [this](const uint8_t* p, size_t n) { return port_.Write(p, n); }),
      mainPage_(std::make_unique<CMainPage>()),
      stopsMap_(std::make_unique<CStopsMapPage>()),
      setup_(SetupControls()),
      about_(std::make_unique<CAboutPanel>()),
      voiceEditor_(*this, link_, *mainPage_, paramEdit_, *stopsMap_),
      voiceMenu_(host_, link_),
      maintenanceDialogs_(host_, dialogs_, *this),
      maintenance_(link_, maintenanceDialogs_, host_),
      stopMenu_(host_, link_, *stopsMap_, *mainPage_, voiceEditor_, maintenance_, voiceMenu_, *this),
      transferDialogs_(host_, dialogs_, *this),
      transferHost_(host_),
      engine_(link_, transferHost_, transferDialogs_),
      snapshots_(host_, link_, *this),
      fileCommands_(host_, link_, engine_, transferDialogs_, maintenance_, *this, snapshots_),
      libraryBrowser_(host_, link_, snapshots_, fileCommands_) {
    ReadSettings();
    BuildPageTable();
    link_.SetDescribedObserver(&snapshots_);
    port_.SetNotify([this](size_t) { link_.OnSerialData(port_); });
    port_.SetDisconnectNotify([this](const std::string& reason) { PortDisconnected(reason); });
    // The transfers hear the File Dump and the organ's transfer reports; the rest goes on to the
    // maintenance commands.
    engine_.Attach([this](MessageKind kind, std::span<const uint8_t> msg) { maintenance_.OnMessage(kind, msg); });
    transferDialogs_.SetCancel([this] { engine_.Cancel(); });
}

CConsole::~CConsole() {
    if (linkTimer_) host_.StopTimer(linkTimer_);
    port_.Close();
}

void CConsole::ReadSettings() {
    constexpr int kNotStored = std::numeric_limits<int>::min();
    const int index = host_.GetSettingInt("SerialPort", kNotStored);
    settings_.serialPortIndexStored = index != kNotStored;
    settings_.serialPortIndex = settings_.serialPortIndexStored ? index : ConsoleSettings{}.serialPortIndex;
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

// The pages, front to back by z. The console page is always shown; a view page shows when the
// view selector picks its view; the About panel shows itself.
void CConsole::BuildPageTable() {
    auto row = [this](CPanel& page, std::optional<resources::Picture> picture,
                      const gfx::Rect& rect, int32_t z, int view, PagePlacement placement,
                      bool userPage, bool shownAtStart) {
        PageEntry e;
        e.page = &page;
        e.picture = picture;
        e.rect = rect;
        e.z = z;
        e.view = view;
        e.placement = placement;
        e.userPage = userPage;
        e.shownAtStart = shownAtStart;
        pageTable_.push_back(std::move(e));
    };
    using M = CMainPage;
    row(*mainPage_, M::kPicture, M::kRect, M::kZ, M::kNoView, PagePlacement::kConsole, true, true);
    row(paramEdit_, CParamEditPage::kPicture, CParamEditPage::kRect, CParamEditPage::kZ, M::kViewParamEdit,
        PagePlacement::kViewArea, true, false);
    row(*stopsMap_, CStopsMapPage::kPicture, CStopsMapPage::kRect, CStopsMapPage::kZ, M::kViewStopsMap,
        PagePlacement::kViewArea, true, false);
    row(setup_, CSetupPage::kPicture, CSetupPage::kRect, CSetupPage::kZ, M::kViewSetup, PagePlacement::kViewArea,
        true, false);
    row(*about_, CAboutPanel::kPicture, CAboutPanel::kRect, CAboutPanel::kZ, M::kNoView, PagePlacement::kCentred,
        false, false);
}

PageEntry* CConsole::EntryOf(const CPanel* page) {
    for (PageEntry& e : pageTable_)
        if (e.page == page) return &e;
    return nullptr;
}

CControl* CConsole::FindControl(int32_t tag) {
    for (PageEntry& e : pageTable_)
        if (CControl* c = e.page->FindControl(tag)) return c;
    return nullptr;
}

bool CConsole::Create() {
    platform::Rect client = host_.ClientRect();
    int cx = client.right > client.left ? client.right - client.left : platform::kClientWidth;
    int cy = client.bottom > client.top ? client.bottom - client.top : platform::kClientHeight;
    surface_.Resize(cx, cy);
    title_ = kTitle;
    host_.SetTitle(title_);
    host_.SetMenuBar(resources::MainMenu(false));
    UpdateFileCommands();

    if (!resources::RegisterFonts())
        host_.ShowMessage(platform::MessageKind::kInformation, "Font not found!!", "Error");
    // Pictures are installed once per process; a second console (tests) reuses them.
    static const bool painted = (resources::InstallAllPictures(), true);
    (void)painted;
    // The pages are built, laid out and given their first state unseen, then composed and
    // presented once, as the first frame.
    SetPaintEnabled(false);
    for (PageEntry& e : pageTable_) {
        CMaskedBitmap* picture = nullptr;
        if (e.picture) {
            e.background = std::make_unique<CMaskedBitmap>();
            e.background->Load(*e.picture);
            picture = e.background.get();
        }
        e.page->Create(this, picture, e.rect, e.z);
        if (e.shownAtStart) AddPage(e.page);
    }
    LayoutPages(cx, cy);
    SwitchView(mainPage_->SelectedView());
    if (!splashSkipped_) about_->ShowFor(kSplashMs);
    // The status glass is not left empty before the first link: it says what the Link switch does.
    StatusText(CMainPage::kTagLink);
    SetPaintEnabled(true);
    RepaintRect({0, 0, cx, cy});

    if (!OpenSerialPort()) RunConfiguration();
    if (settings_.autoConnect && !autoLinkSuppressed_) mainPage_->LinkSwitch().SetValue(1);
    return true;
}

// ---- Serial port ----------------------------------------------------------------------------

bool CConsole::OpenSerialPort() {
    const std::string name =
        PortToOpen(settings_.serialPortName,
                   settings_.serialPortIndexStored ? std::optional(settings_.serialPortIndex) : std::nullopt, ports_);
    port_.Close();
    // The window names the demo organ wherever it names the organ.
    link_.SetLineName(name == ports_.DemoPortName() ? name : std::string());
    if (name.empty()) {
        // No device to try: the Configuration dialog asks for one.
        port_.SetDevice(nullptr);
        port_.SetPortName({});
        portOpenFailed_ = false;
        return false;
    }
    port_.SetDevice(ports_.DeviceFor(name));
    portOpenFailed_ = !harmovel::OpenSerialPort(port_, name);
    if (!portOpenFailed_ && settings_.serialPortName.empty()) {
        // Found, not chosen: from now on the port is known by its name.
        settings_.serialPortName = name;
        const std::vector<std::string> names = ports_.PortNames();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) settings_.serialPortIndex = static_cast<int>(at - names.begin());
    }
    return !portOpenFailed_;
}

// Asks for a port until one opens or the user cancels.
void CConsole::RunConfiguration() {
    for (;;) {
        std::vector<std::string> names = ports_.PortNames();
        std::vector<std::string> labels;
        for (const auto& n : names) labels.push_back(ports_.PortLabel(n));
        ConfigurationDialog dialog(names);
        dialog.SetPortLabels(std::move(labels));
        // A position without a name chose nothing at start (it never chooses the demo organ).
        dialog.Initialise(settings_.serialPortName.empty() ? -1 : settings_.serialPortIndex, settings_.serialPortName,
                          settings_.autoConnect);
        if (port_.isOpen()) dialog.ShowPortInUse(port_.DeviceName());
        if (!port_.isOpen() && portOpenFailed_)  // why the dialog comes up: the device that failed, and why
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
    OrganInfoDialog dialog(info, link_.modelFromFile() ? std::string() : link_.lineName());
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
        gfx::Rect part = gfx::Intersect((*it)->GetRect(), area);
        if (!part.empty()) (*it)->Draw(surface_, part);
    }
    platform::PixelSource src{surface_.pixels().data(), surface_.width(), surface_.height()};
    host_.Present(src, {area.left, area.top, area.right, area.bottom});
}

void CConsole::OnPaint(const platform::Rect& a) { PaintRect({a.left, a.top, a.right, a.bottom}); }

void CConsole::SetPaintEnabled(bool on) { paintEnabled_ = on; }

void CConsole::RepaintMain() { RepaintRect(mainPage_->GetRect()); }

// ---- Pages ----------------------------------------------------------------------------------

bool CConsole::AddPage(CPanel* page) {
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return false;
    auto pos = std::find_if(pages_.begin(), pages_.end(),
                            [&](CPanel* p) { return p->GetZ() >= page->GetZ(); });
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
    for (PageEntry& e : pageTable_) {
        switch (e.placement) {
            case PagePlacement::kConsole: e.page->MoveTo(mx, my); break;
            case PagePlacement::kViewArea: e.page->MoveTo(mx + kViewAreaLeft, my + kViewAreaTop); break;
            case PagePlacement::kCentred:
                e.page->MoveTo((cx - e.rect.width()) / 2, (cy - e.rect.height()) / 2);
                break;
        }
    }
}

void CConsole::OnSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    surface_.Resize(width, height);
    LayoutPages(width, height);
    // Before Create there is no page to show: its end presents the first frame.
    if (!pages_.empty()) RepaintRect({0, 0, width, height});
}

void CConsole::SetPagesEnabled(bool enable) {
    for (PageEntry& e : pageTable_)
        if (e.userPage) enable ? e.page->Enable() : e.page->Disable();
}

// Under the About panel nothing but the panel takes input. During a link attempt the pages and
// the menus are out of reach too, except the Link switch and Tools, Link to Organ: whatever
// the organ does, the user can end the attempt.
void CConsole::ApplyInputState() {
    const bool about = about_->IsShown();
    const bool free = !about && !linkAttempt_;
    mainPage_->SetUsableWhileDisabled(!about && linkAttempt_ ? &mainPage_->LinkSwitch() : nullptr);
    SetPagesEnabled(free);
    EnableMenuBar(free);
    const platform::Menu bar = resources::MainMenu(organFinishing_);
    for (size_t i = 0; i < bar.items.size(); ++i) {
        std::vector<int> commands;
        bool holdsLink = false;
        std::function<void(const platform::MenuItem&)> collect = [&](const platform::MenuItem& item) {
            if (item.kind == platform::MenuItem::Kind::kCommand) {
                if (item.command == resources::cmd::kLinkToOrgan) holdsLink = true;
                else commands.push_back(item.command);
            }
            for (const auto& child : item.items) collect(child);
        };
        collect(bar.items[i]);
        if (!holdsLink) continue;
        const bool attempt = !about && linkAttempt_;
        if (attempt) host_.EnableMenuBarItem(static_cast<int>(i), true);
        for (int c : commands) host_.EnableMenuCommand(c, !attempt);
    }
    UpdateFileCommands();
}

void CConsole::UpdateFileCommands() {
    host_.EnableMenuCommand(resources::cmd::kSave, link_.hasOrgan());
    host_.EnableMenuCommand(resources::cmd::kLibrary, libraryBrowser_.available());
}

void CConsole::SetLibraryWindowMaker(platform::LibraryWindowMaker* maker) {
    libraryBrowser_.SetWindowMaker(maker);
    UpdateFileCommands();
}

void CConsole::EnableMenuBar(bool enable) {
    host_.EnableMenuBar(enable);
}

int CConsole::view() const { return mainPage_->SelectedView(); }

void CConsole::SwitchView(int v) {
    // The pages change quietly; the view area is painted once, when all of them have.
    const bool wasPainting = paintEnabled_;
    SetPaintEnabled(false);
    for (PageEntry& e : pageTable_) {
        if (e.view == CMainPage::kNoView) continue;
        if (e.view == v)
            e.page->Show();
        else
            e.page->Hide();
    }
    SetPaintEnabled(wasPainting);
    // The view area: where every view page lies.
    RepaintRect(paramEdit_.GetRect());
}

// ---- Input ----------------------------------------------------------------------------------

CPanel* CConsole::FirstPageHit(int x, int y) const {
    for (CPanel* p : pages_)
        if (p->HitTest(x, y)) return p;
    return nullptr;
}

CPanel* CConsole::PressedPage() const {
    for (CPanel* p : pages_)
        if (p->IsPressed()) return p;
    return nullptr;
}

void CConsole::OnLButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnLButtonDown(flags, x - p->GetLeft(), y - p->GetTop());
}

void CConsole::OnLButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    if (CPanel* p = PressedPage()) p->OnLButtonUp(flags, x - p->GetLeft(), y - p->GetTop());
}

void CConsole::OnLButtonDblClk(unsigned flags, int x, int y) {
    if (CPanel* p = FirstPageHit(x, y))
        p->OnLButtonDblClk(flags, x - p->GetLeft(), y - p->GetTop());
}

void CConsole::OnRButtonDown(unsigned flags, int x, int y) {
    host_.SetCapture();
    if (CPanel* p = FirstPageHit(x, y)) p->OnRButtonDown(flags, x - p->GetLeft(), y - p->GetTop());
}

void CConsole::OnRButtonUp(unsigned flags, int x, int y) {
    host_.ReleaseCapture();
    if (CPanel* p = PressedPage()) p->OnRButtonUp(flags, x - p->GetLeft(), y - p->GetTop());
}

void CConsole::OnMouseMove(unsigned flags, int x, int y) {
    cursorId_ = 0;
    for (CPanel* p : pages_) {
        if (p->HitTest(x, y) || p->IsPressed()) {
            p->OnMouseMove(flags, x - p->GetLeft(), y - p->GetTop());
            break;
        }
    }
    host_.SetCursor(cursorId_);
}

void CConsole::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (key == platform::kKeyNumpadAdd) {
        voiceEditor_.StepStopSelection(+1);
    } else if (key == platform::kKeyNumpadSubtract) {
        voiceEditor_.StepStopSelection(-1);
    } else if (focusControl_) {
        focusControl_->OnKeyDown(key, repeat, flags);
    }
}

void CConsole::OnChar(unsigned character, unsigned repeat, unsigned flags) {
    if (focusControl_) focusControl_->OnChar(character, repeat, flags);
}

void CConsole::OnSystemCommand() {
    if (about_->IsShown()) about_->Hide();
}

void CConsole::OnClose() {
    WriteSettings();
    ForgetOrgan();
}

// ---- Menus ----------------------------------------------------------------------------------

void CConsole::OnCommand(int command) {
    namespace c = resources::cmd;
    switch (command) {
        case c::kViewParamEdit: mainPage_->ViewSelector().SetValue(CMainPage::kViewParamEdit); return;
        case c::kViewLpEdit: mainPage_->ViewSelector().SetValue(CMainPage::kViewLpEdit); return;
        case c::kViewStopsMap: mainPage_->ViewSelector().SetValue(CMainPage::kViewStopsMap); return;
        case c::kViewSetup: mainPage_->ViewSelector().SetValue(CMainPage::kViewSetup); return;
        case c::kLinkToOrgan: {
            CToggleButton& sw = mainPage_->LinkSwitch();
            sw.SetValue(sw.GetValue() == 0 ? 1 : 0);
            return;
        }
        case c::kStoreToOrgan:
            if (mainPage_->StoreButton().IsEnabled()) mainPage_->StoreButton().OnClick();
            return;
        case c::kAbout: ShowAbout(false); return;
        case c::kWeb:
            host_.OpenUrl(host_.GetSettingString("WebAddress", resources::kDefaultWebAddress));
            return;
        case c::kExit: host_.CloseWindow(); return;
        case c::kConfiguration: RunConfiguration(); return;
        case c::kOpen: fileCommands_.Open(); return;
        case c::kSave: fileCommands_.Save(); return;
        case c::kExport: fileCommands_.Export(); return;
        case c::kLibrary: libraryBrowser_.Show(); return;
        case c::kOrganInfo: RunOrganInfo(); return;
        case c::kUpdateFirmware: fileCommands_.UpdateFirmware(); return;
        case c::kFactoryStore: maintenance_.storeFactorySettings(); return;
        case c::kFactoryRecall: maintenance_.recallFactorySettings(); return;
        default:
            if (command >= c::kFinishingStore1 && command < c::kFinishingStore1 + CMaintenance::kFinishingLocations) {
                maintenance_.storeFinishing(command - c::kFinishingStore1 + 1);
            } else if (command >= c::kFinishingRecall1 &&
                       command < c::kFinishingRecall1 + CMaintenance::kFinishingLocations) {
                maintenance_.recallFinishing(command - c::kFinishingRecall1 + 1);
            } else if (command >= c::kUploadAll && command <= c::kUploadMemory) {
                fileCommands_.UploadDump(static_cast<files::DumpArea>(command - c::kUploadAll));
            } else if (command >= c::kDownloadAll && command <= c::kDownloadMemory) {
                fileCommands_.DownloadDump(static_cast<files::DumpArea>(command - c::kDownloadAll));
            }
            return;
    }
}

bool CConsole::IsCommandChecked(int command) {
    namespace c = resources::cmd;
    int v = static_cast<int>(mainPage_->ViewSelector().GetValue());
    switch (command) {
        case c::kViewParamEdit: return v == CMainPage::kViewParamEdit;
        case c::kViewLpEdit: return v == CMainPage::kViewLpEdit;
        case c::kViewStopsMap: return v == CMainPage::kViewStopsMap;
        case c::kViewSetup: return v == CMainPage::kViewSetup;
        case c::kLinkToOrgan: return static_cast<int>(mainPage_->LinkSwitch().GetValue()) != 0;
        default: return false;
    }
}

void CConsole::ReloadMenuBar(bool organFinishingEnabled) {
    organFinishing_ = organFinishingEnabled;
    host_.SetMenuBar(resources::MainMenu(organFinishingEnabled));
    ApplyInputState();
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
        ApplyInputState();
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
        case CMainPage::kTagLevelGraph: voiceEditor_.GraphEdited(CompCurve::kLevel); break;
        case CMainPage::kTagPitchGraph: voiceEditor_.GraphEdited(CompCurve::kPitch); break;
        case CMainPage::kTagToolStrip: break;   // the page hands the tool to both graphs
        // The Param EDIT page has kept its knobs and displays consistent already (key range,
        // router limits, both displays); only the status line follows here.
        case CParamEditPage::kTagKeyRangeLow:
        case CParamEditPage::kTagKeyRangeUp:
        case CParamEditPage::kTagHighRescale:
        case CParamEditPage::kTagLowRescale:
        case CParamEditPage::kTagWindchest:
        case CParamEditPage::kTagRouterWidth:
        case CParamEditPage::kTagRouterCenter: break;
        // The Setup view has put the name beside the spin already; the status line names it too.
        case CSetupPage::kTagReverbType:
        case CSetupPage::kTagAntiphonal: break;
        case CMainPage::kTagLink:
            link_.ClearLinked();
            if (mainPage_->LinkSwitch().GetValue() != 0) {
                StartLinkAttempt();
            } else {
                // A pending time-out would otherwise report a failure the user did not have.
                if (linkTimer_) host_.StopTimer(linkTimer_);
                linkTimer_ = 0;
                // Switching off ends an attempt as well (the time-out, a refusal and a hang-up
                // all switch off): the console is the user's again, and the window paints what
                // it holds, which the organ's description may have held back.
                if (linkAttempt_) {
                    EnablePagesAndMenus();
                    SetPaintEnabled(true);
                    SetStatusEnabled(true);
                }
                SetTitle(kTitle);
                if (!keepModelOnUnlink_) {
                    ForgetOrgan();
                    mainPage_->ClearHeader();
                }
                RepaintMain();
            }
            break;
        default: return;
    }
    StatusText(tag);
}

void CConsole::OnChildClicked(int32_t tag) {
    switch (tag) {
        case CMainPage::kTagActive: voiceEditor_.ActiveClicked(); break;
        case CMainPage::kTagStore: maintenance_.storeToOrgan(); break;
        default:
            // The master delay switch sends when clicked.
            if (auto p = FindSetupParam(tag); p && p->sentOnClick) CommitSetupValue(tag);
            break;
    }
}

void CConsole::OnChildLButtonDown(int32_t tag, unsigned, int, int) {
    if (CStopsMapPage::IsStopTabTag(tag)) voiceEditor_.SelectStopIndex(tag - CStopsMapPage::kTagFirstStopTab);
}

void CConsole::OnChildDblClk(int32_t tag, unsigned, int, int) {
    if (CStopsMapPage::IsStopTabTag(tag) && voiceEditor_.selected())
        mainPage_->ActiveSwitch().OnClick();
}

void CConsole::OnChildHover(int32_t tag, unsigned, int, int) {
    StatusText(tag);
    HoverText(tag);
}

void CConsole::OnChildRButton(int32_t tag, unsigned, int x, int y) {
    if (CStopsMapPage::IsStopTabTag(tag)) {
        stopMenu_.OnStopTab(tag - CStopsMapPage::kTagFirstStopTab, x, y);
    } else if (tag >= CStopsMapPage::kTagFirstSectionTab && tag < CStopsMapPage::kTagFirstStopTab) {
        stopMenu_.OnSectionTab(tag - CStopsMapPage::kTagFirstSectionTab, x, y);
    }
}

void CConsole::ImportVoice(int stopNumber) { fileCommands_.ImportVoice(stopNumber); }

void CConsole::ImportGroup() { fileCommands_.ImportGroup(); }

void CConsole::OnChildCommit(int32_t tag) {
    if (FindVoiceControl(tag)) {
        voiceEditor_.Commit(tag);
    } else if (auto p = FindSetupParam(tag); p && !p->sentOnClick) {
        CommitSetupValue(tag);
    }
}

void CConsole::CommitSetupValue(int32_t tag) {
    auto p = FindSetupParam(tag);
    CControl* c = FindControl(tag);
    if (!p || !c || !link_.linked()) return;
    link_.SendSetting(p->send, static_cast<int>(c->GetValue()));
}

void CConsole::OnNoteOn(int32_t, int note) {
    if (link_.linked()) link_.SendNoteOn(note);
}

void CConsole::OnNoteOff(int32_t, int note) {
    if (link_.linked()) link_.SendNoteOff(note);
}

// ---- Link -----------------------------------------------------------------------------------

void CConsole::StartLinkAttempt() {
    // A port that closed (its device hung up, or it never opened) is opened again first: the
    // adapter may be back. If it still will not open, the attempt ends with the time-out.
    if (!port_.isOpen()) OpenSerialPort();
    linkAttempt_ = true;
    ApplyInputState();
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

// The port has closed itself. The link ends as if the user had switched it off, and the user is
// told in the status line and in a notice; the next switch-on opens the port again.
void CConsole::PortDisconnected(const std::string& reason) {
    // A transfer ends with the line (the notice below says why), and a configuration read from
    // a file stays: it is the file's, not the organ's.
    if (engine_.running()) engine_.Cancel();
    if (LinkSwitchOn()) link_.modelFromFile() ? UnlinkKeepingModel() : SetLinkSwitch(0);
    mainPage_->ShowStatusMessage(kPortDisconnectedText);
    std::string notice = kPortDisconnectedText;
    notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
    notice += " (" + port_.DeviceName() + (reason.empty() ? std::string() : ": " + reason) + ").\n";
    notice += kReconnectAdvice;
    host_.ShowMessage(platform::MessageKind::kNotice, notice);
}

bool CConsole::LinkSwitchOn() const { return mainPage_->LinkSwitch().GetValue() != 0; }

void CConsole::SetLinkSwitch(int value) { mainPage_->LinkSwitch().SetValue(static_cast<float>(value)); }

void CConsole::RestartLinkTimeout() {
    // Only a running attempt has a time-out to restart.
    if (!linkTimer_) return;
    host_.StopTimer(linkTimer_);
    linkTimer_ = host_.StartTimer(kLinkTimeoutMs, platform::TimerKind::kOneShot, [this] { LinkTimedOut(); });
}

void CConsole::StopLinkTimeout() {
    if (linkTimer_) host_.StopTimer(linkTimer_);
    linkTimer_ = 0;
}

void CConsole::ShowWarning(std::string_view text) { host_.ShowMessage(platform::MessageKind::kWarning, text); }

void CConsole::EnablePagesAndMenus() {
    linkAttempt_ = false;
    ApplyInputState();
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
    setup_.ClearControls();
    // The voice shown is gone with the organ: its curves must not stay behind the empty header.
    mainPage_->ClearVoiceViews();
    // The finishings belong to the organ that is gone.
    if (organFinishing_) ReloadMenuBar(false);
    UpdateFileCommands();
}

void CConsole::AddSectionSelector(int index) { mainPage_->AddSectionSelector(index); }

void CConsole::SetSectionName(int index, std::string_view name) {
    if (CPopupSelector* sel = mainPage_->SectionSelector(index)) sel->SetText(name);
    stopsMap_->SetSectionHeaderText(index, std::string(name));
    // The Setup view titles its rows with the first four sections.
    setup_.SetSectionName(index, name);
}

void CConsole::ClearSectionItems() { mainPage_->ClearSectionItems(); }

void CConsole::AppendSectionItem(int index, std::string_view text) {
    // Organ names are shown as they are: an "&" in one is no access key.
    if (CPopupSelector* sel = mainPage_->SectionSelector(index)) sel->AppendItem(platform::MenuLiteral(text));
}

void CConsole::BuildFromLayout(int layoutIndex) {
    stopsMap_->BuildFromLayout(layoutIndex);
    setup_.BuildFromLayout(layoutIndex);
    // The model's outputs decide the Param EDIT view's router picture and windchest modes.
    if (IsValidLayoutIndex(layoutIndex))
        paramEdit_.SetAntiphonalOutputs(GetModelLayout(layoutIndex).options.antiphonal());
}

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

void CConsole::VoiceValueChanged(VoiceField field, int value) { voiceEditor_.ShowValue(field, value); }

void CConsole::CompensationChanged(CompCurve curve, int firstColumn, int count) {
    voiceEditor_.ShowCompensation(curve, firstColumn, count);
}

void CConsole::SetupValueChanged(const SetupParameter& setting, int value) {
    int32_t tag = SetupTag(setting);
    auto param = FindSetupParam(tag);
    CControl* c = FindControl(tag);
    if (!param || !c) return;
    if (setting.message == SetupMessage::Antiphonal) {
        // The reported setting names its hardware group; the control offers that group only.
        ValueRange range = AntiphonalRange(value);
        c->SetMin(static_cast<float>(range.min));
        c->SetMax(static_cast<float>(range.max));
    }
    param->forcedOnReport ? c->SetValueForce(static_cast<float>(value)) : (void)c->SetValue(static_cast<float>(value));
}

void CConsole::SplitLineChanged(int n, std::string_view zoneRow) { paramEdit_.ShowSplitLine(n, zoneRow); }

void CConsole::VoiceMenuChanged() { voiceMenu_.Changed(); }

void CConsole::SetActiveSwitch(int value) { mainPage_->ActiveSwitch().SetValue(static_cast<float>(value)); }

void CConsole::NotePlayed(bool manualKeyboard, int note, bool down) {
    CKeyboard& kb = manualKeyboard ? static_cast<CKeyboard&>(mainPage_->ManualKeyboard())
                                   : static_cast<CKeyboard&>(mainPage_->PedalKeyboard());
    down ? kb.DrawKeyDown(static_cast<uint8_t>(note)) : kb.DrawKeyUp(static_cast<uint8_t>(note));
}

// ---- Selection ------------------------------------------------------------------------------

void CConsole::SelectSectionVoice(int section, int item) {
    if (voiceEditor_.SelectSectionVoice(section, item)) StatusText(CMainPage::kTagStopNumber);
}

void CConsole::SelectVoice(VoiceEntry& voice) { voiceEditor_.SelectVoice(voice); }

void CConsole::SelectFirstVoice() { voiceEditor_.SelectFirstVoice(); }

void CConsole::StoreSelectedVoiceEdits() { voiceEditor_.StoreVoice(voiceEditor_.selected()); }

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
            // The selected column; the read-out names the one under the pointer.
            CNoteGraph* g = m.Graph(tag);
            in.graphColumn = g->selectedColumn;
            in.graphValue = g->ColumnValue(g->selectedColumn);
            if (const VoiceEntry* v = link_.selectedVoice()) {
                const VoiceUnknowns unknown = UnknownValuesOf(*v);
                in.curveKnown = !(tag == CMainPage::kTagLevelGraph ? unknown.levelComp : unknown.pitchComp);
                in.curveOrigin = snapshots_.CurveOrigin(*v, tag == CMainPage::kTagLevelGraph);
            }
            break;
        }
        case CParamEditPage::kTagKeyRangeLow:
        case CParamEditPage::kTagKeyRangeUp:
        case CParamEditPage::kTagWindchest:
        case CParamEditPage::kTagRouterWidth:
        case CParamEditPage::kTagRouterCenter: {
            // These texts name the key range or the router set as a whole.
            CParamEditPage& p = paramEdit_;
            in.value = p.Knob(tag)->GetValue();
            in.keyRangeLow = p.Knob(CParamEditPage::kTagKeyRangeLow)->GetValue();
            in.keyRangeUp = p.Knob(CParamEditPage::kTagKeyRangeUp)->GetValue();
            in.windchest = p.Knob(CParamEditPage::kTagWindchest)->GetValue();
            in.routerWidth = p.Knob(CParamEditPage::kTagRouterWidth)->GetValue();
            in.routerCenter = p.Knob(CParamEditPage::kTagRouterCenter)->GetValue();
            break;
        }
        default:
            if (const CKnob* knob = paramEdit_.Knob(tag)) {
                in.value = knob->GetValue();
            } else if (tag >= CSetupPage::kFirstTag && tag <= CSetupPage::kTagLast) {
                // Only the controls the model has speak; the row labels name the sections.
                if (!setup_.IsShown(tag)) return;
                in.value = setup_.GetControl(tag)->GetValue();
                for (int row = 0; row < CSetupPage::kRows; ++row)
                    in.rowLabels[static_cast<size_t>(row)] = setup_.GetSectionName(row);
            } else if (CStopsMapPage::IsStopTabTag(tag)) {
                int i = tag - CStopsMapPage::kTagFirstStopTab;
                CTabButton* tab = stopsMap_->GetStopTab(i);
                const StopSlot* slot = stopsMap_->GetStopSlot(i);
                if (!tab || !slot) return;
                in.stopButtonText = tab->GetText();
                OrganModel* organ = link_.organ();
                if (organ && slot->section < organ->sections.size())
                    in.stopSectionName = FieldText(organ->sections[slot->section].entry.name);
                in.stopButtonNumber = static_cast<int>(tab->GetValue());
                if (const VoiceEntry* v = organ ? organ->findByStop(in.stopButtonNumber) : nullptr)
                    in.stopVoiceName = FieldText(v->name);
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
            cursorId_ = GraphToolCursor(g->Tool());
            break;
        }
        default: return;
    }
    if (auto text = BuildHoverText(tag, in)) m.SetReadOut(*text);
}

}  // namespace harmovel
