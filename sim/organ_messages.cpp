/*
 * Builds complete System Exclusive messages as byte vectors, one free function per layout, with no
 * state kept between calls. Texts go through AppendText() into a body, and OrganReport() puts the
 * frame, the 01 marker and the report code around it. File dump messages use the universal header
 * instead; DumpPacketMessage() and UnpackDumpData() are the two directions of one 7-bit packing.
 * Apart from what is masked or encoded here, callers must pass values below 80 hex, since a higher
 * byte would read as a status byte.
 */
#include "sim/organ_messages.h"

#include <algorithm>

namespace harmovel::sim {

namespace {

constexpr size_t kMaxTextCount = 127;  // the count travels in one data byte

void AppendText(Bytes& out, std::string_view text) {
    // The cut comes before the count is written, so count and pairs describe the same text: 200
    // characters go out as count 127 and the pairs of the first 127.
    if (text.size() > kMaxTextCount) text = text.substr(0, kMaxTextCount);
    out.push_back(static_cast<uint8_t>(text.size()));
    Bytes pairs = EncodeTextPairs(text);
    out.insert(out.end(), pairs.begin(), pairs.end());
}

Bytes Frame(uint8_t manufacturer, uint8_t address) { return Bytes{kSysEx, manufacturer, address}; }

}  // namespace

Bytes IdentityReply(uint8_t device, uint8_t manufacturer, uint8_t modelHigh, uint8_t modelLow,
                    const uint8_t version[4]) {
    return Bytes{kSysEx,     kUniversalNonRealTime,
                 device,     0x06,
                 0x02,       manufacturer,
                 0x01,       0x00,
                 modelHigh,  modelLow,
                 version[0], version[1],
                 version[2], version[3],
                 kEox};
}

Bytes OrganReport(uint8_t manufacturer, uint8_t code, const Bytes& body) {
    Bytes out = Frame(manufacturer, kGlobalAddress);
    out.push_back(0x01);
    out.push_back(code);
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(kEox);
    return out;
}

Bytes TextReport(uint8_t manufacturer, uint8_t code, std::string_view text) {
    Bytes body;
    AppendText(body, text);
    return OrganReport(manufacturer, code, body);
}

Bytes SectionReport(uint8_t manufacturer, uint8_t number, uint8_t voiceCount,
                    std::string_view name) {
    Bytes body{number, voiceCount};
    AppendText(body, name);
    return OrganReport(manufacturer, kReportSection, body);
}

Bytes VoiceReport(uint8_t manufacturer, const VoiceEntry& voice, std::string_view name) {
    Bytes body{voice.sectionNumber, voice.channel, voice.voiceIdHigh, voice.voiceIdLow,
               voice.stopNumber,    voice.active,  voice.voiceType,   voice.compass};
    AppendText(body, name);
    // VoiceFieldRef() gives a writable reference, so the const record is copied first. The voice
    // type decides which parameter bytes follow the name and in what order.
    VoiceEntry copy = voice;
    for (VoiceField f : VoiceReportFields(voice.voiceType)) body.push_back(VoiceFieldRef(copy, f));
    return OrganReport(manufacturer, kReportVoice, body);
}

Bytes MenuReport(uint8_t manufacturer, uint8_t position, std::string_view title) {
    Bytes body{position};
    AppendText(body, title);
    return OrganReport(manufacturer, kReportMenu, body);
}

Bytes MenuItemReport(uint8_t manufacturer, uint8_t submenu, uint8_t item, std::string_view text) {
    Bytes body{submenu, item};
    AppendText(body, text);
    return OrganReport(manufacturer, kReportMenuItem, body);
}

Bytes GlobalMessage(uint8_t manufacturer, const Bytes& body) {
    // Unlike OrganReport() this adds no 01 after the address, so the body has to begin with the
    // command byte itself.
    Bytes out = Frame(manufacturer, kGlobalAddress);
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(kEox);
    return out;
}

Bytes SectionMessage(uint8_t manufacturer, uint8_t number, uint8_t code, uint8_t value) {
    // The number has to stay below 15: 20 hex plus 15 is 2F, the global address.
    return Bytes{kSysEx, manufacturer, static_cast<uint8_t>(0x20 + number), code, value, kEox};
}

Bytes VoiceMessage(uint8_t manufacturer, uint8_t channel, uint8_t code, uint8_t idHigh,
                   uint8_t idLow, uint8_t value) {
    return Bytes{kSysEx, manufacturer, static_cast<uint8_t>(0x20 + channel), code, idHigh, idLow,
                 value,  kEox};
}

Bytes StopSwitchMessage(uint8_t manufacturer, uint8_t channel, uint8_t idHigh, uint8_t idLow,
                        bool on) {
    // The address byte itself carries the state, so no value follows: channel 3 gives 43 when
    // switched on and 03 when switched off.
    uint8_t address = static_cast<uint8_t>((on ? 0x40 : 0x00) + (channel & 0x0F));
    return Bytes{kSysEx, manufacturer, address, idHigh, idLow, kEox};
}

bool VoiceFieldForCode(uint8_t code, VoiceField* field) {
    static const struct {
        uint8_t code;
        VoiceField field;
    } codes[] = {
        {0x33, kPan},         {0x34, kAttack},        {0x35, kRelease},      {0x36, kLowRescale},
        {0x37, kHighRescale}, {0x38, kWindchest},     {0x39, kRouterCenter}, {0x3A, kRouterWidth},
        {0x3B, kNoise},       {0x3C, kFrequencySkew}, {0x3D, kHarmonicBase}, {0x3E, kRanks},
        {0x3F, kDetune},      {0x44, kColorGain},     {0x45, kColorCutOff},  {0x76, kVolume},
    };
    for (const auto& c : codes) {
        if (c.code == code) {
            // A null field lets a caller just ask whether the code is known; for an unknown code
            // the target is left as it was.
            if (field) *field = c.field;
            return true;
        }
    }
    return false;
}

Bytes DumpHeaderMessage(uint8_t device, std::string_view type4, uint32_t length, std::string_view name) {
    Bytes out{kSysEx, kUniversalNonRealTime, device, kFileDump, kDumpHeader, device};
    for (size_t i = 0; i < 4; ++i) out.push_back(i < type4.size() ? static_cast<uint8_t>(type4[i] & 0x7F) : ' ');
    // The low seven bits go first, in four bytes, so lengths below 2^28 fit: 32768 travels as 00
    // 00 02 00.
    for (int shift = 0; shift < 28; shift += 7) out.push_back(static_cast<uint8_t>((length >> shift) & 0x7F));
    for (char c : name.substr(0, 31)) out.push_back(static_cast<uint8_t>(c & 0x7F));
    out.push_back(kEox);
    return out;
}

Bytes DumpPacketMessage(uint8_t device, uint8_t number, const uint8_t* data, size_t n, bool spoilChecksum) {
    Bytes out{kSysEx, kUniversalNonRealTime, device, kFileDump, kDumpPacket, static_cast<uint8_t>(number & 0x7F), 0};
    size_t packed = 0;
    // Each group of up to seven bytes is led by a byte holding their top bits, the first one at 40
    // hex: 80 01 FF becomes 50 00 01 7F. n must be 1 to 112, because the count byte holds the
    // packed size less one and 112 bytes pack to 128.
    for (size_t g = 0; g < n; g += 7) {
        const size_t k = std::min<size_t>(7, n - g);
        uint8_t high = 0;
        for (size_t i = 0; i < k; ++i)
            if (data[g + i] & 0x80) high |= static_cast<uint8_t>(0x40 >> i);
        out.push_back(high);
        for (size_t i = 0; i < k; ++i) out.push_back(data[g + i] & 0x7F);
        packed += k + 1;
    }
    out[6] = static_cast<uint8_t>(packed - 1);
    uint8_t sum = 0;
    // The sum leaves out F0 but covers the count, so the count must be filled in first. Flipping
    // with 55 hex changes the sum yet keeps it a data byte.
    for (size_t i = 1; i < out.size(); ++i) sum ^= out[i];
    out.push_back(spoilChecksum ? static_cast<uint8_t>(sum ^ 0x55) : sum);
    out.push_back(kEox);
    return out;
}

Bytes EndOfFileMessage(uint8_t device) { return Bytes{kSysEx, kUniversalNonRealTime, device, kEndOfFile, 0x00, kEox}; }

Bytes HandshakeMessage(uint8_t device, uint8_t kind, uint8_t packet) {
    return Bytes{kSysEx, kUniversalNonRealTime, device, kind, static_cast<uint8_t>(packet & 0x7F), kEox};
}

Bytes UnpackDumpData(const uint8_t* packed, size_t n) {
    Bytes out;
    for (size_t g = 0; g < n; g += 8) {
        const uint8_t high = packed[g];
        // A short last group ends with the input, and a lone top-bits byte yields nothing.
        for (size_t i = 1; i < 8 && g + i < n; ++i)
            out.push_back(static_cast<uint8_t>(packed[g + i] | ((high & (0x40 >> (i - 1))) ? 0x80 : 0)));
    }
    return out;
}

}  // namespace harmovel::sim
