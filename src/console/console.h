#pragma once
// CConsole: the editor's one window. It wires three parts: the page stack (the pages, their
// layout, painting and input), the link controller (the port, the organ link, its attempts) and
// the command router (the menus). It shows what the link reports, binds once what the pages say
// the user did (in the pages' own terms) to the parts that act on it, and shows the status line
// of a control by its tag.
#include <string>
#include <string_view>
#include <vector>

#include "comm/edit_session.h"
#include "comm/link_observers.h"
#include "comm/maintenance.h"
#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "comm/transfer_engine.h"
#include "console/audition.h"
#include "console/command_router.h"
#include "console/comparison.h"
#include "console/organ_reader.h"
#include "console/edit_commands.h"
#include "console/file_commands.h"
#include "console/library_browser.h"
#include "console/snapshot_keeper.h"
#include "console/link_controller.h"
#include "console/maintenance_dialogs.h"
#include "console/midi_monitor.h"
#include "console/page_stack.h"
#include "console/report_command.h"
#include "console/stop_context_menu.h"
#include "console/transfer_dialogs.h"
#include "console/voice_editor.h"
#include "console/voice_menu_popup.h"
#include "console/work_file.h"
#include "gfx/surface.h"
#include "platform/changes_question.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/serial_device.h"
#include "toolkit/panel.h"
#include "views/param_edit_page.h"
#include "views/setup_page.h"

namespace harmovel {

class CMainPage;
class CStopsMapPage;
class CAboutPanel;

class CConsole : public platform::WindowEvents,
                 public CPanelOwner,
                 public OrganDescriptionObserver,
                 public VoiceObserver,
                 public PlayingObserver,
                 public SetupObserver,
                 public LinkStateObserver,
                 public LinkWindow,
                 public VoiceEditorWindow,
                 public StopMenuActions,
                 public FileWindow,
                 public EditScreen {
public:
    static constexpr int kLinkTimeoutMs = CLinkController::kLinkTimeoutMs;
    static constexpr int kSplashMs = 2500;

    // `dialogs` draws the platform dialogs; without it they cannot be shown. `questions` asks
    // whether unsaved changes are saved; without it they are never discarded.
    CConsole(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs = nullptr,
             platform::ChangesQuestion* questions = nullptr);
    ~CConsole() override;

    // The creation sequence: ShowFirstFrame, then ConnectAtStart.
    bool Create();
    // Surface, fonts, pictures, pages and splash, composed and presented once: the first frame.
    bool ShowFirstFrame();
    // The serial port (the Configuration dialog when none opens) and auto-link: the rest of
    // the start. It may walk the machine's devices, so the editor runs it once the first frame
    // is on the screen.
    void ConnectAtStart();
    // The demo organ, linked at start, for this run only: the stored settings are not changed.
    void UseDemoOrganForThisRun() { line_.UseDemoOrganForThisRun(); }
    // This device for this run only, likewise.
    void UsePortForThisRun(const std::string& device) { line_.UsePortForThisRun(device); }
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
    // At start: unsaved edits an earlier run left in the recovery journal are offered back and,
    // accepted, applied to their file; the number applied.
    size_t OfferRecovery();
    // The program is asked to end from outside (a signal): the window closes without asking,
    // and unsaved edits stay in the journal for the next start.
    void CloseKeepingUnsavedWork() { keepUnsavedWork_ = true; }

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
    // Unsaved changes are saved or discarded as the user says first; Cancel keeps the window.
    bool OnCloseRequested() override;
    void OnClose() override;
    void OnFocusLost() override { audition_.Silence(); }

    // ---- CPanelOwner
    void RepaintRect(const gfx::Rect& r) override;
    bool AddPage(CPanel* page) override;
    bool RemovePage(CPanel* page) override;
    void ResortPage(CPanel* page) override;
    void SetFocusControl(CWidget* control) override;
    CWidget* GetFocusControl() const override { return stack_.focus(); }
    platform::Host* GetHost() const override { return &host_; }
    // The status line follows some controls' changes; the About panel's showing or hiding
    // changes what takes input.
    void OnChildChanged(int32_t tag) override;
    void OnChildHover(int32_t tag, unsigned flags, int x, int y) override;
    void OnNoteOn(int32_t tag, int note) override;
    void OnNoteOff(int32_t tag, int note) override;

    // ---- The link's observers
    void OrganForgotten() override;
    void SectionsKnown(int count, int layoutIndex) override;
    void SectionNamed(int section, std::string_view name) override;
    void VoiceDescribed(int section, VoiceEntry& voice) override;
    void VoicesAskedAgain() override;
    void VoiceMenuChanged() override;
    void VoiceValueChanged(const VoiceEntry& voice, VoiceField field, int value) override;
    void CurveChanged(const VoiceEntry& voice, CompCurve curve, int firstColumn, int count) override;
    void StopSwitched(const VoiceEntry& voice, bool on) override;
    void NotePlayed(bool manual, int note, bool down) override;
    void SplitLineChanged(int n, std::string_view zoneRow) override;
    void SetupValueChanged(const SetupParameter& setting, int value) override;
    void Linked(std::string_view organ) override;
    void LinkRefused(std::string_view text) override;

    // ---- LinkWindow (and FileWindow): the Link switch
    bool LinkSwitchOn() const override;
    void SetLinkSwitch(int value) override;
    void ShowLinkStatus(std::string_view caption, std::string_view value) override;
    void AttemptChanged() override { ApplyInputState(); }

    // ---- VoiceEditorWindow
    bool paintEnabled() const override { return stack_.paintEnabled(); }
    void SetPaintEnabled(bool on) override { stack_.SetPaintEnabled(on); }
    bool statusEnabled() const override { return statusEnabled_; }
    void SetStatusEnabled(bool on) override { statusEnabled_ = on; }
    int view() const override;
    // The control with this tag on any page of the page table, or nullptr.
    CControl* FindControl(int32_t tag) override { return stack_.FindControl(tag); }
    // A comparison marks the knobs of the voice shown.
    void VoiceSelected(const VoiceEntry&) override { comparison_.Refresh(); }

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

    // ---- EditScreen
    void ShowVoiceChange(VoiceEntry& voice, int view) override;
    void ShowSetupChange(const SetupParameter& setting, int value) override;

    // ---- Operations of the window
    void ForgetOrgan();
    // Composes and presents the rectangle, even while painting is held.
    void PaintRect(const gfx::Rect& r) { stack_.Paint(r); }
    // Selection of the selected voice (the voice editor does the work).
    void SelectStopIndex(int i) { voiceEditor_.SelectStopIndex(i); }
    // The status line for a control (hover and value changes).
    void StatusText(int tag);
    void HoverText(int tag);

    // For tests and the end-to-end checks.
    COrganLink& link() { return link_; }
    CSerialPort& port() { return port_; }
    CLinkController& lineToOrgan() { return line_; }
    CCommandRouter& commands() { return commands_; }
    CAudition& audition() { return audition_; }
    CMainPage& mainPage() { return *mainPage_; }
    CStopsMapPage& stopsMapPage() { return *stopsMap_; }
    CAboutPanel& aboutPanel() { return *about_; }
    CParamEditPage& paramEditPage() { return paramEdit_; }
    CSetupPage& setupPage() { return setup_; }
    CVoiceEditor& voiceEditor() { return voiceEditor_; }
    // Every edit goes through the session; the edit commands keep the steps for undo.
    CEditSession& editSession() { return session_; }
    CEditCommands& editCommands() { return editCommands_; }
    // The organ's maintenance commands; a group upload erases through eraseOrgan.
    CMaintenance& maintenance() { return maintenance_; }
    const CMaintenanceDialogs& maintenanceDialogs() const { return maintenanceDialogs_; }
    // The file commands and the transfers they run.
    CFileCommands& fileCommands() { return fileCommands_; }
    // View > MIDI Monitor; its window is the desktop's.
    CMidiMonitor& midiMonitor() { return midiMonitor_; }
    CComparison& comparison() { return comparison_; }
    CTransferEngine& transferEngine() { return engine_; }
    const CTransferDialogs& transferDialogs() const { return transferDialogs_; }
    const std::vector<PageEntry>& pageTable() const { return stack_.table(); }
    // The organ's voice menu as a popup (the Change command of the stop context menu).
    const platform::Menu& voiceMenu() { return voiceMenu_.menu(); }
    const CVoiceMenuPopup& voiceMenuPopup() const { return voiceMenu_; }
    const std::vector<CPanel*>& pages() const { return stack_.visible(); }
    // The whole window as it is now, composed afresh (screenshots, tests).
    gfx::Surface Picture() const { return stack_.Picture(); }
    const ConsoleSettings& settings() const { return line_.settings(); }
    ConsoleSettings& settings() { return line_.settings(); }
    std::string title() const { return title_; }
    // The configuration file worked on and whether it has unsaved changes.
    const CWorkFile& workFile() const { return workFile_; }
    bool linkTimerRunning() const { return link_.attemptTimerRunning(); }

private:
    void ApplyInputState();
    void EnablePagesAndMenus() { line_.AttemptOver(); }
    void RepaintMain();
    void SetTitle(std::string_view title);
    void ReloadMenuBar(bool organFinishingEnabled);
    // The stop tab of this stop, if one shows it; false when none does.
    bool SetStopTabText(int stopNumber, std::string_view text);
    bool SetStopTabOn(int stopNumber, bool on);
    bool IsStopTabSelected(int stopNumber) const;
    void SelectVoice(VoiceEntry& voice);
    // The device hung up under the open port.
    void PortDisconnected(const std::string& reason);
    void SwitchView(int view) { stack_.SwitchView(view); }
    void SelectSectionVoice(int section, int item);
    // The view selector's choice: audition stops, the view is shown.
    void ChooseView(int view);
    // The Link switch: on starts a link attempt, off ends the link or the attempt.
    void LinkSwitched(bool on);
    // A right click on a knob of Param EDIT, at this client point.
    void KnobRightClicked(VoiceField field, gfx::Point at);
    // A setting the Setup page committed, as an edit.
    void CommitSetting(const SetupParameter& setting, int value);
    // The title as the window shows it: the file worked on, then the link's title.
    void ShowTitle();

    platform::Host& host_;
    platform::DialogHost* dialogs_;
    CPageStack stack_;
    CLinkController line_;
    COrganLink& link_;     // the line's
    CSerialPort& port_;    // the line's
    CEditSession session_;
    // The pages, as the stack holds them.
    CMainPage* const mainPage_;
    CParamEditPage& paramEdit_;
    CStopsMapPage* const stopsMap_;
    CSetupPage& setup_;
    CAboutPanel* const about_;
    bool autoLinkSuppressed_ = false;
    bool splashSkipped_ = false;
    bool keepModelOnUnlink_ = false;   // the Link switch goes off, the file's model stays
    bool keepUnsavedWork_ = false;     // closing leaves unsaved edits in the journal, unasked
    bool statusEnabled_ = true;
    std::string title_;
    std::string plainTitle_;   // the title without the file worked on, as the link last set it

    CVoiceEditor voiceEditor_;
    CEditCommands editCommands_;
    CVoiceMenuPopup voiceMenu_;
    CMaintenanceDialogs maintenanceDialogs_;
    CMaintenance maintenance_;
    CStopContextMenu stopMenu_;
    CTransferDialogs transferDialogs_;
    HostTransferHost transferHost_;
    CTransferEngine engine_;
    CWorkFile workFile_;
    CSnapshotKeeper snapshots_;
    CFileCommands fileCommands_;
    CMidiMonitor midiMonitor_{link_};
    CReportCommand reportCommand_;
    COrganReader organReader_;
    CComparison comparison_;
    CLibraryBrowser libraryBrowser_;
    CCommandRouter commands_;
    CAudition audition_;
    bool choosingTestNote_ = false;   // the press began with Ctrl: a key chosen is the test note
};

}  // namespace harmovel
