# Embeds the baked BDF fonts of this folder in hv_resources, so the program carries its fonts
# and needs no files at run time. Included by the top CMakeLists.txt after hv_resources.
file(GLOB _hv_bdf_fonts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.bdf)
set(_hv_font_data ${CMAKE_BINARY_DIR}/generated/resources/font_data.cpp)
add_custom_command(
  OUTPUT ${_hv_font_data}
  COMMAND ${CMAKE_COMMAND} -DFONT_DIR=${CMAKE_CURRENT_LIST_DIR} -DOUT=${_hv_font_data}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_bdf.cmake
  DEPENDS ${_hv_bdf_fonts} ${CMAKE_CURRENT_LIST_DIR}/embed_bdf.cmake
  COMMENT "Embedding bitmap fonts"
  VERBATIM)
target_sources(hv_resources PRIVATE ${_hv_font_data})
