#pragma once
// CConsole: the editor's one window. It owns the pages and their pictures, the organ link and
// the serial port, paints by composing its pages, routes the platform's input to them, and
// dispatches the controls' reports by tag.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/link_screen.h"
#include "comm/maintenance.h"
#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "comm/transfer_engine.h"
#include "console/file_commands.h"
#include "console/library_browser.h"
#include "console/snapshot_keeper.h"
#include "console/maintenance_dialogs.h"
#include "console/stop_context_menu.h"
#include "console/transfer_dialogs.h"
#include "console/voice_editor.h"
#include "console/voice_menu_popup.h"
#include "gfx/surface.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/serial_device.h"
#include "resources/picture_table.h"
#include "toolkit/masked_bitmap.h"
#include "toolkit/panel.h"
#include "views/param_edit_page.h"
#include "views/setup_page.h"

namespace harmovel {

class CMainPage;
class CStopsMapPage;
class CAboutPanel;

// How the window places a page when its client area changes size.
enum class PagePlacement {
    kConsole,   // the main console page, centred on the console picture
    kViewArea,  // a view page: over the view area of the main page
    kCentred,   // the About panel, centred in the client area
};

// One row of the window's page table. Everything but `page` and `background` comes from the
// page class's own constants (kPicture, kRect, kZ).
struct PageEntry {
    CPanel* page = nullptr;
    std::optional<resources::Picture> picture;  // the background picture, if any
    gfx::Rect rect;             // where it is created (window client coordinates)
    int32_t z = 0;
    int view = 0;               // CMainPage::View that shows it; kNoView for the others
    PagePlacement placement = PagePlacement::kViewArea;
    bool userPage = true;       // disabled during a link attempt and under the About panel
    bool shownAtStart = false;  // in the page list from creation on
    std::unique_ptr<CMaskedBitmap> background;  // loaded from `picture`
};

// Settings kept in group "Settings".
struct ConsoleSettings {
    int serialPortIndex = 1;        // "SerialPort": COM2 by default
    bool autoConnect = false;       // "AutoConnect"
    std::string serialPortName;     // "SerialPortName": the device path on this platform
    bool serialPortIndexStored = false;  // the settings held "SerialPort" (not a first start)
};

class CConsole : public platform::WindowEvents,
                 public CPanelOwner,
                 public LinkScreen,
                 public VoiceEditorWindow,
                 public StopMenuActions,
                 public FileWindow {
public:
    static constexpr int kLinkTimeoutMs = 8000;
    static constexpr int kSplashMs = 2500;

    // `dialogs` draws the platform dialogs; without it they cannot be shown.
    CConsole(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs = nullptr);
    ~CConsole() override;

    // The creation sequence: surface, fonts, pictures, pages, splash, serial port, auto-link.
    bool Create();
    // The demo organ, linked at start, for this run only: the stored settings are not changed.
    void UseDemoOrganForThisRun();
    // This device for this run only, likewise.
    void UsePortForThisRun(const std::string& device);
    // A configuration file is to be opened at start: the Auto-Link setting is not acted on in
    // this run (it stays stored as it is), so that the file opens without an organ.
    void SuppressAutoLinkForThisRun() { autoLinkSuppressed_ = true; }
    // The platform's maker of the organ library's window; File, Library... is enabled with one.
    void SetLibraryWindowMaker(platform::LibraryWindowMaker* maker);
    CLibraryBrowser& libraryBrowser() { return libraryBrowser_; }
    // Starts without the About splash (tests and scripts): Create shows the console at once.
    void SkipSplashForThisRun() { splashSkipped_ = true; }
    // A configuration file handed to the editor from outside (command line, a second start):
    // opened without an organ, after asking while the Link switch is on. False when it was not
    // opened (declined, refused, or the window is busy: see CanOpenHandedOverFile).
    bool OpenHandedOverFile(const std::string& path);
    // False while a command, a transfer or a wait on the organ is running: a file handed over
    // then must wait until it has ended.
    bool CanOpenHandedOverFile() const;

    // ---- platform::WindowEvents
    void OnPaint(const platform::Rect& area) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnRButtonUp(unsigned flags, int x, int y) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnChar(unsigned character, unsigned repeat, unsigned flags) override;
    void OnSize(int width, int height) override;
    void OnCommand(int command) override;
    bool IsCommandChecked(int command) override;
    void OnSystemCommand() override;
    void OnClose() override;

    // ---- CPanelOwner
    void RepaintRect(const gfx::Rect& r) override;
    bool AddPage(CPanel* page) override;
    bool RemovePage(CPanel* page) override;
    void ResortPage(CPanel* page) override;
    void SetFocusControl(CWidget* control) override;
    CWidget* GetFocusControl() const override { return focusControl_; }
    platform::Host* GetHost() const override { return &host_; }
    void OnChildChanged(int32_t tag) override;
    void OnChildClicked(int32_t tag) override;
    void OnChildLButtonDown(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildDblClk(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildHover(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildRButton(int32_t tag, unsigned flags, int x, int y) override;
    void OnChildCommit(int32_t tag) override;
    void OnNoteOn(int32_t tag, int note) override;
    void OnNoteOff(int32_t tag, int note) override;

    // ---- LinkScreen
    bool LinkSwitchOn() const override;
    void SetLinkSwitch(int value) override;
    void RestartLinkTimeout() override;
    void StopLinkTimeout() override;
    void ShowWarning(std::string_view text) override;
    void EnablePagesAndMenus() override;
    void SetPaintEnabled(bool on) override;
    void SetStatusEnabled(bool on) override { statusEnabled_ = on; }
    void RepaintMain() override;
    void SetTitle(std::string_view title) override;
    void SetStatus(std::string_view caption, std::string_view value) override;
    void ReloadMenuBar(bool organFinishingEnabled) override;
    void OrganForgotten() override;
    void AddSectionSelector(int index) override;
    void SetSectionName(int index, std::string_view name) override;
    void ClearSectionItems() override;
    void AppendSectionItem(int index, std::string_view text) override;
    void BuildFromLayout(int layoutIndex) override;
    void VoiceMenuChanged() override;
    bool SetStopTabText(int stopNumber, std::string_view text) override;
    bool SetStopTabOn(int stopNumber, bool on) override;
    bool IsStopTabSelected(int stopNumber) const override;
    void SelectVoice(VoiceEntry& voice) override;
    void SelectFirstVoice() override;
    void StoreSelectedVoiceEdits() override;
    void VoiceValueChanged(VoiceField field, int value) override;
    void CompensationChanged(CompCurve curve, int firstColumn, int count) override;
    void SetActiveSwitch(int value) override;
    void NotePlayed(bool manual, int note, bool down) override;
    void SetupValueChanged(const SetupParameter& setting, int value) override;
    void SplitLineChanged(int n, std::string_view zoneRow) override;

    // ---- VoiceEditorWindow
    bool paintEnabled() const override { return paintEnabled_; }
    bool statusEnabled() const override { return statusEnabled_; }
    int view() const override;
    // The control with this tag on any page of the page table, or nullptr.
    CControl* FindControl(int32_t tag) override;

    // ---- StopMenuActions
    void ImportVoice(int stopNumber) override;
    void ImportGroup() override;

    // ---- FileWindow
    void StoreSelectedVoice() override;
    void ReloadSelectedVoice() override;
    LayoutOptions SetupOptions() const override;
    SetupValueMap SetupValues() const override;
    void ShowConfiguration(const files::ConfigurationFile& config) override;
    void UnlinkKeepingModel() override;
    void ShowStopTabText(int stopNumber, const std::string& text) override;
    void ShowStatus(const std::string& caption, const std::string& value) override;

    // ---- Operations of the window
    void ForgetOrgan();
    void EnableMenuBar(bool enable);
    void PaintRect(const gfx::Rect& r);
    bool OpenSerialPort();
    // Settings, Configuration: asks for a port until one opens or the user cancels.
    void RunConfiguration();
    // Help, Organ Info: shows the organ's description; OK sends the notepad and the IDs.
    void RunOrganInfo();
    // Selection of the selected voice (the voice editor does the work).
    void SelectStopIndex(int i) { voiceEditor_.SelectStopIndex(i); }
    // The status line for a control (hover and value changes).
    void StatusText(int tag);
    void HoverText(int tag);

    // For tests and the end-to-end checks.
    COrganLink& link() { return link_; }
    CSerialPort& port() { return port_; }
    CMainPage& mainPage() { return *mainPage_; }
    CStopsMapPage& stopsMapPage() { return *stopsMap_; }
    CAboutPanel& aboutPanel() { return *about_; }
    CParamEditPage& paramEditPage() { return paramEdit_; }
    CSetupPage& setupPage() { return setup_; }
    CVoiceEditor& voiceEditor() { return voiceEditor_; }
    // The organ's maintenance commands; a group upload erases through eraseOrgan.
    CMaintenance& maintenance() { return maintenance_; }
    const CMaintenanceDialogs& maintenanceDialogs() const { return maintenanceDialogs_; }
    // The file commands and the transfers they run.
    CFileCommands& fileCommands() { return fileCommands_; }
    CTransferEngine& transferEngine() { return engine_; }
    const CTransferDialogs& transferDialogs() const { return transferDialogs_; }
    const std::vector<PageEntry>& pageTable() const { return pageTable_; }
    // The organ's voice menu as a popup (the Change command of the stop context menu).
    const platform::Menu& voiceMenu() { return voiceMenu_.menu(); }
    const CVoiceMenuPopup& voiceMenuPopup() const { return voiceMenu_; }
    const std::vector<CPanel*>& pages() const { return pages_; }
    const gfx::Surface& surface() const { return surface_; }
    const ConsoleSettings& settings() const { return settings_; }
    ConsoleSettings& settings() { return settings_; }
    std::string title() const { return title_; }
    bool linkTimerRunning() const { return linkTimer_ != 0; }

private:
    void ReadSettings();
    void WriteSettings();
    void BuildPageTable();
    PageEntry* EntryOf(const CPanel* page);
    void LayoutPages(int cx, int cy);
    CPanel* FirstPageHit(int x, int y) const;
    CPanel* PressedPage() const;
    void SetPagesEnabled(bool enable);
    void ApplyInputState();
    void StartLinkAttempt();
    void LinkTimedOut();
    // The device hung up under the open port.
    void PortDisconnected(const std::string& reason);
    void SwitchView(int view);
    // Save needs an organ model.
    void UpdateFileCommands();
    void ShowAbout(bool splash);
    void SelectSectionVoice(int section, int item);
    void CommitSetupValue(int32_t tag);

    platform::Host& host_;
    platform::SerialDeviceProvider& ports_;
    platform::DialogHost* dialogs_;
    CSerialPort port_;
    COrganLink link_;
    ConsoleSettings settings_;
    ConsoleSettings stored_;        // as read, written back unless changed on purpose
    bool demoRun_ = false;   // the port (and, for the demo, the automatic link) are this run's only
    std::string runPortName_;
    bool runAutoConnect_ = false;
    bool autoLinkSuppressed_ = false;
    bool splashSkipped_ = false;
    bool keepModelOnUnlink_ = false;   // the Link switch goes off, the file's model stays

    gfx::Surface surface_;
    // The pages, and the table that says where each goes and when it shows. Adding a page: a
    // member here, one row in BuildPageTable.
    std::unique_ptr<CMainPage> mainPage_;
    CParamEditPage paramEdit_;
    std::unique_ptr<CStopsMapPage> stopsMap_;
    CSetupPage setup_;
    std::unique_ptr<CAboutPanel> about_;
    std::vector<PageEntry> pageTable_;
    std::vector<CPanel*> pages_;              // visible pages by ascending z
    std::vector<gfx::Rect> dirtyRects_;
    bool paintEnabled_ = true;
    bool statusEnabled_ = true;
    CWidget* focusControl_ = nullptr;
    int cursorId_ = 0;
    std::string title_;
    bool linkAttempt_ = false;   // from the Link switch going on until linked, refused or ended
    bool portOpenFailed_ = false;  // the last open failed (rather than the device hanging up)
    bool organFinishing_ = false;
    platform::TimerId linkTimer_ = 0;

    CVoiceEditor voiceEditor_;
    CVoiceMenuPopup voiceMenu_;
    CMaintenanceDialogs maintenanceDialogs_;
    CMaintenance maintenance_;
    CStopContextMenu stopMenu_;
    CTransferDialogs transferDialogs_;
    HostTransferHost transferHost_;
    CTransferEngine engine_;
    CSnapshotKeeper snapshots_;
    CFileCommands fileCommands_;
    CLibraryBrowser libraryBrowser_;
};

}  // namespace harmovel
