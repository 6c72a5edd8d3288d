#include "console/work_file.h"

#include "files/file_names.h"
#include "model/format.h"

namespace harmovel {

void CWorkFile::Opened(const std::string& path) {
    path_ = path;
    modified_ = false;
    if (changed_) changed_();
}

void CWorkFile::Forget() {
    if (path_.empty() && !modified_) return;
    path_.clear();
    modified_ = false;
    if (changed_) changed_();
}

void CWorkFile::Edited() {
    if (path_.empty() || modified_) return;
    modified_ = true;
    if (changed_) changed_();
}

void CWorkFile::DiscardChanges() {
    if (!modified_) return;
    modified_ = false;
    if (changed_) changed_();
}

std::string CWorkFile::name() const { return files::FileNameOf(path_); }

std::string CWorkFile::Title(std::string_view plainTitle) const {
    if (path_.empty()) return std::string(plainTitle);
    return FormatText(kTitleFormat, std::string(plainTitle).c_str(), name().c_str(), modified_ ? kModifiedMark : "");
}

}  // namespace harmovel
