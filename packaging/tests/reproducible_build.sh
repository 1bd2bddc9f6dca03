#!/usr/bin/env bash
# Builds the Debian package, the web page or the Windows zip twice from the commit checked out, in two folders
# of different paths, one after the other, with a different umask, time zone and locale, and
# compares the results byte for byte. What each build ships is kept in WORK_DIR/first and
# WORK_DIR/second with the build's log; the build folders themselves are removed.
#   reproducible_build.sh build   SOURCE_DIR WORK_DIR package|web|windows
#   reproducible_build.sh compare WORK_DIR package|web|windows
# The compiler cache stays off, so that a hit cannot hide a difference between the builds.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Where each kind of build leaves what is shipped, relative to its source folder, and which
# files there are shipped: the package, or the page's whole folder.
output_of() {
  case $1 in
    package) echo build/package/out ;;
    web) echo build/web/page ;;
    windows) echo build/windows/zip ;;
    *) fail "unknown build $1" ;;
  esac
}
shipped() {  # shipped KIND FOLDER: the shipped files' names, sorted
  case $1 in
    package) (cd "$2" && find . -maxdepth 1 -type f -name '*.deb' | sort) ;;
    web) (cd "$2" && find . -type f | sort) ;;
    windows) (cd "$2" && find . -maxdepth 1 -type f -name '*.zip' | sort) ;;
  esac
}

build_one() {  # build_one SOURCE COMMIT FOLDER OUTPUT KIND UMASK TZ LANG
  local source=$1 commit=$2 folder=$3 output=$4 kind=$5
  shift 5
  git clone --quiet --shared --no-checkout "$source" "$folder"
  git -C "$folder" -c advice.detachedHead=false checkout --quiet "$commit"
  local log=$output.log
  (
    cd "$folder" || exit
    umask "$1"
    export TZ=$2 LANG=$3 LC_ALL=$3
    unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER SOURCE_DATE_EPOCH
    export CCACHE_DISABLE=1
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    case $kind in
      package)
        # Chained: errexit does not hold inside a command whose failure is tested.
        cmake --preset package &&
          cmake --build --preset package -j "$jobs" &&
          cpack --preset package -B "$PWD/$(output_of package)"
        ;;
      web)
        cmake --preset web && cmake --build --preset web -j "$jobs" --target web_page
        ;;
      windows)
        cmake --preset windows -D WW_BUILD_TESTS=OFF &&
          cmake --build --preset windows -j "$jobs" --target windows_zip &&
          mkdir -p "$(output_of windows)" && mv build/windows/*.zip "$(output_of windows)"
        ;;
    esac
  ) >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    fail "the $kind build in $folder failed; its log: $log"
  }
  mv "$folder/$(output_of "$kind")" "$output"
  rm -rf "$folder"
}

build() {
  local source=$1 work=$2 kind=$3
  output_of "$kind" >/dev/null
  local commit
  commit=$(git -C "$source" rev-parse --verify HEAD 2>/dev/null) || {
    echo "SKIP: $source is not a git checkout, so there is no commit to build twice"
    exit 77
  }
  git -C "$source" diff --quiet HEAD 2>/dev/null ||
    echo "note: builds commit $commit; changes not committed are not part of it"
  rm -rf "$work"
  mkdir -p "$work"
  local started=$SECONDS
  build_one "$source" "$commit" "$work/a" "$work/first" "$kind" 022 UTC C.UTF-8
  build_one "$source" "$commit" "$work/b/with a longer path" "$work/second" "$kind" \
    002 Asia/Tokyo C
  rm -rf "$work/b"
  echo "built $kind twice from $commit in $((SECONDS - started)) s"
}

compare() {
  local work=$1 kind=$2
  local first=$work/first second=$work/second
  [[ -d $first && -d $second ]] || fail "no builds in $work: run the build step first"
  local names
  names=$(shipped "$kind" "$first")
  [[ -n $names ]] || fail "the first build made nothing in $first"
  [[ $names == "$(shipped "$kind" "$second")" ]] ||
    fail "the builds made different files: $(diff <(echo "$names") <(shipped "$kind" "$second"))"
  local different=()
  while IFS= read -r name; do
    cmp -s "$first/$name" "$second/$name" || different+=("$name")
  done <<<"$names"
  if ((${#different[@]})); then
    for name in "${different[@]}"; do
      echo "differs: $name" >&2
      if [[ $name == *.deb ]]; then
        # Which files inside, so that the failure names its cause.
        rm -rf "$work/unpacked-a" "$work/unpacked-b"
        dpkg-deb -R "$first/$name" "$work/unpacked-a"
        dpkg-deb -R "$second/$name" "$work/unpacked-b"
        diff -rq "$work/unpacked-a" "$work/unpacked-b" >&2 || true
        diff <(dpkg-deb -c "$first/$name") <(dpkg-deb -c "$second/$name") >&2 || true
      fi
    done
    fail "the two $kind builds differ"
  fi
  echo "the two $kind builds are identical: $(echo "$names" | wc -l) files"
}

case ${1:-} in
  build) build "$2" "$3" "$4" ;;
  compare) compare "$2" "$3" ;;
  *) fail "usage: $0 build SOURCE WORK package|web|windows, or compare WORK package|web|windows" ;;
esac
