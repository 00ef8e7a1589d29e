# fish completion for bindlist

# The first operand is -s or a key set table; after -s comes a single-key
# file. The editor lets the user name those as he likes, so every file is
# offered there. Folders are offered too, on the way to the files in them.
# --help, --version, --json and --html may stand anywhere before a --, which
# ends the options.
function __bindlist_complete
    set -l words (commandline -opc)
    set -l token "$(commandline -ct | string unescape)"
    set -l operands 0
    set -l switch 0
    set -l ended 0
    for word in $words[2..-1]
        if test $ended -eq 0
            switch $word
                case --
                    set ended 1
                    continue
                case --help --version --json --html
                    continue
                case -s -S
                    test $operands -eq 0; and set switch 1
            end
        end
        set operands (math $operands + 1)
    end
    set -l pattern '^'(string escape --style=regex -- $token)
    if test $ended -eq 0; and string match -q -- '-*' $token
        for option in --help\t'print the help and exit' --version\t'print the version and exit' \
            --json\t'the bindings as one JSON document' --html\t'the bindings as a keyboard map, one HTML page'
            string match -q -r -- $pattern $option; and echo -- $option
        end
    end
    if test $operands -eq 0
        test $ended -eq 0; and string match -q -r -- $pattern -s; and echo -- -s\t'the file is a single-key file'
        for name in "$token"*
            if test -d $name
                echo -- $name/
            else if string match -q -r -- '\.(set|SET)$' $name
                echo -- $name
            end
        end
    else if test $operands -eq 1 -a $switch -eq 1
        for name in "$token"*
            test -d $name; and echo -- $name/; or echo -- $name
        end
    end
end
complete -c bindlist -f -a '(__bindlist_complete)'
