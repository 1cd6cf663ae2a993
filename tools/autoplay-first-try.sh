#!/usr/bin/env bash
# How well the bot plays the career: one run of RACES career races (default 10) for each seed
# 1..SEEDS (default 10) from a fresh data dir, then, for each of the first ten levels, on how many
# runs the bot cleared it on its first try. A level a run never reached counts as not cleared.
#   tools/autoplay-first-try.sh path/to/laneweaver [SEEDS] [RACES]
set -uo pipefail
game="${1:?usage: $0 path/to/laneweaver [SEEDS] [RACES]}"
seeds="${2:-10}"
races="${3:-10}"
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-first-try.XXXXXX")"
trap 'rm -rf "$work"' EXIT
jobs=$(( $(nproc) / 3 )); [ "$jobs" -lt 1 ] && jobs=1
for s in $(seq 1 "$seeds"); do
    "$game" --headless --autoplay --mode career --races "$races" --seed "$s" --data-dir "$work/data$s" \
        --report "$work/report$s.json" > "$work/log$s.txt" 2>&1 &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait
# The report's races, one "level success reason" line each, in the order they were run: the
# tutorial's races (on a fresh data dir the tutorial plays the first level) before the career's.
races_of() {  # report, the array's opening line, the indent of a race's fields
    awk -v seed="$4" -v open="$2" -v ind="$3" '
        $0 == open { inside = 1; depth = length(open) - length(ltrimmed(open)); next }
        function ltrimmed(t) { sub(/^ +/, "", t); return t }
        inside && match($0, /^ +\]/) && RLENGTH - 1 == depth { inside = 0 }
        !inside { next }
        index($0, ind "\"level\":") == 1 { level = $2; sub(",", "", level) }
        index($0, ind "\"reason\":") == 1 { reason = $2; gsub("[\",]", "", reason) }
        index($0, ind "\"success\":") == 1 { success = $2; sub(",", "", success) }
        index($0, substr(ind, 3) "}") == 1 { print seed, level, success, reason ? reason : "-"; reason = "" }
    ' "$1"
}
for s in $(seq 1 "$seeds"); do
    [ -f "$work/report$s.json" ] || { echo "seed $s: no report"; tail -n 5 "$work/log$s.txt"; continue; }
    races_of "$work/report$s.json" '    "races": [' '        ' "$s"
    races_of "$work/report$s.json" '  "results": [' '      ' "$s"
done > "$work/races.txt"
awk -v seeds="$seeds" '
    !(($1, $2) in tried) { tried[$1, $2] = 1; if ($3 == "true") cleared[$2]++; else fails[$2] = fails[$2] " " $1 ":" $4 }
    END {
        for (l = 0; l < 10; ++l) { printf "level %d: %d/%d first try%s\n", l, cleared[l], seeds, fails[l] ? "  (failed: seed:reason" fails[l] ")" : ""; total += cleared[l] }
        printf "cleared at the first try: %.1f of the first 10 levels a run, over %d seeds\n", total / seeds, seeds
    }' "$work/races.txt"
