#!/usr/bin/env bash
# Starts the game's window build on a virtual X display, has it draw 120 frames and write the last
# one as PNG, and checks that the picture is not one flat colour; with --smooth-edges also that the
# edges of the road's lane paint are anti-aliased (the race scene shows them).
#   tools/window-check.sh path/to/laneweaver [--smooth-edges] [extra laneweaver options...]
# Later options win, so "--frames N" among them draws N frames. With WINDOW_CHECK_CARD=1 the picture
# must also show an end-of-race card in the middle of the dimmed race; WINDOW_CHECK_KEEP=FILE keeps
# a copy of the picture.
# Exit 0 when the picture is fine, 1 when it is not or the game failed, 77 when the machine cannot
# run the check (no xvfb-run or no C++ compiler; ctest can treat 77 as skipped).
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-}"
if [ -z "$game" ] || [ ! -x "$game" ]; then
    echo "usage: $0 path/to/laneweaver [options...]" >&2
    exit 1
fi
shift
edges=""
if [ "${1:-}" = "--smooth-edges" ]; then
    edges="--smooth-edges"
    shift
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window-check: xvfb-run is not installed; skipped"
    exit 77
fi
cxx="${CXX:-c++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "window-check: no C++ compiler for the picture check; skipped"
    exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-window-check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
shot="$work/x.png"

# In a sanitizer build the leak check at exit stays off for this run: the system's D-Bus library
# (opened by SDL) and the software GL driver keep some memory to the end, and the driver's
# just-in-time code hides where it was taken, so it cannot be told apart from the game's. The
# unit tests check the game's own memory.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# No sound card on a check machine: SDL's dummy driver keeps ALSA from complaining.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

echo "window-check: $game --screenshot $shot --frames 120 $*"
xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --screenshot "$shot" --frames 120 --data-dir "$work/data" "$@" > "$work/log.txt" 2>&1
status=$?
tail -n 20 "$work/log.txt"
if [ $status -ne 0 ]; then
    echo "window-check: the game exited with $status"
    exit 1
fi
if [ ! -s "$shot" ]; then
    echo "window-check: no screenshot was written"
    exit 1
fi

"$cxx" -std=c++17 -O1 -w -o "$work/check-png" "$here/window-check-png.cpp" || {
    echo "window-check: the picture check does not compile; skipped"
    exit 77
}
"$work/check-png" "$shot" 640 360 $edges || exit 1
if [ -n "${WINDOW_CHECK_KEEP:-}" ]; then
    mkdir -p "$(dirname "$WINDOW_CHECK_KEEP")" && cp "$shot" "$WINDOW_CHECK_KEEP" && echo "window-check: kept $WINDOW_CHECK_KEEP"
fi
if [ "${WINDOW_CHECK_CARD:-0}" = 1 ]; then
    "$cxx" -std=c++17 -O1 -w -o "$work/check-card" "$here/window-check-card.cpp" || {
        echo "window-check: the card check does not compile; skipped"
        exit 77
    }
    "$work/check-card" "$shot" || exit 1
fi
echo "window-check: passed"
