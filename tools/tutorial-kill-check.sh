#!/usr/bin/env bash
# A new player's game killed (SIGKILL) at a random moment of the tutorial, then started again: the
# player goes on from the stage reached or the next (the same tutorial race, the next one, the
# guided purchase or normal play), never stuck behind the menu's black cover.
#
# Odd seeds: the headless bot plays the tutorial as a new player does and is killed at a moment of
# its run the seed picks (a share of the time a whole run takes on this machine, measured first).
# Even seeds: the guided purchase, a moment of that run, is tapped through up to a step the seed
# picks and killed some frames later. The log of the killed run tells the stage it had reached. The bot then starts the game
# again on that data dir and must get through the rest of the tutorial and one career race.
#   tools/tutorial-kill-check.sh path/to/laneweaver [FIRST_SEED [COUNT]]
set -uo pipefail
game="${1:?usage: $0 path/to/laneweaver [FIRST_SEED [COUNT]]}"
first="${2:-1}"
count="${3:-20}"
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-tutorial-kill.XXXXXX")"
trap 'rm -rf "$work"' EXIT

run() {  # run DATA REPORT SEED [timeout]: the bot, one career race
    local limit=()
    [ -n "${4:-}" ] && limit=(timeout -s KILL "$4")
    "${limit[@]}" "$game" --headless --autoplay --races 1 --seed "$3" --data-dir "$1" --report "$2" \
        > "$1.out" 2>&1
}

start=$(date +%s.%N)
run "$work/whole" "$work/whole.json" 1 || { echo "tutorial-kill-check: a whole run failed"; tail "$work/whole.out"; exit 1; }
whole=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
echo "tutorial-kill-check: a whole run takes ${whole}s"

menu="MenuTutorialCanvas/Content"
narrator="MenuPopupCanvas/Narrator/Response"
failed=0
for ((seed = first; seed < first + count; ++seed)); do
    data="$work/data-$seed"
    pick=$(awk -v s="$seed" 'BEGIN { srand(s); rand(); printf "%d", rand() * 1000000 }')
    if ((seed % 2)); then
        # The bot, killed a share of a whole run in: the tutorial is about its first half.
        share=$((2 + pick % 50))
        at=$(awk -v w="$whole" -v s="$share" 'BEGIN { printf "%.3f", w * s / 100 }')
        what="the bot killed at ${at}s"
        run "$data" "$work/killed-$seed.json" "$seed" "$at"
    else
        # The guided purchase, which takes a moment of the bot's run: a player at that stage
        # taps through some of its steps and a few frames more, then the game is killed.
        steps=$((pick % 4))
        frames=$(((pick >> 4) % 300))
        what="the guided purchase killed after $steps taps and $frames frames"
        {
            echo "set TUTORIAL_COMPLETE_INDEX 2"
            ((steps > 0)) && printf '%s\n' "wait until $menu/Gift GameObject.active == true" "wait 1 realseconds" "tap $narrator"
            ((steps > 1)) && printf '%s\n' "wait until $menu/WaitForBuy GameObject.active == true" "wait 1 realseconds" \
                "tap \"MenuCanvas/CarSelection/Buy Car\""
            ((steps > 2)) && printf '%s\n' "wait until $menu/Done GameObject.active == true" "wait 1 realseconds" "tap $narrator"
            echo "wait $frames frames"
            echo "kill"
        } > "$work/kill-$seed.txt"
        "$game" --headless --seed "$seed" --script "$work/kill-$seed.txt" --data-dir "$data" \
            --report "$work/killed-$seed.json" > "$data.out" 2>&1
    fi
    killed=$?
    log="$work/killed-$seed.log"
    cp "$data/laneweaver.log" "$log" 2>/dev/null || : > "$log"
    run "$data" "$work/again-$seed.json" "$seed"
    status=$?
    verdict=$(python3 - "$work/again-$seed.json" "$log" <<'PY'
import json, sys
log = open(sys.argv[2], errors="replace").read()
# The stage the killed run had reached, from what it wrote down.
reached = 0
# The menu's gate routes stage 2 to the guided purchase (which opens with a cut scene) before
# the purchase's own first line.
for stage, line in ((1, "Tutorial Race 2 Started"), (2, "Tutorial complete. Proceeding to car selection."),
                    (2, "Car Purchase Tutorial Started"), (3, "The guided car purchase is done.")):
    if line in log: reached = stage
try:
    r = json.load(open(sys.argv[1]))
except Exception:
    print(f"reached stage {reached}; no report after the restart"); sys.exit()
t = r["tutorial"]
start = t["stageAtStart"]
# Each stage is on disk before its line is written; the next may be too (a career start adds 1).
sane = (reached, reached + 1)
if start not in sane: print(f"reached stage {reached}, restarted at {start}"); sys.exit()
if len(t["races"]) != max(0, 2 - start): print(f"{len(t['races'])} tutorial races after a restart at {start}"); sys.exit()
if t["stage"] < 3: print(f"the tutorial stopped at stage {t['stage']}"); sys.exit()
if r["stalled"] or r["racesRun"] != 1 or r["fallbackReloads"] != 0: print("the bot got stuck"); sys.exit()
print(f"ok: reached stage {reached}, restarted at {start}")
PY
)
    echo "seed $seed: $what (exit $killed); restart exit $status: $verdict"
    # A run faster than the measured one may end before its kill: still a start to check.
    if { [ "$killed" -ne 137 ] && [ "$killed" -ne 0 ]; } || [ "$status" -ne 0 ] || [ "${verdict#ok}" = "$verdict" ]; then
        failed=1
        tail -n 5 "$data.out"
    fi
done
if [ $failed -eq 0 ]; then echo "tutorial-kill-check: passed"; else echo "tutorial-kill-check: FAILED"; fi
exit $failed
