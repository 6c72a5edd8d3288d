/*
 * Picks the text for a failed read and joins the lines for a failed save, omitting an empty
 * reason.
 */
#include "files/file_texts.h"

namespace harmovel::files {

const char* ReadFailureText(bool tooLarge) { return tooLarge ? kFileTooLarge : kFileNotFound; }

std::string SaveFailureText(const std::string& reason) {
    std::string text = kFileNotSaved;
    text += "\n";
    if (!reason.empty()) text += reason + ". ";
    text += kOldFileKept;
    return text;
}

}  // namespace harmovel::files
