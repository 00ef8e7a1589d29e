#!/usr/bin/env bash
# Prints how many inputs a second each fuzz harness runs, one line each, so
# that a change which slows a harness down shows at once. It builds nothing:
#   cmake --preset fuzz && cmake --build --preset fuzz
#   fuzz/rates.sh build-fuzz [SECONDS]
# Each harness runs SECONDS (default 10) from the same seed on its committed
# corpus, with libFuzzer's own limits: tables then grow to the size of the
# largest seed, a table at full capacity, which is where a slow name lookup or
# sort shows most (CI's longer runs cut tables shorter). The inputs it finds
# go to a scratch folder, so the committed corpus stays as it is. A rate is
# the harness's own average over the whole run, its start on the corpus
# included.
set -euo pipefail

usage() {
    echo "usage: $0 FUZZ_BUILD_DIR [SECONDS]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
build_dir=$1
seconds=${2:-10}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
fuzz_dir="$(cd "$(dirname "$0")" && pwd)"
corpus_dir="$fuzz_dir/corpus"
# The harnesses of harnesses.txt, its first column.
mapfile -t harnesses < <(awk '/^[a-z]/ { print $1 }' "$fuzz_dir/harnesses.txt")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for harness in "${harnesses[@]}"; do
    program="$build_dir/bin/${harness}_fuzzer"
    [ -x "$program" ] || { echo "$program is not built (a build with -DTARVO_FUZZ=ON)" >&2; exit 1; }
done

for harness in "${harnesses[@]}"; do
    mkdir "$scratch/$harness"
    log="$scratch/$harness.log"
    "$build_dir/bin/${harness}_fuzzer" -seed=1 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$scratch/$harness-" "$scratch/$harness" "$corpus_dir/$harness" \
        >/dev/null 2>"$log" || { tail -n 40 "$log" >&2; echo "$harness stopped with a finding" >&2; exit 1; }
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    [ -n "$rate" ] || { tail -n 40 "$log" >&2; echo "$harness printed no rate" >&2; exit 1; }
    printf '%-22s %8s inputs/s  (%s inputs in %s s)\n' "$harness" "$rate" "$runs" "$seconds"
done
