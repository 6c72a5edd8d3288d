// The line monitor (monitor) and raw messages to the organ (send): each message on the line as
// the editor's MIDI monitor shows it, one line a message as it arrives.
#include <chrono>
#include <cstdio>
#include <optional>

#include "cli/cli_texts.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/text_out.h"
#include "comm/monitor_log.h"

namespace harmovel::cli {

namespace {

// Prints every message that goes by, as text or as one JSON object a line; flushed at once,
// so a reader at the other end of a pipe sees each message as it arrives.
class LinePrinter : public LineTap {
  public:
    LinePrinter(const COrganLink& link, bool json, bool answersOnly)
        : link_(link), json_(json), answersOnly_(answersOnly), start_(std::chrono::steady_clock::now()) {}

    void OnLineMessage(LineDirection direction, std::span<const uint8_t> message) override {
        if (answersOnly_ && direction != LineDirection::kFromOrgan) return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
        MonitorEntry e;
        DescribeEntry(e, ms.count(), direction, message, link_);
        std::string line;
        if (json_) {
            JsonDocument d;
            d["time"] = e.timeMs;
            d["direction"] = std::string(DirectionText(e.direction));
            d["kind"] = std::string(TopicName(e.topic));
            d["text"] = Latin1ToUtf8(e.text);
            d["hex"] = e.hex;
            line = JsonText(d);
        } else {
            // The decoder's texts hold no control characters; the tabs are the line's own.
            line = Latin1ToUtf8(MonitorLine(e));
        }
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }

  private:
    const COrganLink& link_;
    bool json_;
    bool answersOnly_;
    std::chrono::steady_clock::time_point start_;
};

// Serves the line for `seconds` (or until interrupted, or the device hangs up): the session's
// silence time-out ends nothing here, the line may well be quiet. kExitOk, or kExitDevice after
// telling of the hang-up.
int Listen(CliSession& session, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto left = [&] {
        return seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (;;) {
        const CliSession::Wait wait = session.RunUntil([] { return false; }, left());
        if (wait == CliSession::Wait::kSilence && left() > 0) continue;
        if (wait == CliSession::Wait::kDisconnected) {
            session.ReportDisconnect();
            return kExitDevice;
        }
        // Ctrl-C is how a listener ends: the tool ends as it would after the duration.
        if (wait == CliSession::Wait::kInterrupted) CliSession::ForgetInterrupt();
        return kExitOk;
    }
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The operands as bytes: pairs of hex digits, blanks allowed between pairs ("F0 7D", "F07D").
bool ParseHexOperands(const std::vector<std::string>& operands, Bytes& out, std::string& error) {
    for (const std::string& operand : operands) {
        int high = -1;  // the first digit of a pair, -1 between pairs
        for (char c : operand) {
            if ((c == ' ' || c == ',') && high < 0) continue;
            const auto d = HexDigit(c);
            if (!d) {
                error = FormatText(text::kBadHex, UserText(operand));
                return false;
            }
            if (high < 0) {
                high = *d;
                continue;
            }
            out.push_back(static_cast<uint8_t>(high * 16 + *d));
            high = -1;
        }
        if (high >= 0 || operand.empty()) {
            error = FormatText(text::kBadHex, UserText(operand));
            return false;
        }
    }
    return true;
}

// Data bytes after a channel status byte: two, but one for program change and channel pressure.
int ChannelDataBytes(uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

// The bytes cut into whole messages: F0 .. F7 with data bytes between, or a channel message.
bool SplitMessages(const Bytes& bytes, std::vector<Bytes>& messages, std::string& error) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t b = bytes[i];
        const size_t number = messages.size() + 1;
        if (b == kSysExStart) {
            size_t end = i + 1;
            while (end < bytes.size() && bytes[end] < 0x80) ++end;
            if (end >= bytes.size() || bytes[end] != kSysExEnd) {
                error = FormatText(text::kUnframed, number);
                return false;
            }
            messages.emplace_back(bytes.begin() + i, bytes.begin() + end + 1);
            i = end + 1;
        } else if (b >= 0x80 && b < kSysExStart) {
            const int n = ChannelDataBytes(b);
            bool ok = true;
            for (int k = 1; ok && k <= n; ++k) ok = i + k < bytes.size() && bytes[i + k] < 0x80;
            if (!ok) {
                error = FormatText(text::kBadChannelMessage, number, b, n);
                return false;
            }
            messages.emplace_back(bytes.begin() + i, bytes.begin() + i + n + 1);
            i += n + 1;
        } else {
            error = FormatText(text::kStrayByte, i + 1, b);
            return false;
        }
    }
    if (messages.empty()) {
        error = text::kNoMessages;
        return false;
    }
    return true;
}

}  // namespace

int RunMonitor(const CommonOptions& options) {
    CliSession session(options);
    session.ListenOnly();
    if (int rc = session.Open(); rc != kExitOk) return rc;
    LinePrinter printer(session.link(), options.json, false);
    session.link().SetTap(&printer);
    if (options.duration)
        std::fprintf(stderr, "%s\n", FormatText(text::kListeningFor, session.organName(), *options.duration).c_str());
    else
        std::fprintf(stderr, "%s\n", FormatText(text::kListening, session.organName()).c_str());
    const int rc = Listen(session, options.duration.value_or(kMaxListenSeconds));
    session.link().SetTap(nullptr);
    return rc;
}

int RunSend(const CommonOptions& options) {
    Bytes bytes;
    std::vector<Bytes> messages;
    std::string error;
    if (!ParseHexOperands(options.operands, bytes, error) || !SplitMessages(bytes, messages, error)) {
        std::fputs(UsageErrorText(error).c_str(), stderr);
        return kExitUsage;
    }
    const std::string count = CountText(messages.size(), "message");
    if (int rc = NeedYes(options, FormatText(text::kSendLoses, count)); rc != kExitOk) return rc;
    CliSession session(options);
    if (int rc = session.Open(); rc != kExitOk) return rc;
    LinePrinter printer(session.link(), options.json, true);
    session.link().SetTap(&printer);
    for (const Bytes& m : messages) session.link().SendRaw(m);
    // The organ's answers are printed, not answered.
    session.ListenOnly();
    std::fprintf(stderr, "%s\n", FormatText(text::kSent, count, session.organName(), options.listen).c_str());
    const int rc = Listen(session, options.listen);
    session.link().SetTap(nullptr);
    return rc;
}

}  // namespace harmovel::cli
