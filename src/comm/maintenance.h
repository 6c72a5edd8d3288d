#pragma once
// The organ's maintenance commands: keeping and recalling organ finishings, storing the edited
// voices in the organ, erasing an area before a group of voices is loaded, capturing a remote
// register's ID, and changing, sorting and splitting the voices of the stop tabs.
//
// Each command is one request of the organ link. Store and erase wait for the organ's answer in
// the wait box, capture in the capture box; every such wait is bounded, and the box's own close
// is a failure, never a success. The results reach OnMessage from the link's handler for
// messages it does not handle itself. Nothing is sent unless an organ is linked; a command that
// cannot go out says why, through the screen.
#include <cstdint>
#include <optional>
#include <span>

#include "comm/maintenance_screen.h"
#include "comm/midi_input.h"
#include "comm/transfer_view.h"
#include "platform/host.h"

namespace harmovel {

class COrganLink;

enum class MaintenanceResult : uint8_t {
    kDone,       // sent; where the organ answers, it reported success
    kDeclined,   // the user answered No; nothing sent
    kNotLinked,  // nothing sent: no organ is linked (notice shown)
    kNoVoice,    // nothing sent: no voice is selected (notice shown)
    kInvalid,    // nothing sent: an argument outside its range, or nothing to do
    kBusy,       // nothing sent: a store or erase is still waiting for the organ
    kRefused,    // the organ reported failure (notice shown; for a capture the box says it)
    kNoAnswer,   // the organ did not answer in time (notice shown, or the capture box says it)
    kClosed,     // the user closed the box, or the link ended, before the organ answered
};

class CMaintenance {
  public:
    // Texts of the questions and notices.
    static constexpr char kStoreFinishingQuestion[] =
        "The current organ finishing will be stored to location:%d. \nDo you want to proceed? ";
    static constexpr char kRecallFinishingQuestion[] =
        "The current organ finishing will be recalled from location:%d. \nDo you want to proceed? ";
    static constexpr char kStoreFactoryQuestion[] =
        "The current organ finishing will be stored to the Factory Settings. \nAll organ finishings "
        "will be overwritten. \nDo you want to proceed? ";
    static constexpr char kRecallFactoryQuestion[] =
        "All organ finishings will be overwritten with the Factory Settings. \nDo you want to proceed? ";
    static constexpr char kStoreErrorText[] = "Error in storing to organ";
    static constexpr char kEraseErrorText[] = "Error in erasing organ.";
    static constexpr char kNotLinkedText[] =
        "The organ is not linked. \nPlease, switch the link on and retry. ";
    static constexpr char kNoVoiceText[] = "No voice is selected. \nPlease, select a voice and retry. ";
    static constexpr char kNoAnswerText[] =
        "The organ did not answer. \nPlease, check the RS-232 connection and retry. ";

    // How long each wait on the organ may last.
    struct Timeouts {
        int storeMs = 30000;
        int eraseMs = 30000;
        int captureMs = 60000;
    };

    static constexpr int kFinishingLocations = 4;  // locations 1..4
    static constexpr int kSplitModes = 15;         // modes 0..14, shown as "1".."15"

    // `host` serves timers and serial input while a box waits: the editor's platform host, or
    // anything else that keeps time and runs modal waits (the command-line tool's event loop).
    CMaintenance(COrganLink& link, MaintenanceScreen& screen, platform::Host& host);
    CMaintenance(COrganLink& link, MaintenanceScreen& screen, TransferHost& host);
    CMaintenance(const CMaintenance&) = delete;
    CMaintenance& operator=(const CMaintenance&) = delete;

    void SetTimeouts(const Timeouts& t) { timeouts_ = t; }
    const Timeouts& timeouts() const { return timeouts_; }

    // The organ's store, erase and capture results; true when `kind` is one of them (handled
    // or, when nothing waits for it, dropped).
    bool OnMessage(MessageKind kind, std::span<const uint8_t> msg);

    // Organ finishings, location 1..4: the question, and on Yes the request.
    MaintenanceResult storeFinishing(int location);
    MaintenanceResult recallFinishing(int location);
    MaintenanceResult storeFactorySettings();
    MaintenanceResult recallFactorySettings();

    // Stores the edited voices in the organ and waits for its result in the wait box.
    MaintenanceResult storeToOrgan();
    // Erases area g (0..127) and waits for the organ's result in the wait box. kDone only when
    // the organ reported success: a group upload stops on anything else. Every reason other than
    // the user's own close has been shown when this returns.
    MaintenanceResult eraseArea(int g);
    bool eraseOrgan(int g) { return eraseArea(g) == MaintenanceResult::kDone; }

    // The capture box for the selected voice, open until the user leaves it with EXIT. A
    // successful capture has the voices reported again.
    MaintenanceResult captureId();

    // Split mode k (0..14) for the selected voice; the voices are reported again.
    MaintenanceResult setSplitMode(int k);
    // The selected voice's stop takes item `item` of submenu `submenu` of the organ's voice menu;
    // the voices are reported again.
    MaintenanceResult changeVoice(int submenu, int item);
    // The voice of stop `chosenStop` moves onto the tab of stop `tabStop`; the tab it leaves
    // shows its button label again, and the voices are reported again.
    MaintenanceResult sortManually(int tabStop, int chosenStop);

    // A store or erase is waiting for the organ.
    bool waiting() const { return waiting_ != Op::kNone; }
    // A capture has been asked for in this run: its result is still taken.
    bool captureStarted() const { return captureStarted_; }

  private:
    enum class Op : uint8_t { kNone, kStore, kErase };
    enum class Answer : uint8_t { kNone, kSuccess, kFailure };

    MaintenanceResult RunFinishing(const char* question, int location, bool (COrganLink::*send)(int),
                                   int sendArgument);
    MaintenanceResult RunFactory(const char* question, bool (COrganLink::*send)());
    MaintenanceResult NeedLinked();
    MaintenanceResult NeedVoice();
    // Shows the wait box and waits for the answer to `op`, the user's close or the time-out.
    MaintenanceResult WaitForAnswer(Op op, MaintenanceScreen::Wait box, int timeoutMs, const char* errorText);

    COrganLink& link_;
    MaintenanceScreen& screen_;
    std::optional<HostTransferHost> platformHost_;  // the editor's host, seen as timers and modal runs
    TransferHost& host_;
    Timeouts timeouts_;

    Op waiting_ = Op::kNone;
    Answer answer_ = Answer::kNone;
    bool captureStarted_ = false;
    bool captureBoxOpen_ = false;
    bool captureAnswered_ = false;
    bool captureSucceeded_ = false;
};

}  // namespace harmovel
