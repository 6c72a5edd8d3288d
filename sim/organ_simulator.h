#pragma once
// The simulated organ: answers the editor like an instrument would. Transport-free: bytes from
// the editor go in through receive(), the organ's bytes come out through take(); pacing them at
// the line rate is the transport's business.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "model/records.h"

namespace harmovel::sim {

struct SimFaults {
    bool silent = false;            // never answers anything
    bool ignoreIdentity = false;    // answers everything but the identity request
    bool garbage = false;           // sprinkles junk bytes (data bytes, stray F7, real-time bytes) between messages
    long cutAfterBytes = -1;        // the line goes dead after this many transmitted bytes (-1: never)
    bool badChecksum = false;       // File Dump packets with a wrong checksum
    bool nak = false;               // answers the editor's packets with NAK
    int cancelWithError = -1;       // answers the editor's File Dump header with CANCEL and this error code
};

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
};

struct SimSection {
    uint8_t number = 0;             // the organ's section number
    std::string name;
    std::vector<SimVoice> voices;
};

struct SimMenu {
    std::string title;
    std::vector<std::string> items;
};

class OrganSimulator {
public:
    explicit OrganSimulator(const SimConfig& config);

    // Bytes the editor sent to the organ.
    void receive(const uint8_t* data, size_t n);
    // Bytes the organ has transmitted and the editor has not taken yet.
    size_t pending() const;
    size_t take(uint8_t* buffer, size_t max);
    std::vector<uint8_t> takeAll();

    // Things done at the organ's own console; each sends its report unasked.
    bool changeAtConsole(int stopNumber, uint8_t code, uint8_t value);
    bool switchStopAtConsole(int stopNumber, bool on);
    void announceIdentity();        // an unasked identity reply

    const SimConfig& config() const { return config_; }
    bool supportedModel() const;    // the model code is one of the 24 known ones
    int layoutIndex() const;        // -1 for an unsupported model code

    // The organ's state, for tests to inspect.
    OrganInfo info{};
    std::vector<SimSection> sections;
    std::vector<SimMenu> voiceMenu;
    std::map<int, int> setup;       // setup control tag -> value, for the controls the model has
    uint8_t splitChannelMode = 0;
    std::vector<std::vector<uint8_t>> received;   // every complete message from the editor
    size_t bytesTransmitted = 0;

private:
    void handleMessage(const std::vector<uint8_t>& msg);
    void send(std::vector<uint8_t> msg);
    void describe();
    void reportVoices();

    SimConfig config_;
    std::vector<uint8_t> inbound_;
    std::deque<uint8_t> outbound_;
    uint32_t rng_;
};

}  // namespace harmovel::sim
