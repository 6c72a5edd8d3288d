#pragma once
// The parameter export: a tab-separated table of every named voice's main parameters, one line
// per voice, CR LF line ends. Nothing ever reads it back.
#include <cstdint>
#include <string>

#include "files/file_io.h"
#include "model/records.h"

namespace harmovel::files {

// How the table's names are written: as the organ has them (Latin-1, what readers of the table
// have always had), or as UTF-8.
enum class ExportEncoding : uint8_t { kLatin1, kUtf8 };
// The encodings by the names the command line and the Export dialog show ("latin-1", "utf-8").
struct ExportEncodingName {
    ExportEncoding encoding;
    const char* name;
};
inline constexpr ExportEncodingName kExportEncodings[] = {
    {ExportEncoding::kLatin1, "latin-1"},
    {ExportEncoding::kUtf8, "utf-8"},
};

// The encoding of the Export dialog's filter `index` (from 1, as kExportFilter lists them);
// Latin-1 for anything else.
ExportEncoding ExportEncodingOfFilter(int index);

// The whole text; the header line alone when there is no organ. Names are written with every
// control character (tab, CR, LF and the rest of C0, DEL and C1) replaced by a blank, so each
// voice stays one row of the table and printing the table runs no terminal command.
std::string BuildParameterExport(const OrganModel* organ, ExportEncoding encoding = ExportEncoding::kLatin1);
SaveResult SaveParameterExport(const std::string& path, const OrganModel* organ,
                               ExportEncoding encoding = ExportEncoding::kLatin1);

}  // namespace harmovel::files
