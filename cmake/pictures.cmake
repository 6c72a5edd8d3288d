# The program's pictures: bake-pictures paints them with the painters of hv_resources at build
# time, and hv_pictures carries them (each sheet as a palette and its indices, the icons as
# pixels) with the code that installs them, so the program reads each picture where it lies
# instead of painting or decoding it. Included by the
# top CMakeLists.txt after hv_resources.
add_executable(bake-pictures tools/bake_pictures/main.cpp)
target_link_libraries(bake-pictures PRIVATE hv_resources hv_gfx)
set(_hv_picture_data ${CMAKE_BINARY_DIR}/generated/resources/picture_data.cpp)
add_custom_command(
  OUTPUT ${_hv_picture_data}
  COMMAND bake-pictures ${_hv_picture_data}
  DEPENDS bake-pictures
  COMMENT "Painting the pictures"
  VERBATIM)
add_library(hv_pictures STATIC src/resources/pictures_install.cpp ${_hv_picture_data})
target_link_libraries(hv_pictures PUBLIC hv_resources)
