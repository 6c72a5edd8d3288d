// What harmovel-cli shows on standard error while a transfer runs.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/organ_job.h"
#include "resources/strings.h"

namespace harmovel::cli {
namespace {

// What a stream written to a temporary file holds.
std::string Written(std::FILE* f) {
    // The same stream was just written: the flush and rewind are needed before reading may start,
    // and they put the position back at the first byte.
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[512];
    // Counting in single bytes makes a short last block return its real length; a count of 0 ends
    // the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    return out;
}

// Runs of blanks and line breaks shrink to one blank and both ends are trimmed, so a phase can
// never spread over several lines.
TEST(CliProgress, PhasesAreOneLineWithTheirBlanksTidied) {
    EXPECT_EQ(PhaseText("  Uploading:   organ.all"), "Uploading: organ.all");
    EXPECT_EQ(PhaseText("  Installing:   v.key (1/2)    Please, Wait..."), "Installing: v.key (1/2) Please, Wait...");
    EXPECT_EQ(PhaseText("The organ did not answer for 8 seconds. \nThe transfer was stopped. "),
              "The organ did not answer for 8 seconds. The transfer was stopped.");
    // An organ's name in a download's title cannot act on the terminal.
    EXPECT_EQ(PhaseText("  Downloading:   \x1b[2Jx\x9b"), "Downloading: \\x1b[2Jx\\x9b");
}

TEST(CliProgress, TheBarShowsShareRateAndTimeLeft) {
    // Each state gives title, percent, bytes done, bytes in all, seconds elapsed and milliseconds
    // left, with -1 when that is unknown. Time left then comes from the rate: 600 of 600000 bytes
    // in 1 s leaves 599400 / 600 = 999 s, shown as 16:39. Filled cells round down, so 99% fills
    // nine of ten, and 140% is held at 100%. Without bytes there is no rate to show.
    struct Case {
        ProgressState state;
        std::string line;
    } cases[] = {
        {{"Waiting...", 0, 0, 0, 0.2, -1}, "Waiting... [..........]   0%"},
        {{"Uploading: a.all", 50, 4500, 9000, 1.0, -1}, "Uploading: a.all [#####.....]  50%  4.5 kB/s  0:01 left"},
        {{"Downloading: x", 99, 90000, 100000, 10.0, -1}, "Downloading: x [#########.]  99%  9.0 kB/s  0:01 left"},
        {{"Downloading: x", 100, 100000, 100000, 11.0, -1}, "Downloading: x [##########] 100%  9.1 kB/s  0:00 left"},
        {{"Slow", 1, 600, 600000, 1.0, -1}, "Slow [..........]   1%  600 B/s  16:39 left"},
        {{"Big", 10, 2000000, 20000000, 1.0, -1}, "Big [#.........]  10%  2.0 MB/s  0:09 left"},
        {{"Long", 0, 100, 1000000, 1.0, -1}, "Long [..........]   0%  100 B/s  2:46:39 left"},
        // A paced upload knows its time left; a configuration upload counts voices, not bytes.
        {{"Uploading configuration...", 40, 512, 1280, 1.0, 1800}, "Uploading configuration... [####......]  40%  512 B/s  0:02 left"},
        {{"Uploading configuration...", 25, 0, 0, 3.0, 63000}, "Uploading configuration... [##........]  25%  1:03 left"},
        {{"Out of range", 140, 0, 0, 0, -1}, "Out of range [##########] 100%"},
    };
    // The 10 is the number of cells between the brackets.
    for (const Case& c : cases) EXPECT_EQ(ProgressBarLine(c.state, 10), c.line);
}

TEST(CliProgress, WithoutATerminalEachPhaseIsOneLineAndErrorsAreToldOnce) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // With false the stream counts as no terminal: phases become plain lines and no bar is drawn.
    CliProgress p(f, false);
    p.OpenProgress("  Waiting...");
    // Range, position and byte counts must leave no trace in this mode; the exact comparison below
    // would catch it.
    p.SetProgressRange(0, 100);
    p.SetProgressPosition(0);
    p.SetProgressTitle("  Erasing...");
    p.SetProgressBytes(112, 1000);
    p.SetProgressTitle("  Erasing...");  // the same phase again is no new line
    p.SetProgressTitle("  Uploading:   organ.all");
    p.SetProgressPosition(50);
    p.CloseProgress(TransferResult::kFailed);
    // The message is kept without the program's name in lastError() and written once with it in
    // front.
    p.ShowOrganError(12);
    EXPECT_EQ(p.lastError(), "the organ reported: " + PhaseText(resources::ErrorText(12)));
    // Compares the whole output, so a repeated phase or a second copy of the error fails here.
    EXPECT_EQ(Written(f), "Waiting...\nErasing...\nUploading: organ.all\nharmovel-cli: " + p.lastError() + "\n");
    // Closing a tmpfile() stream also deletes the file.
    std::fclose(f);
}

TEST(CliProgress, OnATerminalTheBarIsRedrawnInPlaceAndEndsItsLine) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // With true the bar is drawn, each time after a carriage return that takes the cursor back to
    // the line's start.
    CliProgress p(f, true);
    p.OpenProgress("  Waiting...");
    p.SetProgressTitle("  Downloading:   organ");
    p.SetProgressRange(0, 100);
    p.SetProgressPosition(100);
    p.CloseProgress(TransferResult::kDone);
    p.Phase(" Linking again...");
    const std::string out = Written(f);
    // Searching backwards from position 0 can match just there, which makes this a "starts with"
    // test.
    EXPECT_EQ(out.rfind("\rWaiting... [", 0), 0u) << out;
    EXPECT_NE(out.find("\rDownloading: organ ["), std::string::npos) << out;
    EXPECT_NE(out.find("] 100%"), std::string::npos) << out;
    // The bar's line is ended once, before anything else is written.
    EXPECT_NE(out.find("\x1b[K\nLinking again...\n"), std::string::npos) << out;
    // The first line end of the whole output is the one before the next phase, so no redraw of the
    // bar moved down a line.
    EXPECT_EQ(out.find('\n'), out.find("\nLinking again"));
    std::fclose(f);
}

TEST(CliProgress, TheEraseOfAGroupShowsItsWaitAndCountsAsClosedOnlyWhenCutShort) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    bool cut = false;
    // The callback holds cut by reference, so the change made further down reaches the same
    // object. cut is declared first and so outlives p.
    CliProgress p(f, false, [&cut] { return cut; });
    p.ShowWaitBox(MaintenanceScreen::Wait::kErasing);
    EXPECT_FALSE(p.WaitBoxClosedByUser());
    cut = true;
    EXPECT_TRUE(p.WaitBoxClosedByUser());
    p.ShowNotice("Error in erasing organ.");
    // Nobody can answer here, so a question counts as refused; the output below shows that it is
    // not printed either.
    EXPECT_FALSE(p.AskQuestion("anything"));
    EXPECT_EQ(Written(f), "Erasing: Please, Wait...\nharmovel-cli: Error in erasing organ.\n");
    EXPECT_EQ(p.lastError(), "Error in erasing organ.");
    std::fclose(f);
}

TEST(CliProgress, TransferWaitsFollowTheTimeOutAndKeepTheSlowStepsTheirTime) {
    const TransferLimits defaults;
    // Seconds become milliseconds, so 0.5 gives 500. A short time-out lowers the answer and ready
    // waits but not the slower steps, which keep their defaults.
    const TransferLimits quick = TransferLimitsFor(0.5);
    EXPECT_EQ(quick.answerMs, 500);
    EXPECT_EQ(quick.readyMs, 500);
    EXPECT_EQ(quick.firstPacketMs, defaults.firstPacketMs) << "the organ erases before its first answer";
    EXPECT_EQ(quick.statusMs, defaults.statusMs);
    EXPECT_EQ(quick.waitMs, defaults.waitMs);
    EXPECT_EQ(quick.retries, defaults.retries);
    // A long time-out does raise the slow steps: the first packet and status waits take the larger
    // of their default and the time-out.
    const TransferLimits slow = TransferLimitsFor(120);
    EXPECT_EQ(slow.answerMs, 120000);
    EXPECT_EQ(slow.firstPacketMs, 120000);
    EXPECT_EQ(slow.statusMs, 120000);
}

}  // namespace
}  // namespace harmovel::cli
