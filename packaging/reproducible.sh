#!/usr/bin/env bash
# Builds the release folder twice from clones of the commit checked out and
# compares the two byte for byte: once in a folder on the disk's file system
# under umask 022, once on tmpfs (/dev/shm) under umask 002, without
# SOURCE_DATE_EPOCH, so that the order in which each file system lists a
# folder, the sizes it gives folders, the umask and the build path all
# vary. Then, where reprotest and disorderfs are installed, reprotest builds
# it once more with the order of every folder's entries shuffled.
#
#   packaging/reproducible.sh [DISK_FOLDER [TMPFS_FOLDER]]
#
# Prints one line of what it found; the status is 0 only when every artifact
# came out the same. With TARVO_REPRODUCIBLE_KEEP set, the two clones and
# their builds are left in the folders for further checks.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$PWD
disk=${1:-$(mktemp -d "${TMPDIR:-/var/tmp}/tarvo-reproducible.XXXXXX")}
tmpfs=${2:-$(mktemp -d /dev/shm/tarvo-reproducible.XXXXXX)}
unset SOURCE_DATE_EPOCH
release_command='cmake -B build -DBUILD_TESTING=OFF && cmake --build build --parallel --target release'

release_build() {
    local place=$1 mask=$2
    (
        umask "$mask" &&
            git clone --quiet "$source_tree" "$place/tarvo-tools" &&
            cd "$place/tarvo-tools" &&
            bash -c "$release_command"
    ) >"$place/build.log" 2>&1 || { tail -n 40 "$place/build.log" >&2; exit 1; }
}
release_build "$disk" 022
release_build "$tmpfs" 002

one=$disk/tarvo-tools/build/release
two=$tmpfs/tarvo-tools/build/release
cmp <(cd "$one" && ls) <(cd "$two" && ls) >/dev/null ||
    { echo "reproducible: the two release folders hold other files" >&2; exit 1; }
different=()
for artifact in "$one"/*; do
    cmp -s "$artifact" "$two/${artifact##*/}" || different+=("${artifact##*/}")
done
count=$(cd "$one" && ls | wc -l)
file_systems="$(stat -f -c %T "$one") (umask 022) and $(stat -f -c %T "$two") (umask 002)"
if ((${#different[@]})); then
    echo "reproducible: NO, ${different[*]} differ between $file_systems" >&2
    exit 1
fi
windows=
[ -n "$(cd "$one" && ls ./*.zip 2>/dev/null)" ] || windows=", no Windows ZIP (MinGW-w64 not installed)"
summary="reproducible: $count files of the release folder byte-identical on $file_systems$windows"

if command -v reprotest >/dev/null && command -v disorderfs >/dev/null && [ -e /dev/fuse ]; then
    # A clone of its own, so that no build folder comes along; the file
    # order under disorderfs, the umask and the build path vary.
    git clone --quiet "$source_tree" "$disk/reprotest-source"
    if reprotest --source-root="$disk/reprotest-source" --variations=-all,+fileordering,+umask,+build_path \
        --store-dir="$disk/reprotest" "$release_command" 'build/release/*' >"$disk/reprotest.log" 2>&1; then
        summary+="; reprotest with disorderfs: the same"
    else
        tail -n 40 "$disk/reprotest.log" >&2
        echo "reproducible: NO, reprotest found differences (see $disk/reprotest.log)" >&2
        exit 1
    fi
else
    summary+="; reprotest or disorderfs not installed, not run"
fi
[ -n "${TARVO_REPRODUCIBLE_KEEP:-}" ] || rm -rf "$disk" "$tmpfs"
echo "$summary"
