/*
 * Lets a test run a transfer and then read back both what the user was shown and what went to the
 * organ. Each round of the host's modal pump moves the organ's clock and delivers its bytes to the
 * engine, whose answers collect in the device's write buffer and whose calls on the view are
 * recorded. Reading the buffer through Written() also empties it, so tests call it once before an
 * action to drop older traffic and again afterwards. The message predicates and the repeatable
 * byte pattern serve the checks on File Dump traffic.
 */
#pragma once
// The transfer engine wired to the simulated organ in-process, on the test host's virtual clock:
// a modal run delivers the organ's bytes and moves the organ's clock with the host's.
#include <optional>
#include <string>
#include <vector>

#include "comm/transfer_engine.h"
#include "support/hex.h"
#include "support/link_fixture.h"
#include "support/test_host.h"

namespace harmovel::test {

// Everything the engine showed, in order, with the virtual time it happened at.
class RecordingTransferView : public TransferView {
  public:
    struct Event {
        int64_t at;
        std::string what;  // "open", "title", "range", "position", "close", "status", ...
        std::string text;
        // The meaning depends on the kind: low and high for "range", the result for "close",
        // milliseconds for "left", the code for "organ error".
        int a = 0, b = 0;
    };
    explicit RecordingTransferView(const TestHost& host) : host_(host) {}

    std::vector<Event> events;
    // The fields from here on mostly hold the latest state, while `events` and the lists keep the
    // history.
    bool open = false;
    std::string title;
    int low = 0, high = 0, position = 0;
    std::optional<TransferResult> closedWith;
    std::pair<std::string, std::string> status;
    std::vector<int> organErrors;
    std::vector<std::string> errors;
    int relinks = 0;
    size_t bytesDone = 0, bytesTotal = 0;
    std::vector<int> timeLeft;

    // Returns copies in order of arrival, and an empty list when nothing matches, which is why
    // tests read it with at(0).
    std::vector<Event> Of(const std::string& what) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const auto& e : Of("title")) out.push_back(e.text);
        return out;
    }

    void OpenProgress(std::string_view t) override {
        open = true;
        // Emptied at each opening, so a result left from an earlier box cannot pass for this
        // one's.
        closedWith.reset();
        title = t;
        Log("open", t);
    }
    void SetProgressTitle(std::string_view t) override {
        title = t;
        Log("title", t);
    }
    void SetProgressRange(int l, int h) override {
        low = l;
        high = h;
        Log("range", {}, l, h);
    }
    void SetProgressPosition(int p) override {
        position = p;
        Log("position", {}, p);
    }
    void CloseProgress(TransferResult r) override {
        EXPECT_TRUE(open) << "closed a progress box that was not open";
        open = false;
        closedWith = r;
        Log("close", {}, static_cast<int>(r));
    }
    // Only the last pair is kept; byte counts add no event to the list.
    void SetProgressBytes(size_t done, size_t total) override {
        bytesDone = done;
        bytesTotal = total;
    }
    void SetTimeLeft(int ms) override {
        timeLeft.push_back(ms);
        Log("left", {}, ms);
    }
    void SetStatus(std::string_view caption, std::string_view value) override {
        status = {std::string(caption), std::string(value)};
        Log("status", std::string(caption) + "|" + std::string(value));
    }
    void ShowOrganError(int code) override {
        organErrors.push_back(code);
        Log("organ error", {}, code);
    }
    void ShowTransferError(std::string_view text) override {
        errors.emplace_back(text);
        Log("error", text);
    }
    void Relink() override {
        ++relinks;
        Log("relink", {});
    }

  private:
    void Log(const char* what, std::string_view text, int a = 0, int b = 0) {
        events.push_back({host_.Now(), what, std::string(text), a, b});
    }
    const TestHost& host_;
};

struct TransferRig : LinkRig {
    explicit TransferRig(const sim::SimConfig& config = ModelConfig(0x61, 0x00), TransferLimits limits = {})
        : LinkRig(config), transferHost(host), view(host), engine(link, transferHost, view, limits) {
        engine.Attach([this](MessageKind k, ByteSpan) { others.push_back(k); });
        host.modalPump = [this] {
            // The organ's clock moves first, so whatever it sends on this tick is delivered in the
            // same round.
            organ.tick(host.Now());
            device.pump();
        };
    }

    // Everything the editor wrote since the last call, split into messages.
    std::vector<Bytes> Written() {
        std::vector<Bytes> out;
        Bytes cur;
        for (uint8_t b : device.written()) {
            // A new F0 discards an unfinished message; one still incomplete at the end of the
            // buffer is dropped as well.
            if (b == 0xF0) cur.clear();
            cur.push_back(b);
            if (b == 0xF7) out.push_back(cur);
        }
        device.clearWritten();
        return out;
    }

    // Declaration order matters: the later members are built from references to the earlier ones,
    // so the engine comes after the host, its adapter and the view.
    TestHost host;
    HostTransferHost transferHost;
    RecordingTransferView view;
    CTransferEngine engine;
    std::vector<MessageKind> others;
};

// Messages of one kind among those written: File Dump packets (07 02), handshakes by kind.
inline bool IsPacket(const Bytes& m) { return m.size() > 6 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x02; }
inline bool IsHeader(const Bytes& m) { return m.size() > 6 && m[1] == 0x7E && m[3] == 0x07 && m[4] == 0x01; }
inline bool IsHandshake(const Bytes& m, uint8_t kind) { return m.size() == 6 && m[1] == 0x7E && m[3] == kind; }
inline bool IsEof(const Bytes& m) { return m.size() == 6 && m[1] == 0x7E && m[3] == 0x7B; }

// The same size and seed give the same bytes, so a test can call it again for the expected data.
// Values cover the full 0 to 255, so raw SysEx must mask them.
inline Bytes Pattern(size_t n, uint32_t seed = 1) {
    Bytes b(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        // The unsigned product wraps at 32 bits by design, and the top byte is taken because the
        // low bits of such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(x >> 24);
    }
    return b;
}

}  // namespace harmovel::test
