#!/bin/sh
# Prints the README's rows for bindset: whole runs of its decompile and its
# compile of a table at capacity, against bindlist's listing of the same
# table, in alternating batches; each figure is the median of the batches'
# ratios, and each should stay within 2.
#
# usage: bindset_runs.sh BINDLIST MAKE_FULL_TABLE BINDSET [RUNS_PER_BATCH [BATCHES]]
set -eu

bindset=$3
set -- "$1" "$2" ${4:+"$4"} ${5:+"$5"}
default_runs=300
. "$(dirname "$0")/full_table_batches.sh"

"$bindset" decompile "$work/full.set" >"$work/full.keys"

# The median, lowest and highest ratio of the command given to the listing.
ratios() {
    : >"$work/times"
    b=0
    while [ "$b" -lt "$batches" ]; do
        echo "$(batch "$@") $(batch "$bindlist" "$work/full.set")" >>"$work/times"
        b=$((b + 1))
    done
    awk '{ printf "%.2f\n", $1 / $2 }' "$work/times" | sort -n >"$work/ratios"
    printf '%s %s %s\n' "$(sed -n "$(((batches + 1) / 2))p" "$work/ratios")" "$(head -n 1 "$work/ratios")" \
        "$(tail -n 1 "$work/ratios")"
}

echo "| bindset on the same table | time / \`bindlist\` of it | lowest | highest |"
echo "|---|---|---|---|"
set -- $(ratios "$bindset" decompile "$work/full.set")
echo "| \`bindset decompile\` | **$1** | $2 | $3 |"
set -- $(ratios "$bindset" compile -o "$work/again.set" "$work/full.keys")
echo "| \`bindset compile -o\` | **$1** | $2 | $3 |"
cmp -s "$work/again.set" "$work/full.set" || { echo "the compiled table is not the one decompiled" >&2; exit 1; }
