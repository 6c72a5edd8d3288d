# The layers of the code, bottom first. Each layer is one folder; the layers it names are the
# only ones its sources may include, and the build enforces that: every layer gets an include
# root of its own in the build tree (a link named after the layer, pointing at its folder), and
# a library sees the roots of its own layer and of the layers it links, nothing else. So
# `#include "comm/organ_link.h"` in the toolkit does not compile. scripts/check-layering.sh
# reads this table too (for what the compiler cannot see: relative includes, POSIX headers)
# and checks that doc/architecture.md shows it as it stands. One line a layer:
#   hv_layer(NAME FOLDER [LAYERS IT MAY USE...])
hv_layer(model     src/model)
hv_layer(gfx       src/gfx)
hv_layer(platform  src/platform)
hv_layer(resources src/resources gfx platform)
hv_layer(toolkit   src/toolkit   resources gfx platform)
hv_layer(views     src/views     toolkit resources gfx model platform)
hv_layer(dialogs   src/dialogs   model platform)
hv_layer(files     src/files     model)
hv_layer(comm      src/comm      model platform)
hv_layer(library   src/library   files model)
hv_layer(report    src/report    files model)
hv_layer(sim       sim           model)
hv_layer(console   src/console   views dialogs toolkit resources gfx comm library report files model platform)
hv_layer(qt        src/qt        dialogs resources gfx sim comm model platform)
hv_layer(cli       src/cli       qt dialogs resources gfx sim comm library report files model platform)
hv_layer(app       src/app       console qt views dialogs toolkit resources gfx sim comm library report files model platform)
# The third-party libraries a layer may use besides the standard library, each named by its
# header folder (`#include <fmt/format.h>`), or by its one header where it has no folder
# (`#include <sqlite3.h>`); the layers above it may use them too, as they use
# the layer. The build links the library's target, scripts/check-layering.sh allows its headers.
#   hv_layer_library(LAYER HEADER-FOLDER-OR-HEADER CMAKE-TARGET)
hv_layer_library(model     fmt       fmt::fmt)
hv_layer_library(sim       CLI       CLI11::CLI11)
hv_layer_library(cli       nlohmann  nlohmann_json::nlohmann_json)
hv_layer_library(cli       CLI       CLI11::CLI11)
hv_layer_library(library   sqlite3.h SQLite::SQLite3)
