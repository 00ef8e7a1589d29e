# What the whole-run benchmarks share, sourced by each of them with its own
# arguments, BINDLIST MAKE_FULL_TABLE [RUNS_PER_BATCH [BATCHES]], and its
# default_runs: a table at capacity in $work/full.set, and batches of runs.
# A run of bindlist takes about a millisecond, so a figure is a batch of
# $runs runs of one command, output to /dev/null.

bindlist=$1
make_full_table=$2
runs=${3:-$default_runs}
batches=${4:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_full_table" "$work/full.set"

# Wall-clock nanoseconds of a batch of runs of the command given.
batch() {
    start=$(date +%s%N)
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$@" >/dev/null 2>&1
        i=$((i + 1))
    done
    end=$(date +%s%N)
    echo $((end - start))
}

# The median of the $batches numbers on standard input, one a line.
median() {
    sort -n | sed -n "$(((batches + 1) / 2))p"
}
