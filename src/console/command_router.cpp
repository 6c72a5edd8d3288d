/*
 * Menu command numbers become calls on the pages, the link, the session and the file, library and
 * maintenance objects, and the same state decides which commands are enabled or checked. The bar's
 * content and its enabling are set apart: the content comes from the resources, the enabling is
 * pushed to the host by ApplyInputState and UpdateFileCommands. Nothing here watches for changes,
 * so the enabling has to be pushed again whenever the link, the library or the comparison changes
 * state.
 */
#include "console/command_router.h"

#include <functional>
#include <vector>

#include "comm/maintenance.h"
#include "console/audition.h"
#include "console/comparison.h"
#include "console/edit_commands.h"
#include "console/file_commands.h"
#include "console/library_browser.h"
#include "console/link_controller.h"
#include "console/midi_monitor.h"
#include "console/page_stack.h"
#include "console/report_command.h"
#include "dialogs/organ_info_dialog.h"
#include "model/edit.h"
#include "model/format.h"
#include "resources/strings.h"
#include "views/about_panel.h"
#include "views/main_page.h"

namespace harmovel {

// `dialogs` may be null; RunOrganInfo then returns without showing anything.
CCommandRouter::CCommandRouter(platform::Host& host, platform::DialogHost* dialogs, CPageStack& pages,
                               CLinkController& line, CEditSession& session, CEditCommands& edits,
                               CFileCommands& files, CReportCommand& report, CLibraryBrowser& library,
                               CMaintenance& maintenance, CComparison& comparison, CAudition& audition,
                               CMidiMonitor& monitor)
    : host_(host),
      dialogs_(dialogs),
      pages_(pages),
      line_(line),
      session_(session),
      edits_(edits),
      files_(files),
      report_(report),
      library_(library),
      maintenance_(maintenance),
      comparison_(comparison),
      audition_(audition),
      monitor_(monitor) {}

void CCommandRouter::SetStartMenuBar() {
    host_.SetMenuBar(resources::MainMenu(false));
    UpdateFileCommands();
}

void CCommandRouter::ReloadMenuBar(bool organFinishingEnabled) {
    // Kept because ApplyInputState builds this bar again to find item positions.
    organFinishing_ = organFinishingEnabled;
    host_.SetMenuBar(resources::MainMenu(organFinishingEnabled));
}

// With the About screen shown the whole bar is off. During a link attempt the bar is off too,
// except for the top-level menu that holds the link command, in which that command alone stays
// usable. Otherwise everything is enabled first and then narrowed by the two updates at the end.
void CCommandRouter::ApplyInputState(bool aboutShown, bool attempting) {
    host_.EnableMenuBar(!aboutShown && !attempting);
    const platform::Menu bar = resources::MainMenu(organFinishing_);
    // The index doubles as the position given to EnableMenuBarItem, so this walk must go over the
    // same top-level items as the bar on screen.
    for (size_t i = 0; i < bar.items.size(); ++i) {
        std::vector<int> commands;
        bool holdsLink = false;
        // Calls itself for submenus, so commands at any depth end up in one flat list. The link
        // command is kept out of that list, which is why the loop below never disables it.
        std::function<void(const platform::MenuItem&)> collect = [&](const platform::MenuItem& item) {
            if (item.kind == platform::MenuItem::Kind::kCommand) {
                if (item.command == resources::cmd::kLinkToOrgan) holdsLink = true;
                else commands.push_back(item.command);
            }
            for (const auto& child : item.items) collect(child);
        };
        collect(bar.items[i]);
        if (!holdsLink) continue;
        const bool attempt = !aboutShown && attempting;
        if (attempt) host_.EnableMenuBarItem(static_cast<int>(i), true);
        // Runs outside an attempt as well, to lift the disabling an earlier attempt left behind.
        for (int c : commands) host_.EnableMenuCommand(c, !attempt);
    }
    // These two come last: the loop above may just have enabled commands that have conditions of
    // their own, and they disable those again.
    UpdateFileCommands();
    edits_.UpdateMenu();
}

void CCommandRouter::UpdateFileCommands() {
    for (int command : {resources::cmd::kSave, resources::cmd::kSaveAs, resources::cmd::kExportReport})
        host_.EnableMenuCommand(command, line_.link().hasOrgan());
    host_.EnableMenuCommand(resources::cmd::kLibrary, library_.available());
    host_.EnableMenuCommand(resources::cmd::kCompareWithSnapshot, library_.available());
    // While linked the window shows the organ as it is now.
    host_.EnableMenuCommand(resources::cmd::kCompareWithOrgan, !line_.link().linked());
    host_.EnableMenuCommand(resources::cmd::kEndComparison, comparison_.active());
}

// Without an organ the dialog still opens, on a null `info`, and its result is dropped. A model
// that came from a file is shown with an empty line name.
void CCommandRouter::RunOrganInfo() {
    COrganLink& link = line_.link();
    OrganInfo* info = link.organ() ? &link.organ()->info : nullptr;
    OrganInfoDialog dialog(info, link.modelFromFile() ? std::string() : link.lineName());
    if (!dialogs_ || !dialogs_->RunOrganInfoDialog(dialog) || !info) return;
    // What OK changes is one edit: the IDs, then the notepad, as the organ takes them.
    OrganInfo edited = *info;
    // The dialog writes into a copy, so `info` still holds the old values that each change records
    // beside the new ones. If only the notepad was altered, the edit holds a single NotepadChange;
    // if nothing is to be sent, an edit without changes goes to the session.
    const OrganInfoSends sends = dialog.Apply(edited);
    Edit edit;
    if (sends.sendIds)
        edit.changes.push_back(IdsChange{info->layoutId, info->machineId, edited.layoutId, edited.machineId});
    if (sends.sendNotepad) edit.changes.push_back(NotepadChange{FieldText(info->notepad), FieldText(edited.notepad)});
    session_.Apply(edit);
}

// The view commands set the main page's selector instead of switching pages here; IsCommandChecked
// reads the same selector, so check mark and selector agree.
void CCommandRouter::OnCommand(int command) {
    namespace c = resources::cmd;
    switch (command) {
        case c::kViewParamEdit: pages_.main().ViewSelector().SetValue(CMainPage::kViewParamEdit); return;
        case c::kViewLpEdit: pages_.main().ViewSelector().SetValue(CMainPage::kViewLpEdit); return;
        case c::kViewStopsMap: pages_.main().ViewSelector().SetValue(CMainPage::kViewStopsMap); return;
        case c::kViewSetup: pages_.main().ViewSelector().SetValue(CMainPage::kViewSetup); return;
        case c::kViewMidiMonitor: monitor_.Open(); return;
        case c::kLinkToOrgan: {
            CToggleButton& sw = pages_.main().LinkSwitch();
            // 0 becomes 1 and any other value becomes 0.
            sw.SetValue(sw.GetValue() == 0 ? 1 : 0);
            return;
        }
        case c::kStoreToOrgan:
            // The command acts as a click on the button and obeys the button's enabled state, so
            // the menu cannot store while the button is disabled.
            if (pages_.main().StoreButton().IsEnabled()) pages_.main().StoreButton().OnClick();
            return;
        case c::kAbout: pages_.about().ShowAboutScreen(); return;
        case c::kWeb:
            host_.OpenUrl(host_.GetSettingString("WebAddress", resources::kDefaultWebAddress));
            return;
        // Unsaved edits are saved or discarded first, as the window's close box does.
        case c::kExit:
            if (files_.ConfirmDiscardChanges()) host_.CloseWindow();
            return;
        // Not while the organ describes itself: the model is being replaced.
        case c::kUndo:
            if (!line_.attempting()) edits_.Undo();
            return;
        case c::kRedo:
            if (!line_.attempting()) edits_.Redo();
            return;
        case c::kConfiguration: line_.RunConfiguration(); return;
        case c::kAudition: audition_.Toggle(); return;
        case c::kOpen: files_.Open(); return;
        case c::kSave: files_.Save(); return;
        case c::kSaveAs: files_.SaveAs(); return;
        case c::kExport: files_.Export(); return;
        case c::kExportReport: report_.Export(); return;
        case c::kLibrary: library_.Show(); return;
        case c::kCompareWithSnapshot: library_.ShowSnapshotsToCompare(); return;
        case c::kCompareWithOrgan:
            comparison_.CompareWithOrgan();
            // Whether a comparison is now active is asked afresh, so End Comparison is right
            // however the call above ended.
            UpdateFileCommands();
            return;
        case c::kCompareWith:
            comparison_.CompareWithFile();
            UpdateFileCommands();
            return;
        case c::kEndComparison:
            comparison_.End();
            UpdateFileCommands();
            return;
        case c::kOrganInfo: RunOrganInfo(); return;
        case c::kUpdateFirmware: files_.UpdateFirmware(); return;
        case c::kFactoryStore: maintenance_.storeFactorySettings(); return;
        case c::kFactoryRecall: maintenance_.recallFactorySettings(); return;
        default:
            // Finishing commands are numbered in a row and locations count from 1:
            // kFinishingStore1 + 2 stores location 3. The upper bound is exclusive here, while the
            // dump ranges below include their last command. A number in none of the ranges does
            // nothing.
            if (command >= c::kFinishingStore1 && command < c::kFinishingStore1 + CMaintenance::kFinishingLocations) {
                maintenance_.storeFinishing(command - c::kFinishingStore1 + 1);
            } else if (command >= c::kFinishingRecall1 &&
                       command < c::kFinishingRecall1 + CMaintenance::kFinishingLocations) {
                maintenance_.recallFinishing(command - c::kFinishingRecall1 + 1);
            } else if (command >= c::kUploadAll && command <= c::kUploadMemory) {
                // The offset from the first command is the DumpArea value, so the upload commands
                // must stay consecutive and in the order of that enum; the download commands
                // follow the same rule.
                files_.UploadDump(static_cast<files::DumpArea>(command - c::kUploadAll));
            } else if (command >= c::kDownloadAll && command <= c::kDownloadMemory) {
                files_.DownloadDump(static_cast<files::DumpArea>(command - c::kDownloadAll));
            }
            return;
    }
}

// Answers from the live state at each call, so no check mark is stored that could go stale.
// Commands without an on/off state give false.
bool CCommandRouter::IsCommandChecked(int command) const {
    namespace c = resources::cmd;
    int v = static_cast<int>(pages_.main().ViewSelector().GetValue());
    switch (command) {
        case c::kViewParamEdit: return v == CMainPage::kViewParamEdit;
        case c::kViewLpEdit: return v == CMainPage::kViewLpEdit;
        case c::kViewStopsMap: return v == CMainPage::kViewStopsMap;
        case c::kViewSetup: return v == CMainPage::kViewSetup;
        case c::kViewMidiMonitor: return monitor_.listening();
        // Reads the switch, not the link, so the mark matches what the kLinkToOrgan command will
        // flip.
        case c::kLinkToOrgan: return static_cast<int>(pages_.main().LinkSwitch().GetValue()) != 0;
        case c::kAudition: return audition_.enabled();
        default: return false;
    }
}

}  // namespace harmovel
