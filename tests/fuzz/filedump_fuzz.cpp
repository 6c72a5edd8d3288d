// filedump: File Dump headers and data packets as the organ sends them, the 7-in-8 packing
// beneath them, and the transfer engine's receiving side that answers them.
//
// Input: one received message, F0 7E .. F7 (anything else is refused by the parsers).
// Checked: the parsers read nothing outside the message; a header that parses is built again
// from its fields and parses back to them; a packet that parses holds as many bytes as its
// count says, and a good one built again from its data parses back to it, byte for byte the
// input when the input is in the canonical form. The input's bytes taken as data (up to 112)
// also go through packing and a whole packet and must come back unchanged.
// The input also reaches a download through the link, twice: as the organ's first answer to
// the request, and after a header of 300 bytes. The engine answers only with whole handshakes,
// never keeps more than the header announced, keeps nothing of a download that did not
// complete (nor after its deadline), and a completed one is exactly as long as announced.
// Outcome: the header's or packet's fields, "end of file", or "rejected"; then what each
// download answered and how far it got.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "fuzz/harness/printable.h"
#include "comm/messages.h"
#include "comm/organ_link.h"
#include "comm/transfer_engine.h"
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

using harmovel::fuzz::Printable;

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

// ---- The engine's receiving side ---------------------------------------------------------------

// Timers that fire only when asked to: the deadline of a download is fired at the end.
class ManualTimers : public TransferHost {
  public:
    platform::TimerId StartTimer(int, platform::TimerKind, std::function<void()> callback) override {
        timers_[++next_] = std::move(callback);
        return next_;
    }
    bool StopTimer(platform::TimerId id) override { return timers_.erase(id) > 0; }
    bool RunModal(const std::function<bool()>&) override { return false; }
    void FireAll() {
        auto due = std::move(timers_);
        timers_.clear();
        for (auto& [id, callback] : due) callback();
    }

  private:
    platform::TimerId next_ = 0;
    std::map<platform::TimerId, std::function<void()>> timers_;
};

class QuietView : public TransferView {
  public:
    void OpenProgress(std::string_view) override {}
    void SetProgressTitle(std::string_view) override {}
    void SetProgressRange(int, int) override {}
    void SetProgressPosition(int p) override { HV_FUZZ_CHECK(p >= 0 && p <= 100); }
    void CloseProgress(TransferResult) override {}
    void SetProgressBytes(size_t done, size_t total) override { HV_FUZZ_CHECK(done <= total); }
    void SetTimeLeft(int) override {}
    void SetStatus(std::string_view, std::string_view) override {}
    void ShowOrganError(int code) override { error = "organ error " + std::to_string(code); }
    void ShowTransferError(std::string_view text) override {
        // One line: the box's line breaks and the blanks around them become one blank.
        error.clear();
        for (char c : text) {
            if (c == ' ' || c == '\n') {
                if (!error.empty() && error.back() != ' ') error += ' ';
            } else {
                error += c;
            }
        }
        while (!error.empty() && error.back() == ' ') error.pop_back();
    }
    void Relink() override {}
    std::string error;
};

constexpr uint32_t kAnnounced = 300;

struct Download {
    Bytes written;
    COrganLink link{[this](const uint8_t* p, size_t n) {
                        written.insert(written.end(), p, p + n);
                        return n;
                    }};
    ManualTimers timers;
    QuietView view;
    CTransferEngine engine{link, timers, view};

    // Requested, and with `withHeader` the organ's header of kAnnounced bytes taken.
    explicit Download(bool withHeader) {
        engine.Attach();
        HV_FUZZ_CHECK(engine.StartDumpDownload("ALL "));
        if (withHeader) {
            link.Feed(BuildDumpHeader("ALL ", kAnnounced, "organ"));
            HV_FUZZ_CHECK(engine.receivedLength() == kAnnounced);
        }
        written.clear();
    }

    // What went to the organ in answer to the input, as "ACK 0, NAK 3": the engine's handshakes,
    // each a whole message; anything the link itself sends (it asks an organ that announces
    // itself to describe itself) is a well-formed message shown by its bytes.
    std::string Answers() const {
        std::string out;
        for (size_t at = 0; at < written.size();) {
            const auto end = std::find(written.begin() + long(at), written.end(), kSysExEnd);
            HV_FUZZ_CHECK(end != written.end());
            const Bytes m(written.begin() + long(at), end + 1);
            at += m.size();
            CheckWellFormed(m);
            out += out.empty() ? "" : ", ";
            if (m[1] != 0x7E) {
                out += Hex(m);
                continue;
            }
            const auto h = ParseHandshake(m);
            HV_FUZZ_CHECK(m.size() == 6 && h);
            static const char* const kNames[] = {"WAIT", "CANCEL", "NAK", "ACK"};
            out += kNames[h->kind - 0x7C] + std::string(" ") + std::to_string(h->packet);
        }
        return out.empty() ? "no answer" : out;
    }

    void CheckState() const {
        const size_t got = engine.receivedData().size();
        HV_FUZZ_CHECK(got <= engine.receivedLength());
        HV_FUZZ_CHECK(engine.receivedLength() <= kMaxDumpLength);
        if (engine.running()) {
            HV_FUZZ_CHECK(engine.bytesDone() == got);
        } else if (engine.result() == TransferResult::kDone) {
            HV_FUZZ_CHECK(got == engine.receivedLength());
        } else {
            HV_FUZZ_CHECK(got == 0);
        }
    }

    // Feeds the input and says what came of it; then lets the deadline pass.
    std::string Take(Input in) {
        link.Feed(in);
        CheckState();
        std::string out = Answers() + ", ";
        if (engine.running())
            out += std::to_string(engine.receivedData().size()) + " of " + std::to_string(engine.receivedLength()) +
                   " bytes";
        else if (engine.result() == TransferResult::kDone)
            out += "done, " + std::to_string(engine.receivedData().size()) + " bytes";
        else
            out += "failed: " + view.error;
        const bool wasRunning = engine.running();
        timers.FireAll();
        CheckState();
        if (wasRunning) HV_FUZZ_CHECK(!engine.running() && engine.result() == TransferResult::kFailed);
        return out;
    }
};

std::string Downloads(Input in) {
    Download first(false), second(true);
    return "as the first answer: " + first.Take(in) + "\nafter a 300-byte header: " + second.Take(in);
}

void Run(Input in) {
    if (auto h = ParseDumpHeader(in)) CheckHeader(*h);
    if (auto p = ParseDumpPacket(in)) CheckPacket(in, *p);
    ParseDumpEof(in);
    ParseHandshake(in);
    CheckData(in);
    Downloads(in);
}

std::string Outcome(Input in) {
    std::string parsed = "rejected";
    if (auto h = ParseDumpHeader(in))
        parsed = "header type \"" + Printable(h->type) + "\", length " + std::to_string(h->length) + ", name \"" +
                 Printable(h->name) + "\"";
    else if (auto p = ParseDumpPacket(in))
        parsed = "packet " + std::to_string(p->packet) + ", " + std::to_string(p->data.size()) + " bytes, checksum " +
                 (p->checksumOk ? "good" : "bad") + (p->data.empty() ? "" : ": " + Hex(p->data));
    else if (auto e = ParseDumpEof(in))
        parsed = "end of file, packet " + std::to_string(e->packet);
    return parsed + "\n" + Downloads(in);
}

}  // namespace
}  // namespace harmovel::fuzz

HV_FUZZ_TARGET("filedump", harmovel::fuzz::Run, harmovel::fuzz::Outcome);
