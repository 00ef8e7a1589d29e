# fish completion for optctl

# optctl takes the editor's executable, and the options --help, --version,
# --get [NAME], --set NAME=VALUE and --dry-run wherever they stand before a
# "--". Options are offered for a word that starts with "-"; after --get the
# five names, after --set the five names with their "=", each with what it
# holds, and after NAME= the ends of the values it takes. Executables are
# offered while the line still lacks one; folders too, on the way to them.
function __optctl_offer_prefixed --argument-names token
    for word in $argv[2..-1]
        test (string sub -l (string length -- "$token") -- $word) = "$token"; and echo -- $word
    end
end

function __optctl_complete
    set -l words (commandline -opc)
    set -l token "$(commandline -ct | string unescape)"
    set -l names bucket_size bucket_count skrib_stack_size skrib_variables skrib_functions
    set -l ended 0
    set -l get 0
    set -l operands 0
    set -l skip 0
    set -l last (count $words)
    for i in (seq 2 $last)
        if test $skip -eq 1
            set skip 0
        else if test $ended -eq 1
            set operands (math $operands + 1)
        else if test "$words[$i]" = --
            set ended 1
        else if test "$words[$i]" = --set
            test $i -lt $last; and set skip 1  # its NAME=VALUE
        else if test "$words[$i]" = --get
            set get 1
        else if not contains -- $words[$i] --help --version --dry-run
            set operands (math $operands + 1)
        end
    end
    # What each name holds, and the values --set takes for it, as stored.
    set -l meanings 'bucket size, in bytes' 'number of buckets, times 1024' 'SKRIB stack size, in items' \
        'number of SKRIB variables' 'number of SKRIB functions'
    set -l lowest 2048 1024 25 100 100
    set -l highest 16384 15360 5000 5000 4000
    set -l steps ', multiples of 1024' ', multiples of 1024' '' '' ''
    if test $ended -eq 0 -a $last -gt 1; and test "$words[-1]" = --set
        for i in (seq (count $names))
            set -l range "$lowest[$i] … $highest[$i]$steps[$i]"
            if string match -q -- "$names[$i]=*" "$token"
                # The ends of the range, each described by the whole of it.
                printf '%s\t%s\n' $names[$i]=$lowest[$i] $range $names[$i]=$highest[$i] $range
                return
            end
            __optctl_offer_prefixed "$token" "$names[$i]="\t"$meanings[$i], $range"
        end
        return
    end
    if test $ended -eq 0; and string match -q -- '-*' "$token"
        __optctl_offer_prefixed "$token" --help\t'print the help and exit' --version\t'print the version and exit' \
            --get\t'print the options, or the one named' --set\t'store NAME=VALUE' \
            --dry-run\t'with --set: show what would change, change nothing' --\t'end of the options: a file name follows'
        return
    end
    set -l limit 1
    test $get -eq 1; and set limit 2
    test $operands -lt $limit; or return
    if test $get -eq 1 -a $operands -eq 0 -a $ended -eq 0
        for i in (seq (count $names))
            __optctl_offer_prefixed "$token" "$names[$i]"\t"$meanings[$i]"
        end
    end
    for name in "$token"*
        if test -d $name
            echo -- $name/
        else if string match -q -r -- '\.(exe|EXE)$' $name
            echo -- $name
        end
    end
end
complete -c optctl -f -a '(__optctl_complete)'
