#!/bin/sh
# Prints the README's benchmark table, in Markdown, from one run on this
# machine: whole bindlist runs on a table at capacity, each to /dev/null,
# against cat writing the same bytes, in alternating batches; the figure of
# each row is the median of the batches' ratios. The listing is always timed,
# --json and --html where the build has them. The machine, the compiler and
# the date stand above the table.
#
# usage: readme_table.sh BINDLIST MAKE_FULL_TABLE [RUNS_PER_BATCH [BATCHES]]
set -eu

default_runs=300
. "$(dirname "$0")/full_table_batches.sh"

# The median, lowest and highest ratio of bindlist with the options given
# to cat of the bytes it writes.
ratios() {
    "$bindlist" "$@" "$work/full.set" >"$work/out" 2>/dev/null || return 1
    batch "$bindlist" "$@" "$work/full.set" >/dev/null
    : >"$work/times"
    b=0
    while [ "$b" -lt "$batches" ]; do
        echo "$(batch "$bindlist" "$@" "$work/full.set") $(batch cat "$work/out")" >>"$work/times"
        b=$((b + 1))
    done
    awk '{ printf "%.2f\n", $1 / $2 }' "$work/times" | sort -n >"$work/ratios"
    printf '%s %s %s %s\n' "$(sed -n "$(((batches + 1) / 2))p" "$work/ratios")" "$(head -n 1 "$work/ratios")" \
        "$(tail -n 1 "$work/ratios")" "$(wc -c <"$work/out")"
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
compiler=$(strings "$bindlist" | grep -m 1 -E '^GCC: |clang version' || echo "compiler not recorded")
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cpu ($(nproc) cores), $compiler;"
echo "$batches alternating batches of $runs runs each, \`bench/readme_table.sh\`:"
echo
echo "| bindlist on a table at capacity | time / \`cat\` of the same bytes | lowest | highest | bytes written |"
echo "|---|---|---|---|---|"
for mode in listing --json --html; do
    if [ "$mode" = listing ]; then
        set -- 
    else
        set -- "$mode"
    fi
    if row=$(ratios "$@"); then
        set -- $row
        echo "| \`bindlist${mode#listing}\` | **$1** | $2 | $3 | $4 |" | sed 's/`bindlist--/`bindlist --/'
    fi
done
