#!/usr/bin/env bash
# Draws the day, night and rain races in the window build (tests/app/scripts/window-looks.txt) and
# checks that the night and the rain look unlike the day (tools/window-check-looks.cpp). The pictures
# stay in the current folder. Exit codes as tools/window-script.sh (77: cannot run here).
#   tools/window-looks-check.sh path/to/laneweaver
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-}"
"$here/window-script.sh" "$game" "$here/../tests/app/scripts/window-looks.txt" --seed 1
status=$?
[ $status -ne 0 ] && exit $status
cxx="${CXX:-c++}"
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-looks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$cxx" -std=c++17 -O1 -w -o "$work/check-looks" "$here/window-check-looks.cpp" || {
    echo "window-looks-check: the picture check does not compile; skipped"
    exit 77
}
"$work/check-looks" window-look-day.png window-look-night.png window-look-rain.png
