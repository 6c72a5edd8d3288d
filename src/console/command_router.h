#pragma once
// CCommandRouter: the window's menu bar and what its commands do. It sets the bar (with the
// organ's finishings where the organ has them), greys what the window's input state puts out of
// reach, answers the check marks, and hands each command to the part that does it. A new menu
// command is an item in resources' MainMenu and one case in OnCommand.
#include "platform/dialogs.h"
#include "platform/host.h"

namespace harmovel {

class CPageStack;
class CLinkController;
class CFileCommands;
class CLibraryBrowser;
class CMaintenance;
class CComparison;
class CEditSession;
class CEditCommands;
class CAudition;
class CReportCommand;
class CMidiMonitor;

class CCommandRouter {
public:
    CCommandRouter(platform::Host& host, platform::DialogHost* dialogs, CPageStack& pages, CLinkController& line,
                   CEditSession& session, CEditCommands& edits, CFileCommands& files, CReportCommand& report,
                   CLibraryBrowser& library, CMaintenance& maintenance, CComparison& comparison,
                   CAudition& audition, CMidiMonitor& monitor);

    // The bar the window starts with.
    void SetStartMenuBar();
    void OnCommand(int command);
    bool IsCommandChecked(int command) const;
    // The bar again, with or without the organ's finishings; the input state is to follow.
    void ReloadMenuBar(bool organFinishingEnabled);
    bool organFinishing() const { return organFinishing_; }
    // Under the About panel the whole bar is greyed; during a link attempt everything but
    // Tools, Link to Organ, so that the user can end the attempt whatever the organ does.
    void ApplyInputState(bool aboutShown, bool attempting);
    // Save, Save As and the voicing report need an organ model; End Comparison a comparison;
    // Library... and Compare With, A Library Snapshot... the platform's window; Compare With,
    // The Organ Now a window that is not linked.
    void UpdateFileCommands();

    // Help, Organ Info: shows the organ's description; OK applies the notepad and the IDs as
    // one edit.
    void RunOrganInfo();

private:
    platform::Host& host_;
    platform::DialogHost* dialogs_;
    CPageStack& pages_;
    CLinkController& line_;
    CEditSession& session_;
    CEditCommands& edits_;
    CFileCommands& files_;
    CReportCommand& report_;
    CLibraryBrowser& library_;
    CMaintenance& maintenance_;
    CComparison& comparison_;
    CAudition& audition_;
    CMidiMonitor& monitor_;
    bool organFinishing_ = false;
};

}  // namespace harmovel
