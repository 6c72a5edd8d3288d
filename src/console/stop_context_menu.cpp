/*
 * Turns a right click on a stop tab or a section header into a popup menu and carries out the
 * command picked from it. For a stop the tab is selected first, then a menu is built to suit the
 * voice's type, the raw command is decoded into a kind with its values, and a switch passes the
 * work to the views, the maintenance commands, the comparison or the window's imports. A section
 * header has a single command to test. The class holds references alone, so the objects passed in
 * must outlive it.
 */
#include "console/stop_context_menu.h"

#include "comm/maintenance.h"
#include "comm/organ_link.h"
#include "console/comparison.h"
#include "console/voice_editor.h"
#include "console/voice_menu_popup.h"
#include "resources/context_menus.h"
#include "views/main_page.h"
#include "views/stops_map_page.h"

namespace harmovel {

static_assert(resources::cmd::kVoiceChangeFirst == kVoiceMenuCommandBase,
              "the Change submenu raises the commands the link gives the organ's voice menu");

CStopContextMenu::CStopContextMenu(platform::Host& host, COrganLink& link, CStopsMapPage& stopsMap, CMainPage& main,
                                   CVoiceEditor& voiceEditor, CMaintenance& maintenance,
                                   CVoiceMenuPopup& voiceMenu, StopMenuActions& actions, CComparison& comparison)
    : host_(host),
      link_(link),
      stopsMap_(stopsMap),
      main_(main),
      voiceEditor_(voiceEditor),
      maintenance_(maintenance),
      voiceMenu_(voiceMenu),
      actions_(actions),
      comparison_(comparison) {}

void CStopContextMenu::OnStopTab(int index, int x, int y) {
    CTabButton* tab = stopsMap_.GetStopTab(index);
    const StopSlot* slot = stopsMap_.GetStopSlot(index);
    if (!tab || !slot || !tab->IsEnabled()) return;
    // Selection comes before the menu opens: the parameter views that a command may switch to show
    // whatever voice is loaded in the controls, so this stop's voice has to be loaded by then.
    voiceEditor_.SelectStopIndex(index);

    const int stop = static_cast<int>(tab->GetValue());
    OrganModel* organ = link_.organ();
    VoiceEntry* voice = organ ? organ->findByStop(stop) : nullptr;
    int section = voice ? organ->sectionIndexOf(*voice) : -1;
    // A stop without a voice in the model, or a console with no organ model yet, still gets the
    // section list that belongs to its slot.
    if (section < 0) section = slot->section;

    platform::Menu menu;
    int listLength = 0;
    if (voice && voice->voiceType != 0) {
        const platform::MenuItem change = platform::MenuItem::Submenu({}, voiceMenu_.menu().items);
        menu = resources::VoiceStopMenu(&change, link_.splitModeByStop(stop));
    } else {
        const CPopupSelector* selector = main_.SectionSelector(section);
        const platform::MenuItem* list = selector ? selector->GetPopup() : nullptr;
        // The decoder is told how many list items the menu offered; the count stays 0 for the
        // voice menu and where the section has no list.
        listLength = list ? static_cast<int>(list->items.size()) : 0;
        menu = resources::StopMenu(list);
    }
    if (comparison_.active()) resources::AddTakeStopDifferences(menu, comparison_.StopDiffers(stop));
    const gfx::Point at = tab->ClientPoint(x, y);
    const int command = host_.TrackPopupMenu(menu, at.x, at.y);

    using K = resources::StopMenuChoice::Kind;
    const resources::StopMenuChoice choice = resources::DecodeStopMenuCommand(command, listLength);
    switch (choice.kind) {
        case K::kNone: return;
        case K::kImportVoice: actions_.ImportVoice(stop); return;
        case K::kGroupImport: actions_.ImportGroup(); return;
        case K::kParamEdit: main_.ViewSelector().SetValue(CMainPage::kViewParamEdit); return;
        case K::kLpEdit: main_.ViewSelector().SetValue(CMainPage::kViewLpEdit); return;
        case K::kCaptureId: maintenance_.captureId(); return;
        case K::kSplitMode: maintenance_.setSplitMode(choice.value); return;
        case K::kChangeVoice: maintenance_.changeVoice(choice.value, choice.item); return;
        case K::kTakeStopDifferences: comparison_.TakeStopDifferences(stop); return;
        case K::kManualSorting: {
            // The list is the section's voice list; its items count from 1.
            if (!organ || section >= static_cast<int>(organ->sections.size())) return;
            const VoiceEntry* chosen = organ->sections[static_cast<size_t>(section)].listedVoice(choice.value - 1);
            if (!chosen) return;
            maintenance_.sortManually(stop, chosen->stopNumber);
            return;
        }
    }
}

void CStopContextMenu::OnSectionTab(int index, int x, int y) {
    CTabButton* tab = stopsMap_.GetSectionTab(index);
    const OrganModel* organ = link_.organ();
    // Without an organ model there is no layout to test, and the menu opens.
    if (!tab || !tab->IsEnabled() || (organ && organ->info.layoutIndex == 23)) return;
    const gfx::Point at = tab->ClientPoint(x, y);
    if (host_.TrackPopupMenu(resources::SectionMenu(), at.x, at.y) == resources::cmd::kGroupImport)
        actions_.ImportGroup();
}

}  // namespace harmovel
