#pragma once
// Printing a described organ, as text for people or as one JSON object for scripts.
#include <map>
#include <string>

#include "cli/options.h"
#include "comm/organ_link.h"
#include "model/setup_params.h"

namespace harmovel::cli {

struct SetupValues {
    std::map<SetupParameter, int> values;   // the settings the model has, as the organ reported them
};

std::string DescribeText(const COrganLink& link, const SetupValues& setup);
std::string DescribeJson(const COrganLink& link, const SetupValues& setup);

// The describe subcommand: links and prints what the organ reported.
int RunDescribe(const CommonOptions& options);

}  // namespace harmovel::cli
