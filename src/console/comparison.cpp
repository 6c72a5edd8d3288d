#include "console/comparison.h"

#include "console/file_commands.h"
#include "views/stops_map_page.h"

namespace harmovel {

CComparison::CComparison(platform::Host& host, const COrganLink& link, const FileWindow& window,
                         CStopsMapPage& stops)
    : host_(host), link_(link), window_(window), stops_(stops) {}

void CComparison::CompareWithFile() {
    if (auto path = host_.OpenFileDialog(ConfigFileDialog())) Start(*path);
}

bool CComparison::Start(const std::string& path) {
    if (!link_.organ()) {
        host_.ShowMessage(platform::MessageKind::kNotice, kNothingToCompare);
        return false;
    }
    files::ConfigOpenResult read = files::OpenConfigurationFile(path);
    if (!read.config) {
        host_.ShowMessage(platform::MessageKind::kNotice, read.message);
        return false;
    }
    other_ = std::move(*read.config);
    const size_t slash = path.find_last_of('/');
    label_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (const size_t dot = label_.find_last_of('.'); dot != std::string::npos && dot > 0) label_.resize(dot);
    Refresh();
    return true;
}

void CComparison::End() {
    other_.reset();
    label_.clear();
    diff_ = {};
    Mark();
}

void CComparison::Refresh() {
    if (!other_) return;
    const OrganModel* organ = link_.organ();
    if (!organ) {
        diff_ = {};
    } else {
        const SetupValueMap setup = window_.SetupValues();
        diff_ = DiffConfigurations({organ->info, organ->sections, setup},
                                   {other_->info, other_->sections, other_->setup});
    }
    Mark();
}

void CComparison::Mark() {
    std::vector<bool> marked(static_cast<size_t>(stops_.GetStopTabCount()), false);
    for (const VoiceDiff& v : diff_.voices) {
        // The window shows A: a voice is marked where A has it, an added one where B has it.
        const int stop = v.stopA ? *v.stopA : *v.stopB;
        const int index = stops_.IndexOfStopTab(stops_.FindStopTab(stop));
        if (index >= 0) marked[static_cast<size_t>(index)] = true;
    }
    for (size_t i = 0; i < marked.size(); ++i) stops_.SetStopTabMarked(static_cast<int>(i), marked[i]);
}

}  // namespace harmovel
