#!/bin/sh
# Times whole bindlist runs on a table at capacity against cat writing the
# same report bytes, both to /dev/null, and the same runs of bindlist --json
# against the listing's. A run takes about a millisecond, so
# each figure is a batch of runs; batches of the two alternate, so that a
# machine that speeds up or slows down meanwhile weighs on both alike.
#
# usage: whole_run.sh BINDLIST MAKE_FULL_TABLE [RUNS_PER_BATCH [BATCHES]]
set -eu

default_runs=500
. "$(dirname "$0")/full_table_batches.sh"
"$bindlist" "$work/full.set" >"$work/full.txt"
"$bindlist" --json "$work/full.set" >"$work/full.json"

echo "$(wc -c <"$work/full.txt") report bytes, $(wc -c <"$work/full.json") document bytes, $batches batches of $runs runs each"
batch "$bindlist" "$work/full.set" >/dev/null  # warm-up: page cache, loader
batch cat "$work/full.txt" >/dev/null
: >"$work/times"
b=0
while [ "$b" -lt "$batches" ]; do
    echo "$(batch "$bindlist" "$work/full.set") $(batch cat "$work/full.txt") $(batch "$bindlist" --json "$work/full.set")" \
        >>"$work/times"
    b=$((b + 1))
done
# Per-run microseconds of each, and their ratio, batch by batch; the median
# ratio is the figure to quote.
awk -v runs="$runs" '{ printf "batch %d: bindlist %.0f us, cat %.0f us, ratio %.2f; --json %.0f us, ratio to the listing %.2f\n", NR, $1 / runs / 1000, $2 / runs / 1000, $1 / $2, $3 / runs / 1000, $3 / $1 }' "$work/times"
median=$(awk '{ printf "%.2f\n", $1 / $2 }' "$work/times" | median)
echo "median ratio bindlist/cat: $median"
json_median=$(awk '{ printf "%.2f\n", $3 / $1 }' "$work/times" | median)
echo "median ratio bindlist --json/bindlist: $json_median (at most 2)"
