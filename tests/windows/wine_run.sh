#!/bin/sh
# ctest's emulator for the Windows test programs: one program under Wine, in the prefix the
# test run made (WINEPREFIX, never the user's ~/.wine), with no standard input.
set -eu
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  echo "wine_run.sh: WINEPREFIX names no prefix that wine_prefix.sh started" >&2
  exit 2
fi
export WINEDEBUG=-all HOME="$WINEPREFIX.home"
exec wine "$@" </dev/null
