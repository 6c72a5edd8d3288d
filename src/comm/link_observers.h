#pragma once
// What the link tells about the organ, in the organ's terms: its description appearing and
// going away, changes to its voices and settings, notes played on it, and how a link attempt
// goes. Each concern is an interface of its own; whoever shows the organ (the window, the
// command-line tool, the tests) implements the ones it uses and hands them to COrganLink. Which
// widget shows what is the screen's own business, never the link's.
#include <string_view>

#include "model/records.h"
#include "model/rules.h"
#include "model/setup_params.h"

namespace harmovel {

// The organ's description: built while linking, or read from a file.
class OrganDescriptionObserver {
public:
    virtual ~OrganDescriptionObserver() = default;
    // Sections, voices, the voice menu and the settings of the organ are gone.
    virtual void OrganForgotten() = 0;
    // The organ has `count` sections (indexes 0 .. count - 1) and is of this layout.
    virtual void SectionsKnown(int count, int layoutIndex) = 0;
    virtual void SectionNamed(int section, std::string_view name) = 0;
    // A voice of section `section` has its record, fresh from the organ or from a file.
    virtual void VoiceDescribed(int section, VoiceEntry& voice) = 0;
    // The organ is asked for its voices again: they will be described anew. What the editor
    // holds of the selected voice and the organ does not report (curves, key range) is to go
    // into its record now, for the link keeps it from there.
    virtual void VoicesAskedAgain() = 0;
    // COrganLink::voiceMenu() has changed.
    virtual void VoiceMenuChanged() = 0;
};

// The organ changed a voice on its own (or answered an edit): the record holds the new value.
class VoiceObserver {
public:
    virtual ~VoiceObserver() = default;
    virtual void VoiceValueChanged(const VoiceEntry& voice, VoiceField field, int value) = 0;
    // Columns first .. first + count - 1 of a curve.
    virtual void CurveChanged(const VoiceEntry& voice, CompCurve curve, int firstColumn, int count) = 0;
    virtual void StopSwitched(const VoiceEntry& voice, bool on) = 0;
};

// What is played on the organ and how its keyboards are split.
class PlayingObserver {
public:
    virtual ~PlayingObserver() = default;
    // A note of the selected voice's channel; `manual` when that voice plays on a manual.
    virtual void NotePlayed(bool manual, int note, bool down) = 0;
    // The split mode's zone count n and its zone label row.
    virtual void SplitLineChanged(int n, std::string_view zoneRow) = 0;
};

// An organ-wide setting changed.
class SetupObserver {
public:
    virtual ~SetupObserver() = default;
    virtual void SetupValueChanged(const SetupParameter& setting, int value) = 0;
};

// The organ has described itself completely, just before it counts as linked: what the organ
// cannot report (its voices' curves and key ranges) may be filled in, and the organ as linked
// kept, before the window shows its first voice.
class DescribedOrganObserver {
public:
    virtual ~DescribedOrganObserver() = default;
    virtual void OrganDescribed(OrganModel& organ) = 0;
};

// How a link attempt goes.
class LinkStateObserver {
public:
    virtual ~LinkStateObserver() = default;
    // The description is complete: linked. `organ` names it as the title does (model, version,
    // the line where it is no real organ); empty when it gave no model text.
    virtual void Linked(std::string_view organ) = 0;
    // The organ is of a model the editor cannot work with; `text` says so to the user.
    virtual void LinkRefused(std::string_view text) = 0;
};

// The user's side of a link attempt (the window's Link switch). Without one, a link is always
// wanted and an attempt has no time-out of its own.
class LinkRequester {
public:
    virtual ~LinkRequester() = default;
    // Whether the user wants the link (the switch is on).
    virtual bool LinkWanted() const = 0;
    // An organ announced itself while no link was wanted: the user's side may start one.
    virtual void OrganAnnounced() = 0;
    // The attempt heard nothing for its time-out: it has ended.
    virtual void LinkTimedOut() = 0;
};

}  // namespace harmovel
