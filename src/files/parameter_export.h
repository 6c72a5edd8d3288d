#pragma once
// The parameter export: a tab-separated table of every named voice's main parameters, one line
// per voice, CR LF line ends. Nothing ever reads it back.
#include <string>

#include "files/file_io.h"
#include "model/records.h"

namespace harmovel::files {

// The whole text; the header line alone when there is no organ. Names are written with any
// tab, CR or LF replaced by a blank, so each voice stays one row of the table.
std::string BuildParameterExport(const OrganModel* organ);
SaveResult SaveParameterExport(const std::string& path, const OrganModel* organ);

}  // namespace harmovel::files
