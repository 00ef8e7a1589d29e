// output_file on POSIX: written in its own branch.
