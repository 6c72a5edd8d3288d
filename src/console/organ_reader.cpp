#include "console/organ_reader.h"

#include "comm/organ_link.h"
#include "comm/serial_port.h"
#include "console/link_controller.h"
#include "console/snapshot_keeper.h"
#include "dialogs/progress_dialog.h"
#include "model/format.h"
#include "model/layouts.h"

namespace harmovel {

namespace {

// Voices reported of those the sections announced: how far the description is.
struct Counts {
    int described = 0, announced = 0;
    bool operator==(const Counts&) const = default;
};
Counts VoiceCounts(const OrganModel* organ) {
    Counts c;
    if (!organ) return c;
    for (const Section& s : organ->sections) c.announced += s.entry.voiceCount;
    for (int n : organ->voiceCounters) c.described += n;
    return c;
}

}  // namespace

COrganReader::COrganReader(platform::Host& host, platform::DialogHost* dialogs, CLinkController& line,
                           CSnapshotKeeper& library)
    : host_(host), dialogs_(dialogs), line_(line), library_(library) {}

void COrganReader::OrganAnnounced() {
    // Heard only while no read is wanted, and a read is wanted for as long as it runs.
}

void COrganReader::LinkTimedOut() { timedOut_ = true; }

void COrganReader::Linked(std::string_view) { done_ = true; }

void COrganReader::LinkRefused(std::string_view text) {
    why_ = std::string(text);
    done_ = true;
}

COrganReader::Result COrganReader::Read() {
    CSerialPort& port = line_.port();
    if (!port.isOpen() && !line_.OpenSerialPort()) {
        if (port.DeviceName().empty()) return {std::nullopt, kNoPort};
        return {std::nullopt, FormatText(kPortWouldNotOpenFormat, port.DeviceName().c_str(), port.LastError().c_str())};
    }
    const COrganLink& windowLink = line_.link();
    COrganLink reader([&port](const uint8_t* p, size_t n) { return port.Write(p, n); }, windowLink.ManufacturerId());
    // One description, then the read ends: nothing is asked that nobody would read.
    reader.SetAsksForVoicesAgain(false);
    reader.SetObservers({.state = this});
    reader.SetRequester(*this, host_, CLinkController::kLinkTimeoutMs);
    reader.SetTap(windowLink.tap());
    reader.SetLineName(windowLink.lineName());
    done_ = timedOut_ = false;
    why_.clear();

    ProgressDialog box;
    box.SetTitle(kTitle);
    box.Begin();
    const bool shown = dialogs_ && dialogs_->ShowProgressDialog(box);
    line_.LendLine(&reader);
    reader.StartLink();
    Counts last;
    host_.RunModal([&] {
        if (done_ || timedOut_ || box.ended() || !port.isOpen()) return true;
        const Counts now = VoiceCounts(reader.organ());
        if (shown && now.announced > 0 && !(now == last)) {
            box.SetRange(0, now.announced);
            box.SetPosition(now.described);
            dialogs_->UpdateProgressDialog(box);
        }
        last = now;
        return false;
    });
    line_.LendLine(nullptr);
    reader.EndLink();
    if (shown) dialogs_->CloseProgressDialog();

    // A close of the box cancels, even where the organ's last report came with it.
    if (box.closedByUser()) return {std::nullopt, kCancelled};
    if (!why_.empty()) return {std::nullopt, why_};
    if (timedOut_) return {std::nullopt, reader.identityAnswered() ? kStoppedAnswering : kNoAnswer};
    if (!done_) return {std::nullopt, !port.isOpen() ? kPortDisconnectedText : kCutShort};
    OrganModel* organ = reader.organ();
    if (!organ || !organ->hasSectionTable || !IsValidLayoutIndex(organ->info.layoutIndex))
        return {std::nullopt, kNoConfiguration};
    // As after a link: what the organ cannot report, from the library where it knew it.
    if (library::Library* lib = library_.Library()) lib->Recall(*organ);
    files::ConfigurationFile config =
        files::ConfigurationOf(*organ, GetModelLayout(organ->info.layoutIndex).options, organ->setup);
    if (config.sections.empty()) return {std::nullopt, kNoConfiguration};
    return {std::move(config), {}};
}

}  // namespace harmovel
