#!/usr/bin/env bash
# Installs a build into /usr/local, in a mount namespace of its own where
# /usr/local is an empty tmpfs, and asks bash, zsh and fish, each as it is
# configured when first installed, for the completion of the three programs.
#
#   packaging/local_completions.sh [BUILD_FOLDER]      (as root)
#
# Prints one line of what it found; the status is 0 when all three shells
# complete every program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ -z "${TARVO_IN_NAMESPACE:-}" ]; then
    exec env TARVO_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$build"
fi
mount -t tmpfs tmpfs /usr/local
cmake --install "$build" --prefix /usr/local >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
found=() missing=()
check() {
    local shell=$1 program=$2 output
    shift 2
    if output=$(env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin "$@" 2>&1) && [ -n "$output" ]; then
        found+=("$shell:$program")
    else
        missing+=("$shell:$program")
    fi
}
for program in bindlist bindset optctl; do
    # bash-completion loads a command's file on its first completion.
    check bash "$program" bash --norc --noprofile -c \
        "source /usr/share/bash-completion/bash_completion; __load_completion $program && complete -p $program"
    # compinit reads the #compdef lines of every file in $fpath.
    check zsh "$program" zsh -c "autoload -Uz compinit && compinit -u -D && print -r -- \$_comps[$program]"
    # fish loads a command's file on its first completion, and then lists
    # what it registered. It reads XDG_DATA_DIRS, which the XDG default and every desktop
    # session set to /usr/local/share:/usr/share; Debian's fish looks
    # nowhere under /usr/local when it is unset.
    check fish "$program" env XDG_DATA_DIRS=/usr/local/share:/usr/share fish -c \
        "complete -C '$program ' >/dev/null; complete -c $program"
done
if ((${#missing[@]})); then
    echo "completions under /usr/local: NOT found by ${missing[*]} (found by ${found[*]:-none})" >&2
    exit 1
fi
# Said, not failed: where fish looks without XDG_DATA_DIRS is its build's choice.
unset_note="fish without XDG_DATA_DIRS finds them too"
env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin fish -c "complete -C 'bindlist ' >/dev/null; complete -c bindlist" |
    grep -q . || unset_note="fish without XDG_DATA_DIRS looks only under its own prefix"
echo "completions under /usr/local: bash, zsh and fish complete bindlist, bindset and optctl ($unset_note)"
