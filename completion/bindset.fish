# fish completion for bindset

# The first word is the command: decompile, compile, check or diff, or
# --help or --version alone. After the command come -s, -o OUTPUT (compile
# only) and --, which ends the options, and the files: one for decompile,
# compile and check, two for diff. Sources and tables may have any name, so
# every file is offered, and folders on the way to them.
function __bindset_offer_prefixed --argument-names token
    for word in $argv[2..-1]
        test (string sub -l (string length -- "$token") -- $word) = "$token"; and echo -- $word
    end
end

function __bindset_files --argument-names token
    for name in "$token"*
        test -d $name; and echo -- $name/; or echo -- $name
    end
end

function __bindset_complete
    set -l words (commandline -opc)
    set -l token "$(commandline -ct | string unescape)"
    if test (count $words) -eq 1
        if string match -q -- '-*' "$token"
            __bindset_offer_prefixed "$token" --help\t'print the help and exit' --version\t'print the version and exit'
        else
            __bindset_offer_prefixed "$token" decompile\t'print the source text of a table or single-key file' \
                compile\t'write the file that a source text describes' \
                check\t'report every error of a source text, write nothing' \
                diff\t'the bindings that differ between two files or sources'
        end
        return
    end
    set -l command $words[2]
    set -l limit 1
    switch $command
        case decompile compile check
            set limit 1
        case diff
            set limit 2
        case '*'
            return
    end
    set -l operands 0
    set -l ended 0
    set -l single 0
    set -l output 0
    set -l skip 0
    for word in $words[3..-1]
        if test $skip -eq 1
            set skip 0
            continue
        end
        if test $ended -eq 0
            switch $word
                case --
                    set ended 1
                    continue
                case -s
                    set single 1
                    continue
                case -o
                    if test $command = compile
                        set output 1
                        set skip 1
                        continue
                    end
            end
        end
        set operands (math $operands + 1)
    end
    # OUTPUT, after -o, may be any file.
    if test $ended -eq 0 -a $skip -eq 1
        __bindset_files "$token"
        return
    end
    if test $ended -eq 0; and string match -q -- '-*' "$token"
        set -l options --\t'end of the options: a file name follows'
        test $single -eq 0; and set -a options -s\t'single-key files and their sources'
        test $command = compile -a $output -eq 0; and set -a options -o\t'where compile writes, - for standard output'
        __bindset_offer_prefixed "$token" $options
        return
    end
    test $operands -lt $limit; or return
    __bindset_files "$token"
end
complete -c bindset -f -a '(__bindset_complete)'
