#!/usr/bin/env bash
# Whether two builds of the game play the same: the bot's seeded runs (seeds 1-10 of the career, ten
# races each, and seed 3 of every other mode, three races) with each binary, their reports compared
# without the wall-clock figures. Prints the runs that differ; exits 1 if any does.
#   tools/autoplay-compare.sh path/to/old/laneweaver path/to/new/laneweaver [more]
# With "more", also seeds 11-30 of the career and seeds 1, 2, 4 and 5 of every other mode.
set -uo pipefail
old="${1:?usage: $0 OLD NEW [more]}"
new="${2:?usage: $0 OLD NEW [more]}"
work="$(mktemp -d "${TMPDIR:-/tmp}/laneweaver-compare.XXXXXX")"
trap 'rm -rf "$work"' EXIT
jobs=$(( $(nproc) / 2 )); [ "$jobs" -lt 1 ] && jobs=1
runs=()
for s in $(seq 1 10); do runs+=("career 10 $s"); done
for m in oneway twoway timeattack bomb duel; do runs+=("$m 3 3"); done
if [ "${3:-}" = more ]; then
    for s in $(seq 11 30); do runs+=("career 10 $s"); done
    for m in oneway twoway timeattack bomb duel; do for s in 1 2 4 5; do runs+=("$m 3 $s"); done; done
fi
play() {  # binary, tag, mode, races, seed
    local out="$work/$2-$3-$5"
    "$1" --headless --autoplay --mode "$3" --races "$4" --seed "$5" --data-dir "$out.data" --report "$out.json" \
        > /dev/null 2>&1
    grep -v '"wallSeconds' "$out.json" > "$out.txt" 2>/dev/null || echo "no report" > "$out.txt"
    rm -rf "$out.data"
}
for r in "${runs[@]}"; do
    for side in old new; do
        bin="$old"; [ "$side" = new ] && bin="$new"
        # shellcheck disable=SC2086
        play "$bin" "$side" $r &
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    done
done
wait
differ=0
for r in "${runs[@]}"; do
    set -- $r
    if ! cmp -s "$work/old-$1-$3.txt" "$work/new-$1-$3.txt"; then
        echo "differs: $1 seed $3"
        differ=1
    fi
done
[ $differ -eq 0 ] && echo "autoplay-compare: the same in all ${#runs[@]} runs"
exit $differ
