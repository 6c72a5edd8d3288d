/*
 * Calls are kept in three ways: the last value for state such as the title, a count, or a list in
 * call order, so a test can check the end state or the sequence. LinkSwitchOn, IsStopTabSelected
 * and the results of the tab calls answer from fields the test can set beforehand. SelectVoice is
 * the one call that acts back on the link, and only when `link` is set.
 */
#pragma once
// A LinkScreen that remembers what the link did to the screen, for tests and checks.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "comm/link_screen.h"
#include "comm/organ_link.h"

namespace harmovel::test {

class RecordingScreen : public LinkScreen {
public:
    // Works both ways: the test sets what LinkSwitchOn answers, and SetLinkSwitch overwrites it.
    bool linkSwitch = true;
    std::vector<int> linkSwitchSets;
    int timeoutStops = 0;
    std::vector<std::string> warnings;
    int enables = 0;
    bool paintEnabled = true;
    bool statusEnabled = true;
    std::string title;
    std::pair<std::string, std::string> status;
    std::vector<bool> menuReloads;        // organ-finishing flag of each reload
    int forgotten = 0;
    std::vector<int> selectorsAdded;
    std::map<int, std::string> sectionNames;
    std::map<int, std::vector<std::string>> sectionItems;
    std::vector<int> layoutsBuilt;
    std::map<int, std::string> tabTexts;  // stop number -> text, for stops that have a tab
    std::map<int, bool> tabOn;
    int selectedTab = -1;                 // stop number of the selected tab
    // Not owned. While it is null, SelectVoice only logs the stop number.
    COrganLink* link = nullptr;           // SelectVoice makes the voice the link's selection
    std::vector<int> selectVoiceCalls;    // stop numbers
    int selectFirstCalls = 0;
    int editsStored = 0;                  // StoreSelectedVoiceEdits calls
    int timeoutRestarts = 0;
    // Keyed by field alone and not cleared by SelectVoice, so values from an earlier selection
    // remain until the test clears them.
    std::map<VoiceField, int> voiceValues;        // fields of the selected voice the organ changed
    std::map<SetupParameter, int> setupValues;
    std::vector<std::pair<int, int>> graphUpdates;   // first, count
    // Runs in step with graphUpdates: entry i of both comes from the same call.
    std::vector<CompCurve> graphCurves;              // the curve of each update
    int voiceMenuChanges = 0;
    // Stays -1 until SetActiveSwitch is first called.
    int activeSwitch = -1;
    std::pair<int, std::string> splitLine{-1, ""};
    struct Key { bool manual; int note; bool down; };
    std::vector<Key> keys;
    // Stops that have a tab; empty means every stop has one.
    std::vector<int> tabStops;

    bool LinkSwitchOn() const override { return linkSwitch; }
    // Any nonzero value turns the switch on; the list keeps the raw number, so 1 and 2 can still
    // be told apart.
    void SetLinkSwitch(int v) override { linkSwitch = v != 0; linkSwitchSets.push_back(v); }
    void RestartLinkTimeout() override { ++timeoutRestarts; }
    void StopLinkTimeout() override { ++timeoutStops; }
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void EnablePagesAndMenus() override { ++enables; }
    void SetPaintEnabled(bool on) override { paintEnabled = on; }
    void SetStatusEnabled(bool on) override { statusEnabled = on; }
    void SetTitle(std::string_view t) override { title = t; }
    // The views are copied into strings because the text they point at need not outlive the call.
    void SetStatus(std::string_view c, std::string_view v) override { status = {std::string(c), std::string(v)}; }
    void ReloadMenuBar(bool finishing) override { menuReloads.push_back(finishing); }
    // Drops the names, items and tabs of the organ, but not the logs: selectorsAdded, layoutsBuilt
    // and voiceValues, for example, still hold entries from before, which matters to a test that
    // links twice.
    void OrganForgotten() override {
        ++forgotten;
        sectionNames.clear();
        sectionItems.clear();
        tabTexts.clear();
        tabOn.clear();
    }
    void AddSectionSelector(int i) override { selectorsAdded.push_back(i); }
    void SetSectionName(int i, std::string_view n) override { sectionNames[i] = n; }
    // Empties the items of every section; the section names stay.
    void ClearSectionItems() override { sectionItems.clear(); }
    // The list is made on the first append, so a section without items has no key in the map at
    // all.
    void AppendSectionItem(int i, std::string_view t) override { sectionItems[i].emplace_back(t); }
    void BuildFromLayout(int l) override { layoutsBuilt.push_back(l); }
    void VoiceMenuChanged() override { ++voiceMenuChanges; }
    // Leaves no trace, so tests cannot count these calls.
    void RepaintMain() override {}
    bool SetStopTabText(int stop, std::string_view t) override {
        // A stop without a tab is refused and not recorded. With tabStops {3, 5}, a text for stop
        // 4 returns false and tabTexts gets no entry for it.
        if (!hasTab(stop)) return false;
        tabTexts[stop] = t;
        return true;
    }
    bool SetStopTabOn(int stop, bool on) override {
        if (!hasTab(stop)) return false;
        tabOn[stop] = on;
        return true;
    }
    bool IsStopTabSelected(int stop) const override { return stop == selectedTab; }
    void SelectVoice(VoiceEntry& v) override {
        // Logged before the link is called, so the entry is already there during anything the link
        // does in response.
        selectVoiceCalls.push_back(v.stopNumber);
        if (link) link->SetSelectedVoice(&v);
    }
    void SelectFirstVoice() override { ++selectFirstCalls; }
    void StoreSelectedVoiceEdits() override { ++editsStored; }
    void VoiceValueChanged(VoiceField field, int value) override { voiceValues[field] = value; }
    void CompensationChanged(CompCurve curve, int first, int count) override {
        graphUpdates.emplace_back(first, count);
        graphCurves.push_back(curve);
    }
    void SetActiveSwitch(int v) override { activeSwitch = v; }
    void NotePlayed(bool manual, int note, bool down) override { keys.push_back({manual, note, down}); }
    void SetupValueChanged(const SetupParameter& p, int value) override { setupValues[p] = value; }
    void SplitLineChanged(int n, std::string_view t) override { splitLine = {n, std::string(t)}; }

private:
    bool hasTab(int stop) const {
        // Since an empty list means every stop has a tab, a test that wants no tabs must list a
        // stop number that does not occur.
        if (tabStops.empty()) return true;
        for (int s : tabStops)
            if (s == stop) return true;
        return false;
    }
};

}  // namespace harmovel::test
