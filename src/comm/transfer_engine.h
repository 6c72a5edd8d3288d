#pragma once
// The file transfer engine: File Dump uploads and downloads with their handshakes, raw SysEx
// uploads and configuration uploads. Transport-free: it sends through the link, hears the
// organ's File Dump and transfer messages through the link's handler for other messages, and
// keeps time with the host's timers.
//
// A File Dump moves as fast as the organ answers: each packet goes out when the previous one is
// acknowledged, and each received packet is answered at once. Every wait on the organ has a
// deadline (a WAIT or a progress report that advances starts it again), a refused or repeated
// packet is taken only a few times, the organ may ask to wait only so often, and the whole File
// Dump has an overall deadline from its size at the line rate and the waits it may take, so a
// transfer always ends: done, failed (with a message saying why) or closed by the user. A failed or closed File Dump is cancelled towards the organ (CANCEL, packet 0).
// Raw and configuration uploads keep the pace the organ absorbs without handshakes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/dump_source.h"
#include "comm/messages.h"
#include "comm/organ_link.h"
#include "comm/transfer_view.h"
#include "model/layouts.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel {

struct TransferLimits {
    int readyMs = 5000;         // organ request 7D until the ready report
    int answerMs = 5000;        // a handshake; the dump header and each packet of a download
    int firstPacketMs = 30000;  // the answer to the first packet: the organ erases its memory first
    int waitMs = 30000;         // after a WAIT from the organ
    int statusMs = 60000;       // after End of File, until the next status report (installing)
    int retries = 3;            // a refused or damaged message is tried again this often
    int maxWaits = 8;           // WAITs the organ may send in one File Dump
    // The pace of a configuration upload, which has no handshake: one tick of its table, as
    // often as the organ absorbs them (a voice every second tick). Tests may run it faster.
    int configTickMs = 600;
};

// The longest a File Dump of `bytes` may take with these limits: its packets and answers at the
// line rate (with room for a slow organ) and every WAIT allowed; an upload also the ready report,
// the erase before the first packet and the organ's installing reports.
int OverallDeadlineMs(const TransferLimits& limits, size_t bytes, bool upload);

// Pace of the uploads that have no handshake.
inline constexpr int kRawChunkBytes = 128;
inline constexpr int kRawTickMs = 300;
inline constexpr int kConfigSettleTicks = 4;  // after the setup, before the re-link

enum class DumpUploadStart : uint8_t {
    kAskReady,  // send organ request 7D and wait for the organ's ready report (dumps, firmware)
    kAtOnce,    // send the header at once (voice files)
};

// A manual sorting that puts the voice now on stop `chosen` onto stop `tab` (the voice there,
// if any, takes stop `chosen`).
struct StopMove {
    uint8_t tab = 0;
    uint8_t chosen = 0;
    bool operator==(const StopMove&) const = default;
};
// The manual sortings that give every voice of `sections` found in `organ` (by channel and ID)
// the stop the sections give it, in the order they are to be sent.
std::vector<StopMove> StopMovesFor(const OrganModel& organ, const std::vector<Section>& sections);

// A whole configuration as it goes to the organ: the sections with every voice record (its
// parameters and whether its stop is drawn), the options block its setup was built from and the
// values of its settings (the master delay switch too).
struct ConfigUpload {
    std::vector<Section> sections;
    LayoutOptions options{};
    SetupValueMap setup;
    // A curve or key range the configuration does not know (UnknownValuesOf) stays the organ's
    // own, unless this asks for it to be sent as it is (neutral, the whole compass).
    bool resetUnknown = false;
    // Its notepad and IDs go out with the setup; without it they are not sent.
    std::optional<OrganInfo> info;
    // Sent with the setup, before the settings.
    std::vector<StopMove> stopMoves;
};

class CTransferEngine {
  public:
    CTransferEngine(COrganLink& link, TransferHost& host, TransferView& view, TransferLimits limits = {});
    ~CTransferEngine();
    CTransferEngine(const CTransferEngine&) = delete;
    CTransferEngine& operator=(const CTransferEngine&) = delete;

    // Installs the engine as the link's handler for the messages it does not handle itself;
    // those that are not about transfers (store, erase and capture results) go on to `others`.
    // The engine takes the handler away again when it goes.
    void Attach(COrganLink::OtherHandler others = {});
    // One message from the link; true when it is a transfer message (taken even when no
    // transfer waits for it: then it is dropped).
    bool HandleMessage(MessageKind kind, ByteSpan msg);

    // ---- Running a transfer: each opens the progress box, waits in a modal run until the
    // transfer has ended and returns how it ended.
    // A File Dump upload reads its source packet by packet as the organ takes them; a source
    // that fails to read fails the transfer with its reason. Bytes given as they are are sent
    // from a copy of the engine's own.
    TransferResult RunDumpUpload(DumpSource& source, std::string_view type4, std::string_view name,
                                 DumpUploadStart start);
    TransferResult RunDumpUpload(ByteSpan data, std::string_view type4, std::string_view name, DumpUploadStart start);
    // Asks the organ for a File Dump of this type; the file is in receivedData() when done.
    TransferResult RunDumpDownload(std::string_view type4, std::string_view name = {});
    // The bytes as they are, kRawChunkBytes every kRawTickMs (a SYX firmware file; the caller
    // has checked that it is made of whole SysEx messages).
    TransferResult RunRawUpload(ByteSpan data);
    // One voice every second TransferLimits::configTickMs tick, then the setup, then TransferView::Relink.
    TransferResult RunConfigUpload(ConfigUpload config);

    // ---- The same without waiting, for owners that run their own loop: false when refused
    // (another transfer runs, or the file cannot be sent). End is seen through running(); a
    // source given stays with its owner, who keeps it until then.
    bool StartDumpUpload(DumpSource& source, std::string_view type4, std::string_view name, DumpUploadStart start);
    bool StartDumpUpload(ByteSpan data, std::string_view type4, std::string_view name, DumpUploadStart start);
    bool StartDumpDownload(std::string_view type4, std::string_view name = {});
    bool StartRawUpload(ByteSpan data);
    bool StartConfigUpload(ConfigUpload config);

    // The user closed the progress box: the transfer ends with kClosed; a File Dump is
    // cancelled towards the organ, a configuration upload stops without the re-link.
    void Cancel();
    bool running() const { return kind_ != Kind::kNone; }
    TransferResult result() const { return result_; }

    // The last download: the header's fields and the bytes received (complete when it is done).
    const std::string& receivedType() const { return receivedType_; }
    const std::string& receivedName() const { return receivedName_; }
    size_t receivedLength() const { return receivedLength_; }
    const Bytes& receivedData() const { return received_; }

    // Progress of the running or last transfer, in bytes.
    size_t bytesDone() const { return done_; }
    size_t bytesTotal() const { return total_; }
    // Raw and configuration uploads: milliseconds until they are done; -1 for File Dumps.
    int timeLeftMs() const;
    // The running or last configuration upload: named voices of which a curve or key range was
    // left to the organ, since the configuration does not know it.
    size_t voicesLeftToOrgan() const { return voicesLeftToOrgan_; }

    // For tests and benchmarks: how often a message was sent again after a NAK or damage.
    int retransmissions() const { return retransmissions_; }

  private:
    enum class Kind : uint8_t { kNone, kDumpUpload, kDumpDownload, kRaw, kConfig };
    enum class Phase : uint8_t {
        kIdle,
        kAwaitReady,      // upload: request 7D sent
        kAwaitHeaderAck,  // upload: header sent
        kAwaitPacketAck,  // upload: packet `packet_` sent
        kAwaitStatus,     // upload: End of File sent, the organ installs
        kAwaitHeader,     // download: request sent
        kReceiving,       // download: packet `packet_` is due
        kPaced,           // raw and configuration uploads
    };

    bool Begin(Kind kind, std::string_view title);
    void Finish(TransferResult result);
    void Fail(std::string_view text);
    void FailOrgan(int code);
    TransferResult Wait(bool started);
    void Send(const Bytes& message);
    void ArmDeadline(int ms);
    void StopDeadline();
    void OnDeadline();
    void ArmOverallDeadline(size_t bytes);
    bool TakeWait();
    void ShowSendingProgress();

    // File Dump upload.
    void SendHeader();
    void SendPacket();       // reads the next packet's bytes from the source and sends them
    void SendPacketAgain();  // the packet in flight, as it was read
    void SendEndOfFile();
    void OnReady();
    void OnUploadHandshake(const Handshake& h);
    void OnStatus(const TransferStatus& s);
    // File Dump download.
    void OnHeader(ByteSpan msg);
    void OnPacket(ByteSpan msg);
    void OnEndOfFile();
    // Paced uploads.
    void StartPaceTimer(int periodMs);
    void RawTick();
    void ConfigTick();
    bool SendVoice(const VoiceEntry& v);
    void SendSetup();

    struct ConfigCursor {
        int state = 0;
        size_t section = 0;
        size_t index = 0;
        int settle = 0;
    };
    enum class ConfigAction : uint8_t { kNone, kSendVoice, kSendSetup, kFinish };
    // One tick of the configuration upload's table: moves the cursor and says what to do.
    ConfigAction StepConfig(ConfigCursor& c) const;

    COrganLink& link_;
    bool attached_ = false;
    TransferHost& host_;
    TransferView& view_;
    TransferLimits limits_;

    Kind kind_ = Kind::kNone;
    Phase phase_ = Phase::kIdle;
    TransferResult result_ = TransferResult::kDone;
    platform::TimerId deadline_ = 0;
    platform::TimerId pace_ = 0;
    int deadlineMs_ = 0;
    platform::TimerId overall_ = 0;
    int overallMs_ = 0;
    int waits_ = 0;  // WAITs of this File Dump

    // Upload. A File Dump holds only the packet in flight; a raw upload holds its bytes.
    DumpSource* source_ = nullptr;
    std::unique_ptr<MemoryDumpSource> ownSource_;  // the copy of bytes given as they are
    std::array<uint8_t, kMaxPacketData> packetData_{};
    Bytes data_;
    std::string type_;
    std::string name_;
    size_t cursor_ = 0;   // start of the packet or chunk in flight
    size_t chunk_ = 0;    // its data bytes
    uint8_t packet_ = 0;  // number of the packet in flight (upload) or due (download)
    int tries_ = 0;       // consecutive refusals or damaged packets
    int retransmissions_ = 0;
    int shownPercent_ = -1;   // upload: the share of bytes acknowledged last shown
    int statusPercent_ = -1;  // upload: the organ's last progress report after End of File
    size_t done_ = 0;
    size_t total_ = 0;

    // Download.
    std::string receivedType_;
    std::string receivedName_;
    size_t receivedLength_ = 0;
    Bytes received_;
    bool havePrevious_ = false;
    int repeats_ = 0;  // the previous packet sent again in a row

    // Configuration upload.
    ConfigUpload config_;
    ConfigCursor configCursor_;
    int configVoices_ = 0;
    size_t voicesLeftToOrgan_ = 0;
};

}  // namespace harmovel
