#!/usr/bin/env bash
# The web page's folder as a host gets it, through the install step: every file the page links
# to is in it, the footer shows this version, and the licence and copyright notices beside the
# page are the project's own files (the notices split in two).
#   page_folder_check.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$1 source=$2 version=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cmake --install "$build" --prefix "$folder/site" >/dev/null
site=$folder/site
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[[ $(cd "$build/page" && find . -type f | sort) == "$(cd "$site" && find . -type f | sort)" ]] ||
  fail "the install step gives other files than the build's page folder"
[[ -f $site/index.html ]] || { fail "no index.html"; exit 1; }

# Links and sources that stay on the host: the files must be there.
links=$(grep -o -E '(href|src)="[^"#:]+"' "$site/index.html" | sed -E 's/^[a-z]+="(.*)"$/\1/' |
  sort -u)
[[ -n $links ]] || fail "the page links to no file of its own"
while IFS= read -r link; do
  [[ -f $site/$link ]] || fail "index.html links to $link, which the folder does not hold"
done <<<"$links"

footer=$(tr '\n' ' ' <"$site/index.html" | grep -o '<footer class="about">.*</footer>' || true)
[[ $footer == *"wwanalyzer $version "* ]] || fail "the footer does not show version $version: $footer"
[[ $footer == *'href="LICENSE.txt"'* ]] || fail "the footer does not link the licence"
cmp -s "$source/LICENSE" "$site/LICENSE.txt" || fail "LICENSE.txt is not the project's LICENSE"
# The notices are the package's copyright file split in two (web/split_notices.py, whose test
# says nothing is lost): copyright.txt, linked from the footer, names copyright-reader.txt.
mkdir "$folder/notices"
/usr/bin/python3 "$source/web/split_notices.py" "$source/packaging/copyright" \
  "$folder/notices/copyright.txt" "$folder/notices/copyright-reader.txt"
for notices in copyright.txt copyright-reader.txt; do
  cmp -s "$folder/notices/$notices" "$site/$notices" ||
    fail "$notices is not the package's copyright file's part"
done
[[ $footer == *'href="copyright.txt"'* ]] || fail "the footer does not link the notices"
grep -q 'copyright-reader.txt' "$site/copyright.txt" ||
  fail "copyright.txt does not name copyright-reader.txt"

((failures == 0)) || exit 1
echo "page folder: $(cd "$site" && find . -type f | wc -l) files, version $version"
