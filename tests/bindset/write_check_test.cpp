// write_check_test: written in its own branch.
