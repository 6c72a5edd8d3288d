#pragma once
// The simulated organ: answers the editor like an instrument would. Transport-free: bytes from
// the editor go in through receive(), the organ's bytes come out through take(); pacing them at
// the line rate is the transport's business.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/layouts.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "sim/file_dump_peer.h"
#include "sim/sim_faults.h"

namespace harmovel::sim {

// The number a setting has in the organ's memory image (its SET area); the organ's console
// steps through its settings in this order too. -1 for None.
int SettingNumber(const SetupParameter& setting);
// The setting with this number; none for a number no setting has.
std::optional<SetupParameter> SettingOfNumber(int number);

struct SimConfig {
    uint8_t modelHigh = 0x62;       // identity reply bytes 8 and 9
    uint8_t modelLow = 0x00;
    uint8_t manufacturerId = 0x7D;
    uint8_t deviceId = 0x00;
    uint32_t seed = 1;              // voices, names and values are drawn from this seed
    SimFaults faults;
};

struct SimVoice {
    VoiceEntry entry{};             // the organ's own copy, as it would report it
    uint8_t splitMode = 0;
    std::string fullName;           // the name as reported; entry.name holds it cut to its field
};

struct SimSection {
    uint8_t number = 0;             // the organ's section number
    std::string name;
    std::vector<SimVoice> voices;
    uint8_t freeSlots = 0;          // voice slots beyond the voices reported (voiceCount = voices + free)
    bool pedal = false;
};

struct SimMenu {
    std::string title;
    std::vector<std::string> items;
};

class OrganSimulator : private FileDumpOrgan {
public:
    explicit OrganSimulator(const SimConfig& config);
    OrganSimulator(const OrganSimulator&) = delete;
    OrganSimulator& operator=(const OrganSimulator&) = delete;

    // Bytes the editor sent to the organ.
    void receive(const uint8_t* data, size_t n);
    // Bytes the organ has transmitted and the editor has not taken yet. A babbling organ always
    // has a burst more to say.
    static constexpr size_t kBabbleBurst = 256;
    size_t pending() const;
    size_t take(uint8_t* buffer, size_t max);
    std::vector<uint8_t> takeAll();

    // Things done at the organ's own console; each sends its report unasked.
    bool changeAtConsole(int stopNumber, uint8_t code, uint8_t value);
    bool switchStopAtConsole(int stopNumber, bool on);
    // A setup value changed at the console; false when the model has no such setting or the
    // value lies outside the setting's range (sim/organ_setup_console.cpp).
    bool changeSetupAtConsole(const SetupParameter& setting, int value);
    // Moves the next setting of the model, in SettingNumber order, one step through its range
    // (the antiphonal setting within its hardware group) and reports it; that setting, or none.
    std::optional<SetupParameter> stepSetupAtConsole();
    void announceIdentity();        // an unasked identity reply
    // A stop's split mode (0..14) and the split channel mode set at the console.
    bool changeSplitModeAtConsole(int stopNumber, uint8_t mode);
    void changeSplitChannelModeAtConsole(uint8_t mode);
    // The organist pushes remote register `remoteId` while a capture waits for one; false when
    // no capture waits.
    bool pushRemoteRegister(int remoteId);

    // Faults can change while the organ runs (a line that goes quiet after linking).
    SimFaults& faults() { return config_.faults; }

    // The organ's clock in milliseconds, for what it does later (answers after a WAIT, status
    // reports while installing), counted from the last tick; without ticks everything that is
    // not delayed by a fault happens at once.
    void tick(int64_t nowMs);
    int64_t nextEventMs() const;    // -1 when nothing waits for the clock

    // The File Dump side of the organ: what it received and sent.
    const FileDumpPeer& fileDump() const { return fileDump_; }
    // The bytes a dump request for this area type ("ALL ", "SET ", "MEM ") answers with.
    bool areaImage(const std::string& type, Bytes* image, std::string* name);

    const SimConfig& config() const { return config_; }
    bool supportedModel() const;    // the model code is one of the 24 known ones
    int layoutIndex() const;        // -1 for an unsupported model code
    bool described() const { return descriptionsSent_ > 0; }   // a description complete (7F) went out
    // The organ has stopped reading the line (a fault): what the editor sends stays unread.
    bool stoppedReading() const {
        return config_.faults.stopReadingAfter >= 0 && bytesHeard_ >= config_.faults.stopReadingAfter;
    }

    SimVoice* findByStop(int stopNumber);
    SimVoice* findByAddress(int channel, int idHigh, int idLow);
    SimSection* findSection(int number);   // by the organ's section number; nullptr when none
    std::vector<int> voiceStops() const;   // stop numbers of the voices, in reporting order

    // The organ's state, for tests to inspect.
    OrganInfo info{};
    std::vector<SimSection> sections;
    std::vector<SimMenu> voiceMenu;
    SetupValueMap setup;            // the settings the model has, with their values
    uint8_t splitChannelMode = 0;
    uint8_t splitLine = 0;          // zone count reported by message 77
    std::vector<std::vector<uint8_t>> received;   // every complete message from the editor
    // Maintenance: the voices as last stored, how often, the areas erased in order, and the
    // remote register captured for each stop.
    std::vector<SimSection> storedSections;
    int stores = 0;
    std::vector<int> erasedAreas;
    std::map<int, int> remoteRegisterOfStop;     // stop number -> remote register ID
    int armedCaptureStop = -1;                    // stop number waiting for a push; -1 none
    size_t bytesTransmitted = 0;
    int firmwareInstalled = 0;      // firmware files taken
    Bytes waveMemory;               // the organ's sample memory, part of the MEMORY area

private:
    struct Finishing {
        bool stored = false;
        std::vector<SimSection> sections;
        SetupValueMap setup;
    };

    // FileDumpOrgan
    void Transmit(Bytes message) override { send(std::move(message)); }
    uint8_t DeviceId() const override { return config_.deviceId; }
    uint8_t ManufacturerId() const override { return config_.manufacturerId; }
    int Absorb(const std::string& type, const std::string& name, const Bytes& data) override;
    bool AreaImage(const std::string& type, Bytes* image, std::string* name) override {
        return areaImage(type, image, name);
    }
    int absorbVoice(char kind, int stop, const std::string& name, const Bytes& data);
    int restoreArea(char area, const Bytes& image);

    void build();
    void handleMessage(const std::vector<uint8_t>& msg);
    void handleOrganMessage(const std::vector<uint8_t>& msg);
    void handleGlobal(const std::vector<uint8_t>& msg);
    // Store, erase and capture requests, finishings, split modes, voice changes and sorting;
    // false for any other message.
    bool handleMaintenance(const std::vector<uint8_t>& msg);
    void answerCapture(int remoteId);
    // The voice takes a library voice: its name, and parameters drawn from the seed and `salt`.
    void redrawVoice(SimVoice& voice, int type, std::string_view name, uint32_t salt);
    void handleVoiceMessage(const std::vector<uint8_t>& msg);
    void handleSectionMessage(const std::vector<uint8_t>& msg);
    void send(std::vector<uint8_t> msg);
    void sendJunk();
    void babbleOn(size_t atLeast);
    void describe();
    // The repetitions of the hostile faults: one round when due.
    bool repeating() const;
    void repeatUnasked(int64_t nowMs);
    void reportSetup();
    void reportVoices();
    void sendIdentityReply();
    int sectionIndexOfNumber(int number) const;
    void storeSectionSetting(int sectionIndex, uint8_t code, uint8_t value);
    uint32_t nextRandom();

    SimConfig config_;
    int layoutIndex_ = -1;
    LayoutOptions options_{};
    std::vector<uint8_t> inbound_;
    std::deque<uint8_t> outbound_;
    uint32_t rng_;
    int descriptionsSent_ = 0;
    long bytesHeard_ = 0;  // from the editor, while a fault counts them
    int setupCursor_ = 0;           // the SettingNumber stepSetupAtConsole changed last
    bool babbling_ = false;
    int64_t nextRepeatMs_ = 0;      // the organ's clock when the next repetition is due
    int repeatRound_ = 0;
    Finishing finishings_[4];
    Finishing factory_;
    FileDumpPeer fileDump_{*this, config_.faults};
};

}  // namespace harmovel::sim
