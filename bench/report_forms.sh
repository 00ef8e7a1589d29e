#!/bin/sh
# Times whole bindlist runs on a table at capacity in each form of report:
# the listing, --json and --html, all to /dev/null. The new forms hold more
# than the listing (the page draws four keyboards), and each must stay within
# twice the listing's time. Batches of the three alternate, so that a machine
# that speeds up or slows down meanwhile weighs on all alike.
#
# usage: report_forms.sh BINDLIST MAKE_FULL_TABLE [RUNS_PER_BATCH [BATCHES]]
set -eu

default_runs=300
. "$(dirname "$0")/full_table_batches.sh"

for form in "" --json --html; do
    # shellcheck disable=SC2086
    echo "form ${form:-listing}: $("$bindlist" $form "$work/full.set" | wc -c) bytes"
done
batch "$bindlist" "$work/full.set" >/dev/null  # warm-up: page cache, loader
: >"$work/times"
b=0
while [ "$b" -lt "$batches" ]; do
    echo "$(batch "$bindlist" "$work/full.set") $(batch "$bindlist" --json "$work/full.set")" \
        "$(batch "$bindlist" --html "$work/full.set")" >>"$work/times"
    b=$((b + 1))
done
awk -v runs="$runs" '{ printf "batch %d: listing %.0f us, --json %.0f us (%.2f), --html %.0f us (%.2f)\n", NR, $1 / runs / 1000, $2 / runs / 1000, $2 / $1, $3 / runs / 1000, $3 / $1 }' "$work/times"
# The median ratio of each form to the listing is the figure to quote.
status=0
for column in 2 3; do
    name=$([ "$column" -eq 2 ] && echo --json || echo --html)
    median=$(awk -v c="$column" '{ printf "%.2f\n", $c / $1 }' "$work/times" | median)
    echo "median ratio $name/listing: $median"
    awk -v m="$median" 'BEGIN { exit !(m <= 2) }' || { echo "$name takes more than twice the listing's time" >&2; status=1; }
done
exit "$status"
