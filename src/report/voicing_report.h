#pragma once
// The voicing report: one self-contained HTML page (inline stylesheet and SVG, no scripts, no
// outside resources) that shows a configuration as its owner would read it: the organ, a table
// of each section's stops with their parameters in the status line's units, every voice's level
// and pitch curves as plots, and the setup values by name. Every organ text is escaped.
#include <ctime>
#include <optional>
#include <string>

#include "files/config_file.h"
#include "files/file_io.h"

namespace harmovel::report {

struct ReportedConfiguration {
    const files::ConfigurationFile* config = nullptr;
    std::string origin;  // where it came from, in words: FileOrigin, OrganOrigin or kFromEditor
};

struct ReportInput {
    ReportedConfiguration organ;
    // A second configuration, B, beside the first: what differs is marked with both values, and
    // B's curves are drawn behind the first's. Voices are paired as DiffConfigurations pairs them.
    std::optional<ReportedConfiguration> compare;
    std::string date;  // when the report was made: ReportDate
};

// Where a configuration came from: a file, or the organ on a serial device.
std::string FileOrigin(const std::string& path);
std::string OrganOrigin(const std::string& device);
// The date and time of `t` in local time: "2027-01-05 14:30".
std::string ReportDate(std::time_t t);

// The page, UTF-8.
std::string VoicingReportHtml(const ReportInput& input);
// The page written to `path` as a safe save (the old file stays until the new one is whole).
files::SaveResult SaveVoicingReport(const std::string& path, const ReportInput& input);

}  // namespace harmovel::report
