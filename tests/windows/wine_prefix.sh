#!/bin/sh
# The Wine prefix of one test run: `start FOLDER` makes it anew and starts its wineserver,
# `stop FOLDER` stops the server and removes the folder. Wine's helpers keep the standard
# streams of whoever starts them, so the server and the first boot have /dev/null for all
# three: a later run whose output a test reads through a pipe would otherwise wait for them.
set -eu
action=$1
prefix=$2
case $prefix in
  /*) ;;
  *) echo "wine_prefix.sh: the prefix must be an absolute folder, not '$prefix'" >&2; exit 2 ;;
esac
export WINEPREFIX="$prefix" WINEDEBUG=-all HOME="$prefix.home"
unset DISPLAY WAYLAND_DISPLAY
case $action in
  start)
    "$0" stop "$prefix"
    mkdir -p "$prefix" "$HOME"
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
    # A boot that failed leaves no Windows folder.
    test -d "$prefix/drive_c/windows/system32"
    ;;
  stop)
    if [ -d "$prefix" ]; then
      wineserver -k </dev/null >/dev/null 2>&1 || true
      wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
    rm -rf "$prefix" "$HOME"
    ;;
  *)
    echo "wine_prefix.sh: start or stop, not '$action'" >&2
    exit 2
    ;;
esac
