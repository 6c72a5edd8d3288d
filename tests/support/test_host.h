#pragma once
// The platform for tests: a virtual clock that fires timers exactly when the test advances
// it, scripted answers for everything that would wait for the user, and a log of everything
// shown. An unscripted question, menu or file dialog, and a modal run that never ends, are
// test failures, never hangs.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/changes_question.h"
#include "platform/host.h"

namespace harmovel::test {

class TestHost : public platform::Host, public platform::ChangesQuestion {
  public:
    struct Message {
        platform::MessageKind kind;
        std::string text;
        std::string caption;
    };
    struct Popup {
        platform::Menu menu;
        int x = 0;
        int y = 0;
    };
    struct FileDialog {
        bool save = false;
        platform::FileDialogOptions options;
    };

    // --- the log, in the order things happened
    std::vector<std::string> titles;
    std::vector<int> cursors;
    std::vector<Message> messages;
    std::vector<platform::Rect> presented;
    std::vector<Popup> popups;
    std::vector<FileDialog> fileDialogs;
    // The filter a scripted file dialog reports as chosen; 0: the one the dialog preselected.
    int chosenFilter = 0;
    std::vector<std::string> urls;
    std::vector<bool> menuBarEnables;
    platform::Menu menuBar;
    bool captured = false;
    int captureSets = 0;
    int captureReleases = 0;
    bool closed = false;
    int modalRuns = 0;

    // --- what the platform would answer
    platform::Rect client{0, 0, platform::kClientWidth, platform::kClientHeight};
    bool firstInstance = true;
    std::map<std::string, int, std::less<>> intSettings;
    std::map<std::string, std::string, std::less<>> stringSettings;
    platform::WindowEvents* events = nullptr;

    // --- scripts, used first in, first out
    void ScriptPopupChoice(int command) { popupChoices_.push_back(command); }
    void ScriptAnswer(platform::MessageAnswer answer) { answers_.push_back(answer); }
    // Answers of the save-the-changes question, from a script of their own.
    void ScriptChangesAnswer(platform::ChangesAnswer answer) { changesAnswers_.push_back(answer); }
    // A path, or std::nullopt for Cancel.
    void ScriptFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // Fails the test when a scripted answer was never asked for.
    void ExpectScriptsUsed() const;

    // --- the virtual clock
    int64_t Now() const { return now_; }
    // Moves the clock forward by ms, firing every timer that falls due on the way, in order
    // of due time (equal times: in the order they were scheduled), each at its exact time.
    void AdvanceTime(int64_t ms);
    bool IsTimerRunning(platform::TimerId id) const { return timers_.count(id) != 0; }
    size_t RunningTimers() const { return timers_.size(); }
    int PeriodOf(platform::TimerId id) const;

    // --- modal runs: a step of virtual time each round, up to the bound
    int64_t modalStepMs = 1;
    int64_t modalBoundMs = 120000;
    // Called at each round before the clock moves: where a test delivers serial input.
    std::function<void()> modalPump;

    // --- message boxes the user takes time to read: each stays open for this much virtual
    // time, in rounds of modalStepMs that serve modalPump and the timers, as the platform's box
    // does under its own modal loop; 0 answers at once. A box opened while messageNestingBound
    // are open already fails the test and answers at once (boxes nesting without end).
    int64_t messageOpenMs = 0;
    int messageNestingBound = 16;
    int openMessages = 0;      // boxes open now
    int deepestMessages = 0;   // the most that were open at once

    // The window's pixels as last presented (0 where nothing was presented yet).
    uint32_t ScreenPixel(int x, int y) const;

    // platform::Host
    void SetWindowEvents(platform::WindowEvents* e) override { events = e; }
    platform::Rect ClientRect() const override { return client; }
    // Asks the painter for the area's rows, as the window does, into a screen of the client's
    // size.
    void Present(platform::WindowPainter& painter, const platform::Rect& area) override;
    void SetTitle(std::string_view title) override { titles.emplace_back(title); }
    void SetCursor(int cursorId) override { cursors.push_back(cursorId); }
    void SetCapture() override;
    void ReleaseCapture() override;
    void CloseWindow() override { closed = true; }
    void SetMenuBar(const platform::Menu& menu) override { menuBar = menu; }
    // The menu bar's items keep their enabled flags as a real menu bar would.
    void EnableMenuBar(bool enable) override;
    bool EnableMenuBarItem(int position, bool enable) override;
    bool EnableMenuCommand(int command, bool enable) override;
    bool SetMenuCommandText(int command, std::string_view text) override;
    int TrackPopupMenu(const platform::Menu& menu, int x, int y) override;
    platform::MessageAnswer ShowMessage(platform::MessageKind kind, std::string_view text,
                                        std::string_view caption = {}) override;
    // Shown as a question whose caption holds the two answers, "first|second"; answered from
    // the same script as the questions.
    platform::MessageAnswer AskChoice(std::string_view text, std::string_view first,
                                      std::string_view second) override;
    std::optional<std::string> OpenFileDialog(const platform::FileDialogOptions& o) override;
    std::optional<std::string> SaveFileDialog(const platform::FileDialogOptions& o) override;
    bool RunModal(const std::function<bool()>& ended) override;
    platform::TimerId StartTimer(int periodMs, platform::TimerKind kind,
                                 std::function<void()> callback) override;
    bool StopTimer(platform::TimerId id) override;
    bool OpenUrl(std::string_view address) override;
    int GetSettingInt(std::string_view key, int defaultValue) override;
    bool SetSettingInt(std::string_view key, int value) override;
    std::string GetSettingString(std::string_view key, std::string_view defaultValue) override;
    bool SetSettingString(std::string_view key, std::string_view value) override;
    bool ClaimSingleInstance() override { return firstInstance; }

    // platform::ChangesQuestion: logged as a question whose caption is "save|discard|cancel".
    platform::ChangesAnswer AskSaveChanges(std::string_view text) override;
    static constexpr char kChangesCaption[] = "save|discard|cancel";

  private:
    struct Timer {
        int64_t due = 0;
        uint64_t order = 0;
        int period = 1;
        bool periodic = true;
        std::function<void()> callback;
    };
    std::optional<std::string> NextFile(bool save, const platform::FileDialogOptions& o);
    void HoldMessageOpen();

    int64_t now_ = 0;
    platform::TimerId nextId_ = 1;
    uint64_t nextOrder_ = 0;
    std::map<platform::TimerId, Timer> timers_;
    std::deque<int> popupChoices_;
    std::deque<platform::MessageAnswer> answers_;
    std::deque<platform::ChangesAnswer> changesAnswers_;
    std::deque<std::optional<std::string>> files_;
    bool nestingFailed_ = false;
    std::vector<uint32_t> screen_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace harmovel::test
