# The timing that the whole-run benchmarks share, sourced by each of them:
# a run of bindlist takes about a millisecond, so a figure is a batch of
# $runs runs of one command, output to /dev/null.

# Wall-clock nanoseconds of a batch of runs of the command given.
batch() {
    start=$(date +%s%N)
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$@" >/dev/null
        i=$((i + 1))
    done
    end=$(date +%s%N)
    echo $((end - start))
}
