#pragma once
// What the Edit menu calls a step: the first change of its edit, with the voice it changed
// ("Volume of Dulciana 8'", "Level curve of Mixtur IV") or the setting ("Reverb Type").
#include <string>

#include "model/edit.h"
#include "model/records.h"
#include "model/setup_params.h"

namespace harmovel {

std::string VoiceFieldCaption(VoiceField field);
std::string SetupCaption(const SetupParameter& p);
// The step's name; the voice's name comes from the organ (a voice it no longer has is nameless).
std::string StepName(const Edit& edit, const OrganModel* organ);

}  // namespace harmovel
