# Writes what the build makes of a changelog, for changelog_test.sh:
#   cmake -D MODULE=ww_changelog.cmake -D CHANGELOG=<file> [-D VERSION=<project's>]
#         -D OUTPUT=<folder> -P changelog_dump.cmake
#   cmake -D MODULE=ww_changelog.cmake -D DATE=<YYYY-MM-DD> -D OUTPUT=<folder> -P ...
cmake_minimum_required(VERSION 3.25)
include(${MODULE})
if(DEFINED DATE)
  ww_changelog_date_epoch(seconds ${DATE})
  file(WRITE ${OUTPUT}/epoch "${seconds}\n")
  return()
endif()
ww_read_changelog(${CHANGELOG})
if(DEFINED VERSION)
  ww_changelog_require_newest(${VERSION})
endif()
ww_changelog_debian(debian wwanalyzer "Packager <packager@example.org>")
ww_changelog_appstream(appstream "  ")
file(WRITE ${OUTPUT}/changelog "${debian}")
file(WRITE ${OUTPUT}/releases.xml "${appstream}\n")
