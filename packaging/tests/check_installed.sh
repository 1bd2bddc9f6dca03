#!/usr/bin/env bash
# Checks the files an installed copy gets, installed from the build folder into a folder of the
# check's own:  check_installed.sh BUILD_DIR APP_ID desktop|metainfo|manual|completion|release
set -euo pipefail

build=$1 app_id=$2 check=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case $check in
  desktop)
    desktop-file-validate "$share/applications/$app_id.desktop"
    # The entry must start the installed program and find the installed icon.
    grep -qx 'Exec=wwanalyzer' "$share/applications/$app_id.desktop" || fail "Exec line"
    [[ -f $share/icons/hicolor/scalable/apps/$app_id.svg ]] || fail "no scalable icon"
    for size in 16 32 48 256; do
      [[ -s $share/icons/hicolor/${size}x${size}/apps/$app_id.png ]] || fail "no ${size}px icon"
    done
    ;;
  metainfo)
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
      "$share/metainfo/$app_id.metainfo.xml" || fail "launchable does not name the entry"
    ;;
  manual)
    for page in wwpass wwanalyzer; do
      file=$share/man/man1/$page.1.gz
      [[ -f $file ]] || fail "no page $page"
      # groff's warnings go to standard error: a clean page writes none.
      text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>"$root/warnings")
      [[ ! -s $root/warnings ]] || fail "$page: $(cat "$root/warnings")"
      [[ $text == *"コナミワイワイワールド"* ]] || fail "$page: the Japanese text is lost"
      [[ $text != *"???"* ]] || fail "$page: characters lost"
      [[ $text == *"$("$root/usr/bin/$page" --version)"* ]] || fail "$page: no version"
    done
    text=$(LC_ALL=C.UTF-8 man -l "$share/man/man1/wwpass.1.gz")
    for part in 'wwpass analyze' 'wwpass explain' 'wwpass fabricate' 'wwpass repair' 'wwpass search' 'wwpass read' \
      'KEY_GOEMON' '--max-edits' 'EXAMPLES' 'EXIT STATUS' 'FILES' 'SEE ALSO' 'REPORTING BUGS' \
      'wwanalyzer.ini' '/usr/share/wwanalyzer/schema' '--anywhere'; do
      [[ $text == *"$part"* ]] || fail "wwpass page lacks $part"
    done
    text=$(LC_ALL=C.UTF-8 man -l "$share/man/man1/wwanalyzer.1.gz")
    for part in FILES '$XDG_CONFIG_HOME/wwanalyzer/wwanalyzer.ini' '~/.local/state/wwanalyzer/'; do
      [[ $text == *"$part"* ]] || fail "wwanalyzer page lacks $part"
    done
    ;;
  completion)
    bash --norc --noprofile -c '
      set -u
      source "$1" 2>"$2/errors" || exit 1
      [[ ! -s $2/errors ]] || { cat "$2/errors"; exit 1; }
      [[ $(complete -p wwpass) == "complete -F _wwpass wwpass" ]] || exit 2
      offers() {  # offers EXPECTED WORD...
        local expected=$1
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _wwpass
        [[ "${COMPREPLY[*]}" == "$expected" ]] && return
        echo "after ${COMP_WORDS[*]}: got [${COMPREPLY[*]}], want [$expected]"
        exit 3
      }
      offers "fabricate" wwpass fab
      offers "analyze explain fabricate read repair search --help --version --lang" wwpass ""
      offers "ja en" wwpass --lang ""
      offers "en" wwpass analyze --lang e
      offers "fabricate" wwpass --lang en fab
      offers "--encryption" wwpass fabricate --enc
      offers "0 1 2 3 4" wwpass fabricate --encryption ""
      offers "" wwpass search PARTY_M
      offers "" wwpass fabricate --bullet ""
      offers "PARTY_FUMA" wwpass fabricate --json party_fu
      offers "PARTY_MIKEY PARTY_MOAI" wwpass search "？" PARTY_M
      offers "--max-edits" wwpass repair --max
      offers "--anywhere --allow-errors" wwpass search --a
      offers "--allow-errors" wwpass search --al
      offers "" wwpass analyze K
      offers "UNKNOWN UNKNOWN_1 UNKNOWN_2 UNKNOWN_3" wwpass fabricate UNKNOWN
    ' completion-check "$share/bash-completion/completions/wwpass" "$root"
    ;;
  release)
    # One version everywhere: both programs, the newest changelog entry and the newest
    # AppStream release; and the licence the metadata names is the one the copyright file gives.
    version=$("$root/usr/bin/wwpass" --version)
    version=${version#wwpass }
    [[ $("$root/usr/bin/wwanalyzer" --version) == "wwanalyzer $version" ]] ||
      fail "wwanalyzer --version is not $version"
    doc=$share/doc/wwanalyzer
    zcat "$doc/changelog.gz" >"$root/changelog"
    [[ $(dpkg-parsechangelog -l "$root/changelog" -S Version) == "$version" ]] ||
      fail "the newest changelog entry is not $version"
    metainfo=$share/metainfo/$app_id.metainfo.xml
    releases=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
    [[ $releases == "<release version=\"$version\"" ]] ||
      fail "the newest AppStream release is not $version: $releases"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "project_license"
    [[ $(head -n 1 "$doc/copyright") == \
      'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
      fail "the copyright file is not in the machine-readable format"
    grep -x -A 2 'Files: \*' "$doc/copyright" | grep -qx 'License: Expat' ||
      fail "the copyright file does not give the project's licence as Expat (MIT)"
    ;;
  *)
    fail "unknown check $check"
    ;;
esac
