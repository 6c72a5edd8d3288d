#pragma once
// What linking and the organ's reports do to the screen. The console implements it with its
// widgets; the command-line tool and the tests implement it to record what the organ said.
// Every operation has a neutral default so a partial screen stays short.
#include <cstdint>
#include <string_view>

#include "model/records.h"

namespace harmovel {

class LinkScreen {
public:
    virtual ~LinkScreen() = default;

    // The Link switch of the main page.
    virtual bool LinkSwitchOn() const { return true; }
    virtual void SetLinkSwitch(int /*value*/) {}   // as SetValue: the switch's own handler reacts
    virtual void StopLinkTimeout() {}
    virtual void ShowWarning(std::string_view /*text*/) {}
    virtual void EnablePagesAndMenus() {}
    virtual void SetPaintEnabled(bool /*on*/) {}
    virtual void SetStatusEnabled(bool /*on*/) {}
    virtual void RepaintMain() {}
    virtual void SetTitle(std::string_view /*title*/) {}
    virtual void SetStatus(std::string_view /*caption*/, std::string_view /*value*/) {}
    virtual void ReloadMenuBar(bool /*organFinishingEnabled*/) {}

    // Organ data appearing and going away.
    virtual void OrganForgotten() {}                    // drop selectors, tabs, setup controls
    virtual void AddSectionSelector(int /*index*/) {}
    virtual void SetSectionName(int /*index*/, std::string_view /*name*/) {}
    virtual void ClearSectionItems() {}
    virtual void AppendSectionItem(int /*index*/, std::string_view /*text*/) {}
    virtual void BuildFromLayout(int /*layoutIndex*/) {}
    virtual void VoiceMenuChanged() {}

    // Stops MAP tabs, addressed by stop number. Both return false when no tab shows that stop.
    virtual bool SetStopTabText(int /*stopNumber*/, std::string_view /*text*/) { return false; }
    virtual bool SetStopTabOn(int /*stopNumber*/, bool /*on*/) { return false; }
    virtual bool IsStopTabSelected(int /*stopNumber*/) const { return false; }

    // Selection: load the record into the voice controls and make it the selected voice.
    virtual void SelectVoice(VoiceEntry& /*voice*/) {}
    virtual void SelectFirstVoice() {}

    // Controls that show a value: setup controls by tag, the selected voice's controls by tag.
    virtual void SetControlValue(int /*tag*/, int /*value*/, bool /*force*/) {}
    virtual void SetControlRange(int /*tag*/, int /*min*/, int /*max*/) {}
    virtual void SetGraphColumns(int /*tag*/, int /*firstColumn*/, int /*count*/) {}
    virtual void SetActiveSwitch(int /*value*/) {}
    virtual void SetSplitLine(int /*n*/, std::string_view /*zoneText*/) {}
    virtual void DrawKey(bool /*manualKeyboard*/, int /*note*/, bool /*down*/) {}
};

}  // namespace harmovel
