#!/bin/sh
# Runs a Windows program under Wine in a Wine prefix made for this run alone and removed after
# it, whatever the outcome: no other run's mutex, folders or registry, nor the user's ~/.wine,
# can change the result. Its exit status is the program's.
set -u
program=$1
shift
prefix=$(mktemp -d "${TMPDIR:-/tmp}/wwwine-XXXXXX") || exit 1
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1
  wineserver -w </dev/null >/dev/null 2>&1
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# Wine's helper processes keep the streams of whoever starts them first: started here on
# /dev/null, no later run waits on the pipe that ctest reads.
wineserver -p </dev/null >/dev/null 2>&1 || exit 1
wineboot -i </dev/null >/dev/null 2>&1 || exit 1
wine "$program" "$@" </dev/null
