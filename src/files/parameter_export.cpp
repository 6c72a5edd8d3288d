/*
 * Builds the voice table as one string and saves it through WriteFileAtomically. Rows follow the
 * order of the sections and of the voices within them, and free entries get no row.
 */
#include "files/parameter_export.h"

#include <iterator>

#include "model/format.h"

namespace harmovel::files {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kHeader[] =
    "#Stop\tName\tID(HEX)\tVolume\tAttack\tRelease\tColorGain\tColorCutOff\tPan\tLowRescale\tHighRescale";
constexpr char kRowFormat[] = "%d\t%s\t%4.4X\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d";

std::string CellText(std::string latin1, ExportEncoding encoding) {
    // Done while each character is still one byte: after the conversion, UTF-8 continuation bytes
    // from 80 to 9F hex would look like C1 controls.
    for (char& c : latin1)
        if (IsLatin1Control(static_cast<unsigned char>(c))) c = ' ';
    return encoding == ExportEncoding::kUtf8 ? Latin1ToUtf8(latin1) : latin1;
}

}  // namespace

std::string BuildParameterExport(const OrganModel* organ, ExportEncoding encoding) {
    std::string out = kHeader;
    out += kLineEnd;
    if (!organ) return out;
    for (const Section& s : organ->sections)
        for (const VoiceEntry& v : s.voices) {
            if (v.isFree()) continue;
            // Volume, color gain and both rescales are written relative to 64: a stored 70 becomes
            // 6, a stored 60 becomes -4. The other numbers go out unshifted.
            out += FormatText(kRowFormat, v.stopNumber, CellText(FieldText(v.name), encoding).c_str(), v.voiceId(),
                              v.volume - 64, v.attack, v.release, v.colorGain - 64, v.colorCutOff, v.pan,
                              v.lowRescale - 64, v.highRescale - 64);
            out += kLineEnd;
        }
    return out;
}

ExportEncoding ExportEncodingOfFilter(int index) {
    // Index 1 picks the first entry and 2 the second; 0 or 3 falls back to Latin-1 instead of
    // reading outside the array.
    if (index < 1 || index > static_cast<int>(std::size(kExportEncodings))) return ExportEncoding::kLatin1;
    return kExportEncodings[index - 1].encoding;
}

SaveResult SaveParameterExport(const std::string& path, const OrganModel* organ, ExportEncoding encoding) {
    return WriteFileAtomically(path, BuildParameterExport(organ, encoding));
}

}  // namespace harmovel::files
