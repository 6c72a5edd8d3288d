// The organ's work on its own memory and stops: storing the voices, erasing an area, organ
// finishings, capturing a remote register's ID, split modes, voice changes and manual sorting.
// Store, erase and capture are answered with their results; everything else is done silently,
// and changes made at the console itself are reported unasked.
#include <algorithm>

#include "sim/organ_messages.h"
#include "sim/organ_simulator.h"

namespace harmovel::sim {

namespace {

uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// Global commands (F0 M 2F command ...).
constexpr uint8_t kRequest = 0x00;
constexpr uint8_t kManualSorting = 0x50;
constexpr uint8_t kChangeVoice = 0x51;
constexpr uint8_t kSplitMode = 0x53;
constexpr uint8_t kSplitChannelMode = 0x55;
constexpr uint8_t kFinishingStore = 0x56;
constexpr uint8_t kFinishingRecall = 0x57;
constexpr uint8_t kFactoryStore = 0x58;
constexpr uint8_t kFactoryRecall = 0x59;
// Requests (F0 M 2F 00 request ...).
constexpr uint8_t kRequestCapture = 0x40;
constexpr uint8_t kRequestStore = 0x50;
constexpr uint8_t kRequestErase = 0x51;

constexpr int kSplitModes = 15;
constexpr int kLocations = 4;

}  // namespace

bool OrganSimulator::handleMaintenance(const std::vector<uint8_t>& msg) {
    const uint8_t m = config_.manufacturerId;
    const SimFaults& f = config_.faults;
    const size_t size = msg.size();  // F0 M 2F command ... F7
    switch (msg[3]) {
        case kRequest: {
            if (size < 6) return false;
            const uint8_t r = msg[4];
            if (r == kRequestStore) {
                if (f.ignoreMaintenance) return true;
                if (!f.storeFails) {
                    storedSections = sections;
                    ++stores;
                }
                send(OrganReport(m, kReportStore, {U8(f.storeFails ? 0 : 1)}));
                return true;
            }
            if (r == kRequestErase && size >= 7) {
                if (f.ignoreMaintenance) return true;
                if (f.eraseError == 0) erasedAreas.push_back(msg[5]);
                send(OrganReport(m, kReportErase, {msg[5], U8(f.eraseError & 0x7F)}));
                return true;
            }
            if (r == kRequestCapture && size >= 7) {
                if (f.ignoreMaintenance) return true;
                armedCaptureStop = msg[5] + 1;
                if (f.captureAlreadyUsedBy >= 0) {
                    armedCaptureStop = -1;
                    send(OrganReport(m, kReportCapture, {1, U8(f.captureAlreadyUsedBy & 0x7F)}));
                } else if (!f.captureWaitsForPush) {
                    // Nobody at the console: the register's own remote answers at once.
                    answerCapture(armedCaptureStop);
                }
                return true;
            }
            return false;  // describing, voice and File Dump requests
        }
        case kManualSorting:  // the chosen voice moves onto the tab
            if (size >= 8 && msg[4] == 1) {
                SimVoice* onTab = findByStop(msg[5]);
                SimVoice* chosen = findByStop(msg[6]);
                if (chosen && onTab && chosen != onTab)
                    std::swap(onTab->entry.stopNumber, chosen->entry.stopNumber);
                else if (chosen && !onTab)
                    chosen->entry.stopNumber = msg[5];
            }
            return true;
        case kChangeVoice:  // the stop takes a voice of the library
            if (size >= 8) {
                SimVoice* v = findByStop(msg[4]);
                const uint8_t sub = msg[5], item = msg[6];
                if (!v || sub >= voiceMenu.size() || item >= voiceMenu[sub].items.size()) return true;
                redrawVoice(*v, sub, voiceMenu[sub].items[item],
                            static_cast<uint32_t>((msg[4] << 16) ^ (sub << 8) ^ item));
            }
            return true;
        case kSplitMode:  // split mode of stop s + 1
            if (size >= 7) {
                if (SimVoice* v = findByStop(msg[4] + 1)) {
                    v->splitMode = msg[5];
                    if (splitChannelMode == 1) v->entry.channel = msg[5];
                }
            }
            return true;
        case kFinishingStore:
        case kFinishingRecall:
            if (size >= 6 && msg[4] < kLocations) {
                Finishing& fin = finishings_[msg[4]];
                if (msg[3] == kFinishingStore) {
                    fin = Finishing{true, sections, setup};
                } else if (fin.stored) {
                    sections = fin.sections;
                    setup = fin.setup;
                }
            }
            return true;
        case kFactoryStore:
            factory_ = Finishing{true, sections, setup};
            return true;
        case kFactoryRecall:
            sections = factory_.sections;
            setup = factory_.setup;
            return true;
        default:
            return false;
    }
}

void OrganSimulator::answerCapture(int remoteId) {
    if (armedCaptureStop < 0) return;
    const int stop = armedCaptureStop;
    armedCaptureStop = -1;
    for (const auto& [other, id] : remoteRegisterOfStop) {
        if (id == remoteId && other != stop) {
            send(OrganReport(config_.manufacturerId, kReportCapture, {1, U8((other - 1) & 0x7F)}));
            return;
        }
    }
    remoteRegisterOfStop[stop] = remoteId;
    send(OrganReport(config_.manufacturerId, kReportCapture, {0, U8((stop - 1) & 0x7F)}));
}

bool OrganSimulator::pushRemoteRegister(int remoteId) {
    if (armedCaptureStop < 0) return false;
    answerCapture(remoteId);
    return true;
}

bool OrganSimulator::changeSplitModeAtConsole(int stopNumber, uint8_t mode) {
    SimVoice* v = findByStop(stopNumber);
    if (!v || mode >= kSplitModes) return false;
    v->splitMode = mode;
    if (splitChannelMode == 1) v->entry.channel = mode;
    send(GlobalMessage(config_.manufacturerId, {kSplitMode, U8(stopNumber - 1), mode}));
    return true;
}

void OrganSimulator::changeSplitChannelModeAtConsole(uint8_t mode) {
    splitChannelMode = mode & 0x7F;
    send(GlobalMessage(config_.manufacturerId, {kSplitChannelMode, splitChannelMode}));
}

}  // namespace harmovel::sim
