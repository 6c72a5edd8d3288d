/*
 * Lays out the organ's messages byte by byte, one builder or parser for each form. Builders put
 * the values between F0 and F7; a few return an empty message when their arguments cannot be sent.
 * Parsers first check the frame, then the address, command and least length, and only then read
 * fields at fixed positions; a refused message gives nullopt. File Dump data passes through the
 * 7-in-8 packing and the XOR checksum, which both sides share. No function keeps state, so any can
 * be called in any order.
 */
#include "comm/messages.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace harmovel {

namespace {

// One-value voice codes and the field each carries; written once, used both ways.
struct CodeField {
    // The code byte as it stands in a voice message, after the address byte.
    uint8_t code;
    VoiceField field;
};
// Both lookups take the first match, so each code and each field may stand here only once, or the
// two directions would no longer agree.
constexpr CodeField kOneValueCodes[] = {
    {0x33, kPan},         {0x34, kAttack},        {0x35, kRelease},      {0x36, kLowRescale},
    {0x37, kHighRescale}, {0x38, kWindchest},     {0x39, kRouterCenter}, {0x3A, kRouterWidth},
    {0x3B, kNoise},       {0x3C, kFrequencySkew}, {0x3D, kHarmonicBase}, {0x3E, kRanks},
    {0x3F, kDetune},      {0x44, kColorGain},     {0x45, kColorCutOff},  {0x76, kVolume},
};

// The body goes in as given, so callers have to keep its bytes below 80 hex; a larger one makes
// Framed refuse the message when it is read back.
Bytes Organ(uint8_t m, std::initializer_list<uint8_t> body) {
    Bytes out;
    // Three more for F0, the manufacturer byte and F7.
    out.reserve(body.size() + 3);
    out.push_back(kSysExStart);
    out.push_back(m);
    out.insert(out.end(), body);
    out.push_back(kSysExEnd);
    return out;
}

Bytes Global(uint8_t m, std::initializer_list<uint8_t> body) {
    Bytes out = Organ(m, {kGlobalAddress});
    // Organ has already closed the message, F0 m 2F F7, so the body goes in before its last byte.
    // Other builders add variable-length data the same way.
    out.insert(out.end() - 1, body);
    return out;
}

Bytes Universal(std::initializer_list<uint8_t> body) {
    // The 00 stands where the MIDI standard puts the device ID.
    Bytes out{kSysExStart, kUniversalNonRealTime, 0x00};
    out.insert(out.end(), body);
    out.push_back(kSysExEnd);
    return out;
}

// Four characters, blank-padded, each below 80 hex.
void AppendType(Bytes& out, std::string_view type4) {
    // Always writes four characters, since the fields after the type are found by position: "AB"
    // goes out as "AB" and two blanks, and a longer type is cut.
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(i < type4.size() ? static_cast<uint8_t>(type4[i]) & 0x7F : uint8_t{' '});
    }
}

void AppendName(Bytes& out, std::string_view name) {
    // Cut to the longest name allowed. The mask keeps the byte legal inside a SysEx but changes
    // letters above 7F: E9 hex goes out as 69, an "i".
    for (char c : name.substr(0, kMaxDumpName)) out.push_back(static_cast<uint8_t>(c) & 0x7F);
}

// A received message is usable when it is at least `needed` bytes long (F7 included), ends
// with F7 and carries no framing byte inside: an F7 or a status byte in the middle means the
// buffer holds the tail of an earlier message.
bool Framed(ByteSpan msg, size_t needed) {
    // The test for two bytes holds even if a caller asks for fewer. Byte 0 is not looked at here,
    // so the caller must already know the message starts with F0.
    if (msg.size() < needed || msg.size() < 2 || msg.back() != kSysExEnd) return false;
    // Runs from the byte after F0 to the one before F7. Parsers built on this can take every byte
    // inside as a number from 0 to 127.
    for (size_t i = 1; i + 1 < msg.size(); ++i) {
        if (msg[i] & 0x80) return false;
    }
    return true;
}

bool IsGlobal(ByteSpan msg, uint8_t command, size_t needed) {
    // The frame is tested first, and the size test makes reading msg[3] valid whatever length the
    // caller asked for.
    return Framed(msg, needed) && msg.size() > 3 && msg[2] == kGlobalAddress && msg[3] == command;
}

bool IsReport(ByteSpan msg, uint8_t report, size_t needed) {
    // The report code follows the command byte, so a report's own fields start at msg[5].
    return IsGlobal(msg, kReportCommand, needed) && msg.size() > 4 && msg[4] == report;
}

bool IsUniversal(ByteSpan msg, size_t needed) {
    // Byte 2, the device ID, is accepted whatever it is.
    return Framed(msg, needed) && msg.size() > 3 && msg[1] == kUniversalNonRealTime;
}

// n text pairs after the count byte at countPos; false when they run into the F7.
bool ReadText(ByteSpan msg, size_t countPos, std::string* text, size_t* end) {
    if (countPos + 1 >= msg.size()) return false;
    // The count is in characters, and each takes two bytes on the line.
    size_t n = msg[countPos];
    size_t start = countPos + 1;
    // The 1 leaves room for F7. With the count at 7 and 3 characters, the text fills bytes 8 to 13
    // and the message needs at least 15. On failure text and end are left untouched.
    if (start + 2 * n + 1 > msg.size()) return false;
    *text = DecodeTextPairs(msg.data() + start, n);
    *end = start + 2 * n;
    // By now end is the position just after the text, where a voice report goes on with its
    // parameters.
    return true;
}

}  // namespace

// Voice and section messages share the addresses from 20 hex up, so this code byte alone tells
// them apart. A code added here is no longer taken by ParseVoiceMessage.
bool IsSectionCode(uint8_t code) {
    return code == kCodeRanksDistance || code == kCodeTremulantSpeed || code == kCodeTremulantDepth;
}

std::optional<VoiceField> VoiceFieldOfCode(uint8_t code) {
    for (const auto& cf : kOneValueCodes) {
        if (cf.code == code) return cf.field;
    }
    // The code may still be a valid one that carries more than one value; it just has no single
    // field.
    return std::nullopt;
}

uint8_t VoiceCodeOfField(VoiceField field) {
    for (const auto& cf : kOneValueCodes) {
        if (cf.field == field) return cf.code;
    }
    // 0 is not a code in the table, so a caller can tell it from a real one.
    return 0;
}

// Accepts a SysEx with clean contents or a three-byte note on or off; other channel messages are
// refused.
bool IsWellFormed(ByteSpan m) {
    if (m.size() < 3) return false;
    if (m.front() == kSysExStart) {
        if (m.back() != kSysExEnd) return false;
        // The size test above keeps this range valid: with three bytes it covers just the middle
        // one.
        return std::all_of(m.begin() + 1, m.end() - 1, [](uint8_t b) { return b < 0x80; });
    }
    const uint8_t kind = m[0] & 0xF0;
    return m.size() == 3 && (kind == 0x80 || kind == 0x90) && m[1] < 0x80 && m[2] < 0x80;
}

Bytes Pack7in8(const uint8_t* data, size_t n) {
    Bytes out;
    // One extra byte for each group of seven, begun or full: 10 bytes need 10 + 16 / 7 = 12.
    out.reserve(n + (n + 6) / 7);
    for (size_t g = 0; g < n; g += 7) {
        // The last group may be short; its top-bits byte is still sent.
        size_t k = std::min<size_t>(7, n - g);
        uint8_t high = 0;
        for (size_t i = 0; i < k; ++i) {
            // The first byte's top bit goes to bit 6, the next to bit 5, and so on. 81 02 83 hex
            // gives 40 + 10 = 50 and is sent as 50 01 02 03.
            if (data[g + i] & 0x80) high |= static_cast<uint8_t>(0x40 >> i);
        }
        out.push_back(high);
        for (size_t i = 0; i < k; ++i) out.push_back(data[g + i] & 0x7F);
    }
    return out;
}

// The reverse of Pack7in8: it reads groups of eight, the first byte holding the top bits of the
// others.
Bytes Unpack7in8(const uint8_t* encoded, size_t n) {
    Bytes out;
    out.reserve(n);
    for (size_t g = 0; g < n; g += 8) {
        // The last group may be short. If only its top-bits byte is there, the loop below does not
        // run and the group adds nothing.
        size_t k = std::min<size_t>(8, n - g);
        uint8_t high = encoded[g];
        for (size_t i = 1; i < k; ++i) {
            // i starts at 1 because of the leading byte, hence the shift by i - 1. From 50 01 02
            // 03 hex, bits 40 and 10 are set, so 81 02 83 comes back.
            bool top = high & (0x40 >> (i - 1));
            out.push_back(static_cast<uint8_t>((encoded[g + i] & 0x7F) | (top ? 0x80 : 0)));
        }
    }
    return out;
}

// A plain XOR. Bytes all below 80 hex give a result below 80 too, so the checksum can stand inside
// a SysEx as it is.
uint8_t DumpChecksum(const uint8_t* bytes, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= bytes[i];
    return x;
}

// ---- Builders

Bytes BuildVoiceParameter(uint8_t m, uint8_t channel, uint8_t code, uint8_t idH, uint8_t idL,
                          uint8_t value) {
    // Channel 3 gives address 23 hex. Volume 70 for the voice with ID 04 01 there goes out as F0 m
    // 23 76 04 01 46 F7, the eight bytes ParseVoiceMessage asks for at least.
    return Organ(m, {static_cast<uint8_t>(0x20 + channel), code, idH, idL, value});
}

Bytes BuildKeyRange(uint8_t m, uint8_t channel, uint8_t idH, uint8_t idL, uint8_t low, uint8_t up) {
    // One byte longer than a one-value message, as it carries the lowest and the highest note.
    return Organ(m, {static_cast<uint8_t>(0x20 + channel), kCodeKeyRange, idH, idL, low, up});
}

Bytes BuildCompBlock(uint8_t m, uint8_t channel, uint8_t code, uint8_t idH, uint8_t idL,
                     int firstColumn, int count, const uint8_t* values72) {
    // Nothing is sent for a range outside the columns, and callers see that as an empty result.
    // values72 must hold all columns, not just the ones to send.
    if (!values72 || firstColumn < 0 || count < 1 || firstColumn + count > kCompColumns) return {};
    // Columns are counted from 0 in the table but named by their note on the line, so the first
    // column is shifted by kFirstCompNote. ParseVoiceMessage gives that note back, not the column.
    Bytes out =
        Organ(m, {static_cast<uint8_t>(0x20 + channel), code, idH, idL, static_cast<uint8_t>(count),
                  static_cast<uint8_t>(firstColumn + kFirstCompNote)});
    out.insert(out.end() - 1, values72 + firstColumn, values72 + firstColumn + count);
    return out;
}

Bytes BuildStopSwitch(uint8_t m, uint8_t channel, uint8_t idH, uint8_t idL, bool on) {
    // The upper half of the address byte is the state: on channel 3, 43 hex draws the stop and 03
    // retires it.
    return Organ(m, {static_cast<uint8_t>((on ? 0x40 : 0x00) + channel), idH, idL});
}

Bytes BuildSectionParameter(uint8_t m, uint8_t sectionNumber, uint8_t code, uint8_t value) {
    // The same address range as a voice message, so the code has to be one IsSectionCode knows, or
    // the message reads as a voice's.
    return Organ(m, {static_cast<uint8_t>(0x20 + sectionNumber), code, value});
}

Bytes BuildOrganRequest(uint8_t m, uint8_t r) { return Global(m, {kRequestCommand, r}); }
// Takes the stop's index, counted from 0, not its number.
Bytes BuildCaptureIdRequest(uint8_t m, uint8_t stopIndex) {
    return Global(m, {kRequestCommand, kRequestCaptureId, stopIndex});
}
Bytes BuildStoreRequest(uint8_t m) { return Global(m, {kRequestCommand, kRequestStore}); }
Bytes BuildEraseRequest(uint8_t m, uint8_t g) { return Global(m, {kRequestCommand, kRequestErase, g}); }

Bytes BuildNotepad(uint8_t m, const char* notepad40) {
    // Reading stops at 40 characters, so a full notepad needs no closing zero. A null pointer
    // counts as an empty text.
    size_t n = notepad40 ? strnlen(notepad40, 40) : 0;
    // The count is in characters although 2n bytes follow, as ReadText expects it.
    Bytes out = Global(m, {kReportCommand, kReportNotepadText, static_cast<uint8_t>(n)});
    // The null case needs a valid empty string here too, since a string_view is built from the
    // pointer.
    Bytes pairs = EncodeTextPairs(std::string_view(notepad40 ? notepad40 : "", n));
    out.insert(out.end() - 1, pairs.begin(), pairs.end());
    return out;
}

Bytes BuildExtOutVolume(uint8_t m, uint8_t output, uint8_t value) {
    return Global(m, {kGlobalExtOutVolume, output, value});
}
Bytes BuildExtOutEqBand(uint8_t m, uint8_t output, uint8_t band, uint8_t value) {
    return Global(m, {kGlobalExtOutEqBand, output, band, value});
}
Bytes BuildExtOutDelay(uint8_t m, uint8_t output, uint8_t value) {
    return Global(m, {kGlobalExtOutDelay, output, value});
}
Bytes BuildManualSorting(uint8_t m, uint8_t f, uint8_t t, uint8_t s) {
    return Global(m, {kGlobalManualSorting, f, t, s});
}
Bytes BuildChangeVoice(uint8_t m, uint8_t stopNumber, uint8_t menu, uint8_t item) {
    return Global(m, {kGlobalChangeVoice, stopNumber, menu, item});
}
// Takes the index of the stop, where BuildChangeVoice takes its number.
Bytes BuildSplitMode(uint8_t m, uint8_t stopIndex, uint8_t k) {
    return Global(m, {kGlobalSplitMode, stopIndex, k});
}
Bytes BuildFinishingStore(uint8_t m, uint8_t location) { return Global(m, {kGlobalFinishingStore, location}); }
Bytes BuildFinishingRecall(uint8_t m, uint8_t location) { return Global(m, {kGlobalFinishingRecall, location}); }
Bytes BuildFactoryStore(uint8_t m) { return Global(m, {kGlobalFactoryStore}); }
Bytes BuildFactoryRecall(uint8_t m) { return Global(m, {kGlobalFactoryRecall}); }
Bytes BuildIds(uint8_t m, uint8_t layoutId, uint8_t machineId) {
    // Only the low seven bits of each ID can travel: 81 hex would go out as 01.
    return Global(
        m, {kGlobalIds, static_cast<uint8_t>(layoutId & 0x7F), static_cast<uint8_t>(machineId & 0x7F)});
}
Bytes BuildReverbType(uint8_t m, uint8_t value) { return Global(m, {kGlobalReverbType, value}); }
Bytes BuildIntAmpEqBand(uint8_t m, uint8_t band, uint8_t value) {
    return Global(m, {kGlobalIntAmpEqBand, band, value});
}
Bytes BuildAntiphonal(uint8_t m, uint8_t value) { return Global(m, {kGlobalAntiphonal, value}); }

Bytes BuildIdentityRequest() { return Universal({kUniversalIdentity, kIdentityRequestCode}); }

Bytes BuildDumpHeader(std::string_view type4, uint32_t length, std::string_view name) {
    // A length that does not fit the header's field gives an empty message and is not sent cut
    // short.
    if (length > kMaxDumpLength) return {};
    Bytes out{kSysExStart, kUniversalNonRealTime, 0x00, kUniversalFileDump, kDumpHeaderCode, 0x01};
    AppendType(out, type4);
    // Four groups of seven bits, lowest first: 300 = 2 * 128 + 44 goes out as 2C 02 00 00.
    for (int shift = 0; shift < 28; shift += 7) {
        out.push_back(static_cast<uint8_t>((length >> shift) & 0x7F));
    }
    AppendName(out, name);
    out.push_back(kSysExEnd);
    return out;
}

Bytes BuildDumpPacket(uint8_t packet, const uint8_t* data, size_t k) {
    // An empty packet cannot be sent, as its count byte would have to be -1; too large a one would
    // overflow that byte.
    if (!data || k < 1 || k > kMaxPacketData) return {};
    // The last byte is the packed length less one: 10 data bytes pack to 12, so it holds 11. 112
    // data bytes pack to 128 and give 127, the most that seven bits hold.
    Bytes out{kSysExStart,
              kUniversalNonRealTime,
              0x00,
              kUniversalFileDump,
              kDumpPacketCode,
              packet,
              static_cast<uint8_t>(k + (k + 6) / 7 - 1)};
    Bytes packed = Pack7in8(data, k);
    out.insert(out.end(), packed.begin(), packed.end());
    // Covers everything after F0 up to the last packed byte, count and packet number included, so
    // it has to be worked out before F7 is added.
    out.push_back(DumpChecksum(out.data() + 1, out.size() - 1));
    out.push_back(kSysExEnd);
    return out;
}

Bytes BuildDumpRequest(std::string_view type4, std::string_view name) {
    // The same beginning as a dump header but without a length, so the name follows the type
    // directly.
    Bytes out{kSysExStart, kUniversalNonRealTime, 0x00, kUniversalFileDump, kDumpRequestCode, 0x01};
    AppendType(out, type4);
    AppendName(out, name);
    out.push_back(kSysExEnd);
    return out;
}

// The packet number is sent as 0 whatever the last packet was.
Bytes BuildDumpEof() { return Universal({kUniversalEof, 0x00}); }
// The kind must be one of the handshake codes, or ParseHandshake will not take the message back.
Bytes BuildHandshake(uint8_t kind, uint8_t packet) { return Universal({kind, packet}); }

// The channel counts from 0, so channel 3 gives 93 hex as first byte. The velocity is fixed at its
// highest.
Bytes BuildNoteOn(uint8_t channel, uint8_t note) {
    return {static_cast<uint8_t>(0x90 + channel), note, 0x7F};
}
Bytes BuildNoteOff(uint8_t channel, uint8_t note) {
    return {static_cast<uint8_t>(0x80 + channel), note, 0x7F};
}

// ---- Parsers

std::optional<IdentityReply> ParseIdentityReply(ByteSpan msg) {
    // Only bytes up to the model code are used; the version bytes after it are not required.
    if (!IsUniversal(msg, 11) || msg[3] != kUniversalIdentity || msg[4] != kIdentityReplyCode) return std::nullopt;
    // Filled by position, so the order of the struct's members has to match the order of the
    // bytes.
    return IdentityReply{msg[2], msg[5], msg[6], msg[7], msg[8], msg[9]};
}

std::optional<OrganCodeReport> ParseOrganCode(ByteSpan msg) {
    // Eleven bytes are five of head, five of code and the F7.
    if (!IsReport(msg, kReportOrganCode, 11)) return std::nullopt;
    return OrganCodeReport{{msg[5], msg[6], msg[7], msg[8], msg[9]}};
}

std::optional<TextReport> ParseTextReport(ByteSpan msg) {
    // Seven bytes are a report with an empty text. IsReport is not used, as it tests for one
    // report code and four share this layout.
    if (!Framed(msg, 7) || msg[2] != kGlobalAddress || msg[3] != kReportCommand) {
        return std::nullopt;
    }
    uint8_t which = msg[4];
    if (which != kReportModelText && which != kReportVersionText && which != kReportReleaseText &&
        which != kReportNotepadText)
        return std::nullopt;
    // The report code goes into the result, so a caller can tell which of the four texts it has.
    TextReport r{which, {}};
    size_t end = 0;
    if (!ReadText(msg, 5, &r.text, &end)) return std::nullopt;
    return r;
}

std::optional<SectionReport> ParseSectionReport(ByteSpan msg) {
    if (!IsReport(msg, kReportSection, 9)) return std::nullopt;
    SectionReport r{msg[5], msg[6], {}};
    size_t end = 0;
    if (!ReadText(msg, 7, &r.name, &end)) return std::nullopt;
    return r;
}

std::optional<VoiceReport> ParseVoiceReport(ByteSpan msg) {
    // Fifteen bytes hold eight fixed fields, the count at 13 and F7, that is, an empty name and no
    // parameters.
    if (!IsReport(msg, kReportVoice, 15)) return std::nullopt;
    VoiceReport r{msg[5], msg[6], msg[7], msg[8], msg[9], msg[10], msg[11], msg[12], {}, {}};
    if (r.channel > kMaxVoiceChannel) return std::nullopt;  // no message could address it
    size_t end = 0;
    if (!ReadText(msg, 13, &r.name, &end)) return std::nullopt;
    // How many parameter bytes follow the name depends on the voice type. Too few refuse the whole
    // report; bytes beyond them are ignored.
    size_t count = VoiceReportFields(r.voiceType).size();
    if (end + count + 1 > msg.size()) return std::nullopt;
    r.parameters.assign(msg.begin() + end, msg.begin() + end + count);
    return r;
}

std::optional<VoiceMenuReport> ParseVoiceMenu(ByteSpan msg) {
    if (!IsReport(msg, kReportVoiceMenu, 8)) return std::nullopt;
    VoiceMenuReport r{msg[5], {}};
    size_t end = 0;
    if (!ReadText(msg, 6, &r.title, &end)) return std::nullopt;
    return r;
}

std::optional<VoiceMenuItemReport> ParseVoiceMenuItem(ByteSpan msg) {
    if (!IsReport(msg, kReportVoiceMenuItem, 9)) return std::nullopt;
    VoiceMenuItemReport r{msg[5], msg[6], {}};
    size_t end = 0;
    if (!ReadText(msg, 7, &r.text, &end)) return std::nullopt;
    return r;
}

std::optional<StopSwitchMessage> ParseStopSwitch(ByteSpan msg) {
    // Six bytes are F0, manufacturer, address, two ID bytes and F7.
    if (!Framed(msg, 6)) return std::nullopt;
    uint8_t hi = msg[2] >> 4;
    // Upper half 0 is off and 4 is on, as BuildStopSwitch writes them; 2 belongs to voice and
    // section messages.
    if (hi != 0 && hi != 4) return std::nullopt;
    return StopSwitchMessage{hi == 4, static_cast<uint8_t>(msg[2] & 0x0F), msg[3], msg[4]};
}

std::optional<VoiceMessage> ParseVoiceMessage(ByteSpan msg) {
    if (!Framed(msg, 8)) return std::nullopt;
    uint8_t a = msg[2];
    // Address 2F hex is the global one and no voice channel, so a lower half of F is refused;
    // section codes are left to ParseSectionMessage.
    if ((a >> 4) != 2 || (a & 0x0F) == 0x0F || IsSectionCode(msg[3])) return std::nullopt;
    // Zeroed, since each code fills only its own members. A reader has to look at the code first:
    // value is 0 for a key range, and low and up are 0 for a volume.
    VoiceMessage r{};
    r.channel = a & 0x0F;
    r.code = msg[3];
    r.voiceIdHigh = msg[4];
    r.voiceIdLow = msg[5];
    switch (r.code) {
        case kCodeKeyRange:
            // Two values need one byte more than the general minimum, or up would be the F7.
            if (msg.size() < 9) return std::nullopt;
            r.low = msg[6];
            r.up = msg[7];
            break;
        case kCodeLevelComp:
        case kCodePitchComp: {
            if (msg.size() < 9) return std::nullopt;
            size_t n = msg[6];
            // The values fill bytes 8 to 7 + n and F7 follows: 5 values need 14 bytes. A count of
            // 0 passes and gives an empty list.
            if (8 + n + 1 > msg.size()) return std::nullopt;
            r.first = msg[7];
            r.values.assign(msg.begin() + 8, msg.begin() + 8 + n);
            break;
        }
        default:
            r.value = msg[6];
            break;
    }
    return r;
}

std::optional<SectionMessage> ParseSectionMessage(ByteSpan msg) {
    if (!Framed(msg, 6)) return std::nullopt;
    uint8_t a = msg[2];
    // The mirror of the test in ParseVoiceMessage, so one message never passes both.
    if ((a >> 4) != 2 || (a & 0x0F) == 0x0F || !IsSectionCode(msg[3])) return std::nullopt;
    return SectionMessage{static_cast<uint8_t>(a & 0x0F), msg[3], msg[4]};
}

std::optional<ExtOutVolumeReport> ParseExtOutVolume(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalExtOutVolume, 7)) return std::nullopt;
    return ExtOutVolumeReport{msg[4], msg[5]};
}
std::optional<ExtOutEqBandReport> ParseExtOutEqBand(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalExtOutEqBand, 8)) return std::nullopt;
    return ExtOutEqBandReport{msg[4], msg[5], msg[6]};
}
std::optional<ExtOutDelayReport> ParseExtOutDelay(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalExtOutDelay, 7)) return std::nullopt;
    return ExtOutDelayReport{msg[4], msg[5]};
}
std::optional<ReverbTypeReport> ParseReverbType(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalReverbType, 6)) return std::nullopt;
    return ReverbTypeReport{msg[4]};
}
std::optional<IntAmpEqBandReport> ParseIntAmpEqBand(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalIntAmpEqBand, 7)) return std::nullopt;
    return IntAmpEqBandReport{msg[4], msg[5]};
}
std::optional<AntiphonalReport> ParseAntiphonal(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalAntiphonal, 6)) return std::nullopt;
    return AntiphonalReport{msg[4]};
}
std::optional<SplitLineReport> ParseSplitLine(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalSplitLine, 6)) return std::nullopt;
    return SplitLineReport{msg[4]};
}
std::optional<SplitModeReport> ParseSplitMode(ByteSpan msg) {
    // A mode above the highest known one is refused here and does not reach callers as a number.
    if (!IsGlobal(msg, kGlobalSplitMode, 7) || msg[5] > kMaxSplitMode) return std::nullopt;
    return SplitModeReport{msg[4], msg[5]};
}
std::optional<SplitSettingsReport> ParseSplitSettings(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalSplitSettings, 7)) return std::nullopt;
    return SplitSettingsReport{msg[4], msg[5]};
}
std::optional<SplitChannelModeReport> ParseSplitChannelMode(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalSplitChannelMode, 6)) return std::nullopt;
    return SplitChannelModeReport{msg[4]};
}
std::optional<IdsReport> ParseIds(ByteSpan msg) {
    if (!IsGlobal(msg, kGlobalIds, 7)) return std::nullopt;
    return IdsReport{msg[4], msg[5]};
}

// Brings six kinds of message to one form, a setup parameter with its value. A refusal means
// either a kind without such a parameter or an index out of range, and the two are not told apart.
std::optional<SettingValue> ParseSettingMessage(MessageKind kind, ByteSpan msg) {
    using M = SetupMessage;
    // Output and band default to 0 for settings that have neither.
    auto setting = [](M m, int value, int output = 0, int band = 0) {
        return SettingValue{SetupParameter{m, output, band, 0}, value};
    };
    switch (kind) {
        case MessageKind::kExtOutVolume:
            // Output 0 is all outputs; indexes above 12 name no output.
            if (auto r = ParseExtOutVolume(msg); r && r->output <= 12)
                return setting(M::ExtOutVolume, r->value, r->output);
            break;
        case MessageKind::kExtOutEqBand:
            // Output 0, all outputs, is not accepted for an equalizer band, unlike volume and
            // delay. Bands run from 0 to 4.
            if (auto r = ParseExtOutEqBand(msg); r && r->output >= 1 && r->output <= 12 && r->band <= 4)
                return setting(M::ExtOutEqBand, r->value, r->output, r->band);
            break;
        case MessageKind::kExtOutDelay:
            if (auto r = ParseExtOutDelay(msg); r && r->output <= 12) return setting(M::ExtOutDelay, r->value, r->output);
            break;
        case MessageKind::kReverbType:
            if (auto r = ParseReverbType(msg)) return setting(M::ReverbType, r->value);
            break;
        case MessageKind::kIntAmpEqBand:
            // The internal amplifier has no output to choose, so output stays 0 and only the band
            // is checked.
            if (auto r = ParseIntAmpEqBand(msg); r && r->band <= 4) return setting(M::IntAmpEqBand, r->value, 0, r->band);
            break;
        case MessageKind::kAntiphonal:
            if (auto r = ParseAntiphonal(msg)) return setting(M::Antiphonal, r->value);
            break;
        default: break;
    }
    return std::nullopt;
}

std::optional<CaptureResult> ParseCaptureResult(ByteSpan msg) {
    if (!IsReport(msg, kReportCaptureResult, 8)) return std::nullopt;
    return CaptureResult{msg[5], msg[6]};
}
std::optional<StoreResult> ParseStoreResult(ByteSpan msg) {
    if (!IsReport(msg, kReportStoreResult, 7)) return std::nullopt;
    return StoreResult{msg[5]};
}
std::optional<EraseResult> ParseEraseResult(ByteSpan msg) {
    // The result is the second byte after the report code, where a store result has it first;
    // hence one byte more is needed.
    if (!IsReport(msg, kReportEraseResult, 8)) return std::nullopt;
    return EraseResult{msg[6]};
}
std::optional<TransferStatus> ParseTransferStatus(ByteSpan msg) {
    if (!IsReport(msg, kReportTransferStatus, 8)) return std::nullopt;
    return TransferStatus{msg[5], msg[6]};
}

std::optional<DumpHeader> ParseDumpHeader(ByteSpan msg) {
    // Fifteen bytes are a header with an empty name: type at 6 to 9, length at 10 to 13, F7 at 14.
    if (!IsUniversal(msg, 15) || msg[3] != kUniversalFileDump || msg[4] != kDumpHeaderCode) return std::nullopt;
    DumpHeader r{msg[5], std::string(msg.begin() + 6, msg.begin() + 10), 0, {}};
    // Puts the seven-bit groups back together, lowest first: 2C 02 00 00 hex gives 44 + 2 * 128 =
    // 300.
    for (int i = 0; i < 4; ++i) r.length |= static_cast<uint32_t>(msg[10 + i]) << (7 * i);
    r.name.assign(msg.begin() + 14, msg.end() - 1);
    return r;
}

std::optional<DumpPacket> ParseDumpPacket(ByteSpan msg) {
    if (!IsUniversal(msg, 10) || msg[3] != kUniversalFileDump || msg[4] != kDumpPacketCode) return std::nullopt;
    // The count byte is the packed length less one, so 11 means 12 bytes.
    size_t encoded = size_t{msg[6]} + 1;
    // After the 7 bytes of head and the data, a checksum and F7 must still fit. A packet shorter
    // than its count is refused outright; a longer one is returned, but marked as bad.
    if (7 + encoded + 2 > msg.size()) return std::nullopt;
    // The checksum is the byte before F7 and covers everything from byte 1 up to it. A packet
    // longer than its count is damaged however its checksum comes out: taking it would drop
    // the bytes past the count from the file, so it counts as a bad packet and is sent again.
    size_t last = msg.size() - 2;
    bool ok = last == 7 + encoded && DumpChecksum(msg.data() + 1, last - 1) == msg[last];
    // The data is unpacked even when the packet is bad, so checksumOk has to be looked at before
    // the data is used.
    return DumpPacket{msg[5], Unpack7in8(msg.data() + 7, encoded), ok};
}

std::optional<DumpEof> ParseDumpEof(ByteSpan msg) {
    if (!IsUniversal(msg, 5) || msg[3] != kUniversalEof) return std::nullopt;
    // An end of file without a packet number is accepted and counts as packet 0.
    return DumpEof{msg.size() >= 6 ? msg[4] : uint8_t{0}};
}

std::optional<Handshake> ParseHandshake(ByteSpan msg) {
    // In the MIDI standard the four handshakes are the codes 7C to 7F hex. The frame check already
    // keeps this byte to 7F at most, so a lower limit is enough.
    if (!IsUniversal(msg, 6) || msg[3] < kHandshakeWait) return std::nullopt;
    return Handshake{msg[3], msg[4]};
}

}  // namespace harmovel
