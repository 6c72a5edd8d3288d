/*
 * Moves File Dumps in both directions, and raw bytes and voice configurations to the organ, one
 * transfer at a time. Begin claims the engine and resets the counters; Finish is the common exit
 * that stops the timers, stores the result and closes the progress view. A File Dump advances on
 * the organ's messages: HandleMessage checks kind_ and phase_, and the handler it picks sends the
 * next message and arms a deadline for the answer. Raw and configuration uploads expect no answers
 * and advance on a periodic timer instead. The Start functions return at once, while the Run
 * functions keep a modal loop going until the transfer has ended.
 */
#include "comm/transfer_engine.h"

#include <algorithm>

#include "comm/serial_port.h"
#include "comm/transfer_texts.h"
#include "model/format.h"
#include "model/setup_params.h"

namespace harmovel {

namespace tt = transfer_text;

namespace {

constexpr uint8_t kStatusComplete = 0;
constexpr uint8_t kStatusProgress = 1;
constexpr uint8_t kStatusError = 2;
// A progress report with this value is shown as installing, any other value as a percentage of the
// upload.
constexpr uint8_t kInstallingPercent = 100;
// Packet numbers run from 0 to 127 and then start at 0 again, so they fit a data byte.
constexpr int kPacketNumbers = 128;
constexpr int kMaxVoiceChannel = 14;  // 20 + F is the organ's global address
// At most 1 MiB is reserved on the word of a dump header; a longer file makes the buffer grow as
// its packets come in.
constexpr size_t kReserveAtMost = size_t{1} << 20;
// The cursor state that StepConfig no longer leaves; the loop in timeLeftMs ends on it.
constexpr int kConfigFinished = 6;
constexpr uint8_t kExternalOutputs = 12;
constexpr uint8_t kBands = 5;
constexpr int kSetupSections = kSetupSectionRows;  // the setup has rows for the first four sections

// The overall deadline of a File Dump: each packet on the line with its answer (a full packet is
// 137 bytes, the handshake 6), four times over for an organ slower than the line and 20 ms more
// a packet for its own work; the header and End of File; the installing reports the organ sends.
constexpr int64_t kPacketLineBytes = 9 + 128 + 6;
constexpr int64_t kFrameLineBytes = 64;
constexpr int64_t kLineFactor = 4;
constexpr int64_t kPacketWorkMs = 20;
constexpr int64_t kInstallReports = 5;
// A start bit, eight data bits and a stop bit, as kOrganLine has no parity.
constexpr int64_t kBitsPerByte = 10;

// Voice messages of a configuration upload after the two compensation blocks, by voice type.
constexpr char kFlueCodes[] = "v45DE3768:9";
// The order of the characters is the order of the messages. Each one must be a code
// VoiceFieldOfCode knows, because Sendable and SendVoice dereference its result.
constexpr char kOtherCodes[] = "v45D3768:9;>=<?";

// The type field is exactly four characters: "AB" gets two spaces, "ABCDE" becomes "ABCD".
std::string FourCharacters(std::string_view type) {
    std::string t(type.substr(0, 4));
    t.resize(4, ' ');
    return t;
}

// A data byte has its top bit clear, so 0 to 127 pass; a higher value would go out as a status
// byte.
bool IsData(int v) { return v >= 0 && v < 0x80; }

// Checks the whole record before SendVoice sends its first message, so a voice is never left half
// sent because of a bad value. Both code lists and the key range are checked whatever the voice
// type, so a bad value also blocks the record when it sits in a field this type does not send.
bool Sendable(VoiceEntry v) {
    if (v.channel > kMaxVoiceChannel || !IsData(v.voiceIdHigh) || !IsData(v.voiceIdLow)) return false;
    for (int c = 0; c < kCompColumns; ++c)
        if (!IsData(v.levelComp[c]) || !IsData(v.pitchComp[c])) return false;
    for (const char* codes : {kFlueCodes, kOtherCodes})
        for (const char* c = codes; *c; ++c)
            if (!IsData(VoiceFieldRef(v, *VoiceFieldOfCode(static_cast<uint8_t>(*c))))) return false;
    return IsData(v.keyRangeLow) && IsData(v.keyRangeUp);
}

}  // namespace

// Adds up the worst case for a whole File Dump. With 128 bytes a packet, 1280 bytes make 10
// packets: (10 * 143 + 64) * 10 * 1000 / 115200 is 129 ms on the line, four times that is 516 ms,
// and 10 * 20 ms of work makes 716 ms before the waiting times from the limits are added.
int OverallDeadlineMs(const TransferLimits& l, size_t bytes, bool upload) {
    const auto packets = static_cast<int64_t>((bytes + kMaxPacketData - 1) / kMaxPacketData);
    const int64_t lineMs = (packets * kPacketLineBytes + kFrameLineBytes) * kBitsPerByte * 1000 / kOrganBaudRate;
    int64_t ms = kLineFactor * lineMs + packets * kPacketWorkMs + int64_t{l.answerMs} + int64_t{l.maxWaits} * l.waitMs;
    // An upload also waits for the ready message, the header's answer, the slower first packet and
    // the status reports after End of File.
    if (upload) ms += int64_t{l.readyMs} + l.answerMs + l.firstPacketMs + kInstallReports * l.statusMs;
    // The sum is kept in 64 bits and cut to what the timer's int can hold.
    return static_cast<int>(std::min<int64_t>(ms, INT32_MAX));
}

CTransferEngine::CTransferEngine(COrganLink& link, TransferHost& host, TransferView& view, TransferLimits limits)
    : link_(link), host_(host), view_(view), limits_(limits) {}

// The timer callbacks and the link's handler all hold this, so they must go before the object
// does. The attached_ check keeps an engine that was never attached from removing somebody else's
// handler. Unlike Finish, this sends no cancel and leaves the view alone.
CTransferEngine::~CTransferEngine() {
    StopDeadline();
    if (overall_) host_.StopTimer(overall_);
    if (pace_) host_.StopTimer(pace_);
    if (attached_) link_.SetOtherHandler({});
}

// The engine sees each message first; others gets only those HandleMessage returns false for.
void CTransferEngine::Attach(COrganLink::OtherHandler others) {
    attached_ = true;
    link_.SetOtherHandler([this, others = std::move(others)](MessageKind kind, ByteSpan msg) {
        if (!HandleMessage(kind, msg) && others) others(kind, msg);
    });
}

// The result says whether the message kind belongs to transfers, not whether it was of use: a
// packet or handshake that comes at the wrong time is dropped here and still returns true, so the
// next handler does not see it.
bool CTransferEngine::HandleMessage(MessageKind kind, ByteSpan msg) {
    switch (kind) {
        case MessageKind::kDumpReady:
            if (kind_ == Kind::kDumpUpload && phase_ == Phase::kAwaitReady) OnReady();
            return true;
        case MessageKind::kTransferStatus:
            // Status reports are passed on even when nothing runs, because a completed
            // installation changes the organ's voices whoever started it.
            if (auto s = ParseTransferStatus(msg)) OnStatus(*s);
            return true;
        case MessageKind::kDumpHeader:
            if (kind_ == Kind::kDumpDownload && phase_ == Phase::kAwaitHeader) OnHeader(msg);
            return true;
        case MessageKind::kDumpPacket:
            if (kind_ == Kind::kDumpDownload && phase_ == Phase::kReceiving) OnPacket(msg);
            return true;
        case MessageKind::kDumpEof:
            // Taken in either phase of a download. Before a header has come, OnEndOfFile treats it
            // as a failure, since it wants kReceiving.
            if (kind_ == Kind::kDumpDownload && ParseDumpEof(msg)) OnEndOfFile();
            return true;
        case MessageKind::kWait:
        case MessageKind::kCancel:
        case MessageKind::kNak:
        case MessageKind::kAck: {
            auto h = ParseHandshake(msg);
            if (!h || !running()) return true;
            // CANCEL and WAIT are looked at before the packet number is compared, so they count
            // whatever number they carry. In a CANCEL that field is the organ's error code.
            if (h->kind == kHandshakeCancel && (kind_ == Kind::kDumpUpload || kind_ == Kind::kDumpDownload)) {
                FailOrgan(h->packet);
            } else if (h->kind == kHandshakeWait && (kind_ == Kind::kDumpUpload || kind_ == Kind::kDumpDownload)) {
                // The organ is busy: it gets the longer of a WAIT's time and what it had, a few times.
                if (TakeWait()) ArmDeadline(std::max(limits_.waitMs, deadlineMs_));
            } else if (kind_ == Kind::kDumpUpload) {
                // ACK and NAK matter to a File Dump upload only; in the other transfers they
                // change nothing.
                OnUploadHandshake(*h);
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- Common -----------------------------------------------------------------------------------

bool CTransferEngine::Begin(Kind kind, std::string_view title) {
    // One transfer at a time: a second start is refused before it can touch the counters or the
    // view of the first. The caller sets phase_ afterwards.
    if (running()) return false;
    kind_ = kind;
    result_ = TransferResult::kDone;
    tries_ = 0;
    retransmissions_ = 0;
    waits_ = 0;
    // -1 means that nothing was shown or reported yet, so a first value of 0 still counts as a
    // change.
    shownPercent_ = -1;
    statusPercent_ = -1;
    done_ = 0;
    total_ = 0;
    view_.OpenProgress(title);
    return true;
}

void CTransferEngine::Finish(TransferResult result) {
    // A transfer ends once: a later Cancel or deadline finds nothing running, and the first result
    // stands.
    if (!running()) return;
    const bool fileDump = kind_ == Kind::kDumpUpload || kind_ == Kind::kDumpDownload;
    StopDeadline();
    if (overall_) host_.StopTimer(overall_);
    overall_ = 0;
    if (pace_) host_.StopTimer(pace_);
    pace_ = 0;
    // The engine is idle before the cancel is sent and the view is told, so whatever these calls
    // lead to does not meet a half-ended transfer.
    kind_ = Kind::kNone;
    phase_ = Phase::kIdle;
    result_ = result;
    // The source is its owner's again (a file is closed by it); the engine's own copy goes.
    source_ = nullptr;
    ownSource_.reset();
    // Part of a file is not the file.
    if (fileDump && result != TransferResult::kDone) received_.clear();
    // The organ may still be waiting for the next packet or answer: tell it the transfer is over.
    if (fileDump && result != TransferResult::kDone) Send(BuildHandshake(kHandshakeCancel, 0));
    view_.CloseProgress(result);
}

// Finish comes first, so the timers are stopped, the organ is told and the progress view is closed
// by the time the error is shown. The text must not point into anything Finish releases.
void CTransferEngine::Fail(std::string_view text) {
    Finish(TransferResult::kFailed);
    view_.ShowTransferError(text);
}

void CTransferEngine::FailOrgan(int code) {
    Finish(TransferResult::kFailed);
    view_.ShowOrganError(code);
}

void CTransferEngine::Cancel() { Finish(TransferResult::kClosed); }

// Turns a started transfer into a blocking call. A refused start gives kFailed without entering
// the loop. If the loop ends while the transfer still runs, the transfer is cancelled and the
// result is kClosed; otherwise it would go on using a source whose owner has already got control
// back.
TransferResult CTransferEngine::Wait(bool started) {
    if (!started) return TransferResult::kFailed;
    if (!host_.RunModal([this] { return !running(); }) && running()) Cancel();
    return result_;
}

void CTransferEngine::Send(const Bytes& message) { link_.Send(message); }

// There is one answer deadline, and arming it replaces the one before. deadlineMs_ remembers its
// length for the error text and for a WAIT, which must not shorten it.
void CTransferEngine::ArmDeadline(int ms) {
    StopDeadline();
    deadlineMs_ = ms;
    deadline_ = host_.StartTimer(ms, platform::TimerKind::kOneShot, [this] {
        // The one-shot timer has fired, so its handle is forgotten before OnDeadline leads to
        // StopDeadline.
        deadline_ = 0;
        OnDeadline();
    });
}

void CTransferEngine::StopDeadline() {
    if (deadline_) host_.StopTimer(deadline_);
    deadline_ = 0;
}

// Limits the transfer as a whole. Answers and WAITs restart the other deadline but not this one,
// so an organ that keeps answering without getting anywhere is stopped too.
void CTransferEngine::ArmOverallDeadline(size_t bytes) {
    if (overall_) host_.StopTimer(overall_);
    overallMs_ = OverallDeadlineMs(limits_, bytes, kind_ == Kind::kDumpUpload);
    overall_ = host_.StartTimer(overallMs_, platform::TimerKind::kOneShot, [this] {
        overall_ = 0;
        if (running()) Fail(FormatText(tt::kTooLongFormat, (overallMs_ + 999) / 1000));
    });
}

// Counts the WAITs of the whole transfer; an ACK between them does not reset the count. With
// maxWaits at 3, the fourth WAIT fails the transfer.
bool CTransferEngine::TakeWait() {
    if (++waits_ <= limits_.maxWaits) return true;
    Fail(FormatText(tt::kTooManyWaitsFormat, waits_));
    return false;
}

void CTransferEngine::OnDeadline() {
    if (!running()) return;
    if (phase_ == Phase::kAwaitReady) {
        Fail(tt::kNotReady);
        return;
    }
    // Rounded up, so a deadline of 1500 ms is reported as 2 seconds and a short one never as 0.
    const int seconds = (deadlineMs_ + 999) / 1000;
    // An organ that keeps reporting the same progress has answered, but got no further.
    if (phase_ == Phase::kAwaitStatus && statusPercent_ >= 0) {
        Fail(FormatText(tt::kNoProgressFormat, seconds));
        return;
    }
    Fail(FormatText(tt::kNoAnswerFormat, seconds));
}

// Gives an exact figure for the timer-driven uploads, -1 for a running File Dump, whose pace is
// the organ's, and 0 when idle.
int CTransferEngine::timeLeftMs() const {
    if (kind_ == Kind::kRaw) {
        const size_t left = total_ - done_;
        const size_t chunks = (left + kRawChunkBytes - 1) / kRawChunkBytes;
        // One tick more than there are chunks, because RawTick finishes on the tick after the last
        // one: three chunks left make four ticks.
        return static_cast<int>((chunks + 1) * kRawTickMs);
    }
    if (kind_ == Kind::kConfig) {
        // Plays the remaining steps on a copy of the cursor with the same StepConfig that drives
        // the upload, so the estimate follows any change to the steps and the real cursor stays
        // where it is.
        ConfigCursor c = configCursor_;
        int ticks = 0;
        while (c.state != kConfigFinished) {
            StepConfig(c);
            ++ticks;
        }
        return ticks * limits_.configTickMs;
    }
    return running() ? -1 : 0;
}

// ---- File Dump upload -----------------------------------------------------------------------

bool CTransferEngine::StartDumpUpload(DumpSource& source, std::string_view type4, std::string_view name,
                                      DumpUploadStart start) {
    // Checked ahead of the size, so a busy engine refuses without an error message over the
    // running transfer.
    if (running()) return false;
    if (source.size() > kMaxDumpLength) {
        view_.ShowTransferError(FormatText(tt::kTooLargeFormat, source.size()));
        return false;
    }
    if (!Begin(Kind::kDumpUpload, tt::kWaitingTitle)) return false;
    // Only the pointer is kept: the source must live until Finish lets go of it.
    source_ = &source;
    type_ = FourCharacters(type4);
    name_ = std::string(name);
    total_ = source_->size();
    view_.SetProgressRange(0, 100);
    view_.SetProgressPosition(0);
    // Runs from the very start, so the time spent waiting for the ready message is part of it.
    ArmOverallDeadline(total_);
    if (start == DumpUploadStart::kAskReady) {
        phase_ = Phase::kAwaitReady;
        Send(BuildOrganRequest(link_.ManufacturerId(), kRequestPrepareDump));
        ArmDeadline(limits_.readyMs);
    } else {
        SendHeader();
    }
    return true;
}

// Uploads from a copy of its own, so the caller's bytes may go as soon as this returns.
bool CTransferEngine::StartDumpUpload(ByteSpan data, std::string_view type4, std::string_view name,
                                      DumpUploadStart start) {
    // Must come before ownSource_ is replaced: a running upload may still be reading the old one
    // through source_.
    if (running()) return false;
    ownSource_ = std::make_unique<MemoryDumpSource>(Bytes(data.begin(), data.end()));
    if (StartDumpUpload(*ownSource_, type4, name, start)) return true;
    ownSource_.reset();
    return false;
}

TransferResult CTransferEngine::RunDumpUpload(DumpSource& source, std::string_view type4, std::string_view name,
                                              DumpUploadStart start) {
    return Wait(StartDumpUpload(source, type4, name, start));
}

TransferResult CTransferEngine::RunDumpUpload(ByteSpan data, std::string_view type4, std::string_view name,
                                              DumpUploadStart start) {
    return Wait(StartDumpUpload(data, type4, name, start));
}

void CTransferEngine::OnReady() { SendHeader(); }

// Starts the file from its beginning, for the first header and for one repeated after a NAK.
// tries_ is left alone, so repeated headers add up towards the limit.
void CTransferEngine::SendHeader() {
    cursor_ = 0;
    packet_ = 0;
    phase_ = Phase::kAwaitHeaderAck;
    Send(BuildDumpHeader(type_, static_cast<uint32_t>(source_->size()), name_));
    ArmDeadline(limits_.answerMs);
}

// Reads the next chunk into packetData_ and sends it. It needs unsent bytes behind cursor_; at the
// end of the file OnUploadHandshake calls SendEndOfFile instead.
void CTransferEngine::SendPacket() {
    // The last packet is as short as the rest of the file: 300 bytes go as 128, 128 and 44.
    chunk_ = std::min(kMaxPacketData, source_->size() - cursor_);
    if (!source_->ReadAt(cursor_, std::span(packetData_.data(), chunk_))) {
        // The message is built before Fail runs, since Finish clears source_.
        Fail(FormatText(tt::kReadFailedFormat, source_->failure().c_str()));
        return;
    }
    SendPacketAgain();
}

// Sends what packetData_ holds under the same number, so a packet repeated after a NAK has the
// same bytes and the source is not read again.
void CTransferEngine::SendPacketAgain() {
    phase_ = Phase::kAwaitPacketAck;
    Send(BuildDumpPacket(packet_, packetData_.data(), chunk_));
    // The first packet has a time limit of its own, because the organ is still erasing when it
    // arrives.
    ArmDeadline(cursor_ == 0 ? limits_.firstPacketMs : limits_.answerMs);
}

void CTransferEngine::SendEndOfFile() {
    // The phase in which OnStatus accepts a completion; before it, the same report fails the
    // upload.
    phase_ = Phase::kAwaitStatus;
    statusPercent_ = -1;
    Send(BuildDumpEof());
    ArmDeadline(limits_.statusMs);
}

void CTransferEngine::OnUploadHandshake(const Handshake& h) {
    // Only an answer naming the message in flight counts: a stray or late one changes nothing.
    if (phase_ == Phase::kAwaitHeaderAck && h.packet == 0) {
        if (h.kind == kHandshakeAck) {
            tries_ = 0;
            view_.SetProgressTitle(tt::kErasingTitle);
            view_.SetStatus(FormatText(tt::kFileCaptionFormat, name_.c_str()), tt::kErasingValue);
            // An empty file has no packets: End of File follows the header's ACK directly.
            if (source_->size() == 0)
                SendEndOfFile();
            else
                SendPacket();
        } else if (h.kind == kHandshakeNak) {
            // With retries at 3, the header is sent again after each of three NAKs and the fourth
            // one fails the upload. An ACK sets tries_ back, so the limit applies to each message,
            // while retransmissions_ counts over the whole transfer.
            if (++tries_ > limits_.retries) {
                Fail(FormatText(tt::kRefusedFormat, tries_));
                return;
            }
            ++retransmissions_;
            SendHeader();
        }
    } else if (phase_ == Phase::kAwaitPacketAck && h.packet == packet_) {
        if (h.kind == kHandshakeAck) {
            tries_ = 0;
            // The cursor moves only when the packet is acknowledged; until then a NAK gets the
            // same chunk again.
            cursor_ += chunk_;
            done_ = cursor_;
            view_.SetProgressBytes(done_, total_);
            ShowSendingProgress();
            if (cursor_ >= source_->size()) {
                SendEndOfFile();
                return;
            }
            // After 127 comes 0, the same wrap OnPacket expects on the receiving side.
            packet_ = static_cast<uint8_t>((packet_ + 1) % kPacketNumbers);
            SendPacket();
        } else if (h.kind == kHandshakeNak) {
            if (++tries_ > limits_.retries) {
                Fail(FormatText(tt::kRefusedFormat, tries_));
                return;
            }
            ++retransmissions_;
            SendPacketAgain();
        }
    }
}

void CTransferEngine::ShowSendingProgress() {
    // The erase is over once the first packet is taken: from then on the bar is the share of
    // the bytes the organ has acknowledged.
    const int percent = total_ > 0 ? static_cast<int>(uint64_t{100} * done_ / total_) : 100;
    // Many packets share one whole percent: in a file of 1,280,000 bytes it takes 100 packets of
    // 128 bytes to move the bar, and the view is left alone in between.
    if (percent == shownPercent_) return;
    // True for the first packet only, so the title changes from erasing to sending once.
    if (shownPercent_ < 0) view_.SetProgressTitle(FormatText(tt::kSendingTitleFormat, name_.c_str()));
    shownPercent_ = percent;
    view_.SetProgressPosition(percent);
    view_.SetStatus(FormatText(tt::kFileCaptionFormat, name_.c_str()), FormatText(tt::kSendingValueFormat, percent));
}

// Handles reports at any time. Progress counts only during a File Dump upload, while a completion
// also leads to a new request for the voices when no upload of ours is running.
void CTransferEngine::OnStatus(const TransferStatus& s) {
    const bool showing = kind_ == Kind::kDumpUpload;
    const std::string caption = FormatText(tt::kFileCaptionFormat, name_.c_str());
    switch (s.status) {
        case kStatusProgress:
            if (!showing) return;
            if (s.value == kInstallingPercent) {
                view_.SetStatus(caption, tt::kInstallingValue);
                view_.SetProgressTitle(std::string(tt::kInstallingTitle) + name_ + tt::kInstallingTitleEnd);
            } else {
                view_.SetStatus(caption, FormatText(tt::kUploadingValueFormat, s.value));
                view_.SetProgressTitle(std::string(tt::kUploadingTitle) + name_);
            }
            view_.SetProgressPosition(s.value);
            // Installing may take long while the organ's progress advances; the same report
            // again does not give it more time.
            if (phase_ == Phase::kAwaitStatus && s.value > statusPercent_) {
                // Reports of 40, 40 and 41 restart the deadline at the first and the third.
                statusPercent_ = s.value;
                ArmDeadline(limits_.statusMs);
            }
            return;
        case kStatusComplete:
            if (showing && phase_ != Phase::kAwaitStatus) {
                // The organ cannot have the file before all of it was sent.
                view_.SetStatus(caption, tt::kErrorValue);
                Fail(tt::kCompleteEarly);
            } else if (showing) {
                view_.SetStatus(caption, FormatText(tt::kCompleteValueFormat));
                Finish(TransferResult::kDone);
            }
            // The organ's voices may have changed, whoever asked for it.
            link_.RequestVoicesAgain();
            return;
        case kStatusError:
            // Only a running transfer can have failed: a report unasked is nobody's, and a box
            // for each of an organ's repetitions would bury the window.
            if (!running()) return;
            // The report ends a File Dump upload only; during any other transfer the code is shown
            // and the transfer goes on.
            if (showing) {
                view_.SetStatus(caption, tt::kErrorValue);
                Finish(TransferResult::kFailed);
            }
            view_.ShowOrganError(s.value);
            return;
        default:
            return;
    }
}

// ---- File Dump download -----------------------------------------------------------------------

bool CTransferEngine::StartDumpDownload(std::string_view type4, std::string_view name) {
    if (!Begin(Kind::kDumpDownload, tt::kWaitingTitle)) return false;
    // Cleared only once Begin has accepted, so a refused start leaves the data of a running
    // download as it is.
    receivedType_.clear();
    receivedName_.clear();
    receivedLength_ = 0;
    received_.clear();
    view_.SetProgressRange(0, 100);
    view_.SetProgressPosition(0);
    phase_ = Phase::kAwaitHeader;
    Send(BuildDumpRequest(FourCharacters(type4), name));
    // The length is not known yet, so this is the only deadline until OnHeader arms the overall
    // one.
    ArmDeadline(limits_.answerMs);
    return true;
}

TransferResult CTransferEngine::RunDumpDownload(std::string_view type4, std::string_view name) {
    return Wait(StartDumpDownload(type4, name));
}

void CTransferEngine::OnHeader(ByteSpan msg) {
    auto h = ParseDumpHeader(msg);
    // A header that cannot be read is ignored without an answer; the deadline armed with the
    // request keeps running.
    if (!h) return;
    receivedType_ = h->type;
    receivedName_ = h->name;
    receivedLength_ = h->length;
    total_ = h->length;
    // The buffer grows with the data that really arrives, whatever length the header claims.
    received_.clear();
    received_.reserve(std::min(receivedLength_, kReserveAtMost));
    view_.SetProgressTitle(FormatText(tt::kDownloadingTitleFormat, receivedName_.c_str()));
    packet_ = 0;
    tries_ = 0;
    havePrevious_ = false;
    repeats_ = 0;
    phase_ = Phase::kReceiving;
    ArmOverallDeadline(receivedLength_);
    // The ACK with number 0 answers the header; packet 0 is expected next.
    Send(BuildHandshake(kHandshakeAck, 0));
    ArmDeadline(limits_.answerMs);
}

// Accepts the packets strictly in order and answers each one: ACK when it was stored or is a
// repeat, NAK when it is damaged. Any other packet number, or data past the announced length, ends
// the download, as there is no way to go back for a missing packet.
void CTransferEngine::OnPacket(ByteSpan msg) {
    auto p = ParseDumpPacket(msg);
    if (!p || !p->checksumOk) {
        // A packet too damaged to be parsed has no number, so the NAK names the one that was due.
        const uint8_t number = p ? p->packet : packet_;
        if (++tries_ > limits_.retries) {
            Fail(FormatText(tt::kDamagedFormat, tries_));
            return;
        }
        ++retransmissions_;
        Send(BuildHandshake(kHandshakeNak, number));
        ArmDeadline(limits_.answerMs);
        return;
    }
    if (p->packet != packet_) {
        // The organ sends the previous packet again when our answer to it got lost.
        const uint8_t previous = static_cast<uint8_t>((packet_ + kPacketNumbers - 1) % kPacketNumbers);
        // havePrevious_ matters at the start: with packet 0 due, the previous number works out as
        // 127, and a stray 127 would pass for a repeat although nothing has been received.
        if (havePrevious_ && p->packet == previous) {
            if (++repeats_ > limits_.retries) {
                // The text counts the first arrival as well: with retries at 3, the fourth repeat
                // fails and is reported as 5 times.
                Fail(FormatText(tt::kRepeatedFormat, p->packet, repeats_ + 1));
                return;
            }
            // Only the answer is repeated; the data is already in received_ and must not be added
            // twice.
            Send(BuildHandshake(kHandshakeAck, p->packet));
            ArmDeadline(limits_.answerMs);
            return;
        }
        Fail(FormatText(tt::kWrongPacketFormat, p->packet, packet_));
        return;
    }
    // All of the announced length is in: a further packet is not part of this file.
    if (received_.size() >= receivedLength_) {
        Fail(FormatText(tt::kPastLengthFormat, receivedLength_));
        return;
    }
    const size_t room = receivedLength_ - received_.size();
    // Bytes beyond the announced length are cut off: with 300 announced and 256 received, 44 of a
    // full third packet are kept.
    const size_t take = std::min(room, p->data.size());
    received_.insert(received_.end(), p->data.begin(), p->data.begin() + static_cast<std::ptrdiff_t>(take));
    done_ = received_.size();
    tries_ = 0;
    repeats_ = 0;
    havePrevious_ = true;
    packet_ = static_cast<uint8_t>((packet_ + 1) % kPacketNumbers);
    if (receivedLength_ > 0) view_.SetProgressPosition(static_cast<int>(uint64_t{100} * done_ / receivedLength_));
    view_.SetProgressBytes(done_, total_);
    // packet_ already names the next packet, so the ACK takes its number from the packet itself.
    Send(BuildHandshake(kHandshakeAck, p->packet));
    ArmDeadline(limits_.answerMs);
}

void CTransferEngine::OnEndOfFile() {
    // A file announced with length 0 is complete here without any packet.
    if (phase_ == Phase::kReceiving && received_.size() == receivedLength_) {
        view_.SetProgressPosition(100);
        Finish(TransferResult::kDone);
        return;
    }
    // A file that ends before its announced length is not the file: nothing of it is kept.
    const size_t got = received_.size(), expected = receivedLength_;
    received_.clear();
    Fail(FormatText(tt::kEndedEarlyFormat, got, expected));
}

// ---- Raw upload ---------------------------------------------------------------------------------

void CTransferEngine::StartPaceTimer(int periodMs) {
    // No message handler waits for this phase, so the timer alone carries the upload forward until
    // Finish stops it.
    phase_ = Phase::kPaced;
    pace_ = host_.StartTimer(periodMs, platform::TimerKind::kPeriodic,
                             [this] { kind_ == Kind::kRaw ? RawTick() : ConfigTick(); });
}

bool CTransferEngine::StartRawUpload(ByteSpan data) {
    if (!Begin(Kind::kRaw, tt::kRawUploadTitle)) return false;
    // The chunks go out long after this returns, hence the copy.
    data_.assign(data.begin(), data.end());
    total_ = data_.size();
    cursor_ = 0;
    view_.SetProgressRange(0, static_cast<int>(std::min<size_t>(total_, INT32_MAX)));
    view_.SetProgressPosition(0);
    StartPaceTimer(kRawTickMs);
    // The first chunk goes at once, not a tick later. With no data this call already finishes the
    // transfer as kDone, and the start still counts as a success.
    RawTick();
    return true;
}

TransferResult CTransferEngine::RunRawUpload(ByteSpan data) { return Wait(StartRawUpload(data)); }

// Sends one chunk a tick. Nothing is acknowledged, so the pace is all that keeps the organ from
// being overrun.
void CTransferEngine::RawTick() {
    if (cursor_ >= data_.size()) {
        // One tick after the last chunk, so the organ has had its time for that one too.
        Finish(TransferResult::kDone);
        return;
    }
    chunk_ = std::min<size_t>(kRawChunkBytes, data_.size() - cursor_);
    link_.SendRaw(ByteSpan(data_.data() + cursor_, chunk_));
    cursor_ += chunk_;
    done_ = cursor_;
    view_.SetProgressPosition(static_cast<int>(std::min<size_t>(done_, INT32_MAX)));
    view_.SetProgressBytes(done_, total_);
    // Comes after done_ is updated, since timeLeftMs works from it.
    view_.SetTimeLeft(timeLeftMs());
}

// ---- Configuration upload ---------------------------------------------------------------------

std::vector<StopMove> StopMovesFor(const OrganModel& organ, const std::vector<Section>& sections) {
    // Where each of the organ's voices stands now, and who stands on each stop, as the moves
    // sent so far leave them: a sorting swaps the two voices, or moves one onto a free stop.
    struct Placed {
        uint8_t channel, idHigh, idLow;
        int stop;
    };
    // Filled completely before the search below starts, so the pointers and iterators into it stay
    // valid while stops are exchanged.
    std::vector<Placed> placed;
    for (const Section& s : organ.sections)
        for (const VoiceEntry& v : s.voices)
            if (!v.isFree()) placed.push_back({v.channel, v.voiceIdHigh, v.voiceIdLow, v.stopNumber});
    auto onStop = [&placed](int stop) -> Placed* {
        for (Placed& p : placed)
            if (p.stop == stop) return &p;
        return nullptr;
    };
    std::vector<StopMove> moves;
    for (const Section& s : sections)
        for (const VoiceEntry& want : s.voices) {
            if (want.isFree()) continue;
            auto it = std::find_if(placed.begin(), placed.end(), [&want](const Placed& p) {
                return p.channel == want.channel && p.idHigh == want.voiceIdHigh && p.idLow == want.voiceIdLow;
            });
            // A voice the organ does not have cannot be moved, and one already in place needs no
            // move.
            if (it == placed.end() || it->stop == want.stopNumber) continue;
            const int from = it->stop;
            // The voice in the way must be looked up before this one takes the stop, or the search
            // could find this one. Example: A stands on stop 1 and B on 2, and they should change
            // places. The move for A is {2, 1} and puts B on 1 here, so B needs no move of its
            // own.
            if (Placed* there = onStop(want.stopNumber)) there->stop = from;
            it->stop = want.stopNumber;
            moves.push_back({want.stopNumber, static_cast<uint8_t>(from)});
        }
    return moves;
}

// Only prepares the upload: the first voice goes out on the first tick of the timer.
bool CTransferEngine::StartConfigUpload(ConfigUpload config) {
    if (!Begin(Kind::kConfig, tt::kConfigUploadTitle)) return false;
    config_ = std::move(config);
    configCursor_ = ConfigCursor{};
    configVoices_ = 0;
    voicesLeftToOrgan_ = 0;
    for (const Section& s : config_.sections)
        for (const VoiceEntry& v : s.voices) {
            // Counts the records that are not free, which are the ones StepConfig picks, so the
            // progress range matches the steps to come.
            configVoices_ += !v.isFree();
            // Counts the records with at least one value the configuration does not know; with
            // resetUnknown set it stays 0.
            voicesLeftToOrgan_ += !config_.resetUnknown && UnknownValuesOf(v).any();
        }
    total_ = static_cast<size_t>(configVoices_);
    view_.SetProgressRange(0, configVoices_);
    view_.SetProgressPosition(0);
    StartPaceTimer(limits_.configTickMs);
    view_.SetTimeLeft(timeLeftMs());
    return true;
}

TransferResult CTransferEngine::RunConfigUpload(ConfigUpload config) {
    return Wait(StartConfigUpload(std::move(config)));
}

void CTransferEngine::ConfigTick() {
    switch (StepConfig(configCursor_)) {
        case ConfigAction::kSendVoice:
            // StepConfig leaves the index one past the voice to send, hence the minus one.
            SendVoice(config_.sections[configCursor_.section].voices[configCursor_.index - 1]);
            // Counts the voice even when SendVoice declines the record, so the bar still reaches
            // its end.
            ++done_;
            view_.SetProgressPosition(static_cast<int>(done_));
            break;
        case ConfigAction::kSendSetup:
            SendSetup();
            break;
        case ConfigAction::kFinish:
            Finish(TransferResult::kDone);
            // Only an upload that ran to its end gets here; a cancelled one stops in Finish.
            view_.Relink();
            return;
        case ConfigAction::kNone:
            break;
    }
    view_.SetTimeLeft(timeLeftMs());
}

// Takes one step and says what to send, but changes nothing except the cursor it is given, so
// timeLeftMs can run it ahead. One section with a single voice takes 6 ticks plus
// kConfigSettleTicks: the voice, a pause, the end of the section, the end of the list, the setup,
// the settling ticks and the finish.
CTransferEngine::ConfigAction CTransferEngine::StepConfig(ConfigCursor& c) const {
    const auto& sections = config_.sections;
    switch (c.state) {
        case 0:
            c.section = 0;
            c.index = 0;
            c.state = 1;
            [[fallthrough]];
        case 1: {
            if (c.section >= sections.size()) {
                c.state = 3;
                return ConfigAction::kNone;
            }
            if (c.index >= sections[c.section].voices.size()) {
                ++c.section;
                c.index = 0;
                return ConfigAction::kNone;
            }
            // The next named record, here or in the sections after this one.
            size_t s = c.section, i = c.index;
            // Free records and empty sections are passed within one step, so they cost no ticks of
            // their own.
            while (s < sections.size() && (i >= sections[s].voices.size() || sections[s].voices[i].isFree())) {
                if (++i >= sections[s].voices.size()) {
                    ++s;
                    i = 0;
                }
            }
            if (s >= sections.size()) {
                c.state = 3;
                return ConfigAction::kNone;
            }
            c.section = s;
            c.index = i + 1;  // the cursor stands after the voice it sends
            c.state = 2;
            return ConfigAction::kSendVoice;
        }
        // An empty tick after each voice gives the organ two ticks for its group of messages.
        case 2:
            c.state = 1;
            return ConfigAction::kNone;
        case 3:
            c.settle = 0;
            c.state = 4;
            return ConfigAction::kSendSetup;
        case 4:
            // Holds the finish back for kConfigSettleTicks ticks after the setup was sent.
            if (++c.settle >= kConfigSettleTicks) c.state = 5;
            return ConfigAction::kNone;
        case 5:
            c.state = kConfigFinished;
            return ConfigAction::kFinish;
        default:
            return ConfigAction::kNone;
    }
}

// Sends everything about one voice in a burst within one tick: compensation blocks, parameters,
// key range, then the stop switch. False means that nothing was sent.
bool CTransferEngine::SendVoice(const VoiceEntry& v) {
    // A record that would put a status byte on the line, or address the whole organ, is not sent.
    if (v.isFree() || !Sendable(v)) return false;
    const uint8_t m = link_.ManufacturerId();
    // What the configuration does not know is the organ's own voicing: it stays, unless asked.
    const VoiceUnknowns unknown = config_.resetUnknown ? VoiceUnknowns{} : UnknownValuesOf(v);
    if (!unknown.pitchComp)
        Send(BuildCompBlock(m, v.channel, kCodePitchComp, v.voiceIdHigh, v.voiceIdLow, 0, kCompColumns, v.pitchComp));
    if (!unknown.levelComp)
        Send(BuildCompBlock(m, v.channel, kCodeLevelComp, v.voiceIdHigh, v.voiceIdLow, 0, kCompColumns, v.levelComp));
    // The field lookup works on a copy, so the configuration's own record stays untouched.
    VoiceEntry copy = v;
    // Voice type 0 gets 11 parameter messages, any other type 15.
    for (const char* c = v.voiceType == 0 ? kFlueCodes : kOtherCodes; *c; ++c) {
        const auto code = static_cast<uint8_t>(*c);
        Send(BuildVoiceParameter(m, v.channel, code, v.voiceIdHigh, v.voiceIdLow,
                                 VoiceFieldRef(copy, *VoiceFieldOfCode(code))));
    }
    if (HasKeyRange(v.voiceType) && !unknown.keyRange)
        Send(BuildKeyRange(m, v.channel, v.voiceIdHigh, v.voiceIdLow, v.keyRangeLow, v.keyRangeUp));
    Send(BuildStopSwitch(m, v.channel, v.voiceIdHigh, v.voiceIdLow, v.active != 0));
    return true;
}

// Sends all the settings in a single tick. The general ones always go; those of single outputs,
// sections and bands go only where the layout options have them.
void CTransferEngine::SendSetup() {
    const uint8_t m = link_.ManufacturerId();
    const LayoutOptions& o = config_.options;
    // The configuration's value of the setting, its initial value when the configuration has none.
    auto value = [this](SetupMessage message, int output, int band, int section) {
        const SetupParameter p{message, output, band, section};
        auto it = config_.setup.find(p);
        return it != config_.setup.end() ? it->second : SetupValueLimits(p).initial;
    };
    // A value outside 0 to 127 is left out without notice, and the rest of the setup still goes.
    auto send = [this](int v, auto build) {
        if (IsData(v)) Send(build(static_cast<uint8_t>(v)));
    };
    auto reverb = [&] { send(value(SetupMessage::ReverbType, 0, 0, 0), [m](uint8_t v) { return BuildReverbType(m, v); }); };
    auto antiphonal = [&] {
        send(value(SetupMessage::Antiphonal, 0, 0, 0), [m](uint8_t v) { return BuildAntiphonal(m, v); });
    };
    // k is the row in the configuration, counted from 0, while the message carries the section's
    // own number. Rows beyond the last section are skipped.
    auto section = [&](int k, SetupMessage message, uint8_t code) {
        if (k >= static_cast<int>(config_.sections.size())) return;
        const uint8_t number = config_.sections[static_cast<size_t>(k)].entry.number;
        send(value(message, 0, 0, k), [&](uint8_t v) { return BuildSectionParameter(m, number, code, v); });
    };

    // The order matters: StopMovesFor worked out each move on the positions the earlier ones leave
    // behind.
    for (const StopMove& move : config_.stopMoves)
        if (IsData(move.tab) && IsData(move.chosen)) Send(BuildManualSorting(m, 1, move.tab, move.chosen));
    if (config_.info) {
        Send(BuildNotepad(m, config_.info->notepad));
        Send(BuildIds(m, config_.info->layoutId, config_.info->machineId));
    }
    reverb();
    antiphonal();
    // Output 0 stands for all outputs together; the single ones count from 1 to 12.
    send(value(SetupMessage::ExtOutVolume, 0, 0, 0), [m](uint8_t v) { return BuildExtOutVolume(m, 0, v); });
    if (o.extOutAllDelay())
        send(value(SetupMessage::ExtOutDelay, 0, 0, 0), [m](uint8_t v) { return BuildExtOutDelay(m, 0, v); });
    for (uint8_t i = 1; i <= kExternalOutputs; ++i) {
        if (o.outputVolume(i))
            send(value(SetupMessage::ExtOutVolume, i, 0, 0), [m, i](uint8_t v) { return BuildExtOutVolume(m, i, v); });
        if (o.outputDelay(i))
            send(value(SetupMessage::ExtOutDelay, i, 0, 0), [m, i](uint8_t v) { return BuildExtOutDelay(m, i, v); });
        if (o.outputEqualizer(i))
            for (uint8_t b = 0; b < kBands; ++b)
                send(value(SetupMessage::ExtOutEqBand, i, b, 0),
                     [m, i, b](uint8_t v) { return BuildExtOutEqBand(m, i, b, v); });
    }
    // The options count sections from 1 and the rows count from 0, so row 0 asks for
    // tremulantDepth(1). The bands of the internal amplifier below work the same way.
    for (int k = 0; k < kSetupSections; ++k)
        if (o.tremulantDepth(k + 1)) section(k, SetupMessage::TremulantDepth, kCodeTremulantDepth);
    for (int k = 0; k < kSetupSections; ++k)
        if (o.tremulantSpeed(k + 1)) section(k, SetupMessage::TremulantSpeed, kCodeTremulantSpeed);
    for (int k = 0; k < kSetupSections; ++k)
        if (o.ranksDistance(k + 1)) section(k, SetupMessage::RanksDistance, kCodeRanksDistance);
    for (uint8_t b = 0; b < kBands; ++b)
        if (o.intAmpBand(b + 1))
            send(value(SetupMessage::IntAmpEqBand, 0, b, 0), [m, b](uint8_t v) { return BuildIntAmpEqBand(m, b, v); });
    // Reverb and antiphonal go a second time, after the other settings, when the layout has them.
    if (o.reverbType()) reverb();
    if (o.antiphonal()) antiphonal();
}

}  // namespace harmovel
