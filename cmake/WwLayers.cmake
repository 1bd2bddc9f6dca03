# Every source folder is one static library whose include root holds that folder alone, under
# its own name. `#include "codec/letters.h"` therefore resolves only in targets that link
# wwcodec, directly or through a library that depends on it: a folder that includes one it
# may not use fails to compile, whatever the habits of whoever edits it.
#
#   ww_add_layer(<target> SOURCES <files...> [DEPENDS <libraries...>] [PRIVATE <libraries...>])
#
# DEPENDS are the lower layers (and packages) the folder's headers and sources may use; they
# are passed on to whoever links the layer. PRIVATE ones stay inside it.
function(ww_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ww_add_layer(${target}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)

  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_PRIVATE})
endfunction()
