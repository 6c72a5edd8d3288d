#pragma once
// The editor's side of the conversation with the organ: it assembles what arrives, routes each
// message to its handler, builds the organ model while linking, keeps it up to date afterwards,
// and sends every message the editor can send. What happens is told to its observers
// (comm/link_observers.h), in the organ's terms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/line_tap.h"
#include "comm/link_observers.h"
#include "model/edit.h"
#include "comm/messages.h"
#include "comm/midi_input.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "platform/timers.h"

namespace harmovel {

class CSerialPort;

// The layout of a model code (identity reply bytes 8 and 9); none for an unsupported model.
std::optional<int> LayoutIndexForModel(uint8_t high, uint8_t low);
// The model code of a layout, as four hex digits ("6B00"); "?" for an index of no layout.
std::string ModelCodeText(int layoutIndex);

// Command of an item of the organ's voice menu: base + 100 * submenu + item.
constexpr int kVoiceMenuCommandBase = 40000;
// What those commands can name: a data byte's 128 positions, and items 0..99 of each (item 100
// would be item 0 of the next submenu). Reports beyond them are dropped.
constexpr int kVoiceMenuSubmenus = 128;
constexpr int kVoiceMenuItems = 100;

struct VoiceMenuItem {
    int command = 0;             // kVoiceMenuCommandBase + 100 * submenu + item
    std::string text;
    bool columnBreak = false;    // starts a new column of the popup
};

struct VoiceSubmenu {
    std::string title;
    std::vector<VoiceMenuItem> items;
};

// Who hears what of the link; any of them may be missing.
struct LinkObservers {
    OrganDescriptionObserver* description = nullptr;
    VoiceObserver* voices = nullptr;
    PlayingObserver* playing = nullptr;
    SetupObserver* setup = nullptr;
    LinkStateObserver* state = nullptr;
    DescribedOrganObserver* described = nullptr;
};

class COrganLink {
public:
    using Writer = std::function<size_t(const uint8_t*, size_t)>;
    // Messages the link does not handle itself (File Dump, transfer status, maintenance results).
    using OtherHandler = std::function<void(MessageKind, std::span<const uint8_t>)>;

    COrganLink(Writer writer, uint8_t manufacturerId = kDefaultManufacturerId);
    ~COrganLink();
    COrganLink(const COrganLink&) = delete;
    COrganLink& operator=(const COrganLink&) = delete;

    void SetObservers(const LinkObservers& observers) { observers_ = observers; }
    // The user's side of an attempt; an attempt then ends after `timeoutMs` without a message
    // from the organ (on `timers`), which the requester hears of.
    void SetRequester(LinkRequester& requester, platform::Timers& timers, int timeoutMs);

    uint8_t ManufacturerId() const { return manufacturerId_; }
    void SetManufacturerId(uint8_t m) { manufacturerId_ = m & 0x7F; }
    void SetOtherHandler(OtherHandler h) { other_ = std::move(h); }
    // The listener every message on the line goes by, both ways (null: none). Written messages
    // are handed over whole; a raw upload's chunks are assembled into messages first.
    void SetTap(LineTap* tap) { tap_ = tap; }
    LineTap* tap() const { return tap_; }

    // Input: drain the port byte by byte (the data-available notification), or feed bytes directly.
    // While a handler waits for the user (its message box runs a modal loop) nothing more is
    // read: the bytes wait in the port until the handler has returned. While the Link switch is
    // off, a line that keeps talking without forming messages is not read on: the port pauses
    // until the editor next writes to it.
    void OnSerialData(CSerialPort& port);
    void Feed(const uint8_t* data, size_t n);
    void Feed(std::span<const uint8_t> data) { Feed(data.data(), data.size()); }

    // Linking.
    void StartLink();            // the Link switch went on: Identity Request
    // The Link switch went off: not linked, and an attempt's time-out is dropped.
    void EndLink();
    bool attemptTimerRunning() const { return attemptTimer_ != 0; }
    // Something answered the latest Identity Request, whether or not an organ this editor knows.
    bool identityAnswered() const { return identityAnswered_; }
    void ForgetOrgan();          // discard all organ data
    // A model read from a file takes the place of the current one, unlinked. The screen hears of
    // it as it would while linking (sections, voices, stop tabs); the organ is asked nothing.
    // Until a link replaces it, nothing the organ reports changes it, and the voices are not
    // asked for again: the organ on the line is not the one the file describes.
    void AdoptOrgan(OrganModel model);
    bool modelFromFile() const { return fromFile_; }
    // The line's own name where the organ on it is no real one (the demo organ), empty
    // otherwise: the window's title names it beside the organ's.
    void SetLineName(std::string name) { lineName_ = std::move(name); }
    const std::string& lineName() const { return lineName_; }
    // Not linked any more (a note that sounds is ended first).
    void ClearLinked();
    bool linked() const { return linked_; }
    bool hasOrgan() const { return model_.has_value(); }
    // The model code (bytes 8 and 9 of the identity reply) of the latest organ refused as not
    // supported, high byte first; 0 while none was.
    uint16_t unsupportedModel() const { return unsupportedModel_; }
    OrganModel* organ() { return model_ ? &*model_ : nullptr; }
    const OrganModel* organ() const { return model_ ? &*model_ : nullptr; }
    const std::vector<VoiceSubmenu>& voiceMenu() const { return voiceMenu_; }
    void RequestVoicesAgain();
    // A user that reads the organ once and ends (the command-line tool) turns this off: the
    // voices are then not asked for again after a transfer or a maintenance command, so no
    // reply is left on the line for whichever program opens it next.
    void SetAsksForVoicesAgain(bool ask) { asksForVoicesAgain_ = ask; }

    // Selection is kept here because incoming messages act on the selected voice.
    VoiceEntry* selectedVoice() const { return selected_; }
    // Another selection ends a note that sounds on the old one first.
    void SetSelectedVoice(VoiceEntry* v);

    // A note sounded on the organ from the editor (audition), one at a time, on the selected
    // voice's channel and only while linked. Sounding another note ends the one before; a new
    // selection, unlinking and forgetting the organ end it too, each with its note off first.
    // False when nothing was sent (unlinked, no voice selected, the same note sounds already).
    bool SoundNote(int note);
    // The note off of the sounding note, if one sounds; it then sounds no more.
    void SilenceNote();
    std::optional<int> soundingNote() const {
        return sounding_ ? std::optional<int>(sounding_->note) : std::nullopt;
    }

    uint8_t splitModeByStop(int stop) const { return stop >= 0 && stop < 128 ? splitModeByStop_[stop] : 0; }
    void SetSplitModeByStop(int stop, uint8_t k) { if (stop >= 0 && stop < 128) splitModeByStop_[stop] = k; }
    uint8_t splitChannelMode() const { return splitChannelMode_; }

    // Counts for the benchmark and the command-line tool.
    size_t bytesSent() const { return bytesSent_; }
    size_t bytesReceived() const { return bytesReceived_; }

    // Senders. Voice-addressed ones act on the selected voice and send nothing without one;
    // organ-wide ones need the organ description. Each writes one whole message; true if sent.
    bool SendIdentityRequest();
    bool SendOrganRequest(uint8_t r);
    bool SendVoiceParameter(char code, int value);
    bool SendKeyRange(int low, int up);
    bool SendLevelComp(int firstColumn, int count);
    bool SendPitchComp(int firstColumn, int count);
    bool SendStopSwitch(bool on);
    bool SendRanksDistance(int section, int value);
    bool SendTremulantSpeed(int section, int value);
    bool SendTremulantDepth(int section, int value);
    bool SendCaptureIdRequest();
    bool SendStoreRequest();
    bool SendEraseRequest(int g);
    bool SendNotepad();
    bool SendExtOutVolume(int output, int value);
    bool SendExtOutEqBand(int output, int band, int value);
    bool SendExtOutDelay(int output, int value);
    bool SendManualSorting(int f, int t, int s);
    bool SendChangeVoice(int menu, int item);
    bool SendSplitMode(int k);
    bool SendFinishingStore(int location);
    bool SendFinishingRecall(int location);
    bool SendFactoryStore();
    bool SendFactoryRecall();
    bool SendIds();
    bool SendReverbType(int value);
    bool SendIntAmpEqBand(int band, int value);
    bool SendAntiphonal(int value);
    // A setup setting, by the message that carries it; a tremulant setting of layouts with a
    // shared tremulant goes to every section it stands for. False when nothing was sent.
    bool SendSetting(const SetupParameter& setting, int value);
    // The messages of an edit (comm/edit_message.h) to this organ; false when none was sent.
    bool SendEdit(const Edit& edit);
    bool SendNoteOn(int note);
    bool SendNoteOff(int note);
    bool Send(const Bytes& message);
    // Bytes as they are, for a raw SysEx firmware upload: its chunks cut through messages, so
    // no chunk is one; the caller has checked that the whole is made of well-formed messages.
    bool SendRaw(std::span<const uint8_t> bytes);

private:
    // More bytes than the longest message without one completing: what the line says is noise.
    static constexpr size_t kNoiseBytes = 2 * 256;

    // A message completed; only one that starts with its status byte is the organ speaking.
    void OrganHeard(std::span<const uint8_t> msg);
    void DispatchChannelMessage(std::span<const uint8_t> msg);
    void DispatchSysEx(std::span<const uint8_t> msg);

    void OnIdentityReply(std::span<const uint8_t> msg);
    void OnOrganCode(std::span<const uint8_t> msg);
    void OnText(std::span<const uint8_t> msg);
    void OnSection(std::span<const uint8_t> msg);
    void OnVoice(std::span<const uint8_t> msg);
    void OnVoiceMenu(std::span<const uint8_t> msg);
    void OnVoiceMenuItem(std::span<const uint8_t> msg);
    void OnDescriptionComplete();
    void OnStopSwitch(std::span<const uint8_t> msg);
    void OnVoiceMessage(std::span<const uint8_t> msg);
    void OnSectionMessage(std::span<const uint8_t> msg);
    void OnSetupReport(MessageKind kind, std::span<const uint8_t> msg);
    // The organ reported a setup value: the model keeps it, its observer is told.
    void SetupReported(const SetupParameter& setting, int value);

    // While the organ reports its voices again, a voice it reports with the same section and ID
    // keeps what the editor holds of it and the organ does not report: its curves and key range.
    struct HeldVoicing {
        uint8_t sectionNumber, voiceIdHigh, voiceIdLow;
        uint8_t levelComp[kCompColumns], pitchComp[kCompColumns];
        uint8_t keyRangeLow, keyRangeUp;
    };
    void HoldVoicing();
    void RestoreHeldVoicing(VoiceEntry& v) const;

    bool SendSectionParameter(int section, uint8_t code, int value);
    bool SendCompBlock(char code, const uint8_t* values, int firstColumn, int count);

    bool LinkWanted() const { return !requester_ || requester_->LinkWanted(); }
    void RestartAttemptTimer();
    void StopAttemptTimer();

    // The note that sounds, with the channel its note on went to.
    struct SoundingNote {
        uint8_t channel, note;
    };
    std::optional<SoundingNote> sounding_;

    LinkObservers observers_;
    LinkRequester* requester_ = nullptr;
    platform::Timers* timers_ = nullptr;
    int attemptTimeoutMs_ = 0;
    platform::TimerId attemptTimer_ = 0;
    Writer writer_;
    uint8_t manufacturerId_;
    OtherHandler other_;
    MidiAssembler assembler_;
    LineTap* tap_ = nullptr;
    MidiAssembler sentAssembler_;  // a raw upload's bytes, as messages for the tap

    std::optional<OrganModel> model_;
    std::vector<VoiceSubmenu> voiceMenu_;
    std::vector<HeldVoicing> heldVoicing_;
    int lastMenuColumn_ = 0;
    VoiceEntry* selected_ = nullptr;
    bool linked_ = false;
    bool describing_ = false;   // the identity was accepted, the description is not complete
    bool fromFile_ = false;     // the model was read from a file (AdoptOrgan)
    bool identityAsked_ = false;  // an Identity Request waits for its reply
    bool identityAnswered_ = false;
    bool reading_ = false;      // OnSerialData is dispatching what it read
    uint16_t unsupportedModel_ = 0;
    std::string lineName_;
    bool asksForVoicesAgain_ = true;
    std::array<uint8_t, 128> splitModeByStop_{};
    uint8_t splitChannelMode_ = 0;
    size_t bytesSent_ = 0;
    size_t bytesReceived_ = 0;
    size_t bytesSinceMessage_ = 0;
};

}  // namespace harmovel
