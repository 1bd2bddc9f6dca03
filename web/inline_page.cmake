# Writes the published index.html: the page with its style sheet and scripts inside it, so that
# a browser needs two requests, the page and the WebAssembly module, before it can show a shared
# password. The scripts come in built: the core's loader and the page's modules bundled into one
# script (see CMakeLists.txt).
# cmake -DSOURCE=web -DCORE=wwcore.min.js -DAPP=app.min.js -DVERSION=1.2.3
#   -DOUTPUT=page/index.html -P inline_page.cmake
function(read_checked var path)
  file(READ ${path} text)
  string(FIND "${text}" "</script" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${path} holds </script and cannot be put inside the page")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(replace_once var from to)
  string(FIND "${${var}}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "index.html has no ${from}")
  endif()
  string(REPLACE "${from}" "${to}" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE}/index.html page)
read_checked(style ${SOURCE}/style.css)
read_checked(core ${CORE})
read_checked(app ${APP})
replace_once(page "<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")
replace_once(page "<script src=\"wwcore.js\" defer></script>\n" "")
replace_once(page "<script src=\"app.js\" type=\"module\"></script>\n" "")
replace_once(page "@WW_VERSION@" "${VERSION}")
replace_once(page "</body>" "<script>\n${core}</script>\n<script>\n${app}</script>\n</body>")
file(WRITE ${OUTPUT} "${page}")
