#!/usr/bin/env bash
# Start-up to the first shown window and peak memory of wwanalyzer, each as a ratio to the
# minimal Qt Widgets window program, on a private Xvfb server and session bus.
#   bench/startup/measure_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-15}
work=$(mktemp -d)
trap 'kill "$xvfb" "${bus:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A desktop session has a session bus. Without one, Qt's accessibility bridge spends
# milliseconds trying to launch a bus at the first widget, which no desktop user pays.
command -v dbus-daemon > /dev/null || { echo "measure_startup: needs dbus-daemon" >&2; exit 1; }
{
  read -r DBUS_SESSION_BUS_ADDRESS
  read -r bus
} < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

{
  read -r analyzer_ms _ analyzer_kib _
  read -r minimal_ms _ minimal_kib _
} < <("$build/bench/startup/startup_probe" "$runs" "$build/src/shell/wwanalyzer" \
  "$build/bench/startup/minimal_window")
echo "wwanalyzer:     ${analyzer_ms} ms to the first window, peak ${analyzer_kib} KiB"
echo "minimal window: ${minimal_ms} ms to the first window, peak ${minimal_kib} KiB"
awk -v a="$analyzer_ms" -v m="$minimal_ms" -v ak="$analyzer_kib" -v mk="$minimal_kib" \
  'BEGIN { printf "ratios: start-up %.2f, peak memory %.2f\n", a / m, ak / mk }'
