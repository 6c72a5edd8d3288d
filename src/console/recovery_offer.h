#pragma once
// At start: the unsaved edits a run left in the recovery journal (it ended without saving or
// discarding them: a crash, a kill) are offered back. The user is asked; on Yes the file is
// opened as a file handed over is, and the edits are applied one by one through the same path
// as the user's own. A journal that is damaged, or whose file is gone or has changed on the
// disk since, is never applied: the user is told, and it is kept aside under another name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "model/edit.h"
#include "platform/host.h"
#include "model/time_text.h"

namespace harmovel {

class CRecoveryOffer {
  public:
    static constexpr char kAskRecoverFormat[] = "Recover unsaved changes to %s (%zu edit%s, %s)?";
    static constexpr const char* kTimeFormat = kMinuteFormat;  // strftime, local time
    static constexpr char kDamagedFormat[] =
        "The unsaved changes of an earlier session could not be read back (%s). Nothing of them was "
        "applied; they are kept in %s.";
    static constexpr char kChangedFormat[] =
        "%s has changed on the disk since the unsaved changes to it were made. They were not applied; "
        "they are kept in %s.";
    static constexpr char kMissingFormat[] =
        "%s cannot be read any more. The unsaved changes to it were not applied; they are kept in %s.";
    static constexpr char kLeftOutFormat[] =
        "%zu of the %zu unsaved changes to %s no longer fit the file and were left out.";
    static constexpr char kNotKeptFormat[] = "%s (it could not be moved)";
    // The names a journal is kept aside under (files::SetJournalAside), by what happened.
    static constexpr char kAsideDamaged[] = "damaged";
    static constexpr char kAsideChanged[] = "changed-file";
    static constexpr char kAsideMissing[] = "missing-file";
    static constexpr char kAsideDeclined[] = "declined";
    static constexpr char kAsideReplaying[] = "replaying";

    // What the offer does with the window's help.
    struct Actions {
        // Opens the configuration file as a file handed over is; false when it was not opened.
        std::function<bool(const std::string& path)> open;
        // Applies one edit as the user's own would be; false when it was refused.
        std::function<bool(const Edit& edit)> apply;
    };

    CRecoveryOffer(platform::Host& host, std::string journalPath) : host_(host), journalPath_(std::move(journalPath)) {}

    // Looks for a journal and deals with it as above; the number of edits applied.
    size_t Offer(const Actions& actions);

  private:
    std::string SetAside(const char* why);

    platform::Host& host_;
    std::string journalPath_;
};

}  // namespace harmovel
