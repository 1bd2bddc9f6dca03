# The reader of pictures on the page: a WebAssembly module of its own (wwreader.wasm, from
# reader_bindings.cpp), the worker it runs in (wwreader-worker.js: emscripten's loader bundled
# with js/reader_worker.js) and the part of the page that shows a reading (wwreader-ui.js, with
# its style and words). The page fetches them only when a player asks to read a photo: a first
# visit carries none of them, and the service worker keeps them once they were fetched.
# Included by CMakeLists.txt, which bundles the page with the reader's build token (below).

add_executable(wwreader_web reader_bindings.cpp)
target_link_libraries(wwreader_web PRIVATE wwjson wwreader)
set_target_properties(wwreader_web PROPERTIES OUTPUT_NAME wwreader SUFFIX ".js"
                                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
# The libraries are compiled for size (the web preset is MinSizeRel), and the link optimises
# the whole module at this level. Measured with bench/web/reader_figures.py: -Oz reads as fast
# as -O2 or -O3 (the time goes in the reader's loops, which every level compiles alike) and
# is 4.6 KB smaller compressed; compiling the reader's libraries at -O3 bought no time either,
# for 6.7 KB more.
set(WW_READER_OPTIMIZATION "-Oz" CACHE STRING "Link-time optimisation level of wwreader.wasm")
# As the page's core (CMakeLists.txt), and run in a worker, or in the page itself where a worker
# cannot start (a page opened from the disk). The pixels of a photo need room: the heap grows.
target_link_options(wwreader_web PRIVATE
  ${WW_READER_OPTIMIZATION}
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0
  -sINCOMING_MODULE_JS_API=[instantiateWasm]
  -sMODULARIZE=1
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,writeArrayToMemory
  -sEXPORT_NAME=createWwReader
  -sENVIRONMENT=web,worker
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sDYNAMIC_EXECUTION=0)

set(reader_style ${CMAKE_CURRENT_BINARY_DIR}/reader.min.css)
add_custom_command(
  OUTPUT ${reader_style}
  COMMAND ${ESBUILD} ${CMAKE_CURRENT_SOURCE_DIR}/reader.css ${esbuild_options}
          --outfile=${reader_style}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/reader.css
  VERBATIM)

# The page and the reader's files it fetches must come from one build, as the page and its core
# do (see sw.js.in): a page left open over a new release would otherwise fetch a newer reader.
# Each of them carries this token, made from everything the reader's files are made of, and the
# page refuses a reader whose token is not its own.
set(reader_build ${CMAKE_CURRENT_BINARY_DIR}/reader_build.json)
add_custom_command(
  OUTPUT ${reader_build}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${reader_build}
          "-DINPUTS=$<TARGET_FILE_DIR:wwreader_web>/wwreader.wasm;$<TARGET_FILE_DIR:wwreader_web>/wwreader.js;${reader_words};${reader_style};${module_files}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  DEPENDS wwreader_web ${reader_words} ${reader_style} ${module_files}
          ${CMAKE_CURRENT_SOURCE_DIR}/reader_build.cmake
  VERBATIM)

set(reader_files ${page_dir}/wwreader.wasm ${page_dir}/wwreader-worker.js
                 ${page_dir}/wwreader-ui.js)
add_custom_command(
  OUTPUT ${page_dir}/wwreader.wasm
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/wwreader.wasm
          ${page_dir}/wwreader.wasm
  DEPENDS wwreader_web)
add_custom_command(
  OUTPUT ${page_dir}/wwreader-worker.js
  COMMAND ${ESBUILD} js/reader_worker.js --bundle --format=iife "--banner:js='use strict';"
          --alias:ww-reader-loader=${CMAKE_CURRENT_BINARY_DIR}/wwreader.js
          --alias:ww-reader-build=${reader_build} ${esbuild_options}
          --outfile=${page_dir}/wwreader-worker.js
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS wwreader_web ${module_files} ${reader_build}
  VERBATIM)
add_custom_command(
  OUTPUT ${page_dir}/wwreader-ui.js
  COMMAND ${ESBUILD} js/reader_panel.js --bundle --format=iife "--banner:js='use strict';"
          --alias:ww-reader-words=${reader_words} --alias:ww-reader-style=${reader_style}
          --alias:ww-reader-build=${reader_build} --loader:.css=text ${esbuild_options}
          --outfile=${page_dir}/wwreader-ui.js
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${module_files} ${reader_words} ${reader_style} ${reader_build}
  VERBATIM)
# A page opened from the disk cannot start a worker or fetch a file: it reads the module from a
# script beside it, as it does its core's (wasm_as_script.cmake).
add_custom_command(
  OUTPUT ${page_dir}/wwreader-wasm.js
  COMMAND ${CMAKE_COMMAND} -DWASM=${CMAKE_CURRENT_BINARY_DIR}/wwreader.wasm
          -DOUTPUT=${page_dir}/wwreader-wasm.js -DNAME=wwReaderWasmBase64
          -P ${CMAKE_CURRENT_SOURCE_DIR}/wasm_as_script.cmake
  DEPENDS wwreader_web ${CMAKE_CURRENT_SOURCE_DIR}/wasm_as_script.cmake)
