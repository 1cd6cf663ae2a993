#!/usr/bin/env bash
# Lets the headless bot play three races with a fixed seed and checks that its report shows them
# run to their end, without stalling and without idling on an end screen. A second argument names
# the race mode (see --mode); the report then names it too. The data dir is a fresh one, so the bot
# plays the tutorial first, as a new player does.
#   tools/autoplay-check.sh path/to/laneweaver [MODE]
set -uo pipefail
game="${1:?usage: $0 path/to/laneweaver [MODE]}"
mode="${2:-career}"
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-autoplay.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --mode "$mode" --races 3 --seed 7 --data-dir "$work/data" --report "$work/report.json" \
    > "$work/log.txt" 2>&1
status=$?
cat "$work/report.json" 2>/dev/null | head -n 40
if [ $status -ne 0 ]; then
    tail -n 20 "$work/log.txt"
    echo "autoplay-check: the game exited with $status"
    exit 1
fi
grep -q '"racesRun": 3' "$work/report.json" || { echo "autoplay-check: not three races"; exit 1; }
grep -q '"stalled": false' "$work/report.json" || { echo "autoplay-check: the bot stalled"; exit 1; }
# Every end screen was left through its own button, not by the bot's reload after waiting.
grep -q '"fallbackReloads": 0' "$work/report.json" || { echo "autoplay-check: the bot idled on an end screen"; exit 1; }
grep -q "\"mode\": \"$mode\"" "$work/report.json" || { echo "autoplay-check: not the mode $mode"; exit 1; }
# From a fresh data dir the bot is a new player: both tutorial races and the guided purchase first.
grep -q '"stageAtStart": 0' "$work/report.json" || { echo "autoplay-check: not a new player"; exit 1; }
grep -q '"stage": [3-9]' "$work/report.json" || { echo "autoplay-check: the tutorial was not finished"; exit 1; }
echo "autoplay-check: passed ($mode)"
