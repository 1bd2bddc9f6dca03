# The search on the page runs in a worker (wwsearch-worker.js: the page's core's loader bundled
# with js/search_worker.js), which starts the page's own core from the module the page has
# compiled already: a search fetches no other module, and a first visit fetches not even the
# worker, which comes with a player's first search and is kept by the service worker from then
# on. Included by CMakeLists.txt, which bundles the page with the search's build token (below).
#
# The core stays compiled for size: measured with bench/web/search_figures.py, a module whose
# counting layers (codec, rules, finder) were compiled at -O2 or -O3, with or without link-time
# optimisation, or with dlmalloc, counted as fast as the page's core (ナナ anywhere 1.10 to
# 1.18 s against 1.16 s), for 86 KB more compressed to fetch.

# The page and the worker it fetches come from one build (see reader.cmake): the worker carries
# this token, and the page refuses a worker whose token is not its own, whose loader would not
# fit the page's core.
set(search_build ${CMAKE_CURRENT_BINARY_DIR}/search_build.json)
add_custom_command(
  OUTPUT ${search_build}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${search_build}
          "-DINPUTS=$<TARGET_FILE_DIR:wwcore_web>/wwcore.wasm;$<TARGET_FILE_DIR:wwcore_web>/wwcore.js;${module_files}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  DEPENDS wwcore_web ${module_files} ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  VERBATIM)

set(search_files ${page_dir}/wwsearch-worker.js)
add_custom_command(
  OUTPUT ${page_dir}/wwsearch-worker.js
  COMMAND ${ESBUILD} js/search_worker.js --bundle --format=iife "--banner:js='use strict';"
          --alias:ww-core-loader=${CMAKE_CURRENT_BINARY_DIR}/wwcore.js
          --alias:ww-search-build=${search_build} ${esbuild_options}
          --outfile=${page_dir}/wwsearch-worker.js
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS wwcore_web ${module_files} ${search_build}
  VERBATIM)
