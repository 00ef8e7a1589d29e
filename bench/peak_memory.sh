#!/bin/sh
# The peak memory (maximum resident set, KiB) of bindlist's forms on single-key files of 10 MB and 100 MB.
# Usage: bench/peak_memory.sh [BINDLIST] [SIZES_IN_MB...]
set -eu
bindlist=${1:-build/bin/bindlist}
[ $# -gt 0 ] && shift
sizes=${*:-10 100}
if [ ! -x /usr/bin/time ]; then
    echo "peak_memory.sh: /usr/bin/time (GNU time) is needed" >&2
    exit 1
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for mb in $sizes; do
    steps="$folder/steps$mb.key"
    run="$folder/run$mb.key"
    # F1 bound to a macro of steps, each the function help (10004), a line
    # each; and to one keystroke run, "ab" over and over.
    awk -v bytes=$((mb * 1000000)) 'BEGIN { printf "15104\n0\n0\n1\n0\n"; for (n = 25; n < bytes; n += 6) print 10004; print 0 }' >"$steps"
    awk -v bytes=$((mb * 1000000)) 'BEGIN { printf "15104\n0\n0\n1\n0\n"; for (n = 25; n < bytes; n += 3) print n % 2 ? 97 : 98; print 0 }' >"$run"
    for file in "$steps" "$run"; do
        for form in --json --html ""; do
            kib=$(/usr/bin/time -f %M "$bindlist" $form -s "$file" 2>&1 >/dev/null | tail -n 1)
            printf '%4s MB  %-5s %-7s %8s KiB\n' "$mb" "$(basename "$file" "$mb.key")" "${form:-text}" "$kib"
        done
    done
done
