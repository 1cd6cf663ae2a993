#!/usr/bin/env bash
# Runs the window build's picture tests of the race (tests/app/WindowRaceLookTest.cpp) on a virtual
# X display.
#   tools/window-look-check.sh path/to/test_app
# Exit 0 when they pass, 1 when not, 77 when the machine has no xvfb-run (ctest: skipped).
set -uo pipefail

tests="${1:-}"
if [ -z "$tests" ] || [ ! -x "$tests" ]; then
    echo "usage: $0 path/to/test_app" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window-look-check: xvfb-run is not installed; skipped"
    exit 77
fi
# As in window-check.sh: no leak check at exit for the display and GL libraries, no sound card.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LANEWEAVER_WINDOW_TESTS=1
xvfb-run -a -s "-screen 0 1280x720x24" "$tests" --gtest_filter='WindowRaceLook*' 2>&1 | grep -v '^\[info\]'
exit "${PIPESTATUS[0]}"
