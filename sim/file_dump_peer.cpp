/*
 * Runs the organ's half of two transfers, uploads in in_ and downloads in out_, as state machines
 * that OnMessage drives by message type. An upload passes through OnHeader, OnPacket and
 * OnEndOfFile and ends in status reports; a download starts in OnRequest and then moves one packet
 * per ACK through OnHandshake and SendOutgoing. Both directions share the queue scheduled_, filled
 * by Later, and the single repeating message in repeat_; delayed messages leave only when Tick
 * advances the clock. The settings in faults_ are consulted along the way and make the organ
 * misbehave on purpose.
 */
#include "sim/file_dump_peer.h"

#include <algorithm>

#include "sim/organ_messages.h"

namespace harmovel::sim {

namespace {

constexpr int kPacketNumbers = 128;
constexpr int kOwnRetries = 3;  // the organ gives up on a packet refused or damaged this often
constexpr uint8_t kProgressSteps[] = {25, 50, 75, 100};  // 100: installing
constexpr size_t kHeaderMinimum = 15;                     // F0 7E dev 07 01 src t1..t4 len0..len3 F7
constexpr uint8_t kStuckPercent = 50;                     // the progress an organ that never finishes reports
constexpr int kBlindAckMs = 2;                            // how fast an organ that stopped reading acknowledges

// Packet numbers are MIDI data bytes and have seven bits, so 127 is followed by 0.
uint8_t Next(uint8_t p) { return static_cast<uint8_t>((p + 1) % kPacketNumbers); }

}  // namespace

bool FileDumpPeer::OnMessage(const Bytes& msg) {
    if (msg.size() < 5 || msg[0] != kSysEx || msg[1] != kUniversalNonRealTime) return false;
    const uint8_t sub = msg[3];
    if (sub == kFileDump) {
        if (msg[4] == kDumpHeader) OnHeader(msg);
        else if (msg[4] == kDumpPacket) OnPacket(msg);
        else if (msg[4] == kDumpRequest) OnRequest(msg);
        // True even when the handler dropped the message as too short: it belonged to the File
        // Dump all the same.
        return true;
    }
    if (sub == kEndOfFile) {
        OnEndOfFile();
        return true;
    }
    // The four handshakes have consecutive codes, so the range test covers WAIT, CANCEL, NAK and
    // ACK. Six bytes are needed because the packet number stands before the closing F7.
    if (sub >= kWait && sub <= kAck && msg.size() >= 6) {
        OnHandshake(sub, msg[4]);
        return true;
    }
    return false;
}

void FileDumpPeer::OnPrepareRequest() {
    organ_.Transmit(OrganReport(organ_.ManufacturerId(), kReportDumpReady, {}));
}

// The acknowledgements start at the packet due and count on by themselves: with 5 expected they
// are 5, 6, 7 and so on, whatever the editor sends. Setting silent makes OnPacket and OnEndOfFile
// ignore the real upload meanwhile.
void FileDumpPeer::StopReading() {
    if (!in_.active) return;
    const uint8_t device = organ_.DeviceId();
    uint8_t number = in_.expected;
    in_.silent = true;
    Repeat(kBlindAckMs, [device, number]() mutable {
        const uint8_t n = number;
        number = Next(number);
        return HandshakeMessage(device, kAck, n);
    });
}

void FileDumpPeer::Repeat(int intervalMs, std::function<Bytes()> next) {
    repeat_.active = true;
    // At least 1 ms, or the catch-up loop in Tick would never get past now_.
    repeat_.intervalMs = std::max(1, intervalMs);
    repeat_.next = now_ + repeat_.intervalMs;
    repeat_.message = std::move(next);
}

void FileDumpPeer::Tick(int64_t nowMs) {
    now_ = std::max(now_, nowMs);
    while (!scheduled_.empty() && scheduled_.begin()->first <= now_) {
        // Taken out of the queue before it is sent, so the loop holds no reference into scheduled_
        // while Transmit runs.
        Bytes msg = std::move(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
        organ_.Transmit(std::move(msg));
    }
    // Every missed interval is made up: at 2 ms, a step of the clock from 0 to 6 sends three
    // messages.
    while (repeat_.active && repeat_.next <= now_) {
        repeat_.next += repeat_.intervalMs;
        organ_.Transmit(repeat_.message());
    }
}

int64_t FileDumpPeer::NextEventMs() const {
    int64_t next = scheduled_.empty() ? -1 : scheduled_.begin()->first;
    if (repeat_.active && (next < 0 || repeat_.next < next)) next = repeat_.next;
    return next;
}

void FileDumpPeer::Later(int delayMs, Bytes message) {
    // Nothing waits ahead of it and nothing to wait for: out at once, with or without a clock.
    if (delayMs <= 0 && scheduled_.empty()) {
        organ_.Transmit(std::move(message));
        return;
    }
    // After whatever is already waiting, so the organ's messages keep their order.
    const int64_t after = scheduled_.empty() ? now_ : std::max(now_, scheduled_.rbegin()->first);
    // A delay counts from the last waiting message, not from now. Messages due at the same time
    // keep their order, since a multimap inserts behind equal keys.
    scheduled_.emplace(after + std::max(0, delayMs), std::move(message));
}

void FileDumpPeer::Handshake(uint8_t kind, uint8_t packet) {
    if (kind == kNak) ++naksSent;
    Later(0, HandshakeMessage(organ_.DeviceId(), kind, packet));
}

// A cancel does not say which direction it means, so both stop, along with everything still
// waiting or repeating.
void FileDumpPeer::Abort() {
    in_.active = false;
    out_.active = false;
    scheduled_.clear();
    repeat_ = Repeating{};
}

// ---- Files from the editor ---------------------------------------------------------------------

void FileDumpPeer::OnHeader(const Bytes& msg) {
    if (msg.size() < kHeaderMinimum) return;
    // Answers left over from an earlier transfer must not be taken for answers to this one.
    scheduled_.clear();
    repeat_ = Repeating{};
    // A negative cancelAtPacket refuses the header itself; other values wait for that packet.
    if (faults_.cancelWithError >= 0 && faults_.cancelAtPacket < 0) {
        in_.active = false;
        Handshake(kCancel, static_cast<uint8_t>(faults_.cancelWithError));
        return;
    }
    in_ = Incoming{};
    in_.active = true;
    in_.type.assign(msg.begin() + 6, msg.begin() + 10);
    // Seven bits per byte, lowest first: 00 02 00 00 gives 2 << 7 = 256 bytes.
    for (int i = 0; i < 4; ++i) in_.length |= static_cast<size_t>(msg[10 + i]) << (7 * i);
    in_.name.assign(msg.begin() + 14, msg.end() - 1);
    Handshake(kAck, 0);
    if (faults_.completeEarly)
        Later(0, OrganReport(organ_.ManufacturerId(), kReportTransferStatus, {kStatusComplete, 0}));
}

void FileDumpPeer::OnPacket(const Bytes& msg) {
    if (!in_.active || in_.silent || msg.size() < 10) return;
    // index counts the packets taken and does not wrap at 128 as the packet number does, so faults
    // can name a place far into a long file.
    if (faults_.silentAfterPackets >= 0 && in_.index >= faults_.silentAfterPackets) {
        in_.silent = true;
        return;
    }
    const uint8_t number = msg[5];
    if (faults_.cancelWithError >= 0 && faults_.cancelAtPacket == in_.index) {
        in_.active = false;
        Handshake(kCancel, static_cast<uint8_t>(faults_.cancelWithError));
        return;
    }
    const size_t packed = size_t{msg[6]} + 1;
    uint8_t sum = 0;
    // The checksum is the XOR of everything between F0 and the checksum byte. The length test
    // beside it must also hold before unpacking, which relies on `packed` bytes being there.
    for (size_t i = 1; i + 2 < msg.size(); ++i) sum ^= msg[i];
    const bool intact = sum == msg[msg.size() - 2] && 7 + packed + 2 == msg.size();
    if (!intact) {
        // Three damaged arrivals in a row are refused; the fourth cancels the upload. An accepted
        // packet starts the count again.
        if (++in_.naks > kOwnRetries) {
            in_.active = false;
            Handshake(kCancel, kErrorRepeatedDamage);
            return;
        }
        Handshake(kNak, number);
        return;
    }
    if (number != in_.expected) {
        in_.active = false;
        Handshake(kCancel, kErrorPacketNumber);
        return;
    }
    // These refusals have their own count, so they never use up the organ's retries. With
    // nakPacket 2 and nakTimes 2, the third packet is taken on its third intact arrival.
    if (faults_.nak || (faults_.nakPacket == in_.index && in_.faultNaks < faults_.nakTimes)) {
        ++in_.faultNaks;
        Handshake(kNak, number);
        return;
    }
    Bytes data = UnpackDumpData(msg.data() + 7, packed);
    // Bytes beyond the announced length are dropped: with 130 announced and 112 held, only 18 more
    // are taken. A size error at the end of the file therefore means too few bytes.
    const size_t room = in_.length > in_.data.size() ? in_.length - in_.data.size() : 0;
    in_.data.insert(in_.data.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(room, data.size())));
    in_.expected = Next(number);
    in_.naks = 0;
    in_.faultNaks = 0;
    ++packetsReceived;
    if (faults_.waitEveryMs > 0) {
        // Busy for ever: the packet is never acknowledged.
        in_.silent = true;
        const Bytes wait = HandshakeMessage(organ_.DeviceId(), kWait, number);
        Handshake(kWait, number);
        Repeat(faults_.waitEveryMs, [wait] { return wait; });
        return;
    }
    if (faults_.waitAtPacket == in_.index && !in_.waited) {
        in_.waited = true;
        Handshake(kWait, number);
        ++in_.index;
        // The data is already stored, so the late ACK completes the packet without a resend.
        Later(faults_.waitMs, HandshakeMessage(organ_.DeviceId(), kAck, number));
        return;
    }
    ++in_.index;
    Handshake(kAck, number);
}

void FileDumpPeer::OnEndOfFile() {
    if (!in_.active || in_.silent) return;
    in_.active = false;
    ReceivedFile file{in_.type, in_.name, in_.data, 0};
    // A file of the wrong size never reaches Absorb. The statusError fault below replaces only a
    // success, after the organ has already absorbed the file.
    file.error = in_.data.size() != in_.length ? kErrorFileSize : organ_.Absorb(in_.type, in_.name, in_.data);
    if (file.error == 0 && faults_.statusError >= 0) file.error = faults_.statusError;
    filesReceived.push_back(file);
    ReportStatus(file.error);
}

void FileDumpPeer::ReportStatus(int error) {
    const uint8_t m = organ_.ManufacturerId();
    const int step = std::max(0, faults_.statusStepMs);
    if (error != 0) {
        Later(step, OrganReport(m, kReportTransferStatus, {kStatusError, static_cast<uint8_t>(error & 0x7F)}));
        return;
    }
    if (faults_.statusRepeatMs > 0) {
        const Bytes stuck = OrganReport(m, kReportTransferStatus, {kStatusProgress, kStuckPercent});
        Repeat(faults_.statusRepeatMs, [stuck] { return stuck; });
        return;
    }
    // Later chains the delays: with a step of 100 ms and an empty queue, progress goes out after
    // 100, 200, 300 and 400 ms and completion after 500.
    for (uint8_t percent : kProgressSteps) Later(step, OrganReport(m, kReportTransferStatus, {kStatusProgress, percent}));
    Later(step, OrganReport(m, kReportTransferStatus, {kStatusComplete, 0}));
}

// ---- Dumps to the editor ----------------------------------------------------------------------

void FileDumpPeer::OnRequest(const Bytes& msg) {
    if (msg.size() < 11) return;
    scheduled_.clear();
    repeat_ = Repeating{};
    const std::string type(msg.begin() + 6, msg.begin() + 10);
    // Reset before the type is looked up, so a refused request leaves no download active.
    out_ = Outgoing{};
    std::string name;
    if (!organ_.AreaImage(type, &out_.image, &name)) {
        Handshake(kCancel, kErrorFileType);
        return;
    }
    out_.active = true;
    Later(0, DumpHeaderMessage(organ_.DeviceId(), type, static_cast<uint32_t>(out_.image.size()), name));
}

size_t FileDumpPeer::PacketBytes() const {
    // Past the end of the image only an organ that goes on regardless sends anything: full packets.
    return out_.cursor < out_.image.size() ? std::min(kDumpPacketData, out_.image.size() - out_.cursor) : kDumpPacketData;
}

void FileDumpPeer::SendOutgoing() {
    // Checked before the faults below, so a fault set for a place past the last packet has no
    // effect unless pastLength is on. An empty image goes straight to End of File.
    if (out_.cursor >= out_.image.size() && !faults_.pastLength) {
        out_.active = false;
        ++dumpsSent;
        Later(0, EndOfFileMessage(organ_.DeviceId()));
        return;
    }
    if (faults_.silentAfterPackets >= 0 && out_.index >= faults_.silentAfterPackets) {
        out_.silent = true;
        return;
    }
    if (faults_.endAfterPackets >= 0 && out_.index >= faults_.endAfterPackets) {
        out_.active = false;
        Later(0, EndOfFileMessage(organ_.DeviceId()));
        return;
    }
    if (faults_.cancelWithError >= 0 && faults_.cancelAtPacket == out_.index) {
        out_.active = false;
        Handshake(kCancel, static_cast<uint8_t>(faults_.cancelWithError));
        return;
    }
    uint8_t number = static_cast<uint8_t>(out_.index % kPacketNumbers);
    // Only the number sent is shifted, 126 becoming 3. OnHandshake still expects the true one and
    // ignores an answer that echoes the shifted number.
    if (faults_.wrongNumberPacket == out_.index) number = static_cast<uint8_t>((number + 5) % kPacketNumbers);
    bool spoil = faults_.badChecksum;
    if (faults_.corruptPacket == out_.index && out_.corrupted < faults_.corruptTimes) {
        ++out_.corrupted;
        spoil = true;
    }
    const size_t n = PacketBytes();
    Bytes filler;
    // Clamped because the cursor can pass the end of the image under pastLength; filler then
    // supplies the data.
    const uint8_t* from = out_.image.data() + std::min(out_.cursor, out_.image.size());
    if (out_.cursor >= out_.image.size()) {
        filler.assign(n, static_cast<uint8_t>(out_.index & 0x7F));
        from = filler.data();
    }
    Bytes packet = DumpPacketMessage(organ_.DeviceId(), number, from, n, spoil);
    ++out_.sends;
    ++packetsSent;
    // Done once per download, so a resend of this packet goes out without another WAIT.
    if (faults_.waitAtPacket == out_.index && !out_.waited) {
        out_.waited = true;
        Handshake(kWait, number);
        Later(faults_.waitMs, std::move(packet));
        return;
    }
    Later(0, std::move(packet));
}

void FileDumpPeer::OnHandshake(uint8_t kind, uint8_t packet) {
    if (kind == kCancel) {
        ++cancelsReceived;
        Abort();
        return;
    }
    if (kind == kNak) ++naksReceived;
    if (!out_.active || out_.silent) return;
    // Until the header is acknowledged with number 0, no packet leaves and any other answer except
    // a cancel is ignored.
    if (!out_.headerAcked) {
        if (kind == kAck && packet == 0) {
            out_.headerAcked = true;
            if (faults_.waitEveryMs > 0) {
                const Bytes wait = HandshakeMessage(organ_.DeviceId(), kWait, 0);
                Repeat(faults_.waitEveryMs, [wait] { return wait; });
                return;
            }
            SendOutgoing();
        }
        return;
    }
    const uint8_t inFlight = static_cast<uint8_t>(out_.index % kPacketNumbers);
    if (packet != inFlight) return;
    // The index stays put, so each further ACK sends the same packet again and the download never
    // moves on.
    if (kind == kAck && faults_.repeatPacket == out_.index) {
        SendOutgoing();  // as if the answer had never come
    } else if (kind == kAck) {
        // The size must be taken before the cursor moves, so that it matches the packet just
        // acknowledged.
        out_.cursor += PacketBytes();
        ++out_.index;
        out_.sends = 0;
        SendOutgoing();
    } else if (kind == kNak) {
        // The first sending counts too: a NAK after the fourth sending, the third resend, cancels
        // the download.
        if (out_.sends > kOwnRetries) {
            out_.active = false;
            Handshake(kCancel, kErrorRepeatedDamage);
            return;
        }
        SendOutgoing();
    }
}

}  // namespace harmovel::sim
