#include "cli/deadlines.h"

#include <algorithm>
#include <cmath>

#include "comm/serial_port.h"
#include "model/records.h"

namespace harmovel::cli {

namespace {

// Report sizes: F0, manufacturer, 2F, 01, the code, the report's bytes, F7; texts as pairs.
constexpr size_t kFrame = 6;
constexpr size_t Text(size_t field) { return 1 + 2 * (field - 1); }   // count and pairs, no NUL

constexpr size_t kTexts = 4 * kFrame + Text(sizeof OrganInfo{}.model) + Text(sizeof OrganInfo{}.version) +
                          Text(sizeof OrganInfo{}.releaseText) + Text(sizeof OrganInfo{}.notepad);
constexpr size_t kFixedReports = 5 * 16;                  // organ code, IDs, split line, complete, spare
constexpr size_t kSetupReports = 128 * 8;                 // one per setup control at most
constexpr size_t kMenuTitle = kFrame + 1 + Text(20);
constexpr size_t kMenuItem = kFrame + 2 + Text(20);
constexpr size_t kVoiceMenu = 16 * kMenuTitle + 16 * 15 * kMenuItem;   // sixteen full submenus
constexpr size_t kSection = kFrame + 2 + Text(sizeof SectionEntry{}.name);
constexpr size_t kVoice = kFrame + 8 + Text(sizeof VoiceEntry{}.name) + 14;   // up to 14 parameters

}  // namespace

int TimeoutMs(double seconds) { return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 3.6e6)); }

double LineSeconds(size_t bytes) { return static_cast<double>(bytes) * 10.0 / kOrganBaudRate; }

double OverallSeconds(double timeout, size_t bytes) { return timeout + 2.0 * LineSeconds(bytes); }

size_t DescriptionBytesBound(const OrganModel* organ) {
    size_t bytes = kTexts + kFixedReports + kSetupReports + kVoiceMenu;
    if (organ == nullptr) return bytes;
    bytes += kSection * organ->info.sectionCount();
    for (const Section& s : organ->sections) bytes += kVoice * s.entry.voiceCount;
    return bytes;
}

}  // namespace harmovel::cli
