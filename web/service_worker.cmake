# Writes sw.js with a cache name made from the content of the files it keeps, so that every new
# build of the page replaces the cache of the last one.
# cmake -DTEMPLATE=sw.js.in -DPAGE=page -DCORE_BUILD_FILE=core_build.json -DOUTPUT=page/sw.js
#   -P service_worker.cmake
set(content "")
# The reader's and the search's files and the reader's notices count too, though the worker
# keeps them only once a player has used them: a new reader is a new build, whose cache starts
# without the last one's.
foreach(name index.html wwcore.wasm manifest.webmanifest manifest-en.webmanifest icon.svg
             icon-192.png icon-512.png icon-maskable-512.png LICENSE.txt copyright.txt
             wwreader.wasm wwreader-worker.js wwreader-ui.js wwsearch-worker.js
             copyright-reader.txt)
  file(SHA256 ${PAGE}/${name} hash)
  string(APPEND content "${hash}")
endforeach()
string(SHA256 combined "${content}")
string(SUBSTRING "${combined}" 0 16 CONTENT_HASH)
# The build of the page and its core, which the worker checks the files it keeps against.
file(READ ${CORE_BUILD_FILE} core_build)
string(REGEX REPLACE "[\"\n]" "" CORE_BUILD "${core_build}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
