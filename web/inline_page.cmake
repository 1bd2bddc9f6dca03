# Writes the published index.html: the page with its style sheet and scripts inside it, so that
# a browser needs two requests, the page and the WebAssembly module, before it can show a shared
# password. The style sheet and scripts come in built (see CMakeLists.txt): the core's loader and
# the page's modules bundled into one script.
# cmake -DSOURCE=web -DSTYLE=style.min.css -DCORE=wwcore.min.js -DAPP=app.min.js -DVERSION=1.2.3
#   -DOUTPUT=page/index.html -P inline_page.cmake
# Reads a file to go inside the page, refusing text that would end its <script> or <style> early
# (end tags are read in any case) or open a comment that changes how a script is parsed.
include(${CMAKE_CURRENT_LIST_DIR}/content_policy.cmake)

function(read_checked var path)
  file(READ ${path} text)
  string(TOLOWER "${text}" lower)
  foreach(breaking IN ITEMS "</script" "</style" "<!--")
    string(FIND "${lower}" "${breaking}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${path} holds ${breaking} and cannot be put inside the page")
    endif()
  endforeach()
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
read_checked(style ${STYLE})
read_checked(core ${CORE})
read_checked(app ${APP})
replace_once(page "<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")
replace_once(page "<script src=\"wwcore.js\" defer></script>\n" "")
replace_once(page "<script src=\"app.js\" type=\"module\"></script>\n" "")
replace_once(page "@WW_VERSION@" "${VERSION}")
replace_once(page "</body>" "<script>\n${core}</script>\n<script>\n${app}</script>\n</body>")
# The policy goes first in the head: a browser holds a page only to a policy it has already read.
content_policy(policy "${page}")
set(policy_tag "<meta http-equiv=\"Content-Security-Policy\" content=\"${policy}\">")
replace_once(page "<meta charset=\"utf-8\">\n" "<meta charset=\"utf-8\">\n${policy_tag}\n")
file(WRITE ${OUTPUT} "${page}")
