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
        d.SelectPort(answer->portIndex);
        d.SetAutoLink(answer->autoLink);
        d.Accept();
        return true;
    }

    bool RunOrganInfoDialog(OrganInfoDialog& d) override {
        organInfoMachineIdShown.push_back(d.machineIdText());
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
    bool ShowProgressDialog(ProgressDialog&) override { return true; }
    void UpdateProgressDialog(const ProgressDialog&) override {}
    void CloseProgressDialog() override {}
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
};

}  // namespace harmovel::test
