#pragma once
// A read of the whole organ over the window's port, beside the window's own link: the organ
// describes itself to a link of the reader's (the same engine, the same bytes), which the
// port's input goes to until the read ends. The window's link and its model are left as they
// are. The read shows a progress box the user may close, which cancels it.
#include <optional>
#include <string>

#include "comm/link_observers.h"
#include "files/config_file.h"
#include "platform/dialogs.h"
#include "platform/host.h"

namespace harmovel {

class CLinkController;
class CSnapshotKeeper;

class COrganReader : public LinkRequester, public LinkStateObserver {
  public:
    static constexpr char kTitle[] = "  Reading the organ...";
    // Why a read gave nothing.
    static constexpr char kNoPort[] = "no port is chosen for the organ (Settings, Configuration...)";
    static constexpr char kPortWouldNotOpenFormat[] = "the port %s would not open (%s)";
    static constexpr char kNoAnswer[] = "the organ did not answer (is its RS-232 cable connected?)";
    static constexpr char kStoppedAnswering[] = "the organ stopped answering before its description was complete";
    static constexpr char kCancelled[] = "the read was cancelled";
    static constexpr char kCutShort[] = "the read was cut short";
    static constexpr char kNoConfiguration[] = "the organ described no configuration";

    // `dialogs` draws the progress box; without it the read runs unseen and only its time-out
    // ends it. `library` gives the curves and key ranges the organ cannot report, as a link does.
    COrganReader(platform::Host& host, platform::DialogHost* dialogs, CLinkController& line, CSnapshotKeeper& library);

    struct Result {
        std::optional<files::ConfigurationFile> config;
        std::string why;  // when there is none
    };
    // Reads the organ on the configured port; runs modally until it is read, fails or the user
    // cancels.
    Result Read();

    // ---- LinkRequester: the read is wanted until it ends.
    bool LinkWanted() const override { return true; }
    void OrganAnnounced() override;
    void LinkTimedOut() override;
    // ---- LinkStateObserver
    void Linked(std::string_view organ) override;
    void LinkRefused(std::string_view text) override;

  private:
    platform::Host& host_;
    platform::DialogHost* dialogs_;
    CLinkController& line_;
    CSnapshotKeeper& library_;
    bool done_ = false;
    bool timedOut_ = false;  // the organ said nothing for the link's time-out
    std::string why_;        // the organ refused
};

}  // namespace harmovel
