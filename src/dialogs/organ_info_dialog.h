#pragma once
// The Organ Info dialog: what the linked organ told about itself, and the two things it keeps
// for the owner that can be edited here, the notepad and the MACHINE ID. Without an organ
// description every field is empty and OK only closes it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/records.h"

namespace harmovel {

// What the caller sends after an accepted dialog has been applied.
struct OrganInfoSends {
    bool sendIds = false;      // SendIds: layoutId and machineId
    bool sendNotepad = false;  // SendNotepad
};

class OrganInfoDialog {
  public:
    enum Field : uint8_t {
        kCode,
        kModel,
        kVersion,
        kLanguage,
        kSections,
        kRelease,
        kNotepad,
        kLayoutId,
        kMachineId,
        kFieldCount
    };

    static constexpr char kTitle[] = "  Organ Info";
    static constexpr char kOkText[] = "OK";
    static constexpr std::array<std::string_view, kFieldCount> kLabels = {
        "CODE:",    "MODEL:",   "VERSION:",   "LANGUAGE:",  "SECTIONS:",
        "RELEASE:", "NOTEPAD:", "LAYOUT ID:", "MACHINE ID:"};
    static constexpr char kMachineIdError[] = "A MACHINE ID number between 0 and 127 is required. ";

    // The notepad field keeps its terminating NUL, so the box takes no more than it can store.
    static constexpr int kNotepadMaxLength = static_cast<int>(sizeof(OrganInfo::notepad)) - 1;
    static constexpr int kIdMaxDigits = 3;
    static constexpr int kMaxMachineId = 127;
    static constexpr uint8_t kNoId = 255;
    static constexpr int kReleaseLines = 4;

    // `info` may be null: no organ described. `lineName` names a line that is no real organ's
    // (the demo organ); the MODEL field says so.
    explicit OrganInfoDialog(const OrganInfo* info, std::string_view lineName = {});

    bool hasOrgan() const { return hasOrgan_; }
    static std::string_view Label(Field field) { return kLabels[field]; }
    // The text of a field as the dialog shows it (empty for every field without an organ).
    const std::string& Text(Field field) const { return texts_[field]; }

    const std::string& notepad() const { return texts_[kNotepad]; }
    // Takes the box's text, cut to kNotepadMaxLength characters; false when it had to be cut.
    bool SetNotepad(std::string_view text);

    bool layoutIdEnabled() const { return false; }  // shown, never edited
    bool machineIdEnabled() const { return machineIdEnabled_; }
    const std::string& machineIdText() const { return texts_[kMachineId]; }
    // Takes the box's text as it is; Accept judges it. Ignored while the box is disabled.
    void SetMachineIdText(std::string_view text);

    // OK. False, with the message to show, when the MACHINE ID is not a number from 0 to 127
    // (an empty box reads as 0); the dialog then stays open and nothing is taken.
    bool Accept(std::string* message);
    bool accepted() const { return accepted_; }

    // After OK: writes the notepad and the MACHINE ID into `info` and says what to send.
    // Nothing is written or sent without an organ or without OK.
    OrganInfoSends Apply(OrganInfo& info) const;

  private:
    bool hasOrgan_ = false;
    bool machineIdEnabled_ = false;
    bool accepted_ = false;
    int machineId_ = kNoId;
    std::array<std::string, kFieldCount> texts_;
};

}  // namespace harmovel
