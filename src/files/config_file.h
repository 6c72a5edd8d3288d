#pragma once
// The configuration file (.kyl): the editor's whole model of one organ as plain byte records
// (the organ record, the sections, every voice record, an options block and the setup values the
// block calls for), with no header and no checksum of its own.
//
// Reading never touches a model in use: it produces a new ConfigurationFile or fails. Every
// count, length, index and text of the file is checked first, so a short, inconsistent or
// tampered file is refused as a whole.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "model/layouts.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel::files {

struct ConfigurationFile {
    OrganInfo info{};
    std::vector<Section> sections;  // info.sectionCount() of them, each with its voiceCount records
    // The options block the file carries. It decides which setup values follow it, and the Setup
    // view of this configuration is built from it; it belongs to this configuration only.
    LayoutOptions options{};
    SetupValueMap setup;  // a value for each of SetupParameters(options)
};

// The file's type, taken from its name: "KYL ".
inline constexpr char kConfigFileType[] = "KYL ";
bool IsConfigFileName(const std::string& path);

// Parses the bytes of a configuration file; nullopt when they are not one (why says what is
// wrong, for tests and tools; the user is shown kWrongConfigFormat).
std::optional<ConfigurationFile> ParseConfiguration(std::span<const uint8_t> bytes, std::string* why = nullptr);
// The bytes of the file. Setup values missing from `setup` are written as the settings'
// initial values.
Bytes SerializeConfiguration(const ConfigurationFile& config);

// Far more than 15 sections of 127 voices take; a longer file is refused unread.
inline constexpr size_t kMaxConfigFileSize = size_t{1} << 24;

struct ConfigOpenResult {
    std::optional<ConfigurationFile> config;
    const char* message = nullptr;  // kFileNotFound, kFileTooLarge or kWrongConfigFormat when refused
    std::string why;                // for a malformed file: what is wrong with it
};
// Open: the name must carry the type KYL, the file must be readable and well formed.
ConfigOpenResult OpenConfigurationFile(const std::string& path);
// Save: the whole file replaces the old one only once it is safely written. A configuration
// that reading would refuse is not written: the reason then names the rule it breaks.
SaveResult SaveConfigurationFile(const std::string& path, const ConfigurationFile& config);
// The rule of the file a configuration breaks ("section number used twice"); nothing when
// its file reads back.
std::optional<std::string> BrokenFileRule(const ConfigurationFile& config);

// Whether the organ reported section k: the organ may announce more sections than it then
// describes, and the ones it never described hold nothing.
bool SectionReported(const OrganModel& organ, size_t k);
// A configuration of a model in memory, with the options block its setup was built from and the
// values of its settings (those missing take their initial values; others are left out). Only
// the sections the organ reported are part of it.
ConfigurationFile ConfigurationOf(const OrganModel& organ, const LayoutOptions& options, const SetupValueMap& setup);
// The model a configuration describes, ready to take the place of the current one: the
// section map is built from the sections' numbers.
OrganModel ModelOf(const ConfigurationFile& config);

struct VoicePosition {
    size_t section = 0;
    size_t index = 0;
    bool operator==(const VoicePosition&) const = default;
};
// The voice selected after opening: the first named record of the highest-indexed section that
// has one; nullopt when no section has a named voice.
std::optional<VoicePosition> InitialVoiceAfterOpen(const ConfigurationFile& config);

// The second question before a configuration is uploaded: kAskConfigurationLost when the
// organ has the file's layout, otherwise kAskOtherOrganFormat filled with both organs' model
// and version.
std::string ConfigUploadQuestion(const OrganInfo& organ, const ConfigurationFile& file);

}  // namespace harmovel::files
