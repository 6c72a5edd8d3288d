#include "console/console.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

#include "model/format.h"
#include "model/layouts.h"
#include "model/rules.h"
#include "console/parameter_tags.h"
#include "console/status_text.h"
#include "resources/context_menus.h"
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

// The controls whose change the status line follows (the rest show theirs on hover, or through
// what their event does).
constexpr std::array<int32_t, 14> kStatusOnChange = {
    CMainPage::kTagViewSelector,      CMainPage::kTagActive,          CMainPage::kTagLevelGraph,
    CMainPage::kTagPitchGraph,        CMainPage::kTagToolStrip,       CParamEditPage::kTagKeyRangeLow,
    CParamEditPage::kTagKeyRangeUp,   CParamEditPage::kTagHighRescale, CParamEditPage::kTagLowRescale,
    CParamEditPage::kTagWindchest,    CParamEditPage::kTagRouterWidth, CParamEditPage::kTagRouterCenter,
    CSetupPage::kTagReverbType,       CSetupPage::kTagAntiphonal,
};

}  // namespace

CConsole::CConsole(platform::Host& host, platform::SerialDeviceProvider& ports, platform::DialogHost* dialogs,
                   platform::ChangesQuestion* questions)
    : host_(host),
      dialogs_(dialogs),
      stack_(host),
      line_(host, ports, dialogs, *this),
      link_(line_.link()),
      port_(line_.port()),
      session_(link_),
      mainPage_(&stack_.main()),
      paramEdit_(stack_.paramEdit()),
      stopsMap_(&stack_.stopsMap()),
      setup_(stack_.setup()),
      about_(&stack_.about()),
      voiceEditor_(*this, link_, session_, *mainPage_, paramEdit_, *stopsMap_),
      editCommands_(host_, link_, session_, *this),
      voiceMenu_(host_, link_),
      maintenanceDialogs_(host_, dialogs_,
                          [this](int stop, std::string_view label) { SetStopTabText(stop, label); }),
      maintenance_(link_, maintenanceDialogs_, host_),
      stopMenu_(host_, link_, *stopsMap_, *mainPage_, voiceEditor_, maintenance_, voiceMenu_, *this, comparison_),
      transferDialogs_(host_, dialogs_, *this),
      transferHost_(host_),
      engine_(link_, transferHost_, transferDialogs_),
      workFile_(host_, link_, [this] { ShowTitle(); }, files::RecoveryJournalPath()),
      snapshots_(host_, link_, session_, *this),
      fileCommands_(host_, link_, engine_, transferDialogs_, maintenance_, *this, workFile_, questions, snapshots_),
      reportCommand_(host_, link_, port_, fileCommands_, *this),
      organReader_(host_, dialogs_, line_, snapshots_),
      comparison_(host_, link_, session_, *this, *stopsMap_, paramEdit_, *mainPage_, organReader_),
      libraryBrowser_(host_, link_, snapshots_, fileCommands_),
      commands_(host_, dialogs_, stack_, line_, session_, editCommands_, fileCommands_, reportCommand_, libraryBrowser_,
                maintenance_, comparison_, audition_, midiMonitor_),
      audition_(host_, link_, *mainPage_, paramEdit_) {
    link_.SetObservers(
        {.description = this, .voices = this, .playing = this, .setup = this, .state = this, .described = &snapshots_});
    // The library window's Compare compares the window's configuration with the snapshot.
    libraryBrowser_.SetCompare([this](const files::ConfigurationFile& other, const std::string& name) {
        comparison_.StartWith(other, name);
        commands_.UpdateFileCommands();
    });
    // The pages say what the user committed in the organ's terms; each becomes an edit (which
    // the comparison observes through the session).
    paramEdit_.SetFieldCommitted([this](VoiceField field) { voiceEditor_.CommitField(field); });
    mainPage_->SetCurveCommitted([this](CompCurve curve) { voiceEditor_.CommitCurve(curve); });
    mainPage_->SetActiveClicked([this] { voiceEditor_.ActiveClicked(); });
    // What else the user does on the pages, in the pages' terms.
    mainPage_->SetSectionVoiceChosen([this](int section, int item) { SelectSectionVoice(section, item); });
    mainPage_->SetViewChosen([this](int view) { ChooseView(view); });
    mainPage_->SetLinkSwitched([this](bool on) { LinkSwitched(on); });
    mainPage_->SetStorePressed([this] { maintenance_.storeToOrgan(); });
    mainPage_->SetGraphEdited([this](CompCurve curve) { voiceEditor_.GraphEdited(curve); });
    stopsMap_->SetStopTabPressed([this](int stop) { voiceEditor_.SelectStopIndex(stop); });
    stopsMap_->SetStopTabDoubleClicked([this](int) {
        if (voiceEditor_.selected()) mainPage_->ActiveSwitch().OnClick();
    });
    stopsMap_->SetStopTabRightClicked([this](int stop, int x, int y) { stopMenu_.OnStopTab(stop, x, y); });
    stopsMap_->SetSectionTabRightClicked([this](int section, int x, int y) { stopMenu_.OnSectionTab(section, x, y); });
    paramEdit_.SetKnobRightClicked([this](VoiceField field, gfx::Point at) { KnobRightClicked(field, at); });
    setup_.SetSettingCommitted([this](const SetupParameter& setting, int value) { CommitSetting(setting, value); });
    port_.SetDisconnectNotify([this](const std::string& reason) { PortDisconnected(reason); });
    // The transfers hear the File Dump and the organ's transfer reports; the rest goes on to the
    // maintenance commands.
    engine_.Attach([this](MessageKind kind, std::span<const uint8_t> msg) { maintenance_.OnMessage(kind, msg); });
    transferDialogs_.SetCancel([this] { engine_.Cancel(); });
    session_.AddObserver(workFile_);
}

CConsole::~CConsole() = default;

bool CConsole::Create() {
    if (!ShowFirstFrame()) return false;
    ConnectAtStart();
    return true;
}

bool CConsole::ShowFirstFrame() {
    platform::Rect client = host_.ClientRect();
    int cx = client.right > client.left ? client.right - client.left : platform::kClientWidth;
    int cy = client.bottom > client.top ? client.bottom - client.top : platform::kClientHeight;
    SetTitle(kTitle);
    commands_.SetStartMenuBar();

    if (!resources::RegisterFonts())
        host_.ShowMessage(platform::MessageKind::kInformation, "Font not found!!", "Error");
    // Pictures are installed once per process; a second console (tests) reuses them.
    static const bool painted = (resources::InstallAllPictures(), true);
    (void)painted;
    // The pages are built, laid out and given their first state unseen, then composed and
    // presented once, as the first frame.
    SetPaintEnabled(false);
    stack_.Create(*this, cx, cy);
    SwitchView(mainPage_->SelectedView());
    if (!splashSkipped_) about_->ShowFor(kSplashMs);
    // The status glass is not left empty before the first link: it says what the Link switch does.
    StatusText(CMainPage::kTagLink);
    SetPaintEnabled(true);
    RepaintRect({0, 0, cx, cy});
    return true;
}

void CConsole::ConnectAtStart() {
    if (!line_.OpenSerialPort()) line_.RunConfiguration();
    if (line_.settings().autoConnect && !autoLinkSuppressed_) mainPage_->LinkSwitch().SetValue(1);
}

// ---- Painting and pages ---------------------------------------------------------------------

void CConsole::RepaintRect(const gfx::Rect& r) { stack_.Repaint(r); }

void CConsole::OnPaint(const platform::Rect& a) { stack_.Paint({a.left, a.top, a.right, a.bottom}); }

void CConsole::RepaintMain() { RepaintRect(mainPage_->GetRect()); }

bool CConsole::AddPage(CPanel* page) { return stack_.Add(page); }

bool CConsole::RemovePage(CPanel* page) { return stack_.Remove(page); }

void CConsole::ResortPage(CPanel* page) { stack_.Resort(page); }

void CConsole::SetFocusControl(CWidget* control) { stack_.SetFocus(control); }

void CConsole::OnSize(int width, int height) {
    if (width > 0 && height > 0) stack_.Resize(width, height);
}

// Under the About panel nothing but the panel takes input. During a link attempt the pages and
// the menus are out of reach too, except the Link switch and Tools, Link to Organ: whatever
// the organ does, the user can end the attempt.
void CConsole::ApplyInputState() {
    const bool about = about_->IsShown();
    const bool attempting = line_.attempting();
    mainPage_->SetUsableWhileDisabled(!about && attempting ? &mainPage_->LinkSwitch() : nullptr);
    stack_.SetUserPagesEnabled(!about && !attempting);
    commands_.ApplyInputState(about, attempting);
}

void CConsole::SetLibraryWindowMaker(platform::LibraryWindowMaker* maker) {
    libraryBrowser_.SetWindowMaker(maker);
    commands_.UpdateFileCommands();
}

int CConsole::view() const { return mainPage_->SelectedView(); }

// Whatever a press edits until its release is one step.
// What the pointer holds after each of its events is what audition sounds.
void CConsole::OnLButtonDown(unsigned flags, int x, int y) {
    editCommands_.BeginGesture();
    choosingTestNote_ = (flags & platform::kMouseControl) != 0;
    stack_.LButtonDown(flags, x, y);
    audition_.FollowPointer();
}

void CConsole::OnLButtonUp(unsigned flags, int x, int y) {
    stack_.LButtonUp(flags, x, y);
    choosingTestNote_ = false;
    audition_.FollowPointer();
    editCommands_.EndGesture();
}

void CConsole::OnLButtonDblClk(unsigned flags, int x, int y) { stack_.LButtonDblClk(flags, x, y); }

void CConsole::OnRButtonDown(unsigned flags, int x, int y) { stack_.RButtonDown(flags, x, y); }

void CConsole::OnRButtonUp(unsigned flags, int x, int y) { stack_.RButtonUp(flags, x, y); }

void CConsole::OnMouseMove(unsigned flags, int x, int y) {
    stack_.MouseMove(flags, x, y);
    audition_.FollowPointer();
}

void CConsole::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (key == platform::kKeyNumpadAdd) {
        voiceEditor_.StepStopSelection(+1);
    } else if (key == platform::kKeyNumpadSubtract) {
        voiceEditor_.StepStopSelection(-1);
    } else {
        stack_.KeyDown(key, repeat, flags);
    }
}

void CConsole::OnChar(unsigned character, unsigned repeat, unsigned flags) { stack_.Char(character, repeat, flags); }

void CConsole::OnSystemCommand() {
    if (about_->IsShown()) about_->Hide();
}

void CConsole::OnClose() {
    audition_.Silence();
    line_.WriteSettings();
    ForgetOrgan();
}

// ---- Menus ----------------------------------------------------------------------------------

void CConsole::OnCommand(int command) { commands_.OnCommand(command); }

bool CConsole::IsCommandChecked(int command) { return commands_.IsCommandChecked(command); }

void CConsole::ReloadMenuBar(bool organFinishingEnabled) {
    commands_.ReloadMenuBar(organFinishingEnabled);
    ApplyInputState();
}

// ---- Dispatchers ----------------------------------------------------------------------------

void CConsole::OnChildChanged(int32_t tag) {
    if (tag == CAboutPanel::kPanelTag) {
        ApplyInputState();
        return;
    }
    if (std::ranges::find(kStatusOnChange, tag) != kStatusOnChange.end()) StatusText(tag);
}

void CConsole::OnChildHover(int32_t tag, unsigned, int, int) {
    StatusText(tag);
    HoverText(tag);
}

void CConsole::ChooseView(int view) {
    audition_.Silence();
    SwitchView(view);
}

void CConsole::LinkSwitched(bool on) {
    if (on) {
        // A link replaces the model: unsaved changes of a file go first, or the switch goes back
        // with the file's model kept.
        if (!fileCommands_.ConfirmDiscardChanges()) {
            UnlinkKeepingModel();
            return;
        }
        line_.StartAttempt();
    } else {
        const bool attempting = line_.EndLink();
        // Switching off ends an attempt as well (the time-out, a refusal and a hang-up all switch
        // off): the console is the user's again, and the window paints what it holds, which the
        // organ's description may have held back.
        if (attempting) {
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
        commands_.UpdateFileCommands();
    }
    StatusText(CMainPage::kTagLink);
}

// A knob whose value differs in a comparison offers the other value.
void CConsole::KnobRightClicked(VoiceField field, gfx::Point at) {
    if (!comparison_.OtherValue(field)) return;
    if (host_.TrackPopupMenu(resources::TakeOtherValueMenu(), at.x, at.y) == resources::cmd::kTakeOtherValue)
        comparison_.TakeOtherValue(field);
}

void CConsole::ImportVoice(int stopNumber) { fileCommands_.ImportVoice(stopNumber); }

void CConsole::ImportGroup() { fileCommands_.ImportGroup(); }

void CConsole::CommitSetting(const SetupParameter& setting, int value) {
    const OrganModel* organ = link_.organ();
    if (!organ) return;
    const auto known = organ->setup.find(setting);
    const int before = known != organ->setup.end() ? known->second : SetupValueLimits(setting).initial;
    session_.Apply(Edit{{SetupValueChange{setting, before, value}}});
}

// A key pressed with Ctrl chooses the test note instead of sounding.
void CConsole::OnNoteOn(int32_t, int note) {
    if (choosingTestNote_) {
        audition_.ChooseTestNote(note);
        mainPage_->SetStatus(resources::kTestNoteCaption, NoteName(audition_.testNote()));
        return;
    }
    if (link_.linked()) link_.SendNoteOn(note);
}

void CConsole::OnNoteOff(int32_t, int note) {
    if (choosingTestNote_ && note == audition_.testNote()) return;   // it never sounded
    if (link_.linked()) link_.SendNoteOff(note);
}

// ---- Link -----------------------------------------------------------------------------------

// The port has closed itself. The link ends as if the user had switched it off, and the user is
// told in the status line and in a notice; the next switch-on opens the port again.
void CConsole::PortDisconnected(const std::string& reason) {
    // A transfer ends with the line (the notice below says why), and a configuration read from
    // a file stays: it is the file's, not the organ's.
    audition_.Silence();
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

void CConsole::ShowLinkStatus(std::string_view caption, std::string_view value) {
    mainPage_->SetStatus(caption, value);
}

void CConsole::LinkRefused(std::string_view text) {
    host_.ShowMessage(platform::MessageKind::kWarning, text);
    SetLinkSwitch(0);
    EnablePagesAndMenus();
}

// The description is complete: the window shows what it held back while the organ described
// itself, the first voice, the organ's own menus.
void CConsole::Linked(std::string_view organ) {
    std::string title = kTitle;
    if (!organ.empty()) title += ":     " + std::string(organ);
    SetTitle(title);
    SetPaintEnabled(true);
    statusEnabled_ = true;
    RepaintMain();
    voiceEditor_.SelectFirstVoice();
    ReloadMenuBar(link_.organ() && link_.organ()->info.layoutIndex == 23);
    mainPage_->SetStatus("Link To Organ", "Successful!!!");
    EnablePagesAndMenus();
    comparison_.Refresh();
}

void CConsole::SetTitle(std::string_view title) {
    plainTitle_ = title;
    ShowTitle();
}

void CConsole::ForgetOrgan() { link_.ForgetOrgan(); }

void CConsole::OrganForgotten() {
    workFile_.Forget();
    // No step of the history refers to the model that follows.
    editCommands_.Clear();
    stopsMap_->ClearTabs();
    mainPage_->RemoveAllSectionSelectors();
    setup_.ClearControls();
    // The voice shown is gone with the organ: its curves must not stay behind the empty header.
    mainPage_->ClearVoiceViews();
    // The finishings belong to the organ that is gone.
    if (commands_.organFinishing()) ReloadMenuBar(false);
    commands_.UpdateFileCommands();
}

// While the organ describes itself, the window holds its painting and its status line until
// the description is complete; a configuration read from a file is shown at once.
void CConsole::SectionsKnown(int count, int layoutIndex) {
    for (int k = 0; k < count; ++k) mainPage_->AddSectionSelector(k);
    if (!link_.modelFromFile()) {
        SetPaintEnabled(false);
        statusEnabled_ = false;
    }
    stopsMap_->BuildFromLayout(layoutIndex);
    setup_.BuildFromLayout(layoutIndex);
    // The model's outputs decide the Param EDIT view's router picture and windchest modes.
    if (IsValidLayoutIndex(layoutIndex))
        paramEdit_.SetAntiphonalOutputs(GetModelLayout(layoutIndex).options.antiphonal());
}

void CConsole::SectionNamed(int index, std::string_view name) {
    if (CPopupSelector* sel = mainPage_->SectionSelector(index)) sel->SetText(name);
    stopsMap_->SetSectionHeaderText(index, std::string(name));
    // The Setup view titles its rows with the first four sections.
    setup_.SetSectionName(index, name);
}

void CConsole::VoiceDescribed(int section, VoiceEntry& voice) {
    const std::string name = FieldText(voice.name);
    // A record without a name is free: the section's voice list shows the named ones only.
    // Organ names are shown as they are: an "&" in one is no access key.
    if (!voice.isFree())
        if (CPopupSelector* sel = mainPage_->SectionSelector(section))
            sel->AppendItem(platform::MenuLiteral(VoiceMenuItemText(voice.stopNumber, name)));
    if (!SetStopTabText(voice.stopNumber, StopTabText(voice.stopNumber, name))) return;
    SetStopTabOn(voice.stopNumber, voice.active != 0);
    // The organ describing the voice of the selected tab again: its controls show the new record.
    if (!link_.modelFromFile() && IsStopTabSelected(voice.stopNumber)) SelectVoice(voice);
}

void CConsole::VoicesAskedAgain() {
    voiceEditor_.StoreVoice(voiceEditor_.selected());
    mainPage_->ClearSectionItems();
}

bool CConsole::SetStopTabText(int stopNumber, std::string_view text) {
    CTabButton* tab = stopsMap_->FindStopTab(stopNumber);
    // False when the model's map has no tab for this stop, so the caller can tell that nothing was
    // written.
    return tab && stopsMap_->SetStopTabText(tab, std::string(text));
}

bool CConsole::SetStopTabOn(int stopNumber, bool on) {
    CTabButton* tab = stopsMap_->FindStopTab(stopNumber);
    return tab && stopsMap_->SetStopTabOn(tab, on);
}

bool CConsole::IsStopTabSelected(int stopNumber) const {
    CTabButton* tab = stopsMap_->GetSelectedTab();
    // A tab's value is its stop number. With no tab selected the answer is false for every number.
    return tab && static_cast<int>(tab->GetValue()) == stopNumber;
}

// The organ's changes to its voices show where they concern the selected voice; a stop switch
// shows on its tab whichever voice it is.
void CConsole::VoiceValueChanged(const VoiceEntry& voice, VoiceField field, int value) {
    if (&voice == link_.selectedVoice()) voiceEditor_.ShowValue(field, value);
    comparison_.Refresh();
}

void CConsole::CurveChanged(const VoiceEntry& voice, CompCurve curve, int firstColumn, int count) {
    if (&voice == link_.selectedVoice()) voiceEditor_.ShowCompensation(curve, firstColumn, count);
    comparison_.Refresh();
}

void CConsole::StopSwitched(const VoiceEntry& voice, bool on) {
    SetStopTabOn(voice.stopNumber, on);
    if (&voice == link_.selectedVoice()) mainPage_->ActiveSwitch().SetValue(static_cast<float>(voice.active));
    comparison_.Refresh();
}

void CConsole::SetupValueChanged(const SetupParameter& setting, int value) {
    // Goes from the setting to its tag and from there to parameter and control. A setting that has
    // no control is ignored.
    int32_t tag = SetupTag(setting);
    auto param = FindSetupParam(tag);
    CControl* c = FindControl(tag);
    if (!param || !c) return;
    if (setting.message == SetupMessage::Antiphonal) {
        // The reported setting names its hardware group; the control offers that group only.
        ValueRange range = AntiphonalRange(value);
        // The limits are set before the value, so that the value meets the range of its own group
        // and not that of the group shown before.
        c->SetMin(static_cast<float>(range.min));
        c->SetMax(static_cast<float>(range.max));
    }
    // forcedOnReport picks SetValueForce over the ordinary SetValue. The cast to void gives both
    // arms of the conditional the same type.
    param->forcedOnReport ? c->SetValueForce(static_cast<float>(value)) : (void)c->SetValue(static_cast<float>(value));
}

void CConsole::SplitLineChanged(int n, std::string_view zoneRow) { paramEdit_.ShowSplitLine(n, zoneRow); }

void CConsole::VoiceMenuChanged() { voiceMenu_.Changed(); }

void CConsole::NotePlayed(bool manualKeyboard, int note, bool down) {
    // Both keyboards are brought to their common base, since the conditional needs one type for
    // its two arms.
    CKeyboard& kb = manualKeyboard ? static_cast<CKeyboard&>(mainPage_->ManualKeyboard())
                                   : static_cast<CKeyboard&>(mainPage_->PedalKeyboard());
    down ? kb.DrawKeyDown(static_cast<uint8_t>(note)) : kb.DrawKeyUp(static_cast<uint8_t>(note));
}

// ---- Selection ------------------------------------------------------------------------------

void CConsole::SelectSectionVoice(int section, int item) {
    // The status line speaks for the stop number, not for the selector, and only when the editor
    // accepted the choice.
    if (voiceEditor_.SelectSectionVoice(section, item)) StatusText(CMainPage::kTagStopNumber);
}

void CConsole::SelectVoice(VoiceEntry& voice) { voiceEditor_.SelectVoice(voice); }

// ---- What an undo or redo changed ------------------------------------------------------------

void CConsole::ShowVoiceChange(VoiceEntry& voice, int view) {
    if (voiceEditor_.selected() == &voice) {
        voiceEditor_.LoadVoice(&voice);
        voiceEditor_.ShowHeader(&voice);
    } else {
        voiceEditor_.ShowVoice(voice);
    }
    SetStopTabOn(voice.stopNumber, voice.active != 0);
    if (this->view() != view) mainPage_->ViewSelector().SetValue(static_cast<float>(view));
    StatusText(CMainPage::kTagStopNumber);
}

void CConsole::ShowSetupChange(const SetupParameter& setting, int value) {
    SetupValueChanged(setting, value);
    if (view() != CMainPage::kViewSetup) mainPage_->ViewSelector().SetValue(static_cast<float>(CMainPage::kViewSetup));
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
            } else if (const CControl* setting = setup_.GetControl(tag)) {
                // Only the controls the model has speak; the row labels name the sections.
                if (!setting->IsShown()) return;
                in.value = setting->GetValue();
                for (int row = 0; row < CSetupPage::kRows; ++row)
                    in.rowLabels[static_cast<size_t>(row)] = setup_.GetSectionName(row);
            } else if (const int i = CStopsMapPage::StopTabIndexOf(tag); i >= 0) {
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
    auto text = BuildStatusText(tag, in);
    if (!text) return;
    // A value that differs in a comparison: both, the window's and the other configuration's.
    const VoiceControl* control = FindVoiceControl(tag);
    const VoiceEntry* voice = link_.selectedVoice();
    if (control && control->field && voice)
        if (const std::optional<int> other = comparison_.OtherValue(*control->field))
            text = ComparedValueText(text->value, VoiceValueText(*control->field, VoiceFieldValue(*voice, *control->field)),
                                     VoiceValueText(*control->field, *other), comparison_.label());
    m.SetStatus(text->caption, text->value);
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
            stack_.SetPointerCursor(GraphToolCursor(g->Tool()));
            break;
        }
        default: return;
    }
    if (auto text = BuildHoverText(tag, in)) m.SetReadOut(*text);
}

}  // namespace harmovel
