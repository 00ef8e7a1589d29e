# fish completion for optctl

# optctl takes one argument, the editor's executable; folders are offered
# too, on the way to the executables in them.
function __optctl_complete
    test (count (commandline -opc)) -eq 1; or return
    for name in "$(commandline -ct | string unescape)"*
        if test -d $name
            echo -- $name/
        else if string match -q -r -- '\.(exe|EXE)$' $name
            echo -- $name
        end
    end
end
complete -c optctl -f -a '(__optctl_complete)'
