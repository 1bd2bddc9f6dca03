# What a release takes from the sources: the changelog, held against the version in project(),
# the time stamp of the build, and the compiler settings that keep the build's folders out of
# what it makes.
include(${CMAKE_CURRENT_LIST_DIR}/ww_changelog.cmake)

set(WW_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WW_CHANGELOG})
ww_read_changelog(${WW_CHANGELOG})
ww_changelog_require_newest(${PROJECT_VERSION})
set(WW_RELEASE_DATE ${WW_CHANGELOG_DATE_${PROJECT_VERSION}})

# The time everything made here claims, as reproducible builds define it: SOURCE_DATE_EPOCH
# when the packager sets it, else the time of the commit built, else (a source tree without
# its history) the release date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(WW_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(WW_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE WW_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(WW_SOURCE_DATE_EPOCH "")
    endif()
  endif()
  if(WW_SOURCE_DATE_EPOCH STREQUAL "")
    ww_changelog_date_epoch(WW_SOURCE_DATE_EPOCH ${WW_RELEASE_DATE})
  endif()
endif()
if(NOT WW_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${WW_SOURCE_DATE_EPOCH}")
endif()

# The folders of the sources and of the build do not go into the objects: not through
# __FILE__, and not into the debug information, whose hash the build id is even after strip.
# Debuggers then find the sources relative to the source folder, so builds for debugging
# leave it off.
option(WW_REPRODUCIBLE "Keep the source and build folders out of what the build makes" OFF)
if(WW_REPRODUCIBLE)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
