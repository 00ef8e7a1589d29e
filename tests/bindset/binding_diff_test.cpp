// binding_diff_test: written in its own branch.
