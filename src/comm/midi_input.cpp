/*
 * Turns the incoming MIDI byte stream into whole messages and tells what kind each one is. The
 * assembler collects bytes in one reused buffer and calls a handler when a three-byte channel
 * message or a SysEx is complete. ClassifySysEx then picks a family by the manufacturer byte, and
 * the tables map the deciding byte to a MessageKind. Classification checks only the length it
 * needs to read those bytes, so field checks stay with the parsers.
 */
#include "comm/midi_input.h"

#include "comm/messages.h"

namespace harmovel {

namespace {

struct Route {
    uint8_t code;
    MessageKind kind;
};

// Organ reports, F0 M 2F 01 code.
constexpr Route kReports[] = {
    {kReportOrganCode, MessageKind::kOrganCode},
    {kReportModelText, MessageKind::kModelText},
    {kReportVersionText, MessageKind::kVersionText},
    {kReportSection, MessageKind::kSectionReport},
    {kReportVoice, MessageKind::kVoiceReport},
    {kReportVoiceMenu, MessageKind::kVoiceMenu},
    {kReportVoiceMenuItem, MessageKind::kVoiceMenuItem},
    {kReportReleaseText, MessageKind::kReleaseText},
    {kReportNotepadText, MessageKind::kNotepadText},
    {kReportCaptureResult, MessageKind::kCaptureResult},
    {kReportStoreResult, MessageKind::kStoreResult},
    {kReportEraseResult, MessageKind::kEraseResult},
    {kReportDumpReady, MessageKind::kDumpReady},
    {kReportTransferStatus, MessageKind::kTransferStatus},
    {kReportDescribed, MessageKind::kDescriptionComplete},
};

// Global setup reports, F0 M 2F command.
constexpr Route kGlobals[] = {
    {kGlobalExtOutVolume, MessageKind::kExtOutVolume},
    {kGlobalExtOutEqBand, MessageKind::kExtOutEqBand},
    {kGlobalExtOutDelay, MessageKind::kExtOutDelay},
    {kGlobalReverbType, MessageKind::kReverbType},
    {kGlobalIntAmpEqBand, MessageKind::kIntAmpEqBand},
    {kGlobalAntiphonal, MessageKind::kAntiphonal},
    {kGlobalSplitMode, MessageKind::kSplitMode},
    {kGlobalSplitSettings, MessageKind::kSplitSettings},
    {kGlobalSplitChannelMode, MessageKind::kSplitChannelMode},
    {kGlobalIds, MessageKind::kIds},
    {kGlobalSplitLine, MessageKind::kSplitLine},
};

// Universal handshakes, F0 7E dev kind.
constexpr Route kHandshakes[] = {
    {kHandshakeWait, MessageKind::kWait},
    {kHandshakeCancel, MessageKind::kCancel},
    {kHandshakeNak, MessageKind::kNak},
    {kHandshakeAck, MessageKind::kAck},
};

// A linear search where the first matching row wins. A code without a row yields kIgnored, so
// supporting a new report starts with a table row.
template <size_t N>
MessageKind Lookup(const Route (&table)[N], uint8_t code) {
    for (const auto& r : table) {
        if (r.code == code) return r.kind;
    }
    return MessageKind::kIgnored;
}

// The high half of byte 2 selects the message group and the low half the channel, so 23 is channel
// 3 while 2F is the global address. For example, F0 M 2F 01 05 goes through kReports to
// kVoiceReport.
MessageKind ClassifyOrgan(std::span<const uint8_t> msg) {
    if (msg.size() < 3) return MessageKind::kIgnored;
    uint8_t hi = msg[2] >> 4;
    uint8_t lo = msg[2] & 0x0F;
    if (hi == 0) return MessageKind::kStopOff;
    if (hi == 4) return MessageKind::kStopOn;
    // The stop kinds are decided above from byte 2 alone; everything below needs byte 3.
    if (hi != 2 || msg.size() < 4) return MessageKind::kIgnored;
    uint8_t b3 = msg[3];
    if (lo != 0x0F) {
        // 20 + ch carries both voice and section messages; the section codes tell them apart.
        return (b3 == 0x40 || b3 == 0x5A || b3 == 0x5C) ? MessageKind::kSectionMessage
                                                        : MessageKind::kVoiceMessage;
    }
    if (b3 == kReportCommand) return msg.size() < 5 ? MessageKind::kIgnored : Lookup(kReports, msg[4]);
    return Lookup(kGlobals, b3);
}

MessageKind ClassifyUniversal(std::span<const uint8_t> msg) {
    if (msg.size() < 4) return MessageKind::kIgnored;
    uint8_t b3 = msg[3];
    // End of file and the handshakes are known from byte 3 alone, so they are settled before the
    // five-byte check.
    if (b3 == kUniversalEof) return MessageKind::kDumpEof;
    if (b3 >= kHandshakeWait && b3 <= kHandshakeAck) return Lookup(kHandshakes, b3);
    if (msg.size() < 5) return MessageKind::kIgnored;
    uint8_t b4 = msg[4];
    if (b3 == kUniversalIdentity && b4 == kIdentityReplyCode) return MessageKind::kIdentityReply;
    if (b3 == kUniversalFileDump && b4 == kDumpHeaderCode) return MessageKind::kDumpHeader;
    if (b3 == kUniversalFileDump && b4 == kDumpPacketCode) return MessageKind::kDumpPacket;
    return MessageKind::kIgnored;
}

}  // namespace

void MidiAssembler::Feed(uint8_t b) {
    // Any status byte except F7 starts a new message and drops an unfinished one. F7 must be
    // appended instead, since it closes the SysEx being collected.
    if (b >= 0x80 && b != 0xF7) inputIndex_ = 0;
    inputBuffer_[inputIndex_] = b;
    ++inputIndex_;  // wraps at 256
    // After a wrap the message fills the whole buffer: hand over all 256 bytes, not none.
    size_t length = inputIndex_ == 0 ? inputBuffer_.size() : inputIndex_;
    // The span views the reused buffer, so a handler must copy whatever it needs after the next
    // byte is fed.
    std::span<const uint8_t> message(inputBuffer_.data(), length);
    if (inputBuffer_[0] < 0xF0 && inputIndex_ == 3 && onChannel_) onChannel_(message);
    if (b == 0xF7 && onSysEx_) onSysEx_(message);
}

void MidiAssembler::Feed(const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) Feed(data[i]);
}

bool IsGlobalSetupKind(MessageKind kind) {
    // Membership follows kGlobals, so a row added there also changes this answer.
    for (const auto& r : kGlobals)
        if (r.kind == kind) return true;
    return false;
}

MessageKind ClassifySysEx(std::span<const uint8_t> msg, uint8_t m) {
    if (msg.size() < 2) return MessageKind::kIgnored;
    if (msg[1] == m) return ClassifyOrgan(msg);
    if (msg[1] == kUniversalNonRealTime) return ClassifyUniversal(msg);
    return MessageKind::kIgnored;
}

}  // namespace harmovel
