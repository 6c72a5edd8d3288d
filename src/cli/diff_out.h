#pragma once
// The differences of two configurations as the diff command prints them: lines for people, one
// JSON object for scripts. The lines give the voices' parameter fields in the status line's
// units (ShownVoiceValue); the JSON gives every value as the records hold it, as describe and
// show do (the curve columns as the stored bytes, the setup values the organ's).
#include <string>

#include "model/config_diff.h"
#include "model/records.h"

namespace harmovel::cli {

// `sideA` and `sideB` say what A and B are (a file's name, "the organ on /dev/ttyUSB0"); `organ`
// names the setup's section rows.
std::string DiffText(const ConfigDiff& diff, const std::string& sideA, const std::string& sideB,
                     const OrganModel& organ);
// The differences alone, a line each, without the sides and the count.
std::string DiffLines(const ConfigDiff& diff, const OrganModel& organ);
// {"equal": ..., "voices": [{"stop", "name", "fields", "levelCurve", "pitchCurve", "moved"}],
//  "setup": [{"parameter", "a", "b"}], "organ": [{"field", "a", "b"}]}; a side without the value
// has null.
std::string DiffJson(const ConfigDiff& diff);
// How many places differ: each field, curve column, move, setup value and organ field.
size_t DiffPlaces(const ConfigDiff& diff);

}  // namespace harmovel::cli
