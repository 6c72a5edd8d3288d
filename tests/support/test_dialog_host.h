#pragma once
// Platform dialogs answered from a script, as a user at the keyboard would answer them.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/capture_id_dialog.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/organ_info_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/wait_dialog.h"
#include "platform/dialogs.h"

namespace harmovel::test {

class TestDialogHost : public platform::DialogHost {
public:
    // One entry per run of the Configuration dialog: the port to pick and the Auto-Link box,
    // or nothing for Cancel. An unscripted run is a test failure and cancels.
    struct ConfigurationAnswer {
        int portIndex;
        bool autoLink;
        std::string typedPort = {};   // typed into the list instead of picking portIndex
    };
    std::deque<std::optional<ConfigurationAnswer>> configurationAnswers;
    // One entry per run of Organ Info: the MACHINE ID texts typed and OK pressed after each, in
    // turn, until one is accepted (an empty list closes the dialog without OK); the notepad.
    struct OrganInfoAnswer {
        std::vector<std::string> machineIds;
        std::optional<std::string> notepad;
    };
    std::deque<OrganInfoAnswer> organInfoAnswers;

    // What was shown.
    std::vector<std::pair<int, bool>> configurationShown;   // initial port index and Auto-Link
    std::vector<std::string> configurationPortShown;         // the name of that port
    std::vector<std::string> configurationFailureShown;      // what it says about a failed port
    std::vector<std::string> organInfoRefusals;
    std::vector<std::string> organInfoMachineIdShown;
    std::vector<std::string> organInfoModelShown;

    bool RunConfigurationDialog(ConfigurationDialog& d) override {
        configurationShown.emplace_back(d.portIndex(), d.autoLink());
        configurationPortShown.push_back(d.portName());
        configurationFailureShown.push_back(d.openFailureText());
        if (configurationAnswers.empty()) {
            ADD_FAILURE() << "Configuration dialog shown without a scripted answer";
            return false;
        }
        auto answer = configurationAnswers.front();
        configurationAnswers.pop_front();
        if (!answer) {
            d.Cancel();
            return false;
        }
        if (answer->typedPort.empty())
            d.SelectPort(answer->portIndex);
        else
            d.EnterPort(answer->typedPort);
        d.SetAutoLink(answer->autoLink);
        d.Accept();
        return true;
    }

    bool RunOrganInfoDialog(OrganInfoDialog& d) override {
        organInfoMachineIdShown.push_back(d.machineIdText());
        organInfoModelShown.push_back(d.Text(OrganInfoDialog::kModel));
        if (organInfoAnswers.empty()) {
            ADD_FAILURE() << "Organ Info dialog shown without a scripted answer";
            return false;
        }
        OrganInfoAnswer answer = organInfoAnswers.front();
        organInfoAnswers.pop_front();
        if (answer.notepad) d.SetNotepad(*answer.notepad);
        for (const auto& id : answer.machineIds) {
            if (d.machineIdEnabled()) d.SetMachineIdText(id);
            std::string message;
            if (d.Accept(&message)) return true;
            organInfoRefusals.push_back(message);
        }
        return false;
    }

    // The capture and wait boxes as the user sees them: every caption and line shown, in order.
    std::vector<std::string> waitCaptions;              // at each showing
    int waitCloses = 0;
    std::vector<std::pair<std::string, std::string>> captureLines;   // at the showing and each update
    int captureCloses = 0;
    WaitDialog* shownWait = nullptr;           // the box on the screen, null when none
    CaptureIdDialog* shownCapture = nullptr;
    // The user closes the wait box as soon as it shows; leaves the capture box with EXIT once it
    // has changed its second line.
    bool closeWaitOnShow = false;
    bool exitCaptureOnAnswer = true;

    bool ShowCaptureIdDialog(CaptureIdDialog& d) override {
        shownCapture = &d;
        captureLines.emplace_back(d.line1(), d.line2());
        return true;
    }
    void UpdateCaptureIdDialog(const CaptureIdDialog& d) override {
        if (&d != shownCapture) return;
        captureLines.emplace_back(d.line1(), d.line2());
        if (exitCaptureOnAnswer) {
            shownCapture = nullptr;
            const_cast<CaptureIdDialog&>(d).Exit();
        }
    }
    void CloseCaptureIdDialog() override {
        ++captureCloses;
        shownCapture = nullptr;
    }
    // The progress box as the user sees it: its title at each showing and each change of it,
    // every time-left text it changed to, and its position at each update.
    std::vector<std::string> progressTitles;
    std::vector<std::string> progressTimeLeft;
    std::vector<int> progressPositions;      // at each update
    int progressShows = 0;
    int progressCloses = 0;
    ProgressDialog* shownProgress = nullptr;
    // The user closes the progress box once it has had this many updates (0: as soon as it
    // shows); the close happens at the next modal round, as a click would, not inside the update.
    int closeProgressAtUpdate = -1;

    bool ShowProgressDialog(ProgressDialog& d) override {
        shownProgress = &d;
        ++progressShows;
        progressUpdates_ = 0;
        progressTitles.push_back(d.title());
        LogProgress(d);
        if (closeProgressAtUpdate == 0) closeProgressPending_ = true;
        return true;
    }
    void UpdateProgressDialog(const ProgressDialog& d) override {
        if (&d != shownProgress) {
            ADD_FAILURE() << "update of a progress box that is not shown";
            return;
        }
        LogProgress(d);
        progressPositions.push_back(d.position());
        if (++progressUpdates_ == closeProgressAtUpdate) closeProgressPending_ = true;
    }
    void CloseProgressDialog() override {
        ++progressCloses;
        shownProgress = nullptr;
        closeProgressPending_ = false;
    }
    // What the user does between two rounds of a modal run (the rigs call it from their pump).
    void ServeUser() {
        if (!closeProgressPending_ || !shownProgress) return;
        closeProgressPending_ = false;
        ProgressDialog* d = shownProgress;
        shownProgress = nullptr;
        d->UserClose();
    }
    bool ShowWaitDialog(WaitDialog& d) override {
        waitCaptions.push_back(d.caption());
        shownWait = &d;
        if (closeWaitOnShow) {
            shownWait = nullptr;
            d.UserClose();
        }
        return true;
    }
    void UpdateWaitDialog(const WaitDialog&) override {}
    void CloseWaitDialog() override {
        ++waitCloses;
        shownWait = nullptr;
    }

private:
    void LogProgress(const ProgressDialog& d) {
        if (progressTitles.back() != d.title()) progressTitles.push_back(d.title());
        if (!d.timeLeftText().empty() && (progressTimeLeft.empty() || progressTimeLeft.back() != d.timeLeftText()))
            progressTimeLeft.push_back(d.timeLeftText());
    }
    int progressUpdates_ = 0;
    bool closeProgressPending_ = false;
};

}  // namespace harmovel::test
