# Checks that inline_page.cmake puts clean style and scripts inside the page, allows them by their
# hashes in the page's policy, and refuses any text that would end its <script> or <style> early
# or change how a script is parsed.
# cmake -DINLINE=web/inline_page.cmake -DWORK=folder -P inline_page_test.cmake
set(clean_style "body{color:red}")
set(clean_core "var createWwCore=()=>1")
set(clean_app "(()=>{document.title=\"<p>\"})()")
# The SHA-256 of each clean text after the line break that opens its element, as
# `printf '\n%s' TEXT | openssl dgst -sha256 -binary | base64` gives it.
set(clean_app_hash "'sha256-gBmZN0y/OLxFvo6OsvtCEl9HGm4KbwqAz1SFGhU990k='")
set(clean_style_hash "'sha256-X/TcrzaZNk1Th4YvHgbgqnMhhbCHanlZwHyOpFCcSfI='")

# Each case (no ";" in a text, which would split it): its name, the file that gets the text
# (style, core or app), the text, and whether the page is written.
set(cases
  "clean|app|${clean_app}|written"
  "script end tag|app|x=\"</script>\"|refused"
  "script end tag in capitals|core|x=\"</SCRIPT >\"|refused"
  "style end tag|style|a::after{content:\"</style>\"}|refused"
  "comment opening|app|x=\"<!--\"|refused")

file(REMOVE_RECURSE ${WORK})
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 kind)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  set(folder ${WORK}/${kind}_${expected}_${name})
  file(WRITE ${folder}/index.html "<html><head><meta charset=\"utf-8\">\n"
       "<link rel=\"stylesheet\" href=\"style.css\">\n"
       "<script src=\"wwcore.js\" defer></script>\n"
       "<script src=\"app.js\" type=\"module\"></script>\n"
       "</head><body><p>@WW_VERSION@</p></body></html>\n")
  foreach(file IN ITEMS style core app)
    set(content "${clean_${file}}")
    if(file STREQUAL kind)
      set(content "${text}")
    endif()
    file(WRITE ${folder}/${file}.txt "${content}")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${folder} -DSTYLE=${folder}/style.txt
            -DCORE=${folder}/core.txt -DAPP=${folder}/app.txt -DVERSION=9.8.7
            -DOUTPUT=${folder}/page.html -P ${INLINE}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(expected STREQUAL "written")
    file(READ ${folder}/page.html page)
    string(FIND "${page}" "<script>\n${clean_app}</script>\n</body>" app_at)
    string(FIND "${page}" "<style>\n${clean_style}</style>" style_at)
    string(FIND "${page}" "<p>9.8.7</p>" version_at)
    string(REGEX MATCH "<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">"
           policy_tag "${page}")
    set(policy "${CMAKE_MATCH_1}")
    string(FIND "${policy}" "${clean_app_hash}" app_hash_at)
    string(FIND "${policy}" "style-src 'self' ${clean_style_hash};" style_hash_at)
    if(NOT result EQUAL 0 OR app_at EQUAL -1 OR style_at EQUAL -1 OR version_at EQUAL -1
       OR app_hash_at EQUAL -1 OR style_hash_at EQUAL -1)
      message(SEND_ERROR "${name}: the page was not written as expected: ${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0 OR EXISTS ${folder}/page.html OR NOT errors MATCHES "cannot be put")
    message(SEND_ERROR "${name}: the text was not refused")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
