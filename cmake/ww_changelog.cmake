# Reads CHANGELOG.md and writes what is made from it: the Debian changelog of the package and
# the <release> elements of the AppStream metadata. Both come from this one reading, so the
# versions, dates and items they show cannot disagree.
#
# ww_read_changelog(<file>) sets, in the caller's scope:
#   WW_CHANGELOG_VERSIONS       the versions, newest first
#   WW_CHANGELOG_DATE_<v>       the release date of version <v> (YYYY-MM-DD)
#   WW_CHANGELOG_ITEMS_<v>      the number of items of version <v>
#   WW_CHANGELOG_ITEM_<v>_<n>   item <n> (from 1), its lines as written, joined by newlines
# ww_changelog_require_newest(<version>) stops the build unless <version> is the newest.
# Anything the format does not know stops the build with the file's name and line number, so
# no text is dropped without a word.

# Debian's changelog lines stay within 80 columns; an item line gains two columns there.
set(WW_CHANGELOG_MAX_COLUMNS 78)

# Characters, not bytes: UTF-8 continuation bytes (0x80..0xBF) do not start a character.
function(_ww_characters out text)
  string(ASCII 128 first)
  string(ASCII 191 last)
  string(REGEX REPLACE "[${first}-${last}]" "" lead "${text}")
  string(LENGTH "${lead}" length)
  set(${out} ${length} PARENT_SCOPE)
endfunction()

function(_ww_changelog_fail file number message)
  message(FATAL_ERROR "${file}:${number}: ${message}")
endfunction()

# Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
function(_ww_days_from_civil out year month day)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR yoe "${year} - ${era} * 400")
  if(month GREATER 2)
    math(EXPR mp "${month} - 3")
  else()
    math(EXPR mp "${month} + 9")
  endif()
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The seconds since the epoch of a date's midnight in UTC.
function(ww_changelog_date_epoch out date)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${date}")
  if(NOT matched)
    message(FATAL_ERROR "not a date: ${date}")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" month "${month}")
  string(REGEX REPLACE "^0" "" day "${day}")
  _ww_days_from_civil(days ${year} ${month} ${day})
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# A date that exists: the calendar round trip gives the same day back.
function(_ww_valid_date out date)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$")
    return()
  endif()
  set(year ${CMAKE_MATCH_1})
  set(day ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day "${day}")
  math(EXPR next_month "${month} % 12 + 1")
  math(EXPR next_year "${year} + ${month} / 12")
  _ww_days_from_civil(this ${year} ${month} ${day})
  _ww_days_from_civil(first_of_next ${next_year} ${next_month} 1)
  if(this LESS first_of_next)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(ww_read_changelog file)
  file(READ "${file}" text)
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  set(versions "")
  set(version "")
  set(item 0)
  set(in_item FALSE)
  set(number 0)
  # Line by line with string(FIND): a list would split the text at its semicolons.
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "\r$" "" line "${line}")

    if(line MATCHES "^## ")
      if(NOT line MATCHES "^## ([0-9]+(\\.[0-9]+)*) \\(([^)]*)\\)$")
        _ww_changelog_fail("${file}" ${number} "a version heading is \"## 1.2.3 (YYYY-MM-DD)\"")
      endif()
      set(next_version ${CMAKE_MATCH_1})
      set(date "${CMAKE_MATCH_3}")
      _ww_valid_date(valid "${date}")
      if(NOT valid)
        _ww_changelog_fail("${file}" ${number} "no such date: ${date}")
      endif()
      if(NOT version STREQUAL "")
        if(item EQUAL 0)
          _ww_changelog_fail("${file}" ${number} "version ${version} lists no change")
        endif()
        if(NOT version VERSION_GREATER next_version)
          _ww_changelog_fail("${file}" ${number}
                             "${next_version} follows ${version}: newest version first")
        endif()
        if(date STRGREATER previous_date)
          _ww_changelog_fail("${file}" ${number}
                             "${next_version} is dated after ${version}: newest version first")
        endif()
      endif()
      set(version ${next_version})
      list(APPEND versions ${version})
      set(WW_CHANGELOG_DATE_${version} "${date}" PARENT_SCOPE)
      set(previous_date "${date}")
      set(item 0)
      set(in_item FALSE)
      continue()
    endif()

    if(version STREQUAL "")
      continue()  # the title and the words before the first version
    endif()
    _ww_characters(columns "${line}")
    if(columns GREATER WW_CHANGELOG_MAX_COLUMNS)
      _ww_changelog_fail("${file}" ${number}
                         "longer than ${WW_CHANGELOG_MAX_COLUMNS} characters")
    endif()
    if(line STREQUAL "")
      set(in_item FALSE)
    elseif(line MATCHES "^- ([^ ].*)$")
      math(EXPR item "${item} + 1")
      set(text_${item} "${CMAKE_MATCH_1}")
      set(in_item TRUE)
      set(WW_CHANGELOG_ITEMS_${version} ${item} PARENT_SCOPE)
    elseif(line MATCHES "^  ([^ ].*)$")
      if(NOT in_item)
        _ww_changelog_fail("${file}" ${number} "an indented line continues no item")
      endif()
      string(APPEND text_${item} "\n${CMAKE_MATCH_1}")
    else()
      _ww_changelog_fail("${file}" ${number}
                         "neither an item (\"- \"), nor its next line (two blanks), nor blank")
    endif()
    if(in_item)
      set(WW_CHANGELOG_ITEM_${version}_${item} "${text_${item}}" PARENT_SCOPE)
    endif()
  endwhile()
  if(NOT versions)
    message(FATAL_ERROR "${file}: no version (\"## 1.2.3 (YYYY-MM-DD)\")")
  endif()
  if(item EQUAL 0)
    message(FATAL_ERROR "${file}: version ${version} lists no change")
  endif()
  set(WW_CHANGELOG_VERSIONS ${versions} PARENT_SCOPE)
endfunction()

# The version project() gives must be the newest in the changelog, so that the package, its
# changelog, the AppStream releases and the page cannot name different versions.
function(ww_changelog_require_newest version)
  list(GET WW_CHANGELOG_VERSIONS 0 newest)
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "CHANGELOG.md's newest version is ${newest}, but project() says "
                        "${version}: give the release its section, or fix the number")
  endif()
endfunction()

# The date line of a Debian changelog entry: "Wed, 16 Dec 2026 00:00:00 +0000".
function(_ww_rfc2822_midnight out date)
  ww_changelog_date_epoch(seconds ${date})
  math(EXPR days "${seconds} / 86400")
  math(EXPR weekday "(${days} + 4) % 7")  # 1970-01-01 was a Thursday
  list(GET _WW_WEEKDAYS ${weekday} weekday)
  string(SUBSTRING "${date}" 0 4 year)
  string(SUBSTRING "${date}" 5 2 month)
  string(SUBSTRING "${date}" 8 2 day)
  string(REGEX REPLACE "^0" "" month "${month}")
  math(EXPR month "${month} - 1")
  list(GET _WW_MONTHS ${month} month)
  set(${out} "${weekday}, ${day} ${month} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
set(_WW_WEEKDAYS Sun Mon Tue Wed Thu Fri Sat)
set(_WW_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# ww_changelog_debian(<out> <package> <maintainer>): the changelog of a native Debian package,
# one entry per version, the items as written.
function(ww_changelog_debian out package maintainer)
  set(result "")
  foreach(version IN LISTS WW_CHANGELOG_VERSIONS)
    string(APPEND result "${package} (${version}) unstable; urgency=medium\n\n")
    foreach(n RANGE 1 ${WW_CHANGELOG_ITEMS_${version}})
      string(REPLACE "\n" "\n    " lines "${WW_CHANGELOG_ITEM_${version}_${n}}")
      string(APPEND result "  * ${lines}\n")
    endforeach()
    _ww_rfc2822_midnight(date ${WW_CHANGELOG_DATE_${version}})
    string(APPEND result "\n -- ${maintainer}  ${date}\n\n")
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(_ww_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ww_changelog_appstream(<out> <indent>): the <release> elements, newest first, each item one
# list entry with its lines joined.
function(ww_changelog_appstream out indent)
  set(result "")
  foreach(version IN LISTS WW_CHANGELOG_VERSIONS)
    string(APPEND result "${indent}<release version=\"${version}\" "
                         "date=\"${WW_CHANGELOG_DATE_${version}}\">\n"
                         "${indent}  <description>\n${indent}    <ul>\n")
    foreach(n RANGE 1 ${WW_CHANGELOG_ITEMS_${version}})
      string(REPLACE "\n" " " item "${WW_CHANGELOG_ITEM_${version}_${n}}")
      _ww_xml_text(item "${item}")
      string(APPEND result "${indent}      <li>${item}</li>\n")
    endforeach()
    string(APPEND result "${indent}    </ul>\n${indent}  </description>\n${indent}</release>\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
