#pragma once
// Undo and redo: the user's edits become steps of the history (named for the Edit menu), an
// undo or redo applies its edit through the session, and the screen shows what it changed.
// The window says where gestures begin and end and when the organ model is replaced.
#include "comm/edit_session.h"
#include "model/edit_history.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "platform/host.h"

namespace harmovel {

class COrganLink;

// What an undo or redo needs of the screen.
class EditScreen {
public:
    virtual ~EditScreen() = default;
    // The voice an undo changed: select it, show its record and switch to the view (a
    // CMainPage::View) that shows the change.
    virtual void ShowVoiceChange(VoiceEntry& voice, int view) = 0;
    // A setting an undo changed: its control takes the value, and the Setup view is shown.
    virtual void ShowSetupChange(const SetupParameter& setting, int value) = 0;
};

class CEditCommands : public EditObserver {
public:
    CEditCommands(platform::Host& host, COrganLink& link, CEditSession& session, EditScreen& screen);

    // ---- EditObserver
    void EditApplied(const Edit& edit, EditOrigin origin) override;

    // A press on the console starts a gesture, the release ends it.
    void BeginGesture() { history_.BeginGesture(); }
    void EndGesture();
    // Edit, Undo and Redo; false when there was nothing to take or the organ refused it.
    bool Undo();
    bool Redo();
    // The organ model was replaced (a new link, Open, a configuration upload's re-link).
    void Clear();
    // The menu items' texts and greying, after any change and after the menu bar is rebuilt.
    void UpdateMenu();

    const CEditHistory& history() const { return history_; }

private:
    bool Take(std::optional<Edit> edit, EditOrigin origin);
    void Show(const Edit& edit);

    platform::Host& host_;
    COrganLink& link_;
    CEditSession& session_;
    EditScreen& screen_;
    CEditHistory history_;
};

}  // namespace harmovel
