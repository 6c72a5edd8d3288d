#pragma once
// MIDI input: the assembler that turns the byte stream from the organ into messages, and the
// routing of SysEx messages by their leading bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace harmovel {

// Assembles bytes as they arrive. Every status byte except F7 restarts the buffer (so a
// real-time byte inside a SysEx message discards it); a channel message is complete with its
// third byte; every F7 completes a SysEx message, whatever the buffer starts with. Running
// status is not supported. The index counts modulo 256: longer messages wrap onto themselves.
class MidiAssembler {
  public:
    // Called with the assembled bytes, positions 0 .. inputIndex - 1; the span points into the
    // buffer and is valid during the call only.
    using Handler = std::function<void(std::span<const uint8_t>)>;

    MidiAssembler() = default;
    MidiAssembler(Handler onChannelMessage, Handler onSysEx)
        : onChannel_(std::move(onChannelMessage)), onSysEx_(std::move(onSysEx)) {}

    void SetChannelHandler(Handler h) { onChannel_ = std::move(h); }
    void SetSysExHandler(Handler h) { onSysEx_ = std::move(h); }

    void Feed(uint8_t b);
    void Feed(const uint8_t* data, size_t n);
    void Feed(std::span<const uint8_t> data) { Feed(data.data(), data.size()); }

    const std::array<uint8_t, 256>& inputBuffer() const { return inputBuffer_; }
    uint8_t inputIndex() const { return inputIndex_; }

  private:
    std::array<uint8_t, 256> inputBuffer_{};
    uint8_t inputIndex_ = 0;
    Handler onChannel_;
    Handler onSysEx_;
};

// Which handler a SysEx message goes to.
enum class MessageKind : uint8_t {
    kIgnored,
    // The organ's own messages (byte 1 = manufacturer).
    kStopOff,
    kStopOn,
    kVoiceMessage,
    kSectionMessage,       // address 20 + number with code 40, 5A or 5C
    kOrganCode,            // report 01
    kModelText,            // 02
    kVersionText,          // 03
    kSectionReport,        // 04
    kVoiceReport,          // 05
    kVoiceMenu,            // 06
    kVoiceMenuItem,        // 07
    kReleaseText,          // 10
    kNotepadText,          // 11
    kCaptureResult,        // 40
    kStoreResult,          // 50
    kEraseResult,          // 51
    kDumpReady,            // 7D
    kTransferStatus,       // 7E
    kDescriptionComplete,  // 7F
    kExtOutVolume,         // global 3A
    kExtOutEqBand,         // 3B
    kExtOutDelay,          // 3C
    kReverbType,           // 68
    kIntAmpEqBand,         // 75
    kAntiphonal,           // 7A
    kSplitMode,            // 53
    kSplitSettings,        // 54
    kSplitChannelMode,     // 55
    kIds,                  // 5F
    kSplitLine,            // 77
    // Universal Non-Real-Time (byte 1 = 7E; the device ID is not examined).
    kIdentityReply,
    kDumpHeader,
    kDumpPacket,
    kDumpEof,
    kWait,
    kCancel,
    kNak,
    kAck,
};

// The organ's global setup messages (F0 M 2F command: kExtOutVolume .. kSplitLine), the same
// both ways.
bool IsGlobalSetupKind(MessageKind kind);

// Routes by bytes 1 to 4 only (byte 0 and the length are the handlers' business); m is the
// manufacturer byte. Bytes missing from a short span select nothing.
MessageKind ClassifySysEx(std::span<const uint8_t> msg, uint8_t m);

}  // namespace harmovel
