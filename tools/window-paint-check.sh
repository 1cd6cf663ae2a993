#!/usr/bin/env bash
# Draws the garage's car in the car showcase scene twice, in two paints, and checks that the car's
# pixels differ while everything around it stays the same.
#   tools/window-paint-check.sh path/to/laneweaver [folder to keep the pictures in]
# Exit 0 when it holds, 1 when not, 77 when the machine cannot run the check.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-}"
keep="${2:-}"
if [ -z "$game" ] || [ ! -x "$game" ]; then
    echo "usage: $0 path/to/laneweaver [folder]" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window-paint-check: xvfb-run is not installed; skipped"
    exit 77
fi
cxx="${CXX:-c++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "window-paint-check: no C++ compiler for the picture check; skipped"
    exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-paint-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

"$cxx" -std=c++17 -O1 -w -o "$work/compare" "$here/window-compare-png.cpp" || {
    echo "window-paint-check: the picture check does not compile; skipped"
    exit 77
}
# The saved paint of the first car: red, then blue (the colour-in-prefs text).
paints=("red AAAAgD8AAAAAAAAAAAAAgD8=" "blue AM3MzD2amZk+AACAPwAAgD8=")
for p in "${paints[@]}"; do
    set -- $p
    printf 'setstr "PlayerCar_01(Clone)BodyColor" %s\nwait 20 frames\nscreenshot %s\n' "$2" "$work/$1.png" > "$work/$1.txt"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene 105 --seed 1 --script "$work/$1.txt" \
        --data-dir "$work/data-$1" --report "$work/$1.json" > "$work/$1.log" 2>&1 || {
        tail -n 20 "$work/$1.log"
        echo "window-paint-check: the $1 run failed"
        exit 1
    }
    [ -n "$keep" ] && mkdir -p "$keep" && cp "$work/$1.png" "$keep/paint-$1.png"
done
# The car stands in the middle of the picture; the floor and the sky around it must not change.
"$work/compare" "$work/red.png" "$work/blue.png" 0.25 0.3 0.8 0.8 0.1
