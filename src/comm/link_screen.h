#pragma once
// What linking and the organ's reports mean for whoever shows the organ: the console window,
// the command-line tool, the tests. Everything is said in the organ's terms (sections, voices,
// record fields, curves, setup settings); which widget shows what is the screen's own business.
// Every operation must be implemented: a screen that forgets one does not compile.
#include <cstdint>
#include <string_view>

#include "model/records.h"
#include "model/rules.h"
#include "model/setup_params.h"

namespace harmovel {

class LinkScreen {
public:
    virtual ~LinkScreen() = default;

    // ---- The link attempt
    // The user's Link switch.
    virtual bool LinkSwitchOn() const = 0;
    // Turns the switch as the user would (1 on, 0 off): the switch's own handling follows.
    virtual void SetLinkSwitch(int value) = 0;
    // The organ is answering: the attempt's time-out counts again from now.
    virtual void RestartLinkTimeout() = 0;
    // The attempt ended (described, or refused): no time-out any more.
    virtual void StopLinkTimeout() = 0;
    virtual void ShowWarning(std::string_view text) = 0;
    virtual void EnablePagesAndMenus() = 0;
    // While the organ describes itself, the screen holds its painting and its status line.
    virtual void SetPaintEnabled(bool on) = 0;
    virtual void SetStatusEnabled(bool on) = 0;
    virtual void RepaintMain() = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetStatus(std::string_view caption, std::string_view value) = 0;
    virtual void ReloadMenuBar(bool organFinishingEnabled) = 0;

    // ---- Organ data appearing and going away
    virtual void OrganForgotten() = 0;   // sections, stops and setup settings are gone
    virtual void AddSectionSelector(int sectionIndex) = 0;
    virtual void SetSectionName(int sectionIndex, std::string_view name) = 0;
    virtual void ClearSectionItems() = 0;  // the organ reports its voices again
    virtual void AppendSectionItem(int sectionIndex, std::string_view text) = 0;
    virtual void BuildFromLayout(int layoutIndex) = 0;
    virtual void VoiceMenuChanged() = 0;   // COrganLink::voiceMenu() has changed

    // ---- Stops, addressed by stop number. Both setters return false when no stop tab shows it.
    virtual bool SetStopTabText(int stopNumber, std::string_view text) = 0;
    virtual bool SetStopTabOn(int stopNumber, bool on) = 0;
    virtual bool IsStopTabSelected(int stopNumber) const = 0;

    // ---- The selected voice
    // Load the record into the voice controls and make it the selected voice.
    virtual void SelectVoice(VoiceEntry& voice) = 0;
    // The organ is asked for its voices again: whatever the controls hold of the selected voice
    // goes into its record first, for the reports do not carry its curves and key range.
    virtual void StoreSelectedVoiceEdits() = 0;
    virtual void SelectFirstVoice() = 0;
    // The organ changed a field of the selected voice (the record holds the new value already).
    virtual void VoiceValueChanged(VoiceField field, int value) = 0;
    // The organ changed columns first .. first + count - 1 of a curve of the selected voice.
    virtual void CompensationChanged(CompCurve curve, int firstColumn, int count) = 0;
    virtual void SetActiveSwitch(int value) = 0;
    // A note of the selected voice's channel; `manual` when that voice plays on a manual.
    virtual void NotePlayed(bool manual, int note, bool down) = 0;

    // ---- Organ-wide settings
    virtual void SetupValueChanged(const SetupParameter& setting, int value) = 0;
    // The split mode's zone count n and its zone label row.
    virtual void SplitLineChanged(int n, std::string_view zoneRow) = 0;
};

}  // namespace harmovel
