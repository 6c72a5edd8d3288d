#pragma once
// The tests' own reading of what the organ transmits, written from the message layouts and not
// from the simulator's encoders, so a mistake on one side shows up as a mismatch.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/organ_simulator.h"

namespace harmovel::simtest {

using Bytes = std::vector<uint8_t>;

// Splits a byte stream into messages the way a MIDI listener does: a status byte (other than F7)
// starts a new message; a SysEx message ends with F7; bytes outside a message are dropped.
inline std::vector<Bytes> SplitMessages(const Bytes& stream) {
    std::vector<Bytes> out;
    Bytes cur;
    for (uint8_t b : stream) {
        if (b >= 0x80 && b != 0xF7) {
            cur.assign(1, b);
            if (b != 0xF0) cur.clear();  // only SysEx matters on this line
            continue;
        }
        if (cur.empty()) continue;
        cur.push_back(b);
        if (b == 0xF7) {
            out.push_back(cur);
            cur.clear();
        }
    }
    return out;
}

inline std::string Pairs(const Bytes& m, size_t at, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>(
            static_cast<uint8_t>((m.at(at + 2 * i) & 0x7F) | (m.at(at + 2 * i + 1) << 7))));
    return s;
}

inline bool IsReport(const Bytes& m, uint8_t M, uint8_t code) {
    return m.size() >= 6 && m[1] == M && m[2] == 0x2F && m[3] == 0x01 && m[4] == code;
}

// Voice report fields by name, decoded by position.
struct DecodedVoice {
    int section = -1, channel = -1, idH = -1, idL = -1, stop = -1, active = -1, type = -1,
        compass = -1;
    std::string name;
    int volume = -1, attack = -1, release = -1, pan = -1, windchest = -1, routerWidth = -1,
        routerCenter = -1, highRescale = -1, lowRescale = -1, colorGain = -1, colorCutOff = -1,
        noise = -1, detune = -1, harmonicBase = -1, ranks = -1, frequencySkew = -1;
    size_t length = 0;  // whole message
};

inline DecodedVoice DecodeVoice(const Bytes& m) {
    DecodedVoice v;
    v.section = m.at(5);
    v.channel = m.at(6);
    v.idH = m.at(7);
    v.idL = m.at(8);
    v.stop = m.at(9);
    v.active = m.at(10);
    v.type = m.at(11);
    v.compass = m.at(12);
    size_t n = m.at(13);
    v.name = Pairs(m, 14, n);
    size_t p = 14 + 2 * n;
    int* flue[] = {&v.volume,     &v.attack,      &v.release,      &v.pan,
                   &v.windchest,  &v.routerWidth, &v.routerCenter, &v.highRescale,
                   &v.lowRescale, &v.colorGain,   &v.colorCutOff};
    int* other[] = {&v.volume,      &v.attack,       &v.release,     &v.colorGain,    &v.windchest,
                    &v.routerWidth, &v.routerCenter, &v.highRescale, &v.lowRescale,   &v.noise,
                    &v.detune,      &v.harmonicBase, &v.ranks,       &v.frequencySkew};
    if (v.type == 0)
        for (int* f : flue) *f = m.at(p++);
    else if (v.type >= 1 && v.type <= 8)
        for (int* f : other) *f = m.at(p++);
    v.length = p + 1;
    return v;
}

// The model code table of the organ family, as the editor knows it.
struct CodeRow {
    uint8_t high, low;
    int layout;
};
inline const std::vector<CodeRow>& FamilyCodes() {
    static const std::vector<CodeRow> rows = {
        {0x60, 0x00, 2},  {0x61, 0x00, 3},  {0x61, 0x01, 4},  {0x62, 0x00, 0},  {0x63, 0x00, 1},
        {0x64, 0x00, 5},  {0x65, 0x00, 6},  {0x65, 0x01, 7},  {0x66, 0x00, 11}, {0x67, 0x00, 12},
        {0x67, 0x01, 13}, {0x68, 0x00, 17}, {0x69, 0x00, 18}, {0x69, 0x01, 19}, {0x6A, 0x00, 20},
        {0x6A, 0x03, 21}, {0x6B, 0x00, 23}, {0x6E, 0x00, 8},  {0x6F, 0x00, 9},  {0x6F, 0x01, 10},
        {0x70, 0x00, 14}, {0x71, 0x00, 15}, {0x71, 0x01, 16}, {0x72, 0x00, 22},
    };
    return rows;
}

inline sim::SimConfig ConfigFor(uint8_t high, uint8_t low, uint32_t seed = 1) {
    sim::SimConfig c;
    c.modelHigh = high;
    c.modelLow = low;
    c.seed = seed;
    return c;
}

inline void Send(sim::OrganSimulator& organ, const Bytes& bytes) {
    organ.receive(bytes.data(), bytes.size());
}

// Everything the organ answers to one request.
inline std::vector<Bytes> Ask(sim::OrganSimulator& organ, const Bytes& request) {
    Send(organ, request);
    return SplitMessages(organ.takeAll());
}

}  // namespace harmovel::simtest
