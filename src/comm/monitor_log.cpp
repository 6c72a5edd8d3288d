/*
 * Numbers the messages in sequence and stores number n in ring slot n modulo the ring size; rows_
 * keeps, in rising order, the numbers whose entries pass the filters. OnLineMessage is the way in
 * and keeps the ring, the rows and the held tail in step, while a filter change builds the rows
 * anew from the ring. A window polls the revision and reads the rows by index or as text.
 */
#include "comm/monitor_log.h"

#include "comm/organ_link.h"
#include "model/format.h"

namespace harmovel {

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

unsigned Bit(LineDirection d) { return 1u << static_cast<unsigned>(d); }
unsigned Bit(MessageTopic t) { return 1u << static_cast<unsigned>(t); }

}  // namespace

void DescribeEntry(MonitorEntry& e, int64_t timeMs, LineDirection direction, std::span<const uint8_t> message,
                   const COrganLink& link) {
    MessageText text = DescribeMessage(message, link.ManufacturerId(), link.organ());
    e.timeMs = timeMs;
    e.direction = direction;
    e.topic = text.topic;
    e.text = std::move(text.text);
    e.hex = HexText(message);
}

std::string MonitorLine(const MonitorEntry& e) {
    return FormatText("%lld ms\t%s\t%s\t%s", static_cast<long long>(e.timeMs), std::string(DirectionText(e.direction)),
                      e.text, e.hex);
}

// A capacity of 0 becomes 1, since slots are found by modulo the ring size.
CMonitorLog::CMonitorLog(const COrganLink& link, Clock clock, size_t capacity)
    : link_(link), clock_(clock ? std::move(clock) : Clock(SteadyMs)), ring_(capacity > 0 ? capacity : 1) {
    zero_ = clock_();
}

void CMonitorLog::RestartClock() { zero_ = clock_(); }

void CMonitorLog::OnLineMessage(LineDirection direction, std::span<const uint8_t> message) {
    bool changed = false;
    // The ring is full: the oldest message goes, and its row with it.
    if (count_ == ring_.size()) {
        const uint64_t oldest = next_ - count_;
        // Rows rise in sequence, so the oldest message can only be the front one. With a capacity
        // of 3 and next_ at 3, number 0 goes and its slot takes number 3. If all rows are held by
        // the pause, nothing visible goes and held_ shrinks with them.
        if (!rows_.empty() && rows_.front() == oldest) {
            if (rows_.size() > held_) changed = true;
            rows_.pop_front();
            if (held_ > rows_.size()) held_ = rows_.size();
        }
        --count_;
    }
    MonitorEntry& e = ring_[next_ % ring_.size()];
    DescribeEntry(e, clock_() - zero_, direction, message, link_);
    if (Shows(e)) {
        rows_.push_back(next_);
        if (paused_) ++held_;
        else changed = true;
    }
    ++next_;
    ++count_;
    if (changed) ++revision_;
}

bool CMonitorLog::Shows(const MonitorEntry& e) const {
    return (directions_ & Bit(e.direction)) && (topics_ & Bit(e.topic));
}

void CMonitorLog::RebuildRows() {
    rows_.clear();
    // Held rows are not kept apart: a filter change during a pause also shows what has arrived
    // since it began.
    held_ = 0;
    for (uint64_t seq = next_ - count_; seq < next_; ++seq)
        if (Shows(Slot(seq))) rows_.push_back(seq);
    ++revision_;
}

void CMonitorLog::SetDirectionShown(LineDirection direction, bool shown) {
    const unsigned before = directions_;
    directions_ = shown ? directions_ | Bit(direction) : directions_ & ~Bit(direction);
    if (directions_ != before) RebuildRows();
}

bool CMonitorLog::directionShown(LineDirection direction) const { return directions_ & Bit(direction); }

void CMonitorLog::SetTopicShown(MessageTopic topic, bool shown) {
    const unsigned before = topics_;
    topics_ = shown ? topics_ | Bit(topic) : topics_ & ~Bit(topic);
    if (topics_ != before) RebuildRows();
}

bool CMonitorLog::topicShown(MessageTopic topic) const { return topics_ & Bit(topic); }

void CMonitorLog::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Held rows already sit at the back of rows_, so dropping the count reveals them.
    if (!paused) held_ = 0;
    ++revision_;
}

void CMonitorLog::Clear() {
    // Sequence numbers run on and the entries stay in their slots; with count_ at 0 no row or
    // rebuild reaches them.
    count_ = 0;
    rows_.clear();
    held_ = 0;
    ++revision_;
}

const MonitorEntry& CMonitorLog::row(size_t i) const { return Slot(rows_.at(i)); }

std::string CMonitorLog::RowLine(size_t i) const { return MonitorLine(row(i)); }

std::string CMonitorLog::RowsText(size_t first, size_t count) const {
    std::string out;
    for (size_t i = first; i < first + count && i < rowCount(); ++i) out += RowLine(i) + "\n";
    return out;
}

}  // namespace harmovel
