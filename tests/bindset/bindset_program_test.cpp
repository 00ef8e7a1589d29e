// bindset_program_test: written in its own branch.
