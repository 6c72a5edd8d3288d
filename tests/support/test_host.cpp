/*
 * Plays the platform on virtual time: timers fire only inside AdvanceTime, and popups, questions
 * and file dialogs take their answers from queues the test fills beforehand. Each showing is
 * logged before its answer is looked up; an empty queue fails the test but still returns a
 * harmless default, so the run goes on. Open message boxes and modal runs alternate modalPump with
 * AdvanceTime, so timers and pumped work run while they are up and may open further boxes.
 * Settings live in maps, and menu changes are made directly in menuBar.
 */
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace harmovel::test {

// An answer left over means that a dialog the test counted on never appeared. The checks are not
// fatal, so one call reports all four queues.
void TestHost::ExpectScriptsUsed() const {
    EXPECT_TRUE(popupChoices_.empty()) << popupChoices_.size() << " popup choice(s) unused";
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " message answer(s) unused";
    EXPECT_TRUE(files_.empty()) << files_.size() << " file dialog answer(s) unused";
    EXPECT_TRUE(changesAnswers_.empty()) << changesAnswers_.size() << " save question answer(s) unused";
}

// Fires what falls due up to and including the target, earliest first, and in order of scheduling
// at the same instant. From time 0, a periodic timer of 30 and a single one of 50 under
// AdvanceTime(100) fire at 30, 50, 60 and 90.
void TestHost::AdvanceTime(int64_t ms) {
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    for (;;) {
        // The search starts afresh each round because a callback may start or stop timers, which
        // would invalidate a kept iterator or choice.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        // The callback sees its own due time as the present, so a timer it starts counts from
        // there and may still fire within this same call.
        now_ = next->second.due;
        // A copy: the callback may stop (and so destroy) its own timer.
        std::function<void()> callback = next->second.callback;
        if (next->second.periodic) {
            // Rescheduled before the callback, which may erase the timer. Counting from the due
            // time avoids drift, and the new order number puts it behind others already due at
            // that instant.
            next->second.due += next->second.period;
            next->second.order = nextOrder_++;
        } else {
            timers_.erase(next);
        }
        if (callback) callback();
    }
    now_ = target;
}

int TestHost::PeriodOf(platform::TimerId id) const {
    auto it = timers_.find(id);
    // 0 can only mean that no such timer exists, since StartTimer raises every period to at least
    // 1.
    return it == timers_.end() ? 0 : it->second.period;
}

platform::TimerId TestHost::StartTimer(int periodMs, platform::TimerKind kind,
                                       std::function<void()> callback) {
    Timer t;
    // A zero period would fire forever at one instant.
    t.period = std::max(periodMs, 1);
    t.due = now_ + t.period;
    t.order = nextOrder_++;
    t.periodic = kind == platform::TimerKind::kPeriodic;
    t.callback = std::move(callback);
    const platform::TimerId id = nextId_++;
    timers_.emplace(id, std::move(t));
    return id;
}

bool TestHost::StopTimer(platform::TimerId id) { return timers_.erase(id) != 0; }

void TestHost::Present(platform::WindowPainter& painter, const platform::Rect& area) {
    presented.push_back(area);
    const int width = std::max(client.right - client.left, 0), height = std::max(client.bottom - client.top, 0);
    // A changed client size discards the old pixels and starts again from zeros; otherwise earlier
    // painting stays outside the area presented.
    if (screenWidth_ != width || screenHeight_ != height) {
        screenWidth_ = width;
        screenHeight_ = height;
        screen_.assign(size_t(screenWidth_) * size_t(screenHeight_), 0);
    }
    // Clips to the buffer the painter writes into. On a screen 40 wide and 30 high, an area of
    // -10, 0, 50, 20 becomes 0, 0, 40, 20.
    const platform::Rect cut{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, screenWidth_),
                             std::min(area.bottom, screenHeight_)};
    if (cut.left >= cut.right || cut.top >= cut.bottom) return;
    painter.PaintRows({screen_.data(), screenWidth_, 0, screenHeight_}, cut);
}

uint32_t TestHost::ScreenPixel(int x, int y) const {
    // Outside the screen the answer is 0, the same as for a pixel not yet painted.
    if (x < 0 || y < 0 || x >= screenWidth_ || y >= screenHeight_) return 0;
    return screen_[size_t(y) * size_t(screenWidth_) + size_t(x)];
}

void TestHost::SetCapture() {
    captured = true;
    ++captureSets;
}

void TestHost::ReleaseCapture() {
    // A flag and not a depth: one release ends the capture however often it was set. The counters
    // show whether the calls balance.
    captured = false;
    ++captureReleases;
}

int TestHost::TrackPopupMenu(const platform::Menu& menu, int x, int y) {
    popups.push_back({menu, x, y});
    if (popupChoices_.empty()) {
        ADD_FAILURE() << "unscripted popup menu at (" << x << ", " << y << ") with "
                      << menu.items.size() << " item(s)";
        return 0;
    }
    // The scripted choice is returned as it stands, without checking that the menu offers it.
    const int choice = popupChoices_.front();
    popupChoices_.pop_front();
    return choice;
}

platform::MessageAnswer TestHost::ShowMessage(platform::MessageKind kind, std::string_view text,
                                              std::string_view caption) {
    messages.push_back({kind, std::string(text), std::string(caption)});
    // The box is held open before its answer is taken, so a question opened meanwhile by a timer
    // or the pump takes the front answer and this one gets the next.
    HoldMessageOpen();
    // Only questions use up an answer; other kinds need no script.
    if (kind != platform::MessageKind::kQuestion) return platform::MessageAnswer::kOk;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return platform::MessageAnswer::kNo;
    }
    const platform::MessageAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

void TestHost::HoldMessageOpen() {
    // Once boxes have nested without end, they all answer at once: the test has failed, and
    // holding each open would open boxes without end inside it.
    if (messageOpenMs <= 0 || nestingFailed_) return;
    // With a bound of 3, three boxes may be open at once; the fourth fails the test and answers
    // immediately.
    if (openMessages >= messageNestingBound) {
        if (!nestingFailed_)
            ADD_FAILURE() << "message box opened inside " << openMessages << " open ones: "
                          << messages.back().text;
        nestingFailed_ = true;
        return;
    }
    ++openMessages;
    deepestMessages = std::max(deepestMessages, openMessages);
    const int64_t step = std::max<int64_t>(modalStepMs, 1);
    // Time moves in whole steps: with messageOpenMs 250 and a step of 100 the box stays up for
    // 300. The step is at least 1, so the loop ends.
    for (int64_t elapsed = 0; elapsed < messageOpenMs; elapsed += step) {
        if (modalPump) modalPump();
        AdvanceTime(step);
    }
    --openMessages;
}

platform::MessageAnswer TestHost::AskChoice(std::string_view text, std::string_view first,
                                           std::string_view second) {
    // Shares the answer queue of ShowMessage; the two choices are logged as the caption, joined by
    // a bar.
    return ShowMessage(platform::MessageKind::kQuestion, text, std::string(first) + "|" + std::string(second));
}

platform::ChangesAnswer TestHost::AskSaveChanges(std::string_view text) {
    messages.push_back({platform::MessageKind::kQuestion, std::string(text), kChangesCaption});
    HoldMessageOpen();
    // Save questions have a queue of their own, so their answers never mix with those of ordinary
    // questions.
    if (changesAnswers_.empty()) {
        ADD_FAILURE() << "unscripted save question: " << text;
        return platform::ChangesAnswer::kCancel;
    }
    const platform::ChangesAnswer a = changesAnswers_.front();
    changesAnswers_.pop_front();
    return a;
}

std::optional<std::string> TestHost::NextFile(bool save, const platform::FileDialogOptions& o) {
    fileDialogs.push_back({save, o});
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted " << (save ? "save" : "open") << " dialog, filter "
                      << o.filter;
        return std::nullopt;
    }
    // An entry without a value is a scripted cancel, unlike an empty queue, which fails the test.
    std::optional<std::string> f = std::move(files_.front());
    files_.pop_front();
    // The filter is reported only when a file was chosen. A chosenFilter of 0 keeps the one the
    // dialog was opened with.
    if (f && o.chosenFilter) *o.chosenFilter = chosenFilter != 0 ? chosenFilter : o.filterIndex;
    return f;
}

std::optional<std::string> TestHost::OpenFileDialog(const platform::FileDialogOptions& o) {
    return NextFile(false, o);
}

std::optional<std::string> TestHost::SaveFileDialog(const platform::FileDialogOptions& o) {
    return NextFile(true, o);
}

bool TestHost::RunModal(const std::function<bool()>& ended) {
    ++modalRuns;
    const int64_t step = std::max<int64_t>(modalStepMs, 1);
    int64_t elapsed = 0;
    for (;;) {
        // Asked before the first pump, so a run that has already ended takes no time; asked again
        // after each pump, so time does not move on past the end.
        if (ended()) return true;
        if (modalPump) {
            modalPump();
            if (ended()) return true;
        }
        // Checked between steps, so the run may overshoot: with a bound of 1000 and a step of 300
        // it gives up at 1200.
        if (elapsed >= modalBoundMs) {
            ADD_FAILURE() << "modal run still open after " << elapsed << " ms of virtual time";
            return false;
        }
        AdvanceTime(step);
        elapsed += step;
    }
}

bool TestHost::OpenUrl(std::string_view address) {
    urls.emplace_back(address);
    return true;
}

int TestHost::GetSettingInt(std::string_view key, int defaultValue) {
    // Numbers and strings are kept in separate maps, so one key can hold a value of each kind
    // without either hiding the other.
    auto it = intSettings.find(key);
    return it == intSettings.end() ? defaultValue : it->second;
}

bool TestHost::SetSettingInt(std::string_view key, int value) {
    intSettings[std::string(key)] = value;
    return true;
}

std::string TestHost::GetSettingString(std::string_view key, std::string_view defaultValue) {
    auto it = stringSettings.find(key);
    return it == stringSettings.end() ? std::string(defaultValue) : it->second;
}

bool TestHost::SetSettingString(std::string_view key, std::string_view value) {
    stringSettings[std::string(key)] = std::string(value);
    return true;
}

void TestHost::EnableMenuBar(bool enable) {
    menuBarEnables.push_back(enable);
    // Only the top entries change, overriding what EnableMenuBarItem set; the items inside the
    // menus keep their own state.
    for (auto& top : menuBar.items) top.enabled = enable;
}

bool TestHost::EnableMenuBarItem(int position, bool enable) {
    if (position < 0 || position >= static_cast<int>(menuBar.items.size())) return false;
    menuBar.items[static_cast<size_t>(position)].enabled = enable;
    return true;
}

namespace {
// Searches depth first and returns the first match, or null. The kind is checked as well, so an
// entry of another kind carrying the same number is passed over. The pointer leads into the menu's
// own vectors and holds only until they change.
platform::MenuItem* CommandIn(std::vector<platform::MenuItem>& items, int command) {
    for (auto& item : items) {
        if (item.kind == platform::MenuItem::Kind::kCommand && item.command == command) return &item;
        if (platform::MenuItem* found = CommandIn(item.items, command)) return found;
    }
    return nullptr;
}
}  // namespace

bool TestHost::EnableMenuCommand(int command, bool enable) {
    platform::MenuItem* item = CommandIn(menuBar.items, command);
    if (item) item->enabled = enable;
    // False tells the caller that the menu has no such command. If several entries share the
    // number, only the first is changed.
    return item != nullptr;
}

bool TestHost::SetMenuCommandText(int command, std::string_view text) {
    platform::MenuItem* item = CommandIn(menuBar.items, command);
    if (item) item->text = std::string(text);
    return item != nullptr;
}

}  // namespace harmovel::test
