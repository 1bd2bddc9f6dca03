#!/bin/sh
# Runs a Windows program under Wine in a Wine prefix made for this run alone, on an Xvfb of its
# own for the cases that show a window, and removes both after it whatever the outcome: no
# other run's mutex, folders, registry or display, nor the user's ~/.wine, can change the
# result. Its exit status is the program's.
set -u
program=$1
shift
run=$(mktemp -d "${TMPDIR:-/tmp}/wwwine-XXXXXX") || exit 1
xvfb=
cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1
  wineserver -w </dev/null >/dev/null 2>&1
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server picks a free display itself and names it once it takes clients.
mkfifo "$run/display" || exit 1
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$run/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
read -r display <"$run/display" || display=
[ -n "$display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }

mkdir "$run/prefix" || exit 1
export WINEPREFIX="$run/prefix" DISPLAY=":$display" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's helper processes keep the streams of whoever starts them first: started here on
# /dev/null, no later run waits on the pipe that ctest reads.
wineserver -p </dev/null >/dev/null 2>&1 || exit 1
wineboot -i </dev/null >/dev/null 2>&1 || exit 1
wine "$program" "$@" </dev/null
