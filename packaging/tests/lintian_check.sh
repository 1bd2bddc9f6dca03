#!/usr/bin/env bash
# lintian on the package built in FOLDER: no error and no warning, with the overrides the
# package carries. Informational tags are shown, not failed.
#   lintian_check.sh FOLDER
set -euo pipefail

debs=("$1"/*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: no .deb in $1" >&2; exit 1; }
((${#debs[@]} == 1)) || { echo "FAIL: more than one .deb in $1" >&2; exit 1; }
# lintian warns on standard error that it runs as root; the test command does.
lintian --fail-on error,warning --display-info "${debs[0]}" 2> >(grep -v 'root privileges' >&2)
