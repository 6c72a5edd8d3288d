#pragma once
// Organ models for the file tests, taken from the simulated organ's own description, so every
// model is one a link could have built.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/layouts.h"
#include "model/records.h"
#include "model/setup_params.h"
#include "sim/organ_simulator.h"
#include "support/link_fixture.h"

namespace harmovel::filetest {

struct OrganFixture {
    OrganModel model;
    LayoutOptions options{};
    SetupValueMap setup;
};

inline OrganFixture FixtureFor(uint8_t modelHigh, uint8_t modelLow, uint32_t seed = 1) {
    sim::SimConfig config;
    config.modelHigh = modelHigh;
    config.modelLow = modelLow;
    config.seed = seed;
    sim::OrganSimulator organ(config);
    OrganFixture f;
    f.model.info = organ.info;
    f.model.hasSectionTable = true;
    for (const auto& s : organ.sections) {
        Section sec;
        sec.entry.number = s.number;
        SetTextField(sec.entry.name, s.name);
        for (const auto& v : s.voices) sec.voices.push_back(v.entry);
        sec.voices.resize(s.voices.size() + s.freeSlots);  // free slots: empty records
        sec.entry.voiceCount = static_cast<uint8_t>(sec.voices.size());
        f.model.sectionMap.add(s.number, 15);
        f.model.sections.push_back(std::move(sec));
    }
    f.model.voiceCounters.assign(f.model.sections.size(), 0);
    f.options = GetModelLayout(organ.layoutIndex()).options;
    for (const SetupParameter& p : SetupParameters(f.options)) f.setup[p] = organ.setup.at(p);
    return f;
}

// The four-manual 66-stop console.
inline OrganFixture SixtySixStops() { return FixtureFor(0x61, 0x00); }

// A folder of its own below the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hv-files-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace harmovel::filetest
