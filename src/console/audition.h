#pragma once
// CAudition: hearing what is being voiced. While it is on (Settings, Audition, remembered in the
// settings) and the organ is linked, a press on a column of the level or pitch curve sounds that
// column's note on the selected voice's channel, the note moving with the pointer from column to
// column, and a held Param EDIT knob sounds the test note (middle C unless the user chose
// another with Ctrl on the on-screen keyboard). The link sounds one note at a time and ends it
// itself when the selection or the link ends; the window ends it on a release, a view switch,
// the loss of the focus and closing.
#include <optional>

#include "platform/host.h"

namespace harmovel {

class COrganLink;
class CMainPage;
class CParamEditPage;

class CAudition {
public:
    static constexpr int kMiddleC = 60;
    // The settings it keeps, in group "Settings".
    static constexpr char kEnabledKey[] = "Audition";
    static constexpr char kTestNoteKey[] = "AuditionTestNote";

    CAudition(platform::Host& host, COrganLink& link, CMainPage& main, CParamEditPage& paramEdit);

    bool enabled() const { return enabled_; }
    // Settings, Audition: on or off, stored at once; off ends a note that sounds.
    void Toggle();
    int testNote() const { return testNote_; }
    // The test note from now on, stored at once.
    void ChooseTestNote(int note);

    // After each pointer event: what is held now sounds, or nothing does.
    void FollowPointer();
    // Whatever sounds ends now (release, view switch, focus lost, closing).
    void Silence();

private:
    // The note what the pointer holds asks for, if any.
    std::optional<int> HeldNote() const;

    platform::Host& host_;
    COrganLink& link_;
    CMainPage& main_;
    CParamEditPage& paramEdit_;
    bool enabled_ = false;
    int testNote_ = kMiddleC;
};

}  // namespace harmovel
