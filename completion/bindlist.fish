# fish completion for bindlist

# The first word is -s or a key set table; after -s comes a single-key file.
# The editor lets the user name those as he likes, so every file is offered
# there. Folders are offered too, on the way to the files in them.
function __bindlist_complete
    set -l words (commandline -opc)
    set -l token "$(commandline -ct | string unescape)"
    if test (count $words) -eq 1
        string match -q -r -- '^'(string escape --style=regex -- $token) -s; and echo -- -s
        for name in "$token"*
            if test -d $name
                echo -- $name/
            else if string match -q -r -- '\.(set|SET)$' $name
                echo -- $name
            end
        end
    else if test (count $words) -eq 2; and string match -q -r -- '^-[sS]$' $words[2]
        for name in "$token"*
            test -d $name; and echo -- $name/; or echo -- $name
        end
    end
end
complete -c bindlist -f -a '(__bindlist_complete)'
