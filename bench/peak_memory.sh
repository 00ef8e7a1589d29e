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
    file="$folder/f$mb.key"
    # F1 bound to a macro of steps, each the function help (10004), a line each.
    awk -v bytes=$((mb * 1000000)) 'BEGIN { printf "15104\n0\n0\n1\n0\n"; for (n = 25; n < bytes; n += 6) print 10004; print 0 }' >"$file"
    for form in --json --html ""; do
        kib=$(/usr/bin/time -f %M "$bindlist" $form -s "$file" 2>&1 >/dev/null | tail -n 1)
        printf '%4s MB  %-7s %8s KiB\n' "$mb" "${form:-text}" "$kib"
    done
done
