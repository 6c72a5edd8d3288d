#pragma once
// The MIDI monitor's record of the line: the last kCapacity messages in a ring (memory stays
// bounded however long the line talks), each with its time, direction, topic, text and bytes;
// the rows a window shows through the filters; Pause, which holds the rows shown while the
// record goes on; Clear; and the rows as text, one line a message, for Copy and Save As.
// Nothing here knows any toolkit.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comm/line_tap.h"
#include "comm/message_text.h"

namespace harmovel {

class COrganLink;

struct MonitorEntry {
    int64_t timeMs = 0;  // since the monitor started
    LineDirection direction = LineDirection::kToOrgan;
    MessageTopic topic = MessageTopic::kLink;
    std::string text;
    std::string hex;
};

// Fills `e` with the message as it goes by: its text named from the link's organ and the link's
// manufacturer byte, its bytes in hex.
void DescribeEntry(MonitorEntry& e, int64_t timeMs, LineDirection direction, std::span<const uint8_t> message,
                   const COrganLink& link);
// The entry as one line of text: time, direction, text and bytes, tab-separated, no newline:
// "250 ms\tto the organ\tidentity request\tF0 7E 00 06 01 F7".
std::string MonitorLine(const MonitorEntry& e);

class CMonitorLog : public LineTap {
  public:
    static constexpr size_t kCapacity = 100000;
    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<int64_t()>;

    // Takes the names from the link's organ model as each message goes by. Without a clock the
    // system's steady clock is read.
    explicit CMonitorLog(const COrganLink& link, Clock clock = {}, size_t capacity = kCapacity);

    // LineTap: records the message (also while paused).
    void OnLineMessage(LineDirection direction, std::span<const uint8_t> message) override;

    // The clock's zero: now. Called when the window opens.
    void RestartClock();

    // Filters: which directions and topics the rows show (all, at first).
    void SetDirectionShown(LineDirection direction, bool shown);
    bool directionShown(LineDirection direction) const;
    void SetTopicShown(MessageTopic topic, bool shown);
    bool topicShown(MessageTopic topic) const;

    // While paused the rows stay as they were (but for those the ring has let go of since);
    // messages are still recorded and appear when the pause ends.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void Clear();

    // The rows shown, oldest first.
    size_t rowCount() const { return rows_.size() - held_; }
    const MonitorEntry& row(size_t i) const;
    // Every message the ring holds, shown or not.
    size_t recorded() const { return count_; }
    // Changes whenever the rows shown change (rows added or gone, filters, pause, clearing):
    // a window looks again when it differs from what it saw. A message held by the pause or
    // filtered out changes nothing.
    uint64_t revision() const { return revision_; }

    // One row as its MonitorLine.
    std::string RowLine(size_t i) const;
    // Rows [first, first + count) as lines, each ended by a newline.
    std::string RowsText(size_t first, size_t count) const;

  private:
    bool Shows(const MonitorEntry& e) const;
    const MonitorEntry& Slot(uint64_t seq) const { return ring_[seq % ring_.size()]; }
    void RebuildRows();

    const COrganLink& link_;
    Clock clock_;
    int64_t zero_ = 0;
    std::vector<MonitorEntry> ring_;
    uint64_t next_ = 0;   // the sequence number of the next message
    size_t count_ = 0;    // messages in the ring: sequence numbers next_ - count_ .. next_ - 1
    std::deque<uint64_t> rows_;  // sequence numbers of the shown messages
    size_t held_ = 0;     // rows that arrived during a pause, at the back of rows_
    bool paused_ = false;
    unsigned directions_ = 3;
    unsigned topics_ = (1u << kMessageTopics) - 1;
    uint64_t revision_ = 0;
};

}  // namespace harmovel
