#pragma once
// The organ's message catalogue. Builders return the complete bytes of one outgoing message, so
// every message can be checked without a port; parsers take one whole received message
// (F0 .. F7, positions as the organ's layouts give them) and return its fields.
//
// Parsers refuse a message shorter than the layout they read, a text or block whose declared
// count runs past the message, and a message with a framing byte (80 hex or above) inside it:
// the input buffer is reused, so without these checks a handler would read bytes left over
// from earlier messages. Parsers check the bytes that tell the message apart (address, command,
// report code), but not the manufacturer byte: choosing the handler is ClassifySysEx's job.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/midi_input.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

// The organ's manufacturer byte is a configuration value; this is what the organs ship with.
constexpr uint8_t kDefaultManufacturerId = 0x7D;

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kUniversalNonRealTime = 0x7E;
constexpr uint8_t kGlobalAddress = 0x2F;

// Voice messages go to address 20 + channel, and 2F is the global address: a voice's channel
// is 0..E. Split modes run 0..14 (a mode is also a channel in split-channel mode).
constexpr uint8_t kMaxVoiceChannel = 0x0E;
constexpr uint8_t kMaxSplitMode = 14;

// Voice message codes beyond the one-value ones.
constexpr uint8_t kCodeKeyRange = 0x30;   // '0'
constexpr uint8_t kCodeLevelComp = 0x31;  // '1'
constexpr uint8_t kCodePitchComp = 0x32;  // '2'
// Section message codes: the settings of model/setup_params.h.
constexpr uint8_t kCodeRanksDistance = kSectionRanksDistance;
constexpr uint8_t kCodeTremulantSpeed = kSectionTremulantSpeed;
constexpr uint8_t kCodeTremulantDepth = kSectionTremulantDepth;
bool IsSectionCode(uint8_t code);

// The command byte after the global address: the editor's requests and the organ's reports.
constexpr uint8_t kRequestCommand = 0x00;
constexpr uint8_t kReportCommand = 0x01;

// Organ requests (command 00).
constexpr uint8_t kRequestDescribe = 0x00;
constexpr uint8_t kRequestVoices = 0x05;
constexpr uint8_t kRequestCaptureId = 0x40;
constexpr uint8_t kRequestStore = 0x50;
constexpr uint8_t kRequestErase = 0x51;
constexpr uint8_t kRequestPrepareDump = 0x7D;

// Organ reports (command 01), by the code after the command.
constexpr uint8_t kReportOrganCode = 0x01;
constexpr uint8_t kReportModelText = 0x02;
constexpr uint8_t kReportVersionText = 0x03;
constexpr uint8_t kReportSection = 0x04;
constexpr uint8_t kReportVoice = 0x05;
constexpr uint8_t kReportVoiceMenu = 0x06;
constexpr uint8_t kReportVoiceMenuItem = 0x07;
constexpr uint8_t kReportReleaseText = 0x10;
constexpr uint8_t kReportNotepadText = 0x11;  // the editor sends the notepad the same way
constexpr uint8_t kReportCaptureResult = 0x40;
constexpr uint8_t kReportStoreResult = 0x50;
constexpr uint8_t kReportEraseResult = 0x51;
constexpr uint8_t kReportDumpReady = 0x7D;
constexpr uint8_t kReportTransferStatus = 0x7E;
constexpr uint8_t kReportDescribed = 0x7F;

// Global commands (address 2F), the same both ways where the organ reports the setting too.
constexpr uint8_t kGlobalExtOutVolume = 0x3A;
constexpr uint8_t kGlobalExtOutEqBand = 0x3B;
constexpr uint8_t kGlobalExtOutDelay = 0x3C;
constexpr uint8_t kGlobalManualSorting = 0x50;
constexpr uint8_t kGlobalChangeVoice = 0x51;
constexpr uint8_t kGlobalSplitMode = 0x53;
constexpr uint8_t kGlobalSplitSettings = 0x54;
constexpr uint8_t kGlobalSplitChannelMode = 0x55;
constexpr uint8_t kGlobalIds = 0x5F;
constexpr uint8_t kGlobalReverbType = 0x68;
constexpr uint8_t kGlobalIntAmpEqBand = 0x75;
constexpr uint8_t kGlobalSplitLine = 0x77;
constexpr uint8_t kGlobalAntiphonal = 0x7A;
// Sent only: the organ's finishings and factory settings.
constexpr uint8_t kGlobalFinishingStore = 0x56;
constexpr uint8_t kGlobalFinishingRecall = 0x57;
constexpr uint8_t kGlobalFactoryStore = 0x58;
constexpr uint8_t kGlobalFactoryRecall = 0x59;

// Universal Non-Real-Time messages, bytes 3 and 4 after the device ID.
constexpr uint8_t kUniversalIdentity = 0x06;
constexpr uint8_t kIdentityRequestCode = 0x01;
constexpr uint8_t kIdentityReplyCode = 0x02;
constexpr uint8_t kUniversalFileDump = 0x07;
constexpr uint8_t kDumpHeaderCode = 0x01;
constexpr uint8_t kDumpPacketCode = 0x02;
constexpr uint8_t kDumpRequestCode = 0x03;
constexpr uint8_t kUniversalEof = 0x7B;

// Handshakes, byte 3 of the universal message.
constexpr uint8_t kHandshakeWait = 0x7C;
constexpr uint8_t kHandshakeCancel = 0x7D;
constexpr uint8_t kHandshakeNak = 0x7E;
constexpr uint8_t kHandshakeAck = 0x7F;

// File Dump limits.
constexpr size_t kMaxPacketData = 112;  // encodes to 128 bytes
constexpr size_t kMaxDumpName = 31;
constexpr uint32_t kMaxDumpLength = (1u << 28) - 1;  // what the header's four 7-bit groups hold

// The record field a one-value voice code stands for (none for 30..32 and unknown codes).
std::optional<VoiceField> VoiceFieldOfCode(uint8_t code);
// The one-value code that carries a field (0 for the key range fields, which travel as code 30).
uint8_t VoiceCodeOfField(VoiceField field);

// 7-in-8 packing of File Dump data: groups of up to 7 bytes, each preceded by a byte holding
// their top bits (bit 6 for the first byte of the group).
Bytes Pack7in8(const uint8_t* data, size_t n);
Bytes Unpack7in8(const uint8_t* encoded, size_t n);
// Exclusive OR of the bytes given (a data packet's bytes 1 .. last encoded data byte).
uint8_t DumpChecksum(const uint8_t* bytes, size_t n);

// A message the organ can take: F0, data bytes only (below 80 hex), F7; or a note-on or
// note-off of three bytes. Nothing else is ever written to the line.
bool IsWellFormed(ByteSpan message);

// ---- Builders. m is the manufacturer byte. Values are sent as given: they come from controls
// and records whose ranges lie within 0..127. Texts from outside (notepad, file names and
// types) are encoded so that no data byte reaches 80 hex.

// Voice messages, address 20 + channel.
Bytes BuildVoiceParameter(uint8_t m, uint8_t channel, uint8_t code, uint8_t idH, uint8_t idL,
                          uint8_t value);
Bytes BuildKeyRange(uint8_t m, uint8_t channel, uint8_t idH, uint8_t idL, uint8_t low, uint8_t up);
// Compensation block (code '1' level, '2' pitch) of count columns from firstColumn; values72 is
// the record's 72 stored bytes. Empty when the columns do not lie within 0..71 or count is 0.
Bytes BuildCompBlock(uint8_t m, uint8_t channel, uint8_t code, uint8_t idH, uint8_t idL,
                     int firstColumn, int count, const uint8_t* values72);
Bytes BuildStopSwitch(uint8_t m, uint8_t channel, uint8_t idH, uint8_t idL, bool on);
// Section message, address 20 + the section's number; code 40, 5A or 5C.
Bytes BuildSectionParameter(uint8_t m, uint8_t sectionNumber, uint8_t code, uint8_t value);

// Global messages, address 2F.
Bytes BuildOrganRequest(uint8_t m, uint8_t r);
Bytes BuildCaptureIdRequest(uint8_t m, uint8_t stopIndex);  // stopNumber - 1
Bytes BuildStoreRequest(uint8_t m);
Bytes BuildEraseRequest(uint8_t m, uint8_t g);
// Notepad as text pairs: the characters up to the first NUL, at most 40.
Bytes BuildNotepad(uint8_t m, const char* notepad40);
Bytes BuildExtOutVolume(uint8_t m, uint8_t output, uint8_t value);
Bytes BuildExtOutEqBand(uint8_t m, uint8_t output, uint8_t band, uint8_t value);
Bytes BuildExtOutDelay(uint8_t m, uint8_t output, uint8_t value);
Bytes BuildManualSorting(uint8_t m, uint8_t f, uint8_t t, uint8_t s);
Bytes BuildChangeVoice(uint8_t m, uint8_t stopNumber, uint8_t menu, uint8_t item);
Bytes BuildSplitMode(uint8_t m, uint8_t stopIndex, uint8_t k);
Bytes BuildFinishingStore(uint8_t m, uint8_t location);
Bytes BuildFinishingRecall(uint8_t m, uint8_t location);
Bytes BuildFactoryStore(uint8_t m);
Bytes BuildFactoryRecall(uint8_t m);
// Both IDs go out AND 7F, so 255 ("none") is sent as 7F.
Bytes BuildIds(uint8_t m, uint8_t layoutId, uint8_t machineId);
Bytes BuildReverbType(uint8_t m, uint8_t value);
Bytes BuildIntAmpEqBand(uint8_t m, uint8_t band, uint8_t value);
Bytes BuildAntiphonal(uint8_t m, uint8_t value);

// Universal Non-Real-Time messages (device ID 00).
Bytes BuildIdentityRequest();
// type4: the four-character file type (cut or padded with blanks to 4); length in four 7-bit
// groups, empty above kMaxDumpLength rather than announcing a wrong length; name cut to 31
// characters. Characters are masked below 80 hex.
Bytes BuildDumpHeader(std::string_view type4, uint32_t length, std::string_view name);
// One data packet of k = 1..112 bytes; empty for any other k.
Bytes BuildDumpPacket(uint8_t packet, const uint8_t* data, size_t k);
Bytes BuildDumpRequest(std::string_view type4, std::string_view name);
Bytes BuildDumpEof();
Bytes BuildHandshake(uint8_t kind, uint8_t packet);  // kind 7C WAIT .. 7F ACK

// Channel messages, velocity 7F.
Bytes BuildNoteOn(uint8_t channel, uint8_t note);
Bytes BuildNoteOff(uint8_t channel, uint8_t note);

// ---- Parsed messages.

struct IdentityReply {
    uint8_t deviceId;
    uint8_t manufacturer;  // byte 5
    uint8_t familyLow;     // byte 6
    uint8_t familyHigh;    // byte 7
    uint8_t modelHigh;     // byte 8, the model
    uint8_t modelLow;      // byte 9, its variant
};

struct OrganCodeReport {
    std::array<uint8_t, kOrganCodeBytes> code;  // as OrganInfo::code
};

struct TextReport {
    uint8_t which;  // 02 model, 03 version, 10 release text, 11 notepad
    std::string text;
};

struct SectionReport {
    uint8_t number;
    uint8_t voiceCount;
    std::string name;
};

struct VoiceReport {
    uint8_t sectionNumber;
    uint8_t channel;
    uint8_t voiceIdHigh;
    uint8_t voiceIdLow;
    uint8_t stopNumber;
    uint8_t active;
    uint8_t voiceType;
    uint8_t compass;
    std::string name;
    Bytes parameters;  // in the order of VoiceReportFields(voiceType)
};

struct VoiceMenuReport {
    uint8_t position;
    std::string title;
};

struct VoiceMenuItemReport {
    uint8_t submenu;
    uint8_t item;
    std::string text;
};

struct StopSwitchMessage {
    bool on;
    uint8_t channel;
    uint8_t voiceIdHigh;
    uint8_t voiceIdLow;
};

struct VoiceMessage {
    uint8_t channel;
    uint8_t code;
    uint8_t voiceIdHigh;
    uint8_t voiceIdLow;
    uint8_t value = 0;  // one-value codes
    uint8_t low = 0;    // code 30
    uint8_t up = 0;
    uint8_t first = 0;  // codes 31, 32: MIDI note of values[0] (column first - 30); unchecked
    Bytes values;
};

struct SectionMessage {
    uint8_t sectionNumber;
    uint8_t code;  // 40, 5A or 5C
    uint8_t value;
};

// Global setup reports, by command byte.
struct ExtOutVolumeReport {
    uint8_t output;
    uint8_t value;
};  // 3A
struct ExtOutEqBandReport {
    uint8_t output;
    uint8_t band;
    uint8_t value;
};  // 3B
struct ExtOutDelayReport {
    uint8_t output;
    uint8_t value;
};  // 3C
struct ReverbTypeReport {
    uint8_t value;
};  // 68
struct IntAmpEqBandReport {
    uint8_t band;
    uint8_t value;
};  // 75
struct AntiphonalReport {
    uint8_t value;
};  // 7A
struct SplitLineReport {
    uint8_t n;
};  // 77
struct SplitModeReport {
    uint8_t stopIndex;
    uint8_t mode;
};  // 53, stopNumber - 1
struct SplitSettingsReport {
    uint8_t a;
    uint8_t b;
};  // 54, unused
struct SplitChannelModeReport {
    uint8_t mode;
};  // 55
struct IdsReport {
    uint8_t layoutId;
    uint8_t machineId;
};  // 5F

// Results of maintenance requests and transfers (reports 40, 50, 51, 7E).
struct CaptureResult {
    uint8_t result;    // 0 captured, 1 already used
    uint8_t tabIndex;  // tab - 1
};
struct StoreResult {
    uint8_t result;  // byte 5
    bool success() const { return result != 0; }
};
struct EraseResult {
    uint8_t result;  // byte 6
    bool success() const { return result == 0; }
};
struct TransferStatus {
    uint8_t status;  // 0 complete, 1 progress, 2 error
    uint8_t value;   // percent, or the error code
};

struct DumpHeader {
    uint8_t sourceId;  // byte 5, not used
    std::string type;  // four characters
    uint32_t length;
    std::string name;
};

struct DumpPacket {
    uint8_t packet;
    Bytes data;  // decoded
    bool checksumOk;  // false too when the message is longer than its count
};

struct DumpEof {
    uint8_t packet;  // 0 when the message stops before it
};

struct Handshake {
    uint8_t kind;    // 7C WAIT, 7D CANCEL, 7E NAK, 7F ACK
    uint8_t packet;  // the error code of a CANCEL
    uint8_t code() const { return static_cast<uint8_t>(kind - kHandshakeWait); }  // 0..3
};

// ---- Parsers: the whole message, F0 .. F7.

std::optional<IdentityReply> ParseIdentityReply(ByteSpan msg);
std::optional<OrganCodeReport> ParseOrganCode(ByteSpan msg);
std::optional<TextReport> ParseTextReport(ByteSpan msg);
std::optional<SectionReport> ParseSectionReport(ByteSpan msg);
std::optional<VoiceReport> ParseVoiceReport(ByteSpan msg);  // refused for a channel above E
std::optional<VoiceMenuReport> ParseVoiceMenu(ByteSpan msg);
std::optional<VoiceMenuItemReport> ParseVoiceMenuItem(ByteSpan msg);
std::optional<StopSwitchMessage> ParseStopSwitch(ByteSpan msg);
std::optional<VoiceMessage> ParseVoiceMessage(ByteSpan msg);
std::optional<SectionMessage> ParseSectionMessage(ByteSpan msg);

std::optional<ExtOutVolumeReport> ParseExtOutVolume(ByteSpan msg);
std::optional<ExtOutEqBandReport> ParseExtOutEqBand(ByteSpan msg);
std::optional<ExtOutDelayReport> ParseExtOutDelay(ByteSpan msg);
std::optional<ReverbTypeReport> ParseReverbType(ByteSpan msg);
std::optional<IntAmpEqBandReport> ParseIntAmpEqBand(ByteSpan msg);
std::optional<AntiphonalReport> ParseAntiphonal(ByteSpan msg);
std::optional<SplitLineReport> ParseSplitLine(ByteSpan msg);
std::optional<SplitModeReport> ParseSplitMode(ByteSpan msg);  // refused for a mode above 14
std::optional<SplitSettingsReport> ParseSplitSettings(ByteSpan msg);
std::optional<SplitChannelModeReport> ParseSplitChannelMode(ByteSpan msg);
std::optional<IdsReport> ParseIds(ByteSpan msg);

// The setting a global setup message carries (kinds kExtOutVolume .. kAntiphonal, as
// ClassifySysEx gives them) and its value, either way; none for other messages and for an
// output or band that has no setting.
struct SettingValue {
    SetupParameter setting;
    int value = 0;
};
std::optional<SettingValue> ParseSettingMessage(MessageKind kind, ByteSpan msg);

std::optional<CaptureResult> ParseCaptureResult(ByteSpan msg);
std::optional<StoreResult> ParseStoreResult(ByteSpan msg);
std::optional<EraseResult> ParseEraseResult(ByteSpan msg);
std::optional<TransferStatus> ParseTransferStatus(ByteSpan msg);

std::optional<DumpHeader> ParseDumpHeader(ByteSpan msg);
std::optional<DumpPacket> ParseDumpPacket(ByteSpan msg);
std::optional<DumpEof> ParseDumpEof(ByteSpan msg);
std::optional<Handshake> ParseHandshake(ByteSpan msg);

}  // namespace harmovel
