#pragma once
// The program's version block: the texts the About panel shows and every program's --version
// prints. One place, so that a release changes its number here and nowhere else (the build
// reads kFileVersion from this file for the package's version).
#include <string_view>

namespace harmovel::version {

inline constexpr std::string_view kFileDescription = "Harmovel Organ Editor";
inline constexpr std::string_view kFileVersion = "1.0.0";
// Runs after the name and version on the About panel's credits line, drawn as it stands.
inline constexpr std::string_view kCreditsText =
    "   -   Voices, compensation curves, setup and console map of your organ, edited live over "
    "its RS-232 MIDI link   -   Thank you for playing!";

}  // namespace harmovel::version
