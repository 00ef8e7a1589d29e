// source_print_test: written in its own branch.
