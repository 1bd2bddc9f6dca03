#!/usr/bin/env bash
# The two commands of the README's quick start, and the optional ones.
#   tools/quickstart.sh start    install what is missing, build, start the window
#   tools/quickstart.sh test     install what is missing, check the formatting, build, run
#                                clang-tidy over src/ and every test: plain, under ASan+UBSan,
#                                the end-to-end runs, the web page in headless Chromium, the
#                                Windows build under Wine and the fuzzers
#   tools/quickstart.sh package  install what is missing, build the Debian package, install it
#   tools/quickstart.sh web      install what is missing, build the web edition and serve it
#                                on 127.0.0.1 (WW_WEB_PORT picks the port, else any free one)
#   tools/quickstart.sh windows  install what is missing, build the portable Windows zip
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libutfcpp-dev
  libpng-dev libjpeg62-turbo-dev
  fonts-ipafont-gothic
  help2man librsvg2-bin
)
# What CPack needs for the Debian package and its dependency list.
PACKAGE_PACKAGES=(dpkg-dev file)
TEST_PACKAGES=(
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool xclip libx11-dev dbus-daemon
  util-linux
  python3-pil fonts-misaki
  chromium chromium-driver python3-selenium python3-jsonschema
  "${PACKAGE_PACKAGES[@]}" desktop-file-utils appstream man-db lintian
)
# The web edition: Debian's emscripten, which needs node's acorn module, the JSON header, the
# bundler and minifier of the page's scripts, and the converter that draws the app icons and
# the tools that make them small.
WEB_PACKAGES=(
  cmake ninja-build nlohmann-json3-dev libutfcpp-dev
  emscripten node-acorn esbuild python3 librsvg2-bin pngquant zopfli
)
# The Windows build: Debian's mingw-w64 cross-compiler, GoogleTest's sources to build for it,
# and Wine to run the programs and their tests.
WINDOWS_PACKAGES=(
  cmake ninja-build nlohmann-json3-dev libcli11-dev libutfcpp-dev googletest
  g++-mingw-w64-x86-64 wine64 python3
  xvfb xdotool xclip imagemagick
)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

build() {
  # Debian's node does not search its own module folder, where emscripten's acorn lives.
  export NODE_PATH=/usr/share/nodejs
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" "${@:2}"
}

# Runs a test preset and remembers how many tests passed, for the closing line.
passed=0
run_tests() {
  local log
  log=$(mktemp)
  ctest --preset "$1" -j "$(jobs)" | tee "$log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))
  rm -f "$log"
}

jobs() { nproc 2>/dev/null || echo 2; }

case "${1:-}" in
  start)
    install_packages "${PACKAGES[@]}"
    build release --target wwanalyzer
    exec build/release/src/shell/wwanalyzer
    ;;
  test)
    install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
      "${WINDOWS_PACKAGES[@]}"
    # The page's checkers come from npm at the versions of their lock file; a node from
    # elsewhere may bring its own npm, which Debian's package would clash with.
    command -v npm >/dev/null || install_packages npm
    tools/check_format.sh
    build release
    tools/check_tidy.sh build/release
    run_tests release
    # The page is held against the wwpass of the release build.
    build web
    run_tests web
    # wwpass.exe is held against the wwpass of the release build too.
    build windows
    run_tests windows
    build asan
    run_tests asan
    build fuzz
    tests/fuzz/run_fuzzers.sh build/fuzz 30
    fuzzers=$(find build/fuzz/tests/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable | wc -l)
    echo "all: $((passed + fuzzers)) passed, 0 failed"
    ;;
  package)
    install_packages "${PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    cmake --workflow --preset package
    deb=$(ls -t build/package/wwanalyzer_*.deb | head -n 1)
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends "./$deb"
    echo "installed $deb"
    ;;
  web)
    install_packages "${WEB_PACKAGES[@]}"
    build web
    exec /usr/bin/python3 tools/serve_web.py build/web/page "${WW_WEB_PORT:-0}"
    ;;
  windows)
    install_packages "${WINDOWS_PACKAGES[@]}"
    build windows --target windows_zip
    ls build/windows/wwanalyzer-*-windows-x64.zip
    ;;
  *)
    echo "usage: $0 start|test|package|web|windows" >&2
    exit 2
    ;;
esac
