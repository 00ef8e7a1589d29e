// output_file_posix_test: written in its own branch.
