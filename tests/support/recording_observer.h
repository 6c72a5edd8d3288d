#pragma once
// Observers of the link that remember what it told them, for tests and checks.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "comm/link_observers.h"
#include "comm/organ_link.h"
#include "model/format.h"

namespace harmovel::test {

class RecordingObserver : public OrganDescriptionObserver,
                          public VoiceObserver,
                          public PlayingObserver,
                          public SetupObserver,
                          public LinkStateObserver,
                          public LinkRequester {
public:
    // ---- the user's side of the attempt
    bool linkWanted = true;
    int announcements = 0;
    int timeouts = 0;
    // ---- how the attempt went
    std::vector<std::string> linked;     // the organ's name, for each Linked
    std::vector<std::string> refusals;
    // ---- the description
    int forgotten = 0;
    std::vector<std::pair<int, int>> sectionsKnown;   // count, layout
    std::map<int, std::string> sectionNames;
    std::map<int, std::vector<std::string>> sectionVoices;   // section -> names described
    std::map<int, std::string> voiceNames;   // stop number -> name of the voice described last
    std::map<int, bool> stopOn;              // stop number -> drawn, as described or switched
    int voicesAskedAgain = 0;
    int voiceMenuChanges = 0;
    // Stop number of the voice the user has selected: a description of it selects it again.
    int selectedStop = -1;
    COrganLink* link = nullptr;
    std::vector<int> reselections;            // stop numbers
    // ---- changes
    std::map<VoiceField, int> voiceValues;    // fields of the selected voice the organ changed
    std::vector<std::pair<int, int>> curveUpdates;   // first, count, of the selected voice
    std::vector<CompCurve> curves;                   // the curve of each update
    int selectedActive = -1;                         // the selected voice's stop, as switched
    std::map<SetupParameter, int> setupValues;
    std::pair<int, std::string> splitLine{-1, ""};
    struct Key { bool manual; int note; bool down; };
    std::vector<Key> keys;

    bool LinkWanted() const override { return linkWanted; }
    void OrganAnnounced() override { ++announcements; }
    void LinkTimedOut() override { ++timeouts; }
    void Linked(std::string_view organ) override { linked.emplace_back(organ); }
    void LinkRefused(std::string_view text) override { refusals.emplace_back(text); }

    void OrganForgotten() override {
        ++forgotten;
        sectionNames.clear();
        sectionVoices.clear();
        voiceNames.clear();
        stopOn.clear();
    }
    void SectionsKnown(int count, int layout) override { sectionsKnown.emplace_back(count, layout); }
    void SectionNamed(int i, std::string_view n) override { sectionNames[i] = n; }
    void VoiceDescribed(int section, VoiceEntry& v) override {
        const std::string name = FieldText(v.name);
        if (!v.isFree()) sectionVoices[section].push_back(name);
        voiceNames[v.stopNumber] = name;
        stopOn[v.stopNumber] = v.active != 0;
        if (v.stopNumber == selectedStop) {
            reselections.push_back(v.stopNumber);
            if (link) link->SetSelectedVoice(&v);
        }
    }
    void VoicesAskedAgain() override {
        ++voicesAskedAgain;
        sectionVoices.clear();
    }
    void VoiceMenuChanged() override { ++voiceMenuChanges; }

    void VoiceValueChanged(const VoiceEntry& v, VoiceField field, int value) override {
        if (isSelected(v)) voiceValues[field] = value;
    }
    void CurveChanged(const VoiceEntry& v, CompCurve curve, int first, int count) override {
        if (!isSelected(v)) return;
        curveUpdates.emplace_back(first, count);
        curves.push_back(curve);
    }
    void StopSwitched(const VoiceEntry& v, bool on) override {
        stopOn[v.stopNumber] = on;
        if (isSelected(v)) selectedActive = v.active;
    }
    void NotePlayed(bool manual, int note, bool down) override { keys.push_back({manual, note, down}); }
    void SplitLineChanged(int n, std::string_view t) override { splitLine = {n, std::string(t)}; }
    void SetupValueChanged(const SetupParameter& p, int value) override { setupValues[p] = value; }

    // Hands every concern to the link.
    void Observe(COrganLink& l) {
        link = &l;
        l.SetObservers({.description = this, .voices = this, .playing = this, .setup = this, .state = this});
    }

private:
    bool isSelected(const VoiceEntry& v) const { return link && link->selectedVoice() == &v; }
};

}  // namespace harmovel::test
