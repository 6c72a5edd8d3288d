/*
 * Drives the progress, wait and capture boxes as plain objects and checks the texts, bar positions
 * and results they hold. A box runs until the code ends it with a result or the user closes it,
 * and a later end does not change the outcome. The wait and capture boxes are used again after an
 * end: Begin or StartCapture clears the ended state. A callback set beforehand reports the end to
 * the owner.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/capture_id_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/wait_dialog.h"

namespace harmovel {
namespace {

TEST(ProgressDialog, StartsAsTheWaitingBoxWithAnEmptyBar) {
    ProgressDialog d;
    EXPECT_EQ(d.title(), "  Waiting...");
    EXPECT_EQ(d.position(), 0);
    EXPECT_EQ(d.percent(), 0);
    EXPECT_FALSE(d.ended());
    d.SetTitle(" Uploading configuration...");
    EXPECT_EQ(d.title(), " Uploading configuration...");
}

TEST(ProgressDialog, PositionIsKeptInsideTheRange) {
    struct Case {
        int low, high;
        int position;
        int expectedPosition;
        int expectedPercent;
    };
    // The position is first held between low and high. The percentage is then its distance from
    // low over the width, truncated: 15 in 10..20 gives 5 * 100 / 10 = 50. In the last row that
    // product is about 200 thousand million, which needs more than 32 bits.
    const Case cases[] = {
        {0, 100, 42, 42, 42},
        {0, 100, 150, 100, 100},
        {0, 100, -5, 0, 0},
        {0, 3, 1, 1, 33},  // truncated
        {0, 3, 2, 2, 66},
        {10, 20, 15, 15, 50},
        {10, 20, 0, 10, 0},
        {0, 0, 5, 0, 0},                              // empty range: no division
        {5, 2, 4, 5, 0},                              // upside down: taken as empty at low
        {0, 2000000000, 1999999999, 1999999999, 99},  // a large byte count does not overflow
    };
    for (const Case& c : cases) {
        ProgressDialog d;
        // The range goes in first, because a position is held inside the range in force when it is
        // set.
        d.SetRange(c.low, c.high);
        d.SetPosition(c.position);
        EXPECT_EQ(d.position(), c.expectedPosition) << c.low << ".." << c.high << " " << c.position;
        EXPECT_EQ(d.percent(), c.expectedPercent) << c.low << ".." << c.high << " " << c.position;
    }
}

TEST(ProgressDialog, AdvancingStopsAtTheEnds) {
    ProgressDialog d;
    d.SetRange(0, 5);
    for (int i = 0; i < 4; ++i) d.StepIt();
    EXPECT_EQ(d.position(), 4);
    EXPECT_EQ(d.percent(), 80);
    // From 4 the first step reaches 5 and the second is held there; the bar does not start again
    // at 0.
    d.StepIt();
    d.StepIt();
    EXPECT_EQ(d.position(), 5);
    EXPECT_EQ(d.percent(), 100);
    d.Advance(-3);
    EXPECT_EQ(d.position(), 2);
    d.Advance(-2147483647);
    EXPECT_EQ(d.position(), 0);
    d.SetRange(0, 2147483647);
    d.SetPosition(2147483647);
    // Position and step are both the largest 32-bit int, so a plain int sum would overflow before
    // it could be held at the end.
    d.Advance(2147483647);
    EXPECT_EQ(d.position(), 2147483647);
    // A narrower range pulls the position in.
    d.SetRange(0, 10);
    EXPECT_EQ(d.position(), 10);
}

TEST(ModelessDialogs, EndedByTheCodeOrByTheUser) {
    // The transfer's own end: its result, no user close.
    {
        ProgressDialog d;
        int calls = 0;
        // Counts the notices: the late UserClose and the second End below must not add to the one
        // from the first End.
        d.SetOnEnded([&] { ++calls; });
        d.End(ProgressDialog::kResultFailed);
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.result(), 1);
        EXPECT_FALSE(d.closedByUser());
        d.UserClose();  // too late to change the outcome
        d.End(0);
        EXPECT_EQ(d.result(), 1);
        EXPECT_EQ(calls, 1);
    }
    // The close box ends it with a result other than done.
    {
        ProgressDialog d;
        d.UserClose();
        EXPECT_TRUE(d.ended());
        EXPECT_TRUE(d.closedByUser());
        EXPECT_EQ(d.result(), ModelessDialog::kResultClosed);
        EXPECT_NE(d.result(), ProgressDialog::kResultDone);
    }
}

TEST(WaitDialog, OneInstanceServesEveryStoreAndErase) {
    WaitDialog d;
    EXPECT_EQ(d.caption(), "");
    d.SetCaption(WaitDialog::kStoringCaption);
    d.Begin();
    EXPECT_EQ(d.caption(), "  Storing:  Please, Wait...");
    d.End(0);
    EXPECT_TRUE(d.ended());

    d.SetCaption(WaitDialog::kErasingCaption);
    // Begin opens a new run on the same object; without it the box would still count as ended from
    // the store before.
    d.Begin();
    EXPECT_EQ(d.caption(), "  Erasing:  Please, Wait...");
    EXPECT_FALSE(d.ended());
    d.End(1);
    EXPECT_EQ(d.result(), 1);

    d.Begin();
    // The user's close in this third run has to replace the result 1 left by the second.
    d.UserClose();
    EXPECT_TRUE(d.closedByUser());
    EXPECT_EQ(d.result(), ModelessDialog::kResultClosed);
}

TEST(CaptureIdDialog, LinesFollowTheCaptureAndExitEndsIt) {
    CaptureIdDialog d;
    EXPECT_EQ(d.line1(), "");
    EXPECT_EQ(d.line2(), "");
    int exits = 0;
    d.SetOnEnded([&] { ++exits; });
    d.StartCapture("Bourdon 16'");
    EXPECT_EQ(d.line1(), "CAPTURE ID FOR LOCAL REGISTER Bourdon 16'. ");
    EXPECT_EQ(d.line2(), "Please, push REMOTE REGISTER...");
    d.ShowAlreadyUsed(5);
    EXPECT_EQ(d.line2(), "ID ALREADY USED by Tab  5,          press EXIT");
    d.ShowCaptured();
    EXPECT_EQ(d.line2(), "ID CAPTURED!                        please, press EXIT");
    d.ShowNoAnswer();
    EXPECT_EQ(d.line2(), "NO ANSWER FROM THE ORGAN!           please, press EXIT");
    // "press EXIT" stands where the other answers put it.
    EXPECT_EQ(d.line2().find("please, press EXIT"), std::string(CaptureIdDialog::kCapturedText).find("please"));
    // None of the answers ends the box, not even a successful capture. It stays up until Exit,
    // which runs the callback once.
    EXPECT_FALSE(d.ended());
    d.Exit();
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(exits, 1);
    // A new capture on the same object runs again.
    d.StartCapture("Flute 4'");
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.line1(), "CAPTURE ID FOR LOCAL REGISTER Flute 4'. ");
}

TEST(CaptureIdDialog, VoiceNameIsTakenAsTextNotAsAFormat) {
    CaptureIdDialog d;
    // Used as a format string, this name would make %s and %d read arguments that were not passed,
    // so it has to be joined in as data.
    d.StartCapture("50% %s %d");
    EXPECT_EQ(d.line1(), "CAPTURE ID FOR LOCAL REGISTER 50% %s %d. ");
}

}  // namespace
}  // namespace harmovel
