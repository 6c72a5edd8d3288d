# The version comes from the program's version block, the one the About panel and --version
# show, so a release changes it in one place.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../src/resources/version_texts.h _hv_version_line
     REGEX "kFileVersion = \"[0-9]+\\.[0-9]+\\.[0-9]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" HV_VERSION "${_hv_version_line}")
if(NOT HV_VERSION)
  message(FATAL_ERROR "no kFileVersion \"X.Y.Z\" in src/resources/version_texts.h")
endif()
