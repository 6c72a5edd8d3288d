#pragma once
// The organ's side of the wire: the messages it transmits, built byte by byte. Kept apart from the
// editor's message catalogue on purpose, so that a mistake on one side is not mirrored on the
// other.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace harmovel::sim {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEox = 0xF7;
constexpr uint8_t kUniversalNonRealTime = 0x7E;
constexpr uint8_t kGlobalAddress = 0x2F;

// Organ report codes (F0 M 2F 01 code ...).
enum ReportCode : uint8_t {
    kReportOrganCode = 0x01,
    kReportModel = 0x02,
    kReportVersion = 0x03,
    kReportSection = 0x04,
    kReportVoice = 0x05,
    kReportMenu = 0x06,
    kReportMenuItem = 0x07,
    kReportRelease = 0x10,
    kReportNotepad = 0x11,
    kReportCapture = 0x40,
    kReportStore = 0x50,
    kReportErase = 0x51,
    kReportDumpReady = 0x7D,
    kReportTransferStatus = 0x7E,
    kReportDescribed = 0x7F,
};

// Transfer-status report (7E): byte 5, then the percent or the error code.
constexpr uint8_t kStatusComplete = 0;
constexpr uint8_t kStatusProgress = 1;
constexpr uint8_t kStatusError = 2;

// F0 7E dev 06 02 M 01 00 high low v1 v2 v3 v4 F7
Bytes IdentityReply(uint8_t device, uint8_t manufacturer, uint8_t modelHigh, uint8_t modelLow,
                    const uint8_t version[4]);
// F0 M 2F 01 code body... F7
Bytes OrganReport(uint8_t manufacturer, uint8_t code, const Bytes& body);
// F0 M 2F 01 code n pairs F7; a text longer than a count byte can say is cut.
Bytes TextReport(uint8_t manufacturer, uint8_t code, std::string_view text);
Bytes SectionReport(uint8_t manufacturer, uint8_t number, uint8_t voiceCount,
                    std::string_view name);
// Identity, position and parameter bytes come from the record, the name as the organ spells it.
Bytes VoiceReport(uint8_t manufacturer, const VoiceEntry& voice, std::string_view name);
Bytes MenuReport(uint8_t manufacturer, uint8_t position, std::string_view title);
Bytes MenuItemReport(uint8_t manufacturer, uint8_t submenu, uint8_t item, std::string_view text);
// F0 M 2F body... F7 (setup reports 3A, 3B, 3C, 68, 75, 7A, 5F, 77, 55 ...)
Bytes GlobalMessage(uint8_t manufacturer, const Bytes& body);
// The setup commands of global messages, both ways: the editor sets, the organ reports.
constexpr uint8_t kGlobalOutputVolume = 0x3A;  // output (0 = all), value
constexpr uint8_t kGlobalOutputBand = 0x3B;    // output, band, value
constexpr uint8_t kGlobalOutputDelay = 0x3C;   // output (0 = the master switch), value
constexpr uint8_t kGlobalReverbType = 0x68;
constexpr uint8_t kGlobalIntAmpBand = 0x75;    // band, value
constexpr uint8_t kGlobalAntiphonal = 0x7A;
// F0 M 20+number code value F7
Bytes SectionMessage(uint8_t manufacturer, uint8_t number, uint8_t code, uint8_t value);
// F0 M 20+channel code idH idL value F7
Bytes VoiceMessage(uint8_t manufacturer, uint8_t channel, uint8_t code, uint8_t idHigh,
                   uint8_t idLow, uint8_t value);
// F0 M (40 | 00)+channel idH idL F7
Bytes StopSwitchMessage(uint8_t manufacturer, uint8_t channel, uint8_t idHigh, uint8_t idLow,
                        bool on);

// File Dump (universal non-real-time, sub-ID 07, End of File 7B, handshakes 7C..7F).
enum Handshake : uint8_t { kWait = 0x7C, kCancel = 0x7D, kNak = 0x7E, kAck = 0x7F };
constexpr uint8_t kFileDump = 0x07;
constexpr uint8_t kDumpHeader = 0x01;
constexpr uint8_t kDumpPacket = 0x02;
constexpr uint8_t kDumpRequest = 0x03;
constexpr uint8_t kEndOfFile = 0x7B;
constexpr size_t kDumpPacketData = 112;  // bytes of one packet, 128 once packed

// F0 7E dev 07 01 dev t1..t4 len0..len3 name F7
Bytes DumpHeaderMessage(uint8_t device, std::string_view type4, uint32_t length, std::string_view name);
// F0 7E dev 07 02 p cnt packed-data checksum F7; a spoilt checksum for the faults that need one.
Bytes DumpPacketMessage(uint8_t device, uint8_t number, const uint8_t* data, size_t n, bool spoilChecksum = false);
Bytes EndOfFileMessage(uint8_t device);
Bytes HandshakeMessage(uint8_t device, uint8_t kind, uint8_t packet);
// The 8-bit data of a packet from its packed bytes.
Bytes UnpackDumpData(const uint8_t* packed, size_t n);

// One-value voice parameter codes and the field each one carries; false for any other code.
bool VoiceFieldForCode(uint8_t code, VoiceField* field);

}  // namespace harmovel::sim
