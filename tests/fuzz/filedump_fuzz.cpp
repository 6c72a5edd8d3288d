// filedump: File Dump headers and data packets as the organ sends them, and the 7-in-8 packing
// beneath them.
//
// Input: one received message, F0 7E .. F7 (anything else is refused by the parsers).
// Checked: the parsers read nothing outside the message; a header that parses is built again
// from its fields and parses back to them; a packet that parses holds as many bytes as its
// count says, and a good one built again from its data parses back to it, byte for byte the
// input when the input is in the canonical form. The input's bytes taken as data (up to 112)
// also go through packing and a whole packet and must come back unchanged.
// Outcome: the header's or packet's fields, "end of file", or "rejected".
#include <algorithm>
#include <cstdio>
#include <string>

#include "comm/messages.h"
#include "fuzz/harness/fuzz_target.h"

namespace harmovel::fuzz {
namespace {

std::string Hex(const Bytes& bytes) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        out += b;
    }
    return out;
}

std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void CheckWellFormed(const Bytes& m) {
    HV_FUZZ_CHECK(m.size() >= 3 && m.front() == kSysExStart && m.back() == kSysExEnd);
    for (size_t i = 1; i + 1 < m.size(); ++i) HV_FUZZ_CHECK(m[i] < 0x80);
}

void CheckHeader(const DumpHeader& h) {
    HV_FUZZ_CHECK(h.type.size() == 4);
    HV_FUZZ_CHECK(h.length < (1u << 28));
    const Bytes again = BuildDumpHeader(h.type, h.length, h.name);
    CheckWellFormed(again);
    const auto back = ParseDumpHeader(again);
    HV_FUZZ_CHECK(back.has_value());
    HV_FUZZ_CHECK(back->type == h.type);
    HV_FUZZ_CHECK(back->length == h.length);
    HV_FUZZ_CHECK(back->name == h.name.substr(0, kMaxDumpName));
}

// Canonical: opened by F0, device ID 00, exactly as long as the count says, and no top bit
// set for a byte the last group does not have.
bool Canonical(Input msg, size_t encoded) {
    // The assembler hands over whatever precedes an F7, so byte 0 need not be F0.
    if (msg[0] != kSysExStart || msg[2] != 0x00 || msg.size() != 7 + encoded + 2) return false;
    const size_t lastGroup = (encoded - 1) / 8 * 8, lastCount = encoded - lastGroup - 1;
    const uint8_t unused = static_cast<uint8_t>(0x7F >> lastCount);
    return (msg[7 + lastGroup] & unused) == 0;
}

void CheckPacket(Input msg, const DumpPacket& p) {
    const size_t encoded = size_t{msg[6]} + 1;
    HV_FUZZ_CHECK(p.data.size() == encoded - (encoded + 7) / 8);
    if (msg.size() != 7 + encoded + 2) HV_FUZZ_CHECK(!p.checksumOk);
    if (!p.checksumOk || p.data.empty()) return;
    const Bytes again = BuildDumpPacket(p.packet, p.data.data(), p.data.size());
    CheckWellFormed(again);
    const auto back = ParseDumpPacket(again);
    HV_FUZZ_CHECK(back && back->checksumOk && back->packet == p.packet && back->data == p.data);
    if (Canonical(msg, encoded)) HV_FUZZ_CHECK(std::equal(again.begin(), again.end(), msg.begin(), msg.end()));
}

// The input as 8-bit data: packing, and a whole packet, give it back.
void CheckData(Input in) {
    const Bytes packed = Pack7in8(in.data(), in.size());
    HV_FUZZ_CHECK(packed.size() == in.size() + (in.size() + 6) / 7);
    for (uint8_t b : packed) HV_FUZZ_CHECK(b < 0x80);
    const Bytes unpacked = Unpack7in8(packed.data(), packed.size());
    HV_FUZZ_CHECK(std::equal(unpacked.begin(), unpacked.end(), in.begin(), in.end()));
    const size_t k = std::min(in.size(), kMaxPacketData);
    if (k == 0) return;
    const Bytes packet = BuildDumpPacket(static_cast<uint8_t>(in[0] & 0x7F), in.data(), k);
    CheckWellFormed(packet);
    HV_FUZZ_CHECK(packet.size() == 9 + k + (k + 6) / 7);
    const auto back = ParseDumpPacket(packet);
    HV_FUZZ_CHECK(back && back->checksumOk && std::equal(back->data.begin(), back->data.end(), in.begin(), in.begin() + long(k)));
}

void Run(Input in) {
    if (auto h = ParseDumpHeader(in)) CheckHeader(*h);
    if (auto p = ParseDumpPacket(in)) CheckPacket(in, *p);
    ParseDumpEof(in);
    ParseHandshake(in);
    CheckData(in);
}

std::string Outcome(Input in) {
    if (auto h = ParseDumpHeader(in))
        return "header type \"" + Printable(h->type) + "\", length " + std::to_string(h->length) + ", name \"" +
               Printable(h->name) + "\"";
    if (auto p = ParseDumpPacket(in))
        return "packet " + std::to_string(p->packet) + ", " + std::to_string(p->data.size()) + " bytes, checksum " +
               (p->checksumOk ? "good" : "bad") + (p->data.empty() ? "" : ": " + Hex(p->data));
    if (auto e = ParseDumpEof(in)) return "end of file, packet " + std::to_string(e->packet);
    return "rejected";
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("filedump", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
