#!/usr/bin/env bash
# Runs an acceptance script in the window build on a virtual X display, so that the script drives
# the window and takes screenshots where it says `screenshot FILE` (see app/core/ScriptRunner.h),
# then checks that every screenshot it wrote is a real picture, not one flat colour.
#   tools/window-script.sh path/to/laneweaver SCRIPT [extra laneweaver options...]
# Relative screenshot paths are taken from the current folder. The data folder is a fresh one
# unless the options give --data-dir. Exit 0 when the script ran to its end and every picture is
# fine; the game's exit code (2 for a failed line) or 1 otherwise; 77 when the machine cannot run
# the check (no xvfb-run or no C++ compiler; ctest can treat 77 as skipped).
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-}"
script="${2:-}"
if [ -z "$game" ] || [ ! -x "$game" ] || [ -z "$script" ]; then
    echo "usage: $0 path/to/laneweaver SCRIPT [options...]" >&2
    exit 1
fi
shift 2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window-script: xvfb-run is not installed; skipped"
    exit 77
fi
cxx="${CXX:-c++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "window-script: no C++ compiler for the picture check; skipped"
    exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-window-script.XXXXXX")"
trap 'rm -rf "$work"' EXIT
data=(--data-dir "$work/data")
for a in "$@"; do [ "$a" = "--data-dir" ] && data=(); done

# As in window-check.sh: no leak check at exit (the system's GL and D-Bus libraries keep memory to
# the end) and SDL's dummy sound driver on machines without a sound card.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

echo "window-script: $game --script $script $*"
xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --script "$script" --report "$work/report.json" "${data[@]}" "$@" > "$work/log.txt" 2>&1
status=$?
tail -n 20 "$work/log.txt"
if [ $status -ne 0 ]; then
    echo "window-script: the game exited with $status"
    exit $status
fi

"$cxx" -std=c++17 -O1 -w -o "$work/check-png" "$here/window-check-png.cpp" || {
    echo "window-script: the picture check does not compile; skipped"
    exit 77
}
shots=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$work/report.json")
for shot in $shots; do
    "$work/check-png" "$shot" 160 120 || exit 1
done
echo "window-script: passed ($(echo "$shots" | grep -c .) screenshots)"
