# The search on the page: a WebAssembly module of its own (wwsearch.wasm, from
# search_bindings.cpp) and the worker it counts in (wwsearch-worker.js: emscripten's loader
# bundled with js/search_worker.js). The page starts the worker on a player's first search: a
# first visit carries none of it, and the service worker keeps both once they were fetched.
# Included by CMakeLists.txt, which bundles the page with the search's build token (below).

# Counting is where a search waits, in the finder's tables and the codec and checks they run, so
# those layers are compiled again for this module at a level for speed, while the page's core
# keeps them small; the JSON and the rest come as the core has them. Measured with
# bench/web/search_figures.py (the README's figures).
set(WW_SEARCH_OPTIMIZATION "-O2" CACHE STRING "Optimisation level of wwsearch.wasm's counting")
set(search_layers "")
foreach(layer IN ITEMS wwcodec wwrules wwfinder)
  get_target_property(sources ${layer} SOURCES)
  get_target_property(folder ${layer} SOURCE_DIR)
  get_target_property(uses ${layer} LINK_LIBRARIES)
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/]")
  add_library(${layer}_search STATIC ${sources})
  target_include_directories(${layer}_search PUBLIC ${PROJECT_BINARY_DIR}/include_roots/${layer})
  if(uses)
    target_link_libraries(${layer}_search PUBLIC ${uses})
  endif()
  target_compile_options(${layer}_search PRIVATE ${WW_SEARCH_OPTIMIZATION})
  list(APPEND search_layers ${layer}_search)
endforeach()

add_executable(wwsearch_web search_bindings.cpp)
# The layers compiled for speed come first, so that the linker takes their code.
target_link_libraries(wwsearch_web PRIVATE ${search_layers} wwjson)
set_target_properties(wwsearch_web PROPERTIES OUTPUT_NAME wwsearch SUFFIX ".js"
                                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# As the page's core (CMakeLists.txt), and run in a worker only.
target_link_options(wwsearch_web PRIVATE
  ${WW_SEARCH_OPTIMIZATION}
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0
  -sINCOMING_MODULE_JS_API=[instantiateWasm]
  -sMODULARIZE=1
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,writeArrayToMemory
  -sEXPORT_NAME=createWwSearch
  -sENVIRONMENT=worker
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sDYNAMIC_EXECUTION=0)

# The page and the search's files it fetches come from one build (see reader.cmake): each carries
# this token, and the page refuses a search worker whose token is not its own.
set(search_build ${CMAKE_CURRENT_BINARY_DIR}/search_build.json)
add_custom_command(
  OUTPUT ${search_build}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${search_build}
          "-DINPUTS=$<TARGET_FILE_DIR:wwsearch_web>/wwsearch.wasm;$<TARGET_FILE_DIR:wwsearch_web>/wwsearch.js;${module_files}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  DEPENDS wwsearch_web ${module_files} ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  VERBATIM)

set(search_files ${page_dir}/wwsearch.wasm ${page_dir}/wwsearch-worker.js)
add_custom_command(
  OUTPUT ${page_dir}/wwsearch.wasm
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/wwsearch.wasm
          ${page_dir}/wwsearch.wasm
  DEPENDS wwsearch_web)
add_custom_command(
  OUTPUT ${page_dir}/wwsearch-worker.js
  COMMAND ${ESBUILD} js/search_worker.js --bundle --format=iife "--banner:js='use strict';"
          --alias:ww-search-loader=${CMAKE_CURRENT_BINARY_DIR}/wwsearch.js
          --alias:ww-search-build=${search_build} ${esbuild_options}
          --outfile=${page_dir}/wwsearch-worker.js
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS wwsearch_web ${module_files} ${search_build}
  VERBATIM)
