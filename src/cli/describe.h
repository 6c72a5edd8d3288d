#pragma once
// Printing a described organ, as text for people or as one JSON object for scripts: the linked
// organ (describe) or the model a configuration file holds (show).
#include <string>
#include <vector>

#include "cli/options.h"
#include "comm/message_text.h"
#include "comm/organ_link.h"
#include "library/library.h"
#include "model/setup_params.h"

namespace harmovel::cli {

struct SetupValues {
    SetupValueMap values;   // the settings the model has, as the organ reported them
};

// `organ` may be null ("No organ described.", or "{}"). `recalled`: the voices' values a link
// took from the library, which are shown as "from the library, DATE".
using Recalled = std::vector<library::RecalledVoice>;
std::string DescribeText(const OrganModel* organ, const std::vector<VoiceSubmenu>& voiceMenu,
                         const SetupValues& setup, const Recalled& recalled = {});
std::string DescribeJson(const OrganModel* organ, const std::vector<VoiceSubmenu>& voiceMenu,
                         const SetupValues& setup, const Recalled& recalled = {});
std::string DescribeText(const COrganLink& link, const SetupValues& setup, const Recalled& recalled = {});
std::string DescribeJson(const COrganLink& link, const SetupValues& setup, const Recalled& recalled = {});


// The describe subcommand: links and prints what the organ reported.
int RunDescribe(const CommonOptions& options);

}  // namespace harmovel::cli
