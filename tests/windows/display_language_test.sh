#!/bin/sh
# wwpass.exe with no LANG, LC_MESSAGES or LC_ALL speaks the language that Windows shows its
# user: under Wine in a locale of no language, English (United States). A locale that is set
# still comes first.
set -u
wwpass_exe=$1
password='ツソアタイ　ツアヤアタ　エツツソ'
run() {
  env -i PATH=/usr/bin:/bin HOME="$WINEPREFIX.home" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
    LC_CTYPE=C.UTF-8 "$@" wine "$wwpass_exe" analyze "$password" </dev/null 2>&1 | head -n 1
}
failed=0
expect() {
  case $2 in
    "$3"*) ;;
    *) echo "$1: expected a line starting '$3', got '$2'"; failed=1 ;;
  esac
}
expect "no locale" "$(run)" "Password: "
expect "LANG=ja_JP.UTF-8" "$(run LANG=ja_JP.UTF-8)" "パスワード: "
expect "LANG=en_GB.UTF-8" "$(run LANG=en_GB.UTF-8)" "Password: "
exit $failed
