#pragma once
// The context menus of the Stops MAP view. A right click on a stop tab selects the stop as a
// left press does and opens menu 223 for a voice of a type other than 0 (with the organ's voice
// menu under "Change" and the stop's split mode checked) or menu 201 otherwise (with the
// section's voice list under "Manual Sorting"); a right click on a section header opens menu
// 135, except on the console of layout 23. The chosen command is carried out here: the views
// are switched, the maintenance commands run; the imports are the window's.
#include "platform/host.h"

namespace harmovel {

class CComparison;
class CMaintenance;
class CMainPage;
class COrganLink;
class CStopsMapPage;
class CVoiceEditor;
class CVoiceMenuPopup;

// The menu items whose work lies elsewhere.
class StopMenuActions {
  public:
    virtual ~StopMenuActions() = default;
    // "Import...": a voice file for the stop with this number.
    virtual void ImportVoice(int stopNumber) = 0;
    // "Group...": a group of voices.
    virtual void ImportGroup() = 0;
};

class CStopContextMenu {
  public:
    // `voiceMenu` is the organ's voice menu as the window keeps it (one submenu per entry).
    CStopContextMenu(platform::Host& host, COrganLink& link, CStopsMapPage& stopsMap, CMainPage& main,
                     CVoiceEditor& voiceEditor, CMaintenance& maintenance, CVoiceMenuPopup& voiceMenu,
                     StopMenuActions& actions, CComparison& comparison);

    // Right button on stop tab `index` (tag 203 + index) or section header `index` (tag 187 +
    // index), at (x, y) in the tab's own coordinates.
    void OnStopTab(int index, int x, int y);
    void OnSectionTab(int index, int x, int y);

  private:
    platform::Host& host_;
    COrganLink& link_;
    CStopsMapPage& stopsMap_;
    CMainPage& main_;
    CVoiceEditor& voiceEditor_;
    CMaintenance& maintenance_;
    CVoiceMenuPopup& voiceMenu_;
    StopMenuActions& actions_;
    CComparison& comparison_;
};

}  // namespace harmovel
