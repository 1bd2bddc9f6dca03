#!/usr/bin/env bash
# The reading of CHANGELOG.md and what the build makes of it: the Debian changelog (which
# dpkg must parse) and the AppStream releases, for a well-formed file; for each kind of
# mistake, the build stops and names the line.
#   changelog_test.sh MODULE   (cmake/ww_changelog.cmake)
set -euo pipefail

module=$1
dump=$(dirname "$0")/changelog_dump.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

read_changelog() {  # read_changelog TEXT: runs the reading on TEXT, leaves its files in $work/out
  rm -rf "$work/out"
  mkdir -p "$work/out"
  printf '%s' "$1" >"$work/CHANGELOG.md"
  cmake -D MODULE="$module" -D CHANGELOG="$work/CHANGELOG.md" -D OUTPUT="$work/out" \
    -P "$dump" >"$work/out/log" 2>&1
}

# A file with all the format allows: a title and words before the first version, items that
# go on over lines, characters that mean something in XML or in a CMake list, and a Japanese
# line whose bytes exceed the limit of columns while its characters do not.
valid='# Changelog

Words before the first version; they go nowhere.

## 1.10.0 (2024-02-29)

- Fixed: a & b < c > d; [brackets] stay.
  The second line of the first item.
- 「↓解析」は入力をゲームの文字に畳み込み、四つの暗号化のどれで作られたかを調べて、状態を示す。

## 1.9.2 (2023-12-31)

- Only one item.
'
# 78 characters, more bytes: the Japanese line above has 51 characters and 151 bytes.
if ! read_changelog "$valid"; then
  fail "the well-formed file was refused: $(cat "$work/out/log")"
else
  expected_debian='wwanalyzer (1.10.0) unstable; urgency=medium

  * Fixed: a & b < c > d; [brackets] stay.
    The second line of the first item.
  * 「↓解析」は入力をゲームの文字に畳み込み、四つの暗号化のどれで作られたかを調べて、状態を示す。

 -- Packager <packager@example.org>  Thu, 29 Feb 2024 00:00:00 +0000

wwanalyzer (1.9.2) unstable; urgency=medium

  * Only one item.

 -- Packager <packager@example.org>  Sun, 31 Dec 2023 00:00:00 +0000'
  [[ $(cat "$work/out/changelog") == "$expected_debian" ]] ||
    fail "Debian changelog:$(diff <(echo "$expected_debian") "$work/out/changelog")"
  expected_releases='  <release version="1.10.0" date="2024-02-29">
    <description>
      <ul>
        <li>Fixed: a &amp; b &lt; c &gt; d; [brackets] stay. The second line of the first item.</li>
        <li>「↓解析」は入力をゲームの文字に畳み込み、四つの暗号化のどれで作られたかを調べて、状態を示す。</li>
      </ul>
    </description>
  </release>
  <release version="1.9.2" date="2023-12-31">
    <description>
      <ul>
        <li>Only one item.</li>
      </ul>
    </description>
  </release>'
  [[ $(cat "$work/out/releases.xml") == "$expected_releases" ]] ||
    fail "AppStream releases:$(diff <(echo "$expected_releases") "$work/out/releases.xml")"
  # dpkg reads every entry back, with its version and date.
  parsed=$(dpkg-parsechangelog -l "$work/out/changelog" --format rfc822 --all | sed -n "s/^Version: //p" | tr "\n" " ")
  [[ $parsed == "1.10.0 1.9.2 " ]] || fail "dpkg-parsechangelog reads versions: $parsed"
  parsed=$(dpkg-parsechangelog -l "$work/out/changelog" -S Timestamp)
  [[ $parsed == 1709164800 ]] || fail "dpkg-parsechangelog reads the time stamp: $parsed"
fi

# Each mistake, and what the build says: TEXT|MESSAGE, the text with \n for new lines.
mistakes=(
  '# Changelog\n\nNothing released yet.\n|CHANGELOG.md: no version'
  '## 1.0\n\n- An item.\n|CHANGELOG.md:1: a version heading is'
  '## 1.0 (16 Dec 2026)\n\n- An item.\n|CHANGELOG.md:1: no such date: 16 Dec 2026'
  '## 1.0 (2023-02-29)\n\n- Not a leap year.\n|CHANGELOG.md:1: no such date: 2023-02-29'
  '## 1.0 (2026-04-31)\n\n- April has 30 days.\n|CHANGELOG.md:1: no such date: 2026-04-31'
  '## 1.0 (2026-13-01)\n\n- An item.\n|CHANGELOG.md:1: no such date: 2026-13-01'
  '## 1.1 (2026-02-01)\n\n## 1.0 (2026-01-01)\n\n- An item.\n|CHANGELOG.md:3: version 1.1 lists no change'
  '## 1.0 (2026-01-01)\n\nNo items.\n|CHANGELOG.md:3: neither an item'
  '## 1.0 (2026-01-01)\n\n|CHANGELOG.md: version 1.0 lists no change'
  '## 1.0 (2026-01-01)\n\n- Old.\n\n## 1.1 (2026-02-01)\n\n- New.\n|CHANGELOG.md:5: 1.1 follows 1.0: newest version first'
  '## 1.0 (2026-01-01)\n\n- One.\n\n## 1.0 (2025-01-01)\n\n- Again.\n|CHANGELOG.md:5: 1.0 follows 1.0'
  '## 1.1 (2026-01-01)\n\n- New.\n\n## 1.0 (2026-02-01)\n\n- Old.\n|CHANGELOG.md:5: 1.0 is dated after 1.1'
  '## 1.0 (2026-01-01)\n\n  A line of no item.\n|CHANGELOG.md:3: an indented line continues no item'
  '## 1.0 (2026-01-01)\n\n- An item.\n\n  Cut off from it by a blank line.\n|CHANGELOG.md:5: an indented line continues no item'
  '## 1.0 (2026-01-01)\n\n* Another bullet.\n|CHANGELOG.md:3: neither an item'
  '## 1.0 (2026-01-01)\n\n- An item.\n\tIndented by a tab.\n|CHANGELOG.md:4: neither an item'
  '## 1.0 (2026-01-01)\n\n- An item.\n### A sub-heading\n|CHANGELOG.md:4: neither an item'
  "## 1.0 (2026-01-01)\n\n- $(printf 'x%.0s' {1..77})\n|CHANGELOG.md:3: longer than 78 characters"
)
for entry in "${mistakes[@]}"; do
  text=${entry%|*}
  message=${entry##*|}
  if read_changelog "$(printf '%b' "$text")"; then
    fail "accepted: $text"
  elif ! grep -qF "$work/$message" "$work/out/log"; then
    fail "for $text expected \"$message\", got: $(cat "$work/out/log")"
  fi
done

# The version project() gives must be the newest one; an older one is not enough.
for version in 1.10.0=ok 1.9.2=refused 1.10.1=refused; do
  printf '%s' "$valid" >"$work/CHANGELOG.md"
  if cmake -D MODULE="$module" -D CHANGELOG="$work/CHANGELOG.md" -D VERSION="${version%=*}" \
    -D OUTPUT="$work/out" -P "$dump" >"$work/out/log" 2>&1; then
    [[ ${version#*=} == ok ]] || fail "project() version ${version%=*} was taken"
  elif [[ ${version#*=} == ok ]]; then
    fail "project() version ${version%=*} was refused: $(cat "$work/out/log")"
  else
    grep -qF "newest version is 1.10.0, but project() says ${version%=*}" "$work/out/log" ||
      fail "for project() version ${version%=*}: $(cat "$work/out/log")"
  fi
done

# A line of exactly 78 characters is still taken.
read_changelog "## 1.0 (2026-01-01)

- $(printf 'x%.0s' {1..76})
" || fail "a line of 78 characters was refused: $(cat "$work/out/log")"

# The time stamp of a release date, which stands in for the commit's time without git.
for case in 1970-01-01=0 2000-03-01=951868800 2026-12-16=1797379200 2024-02-29=1709164800; do
  mkdir -p "$work/out"
  cmake -D MODULE="$module" -D DATE="${case%=*}" -D OUTPUT="$work/out" -P "$dump"
  [[ $(cat "$work/out/epoch") == "${case#*=}" ]] ||
    fail "${case%=*} gives $(cat "$work/out/epoch") seconds, not ${case#*=}"
done

((failures == 0)) || exit 1
echo "changelog: all cases pass"
