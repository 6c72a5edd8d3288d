# cmake -DFONT_DIR=... -DOUT=... -P embed_bdf.cmake
# Writes every FONT_DIR/*.bdf as a byte array into one C++ source, with a table by file name.
file(GLOB _files ${FONT_DIR}/*.bdf)
list(SORT _files)
set(_arrays "")
set(_table "")
set(_count 0)
foreach(_f IN LISTS _files)
  get_filename_component(_name ${_f} NAME_WE)
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  file(READ ${_f} _hex HEX)
  string(LENGTH "${_hex}" _len)
  math(EXPR _size "${_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  set(_sixteen "0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,")
  string(REGEX REPLACE "(${_sixteen})" "\\1\n    " _bytes "${_bytes}")
  string(APPEND _arrays "const unsigned char k_${_id}[] = {\n    ${_bytes}0x00};\n\n")
  string(APPEND _table "    {\"${_name}\", k_${_id}, ${_size}},\n")
  math(EXPR _count "${_count} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated at build time from src/resources/fonts/*.bdf by embed_bdf.cmake; do not edit.
#include \"resources/font_data.h\"

namespace harmovel::resources {
namespace {

${_arrays}}  // namespace

const EmbeddedFont kEmbeddedFonts[] = {
${_table}};
const size_t kEmbeddedFontCount = ${_count};

}  // namespace harmovel::resources
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
