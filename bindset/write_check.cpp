// write_check: written in its own branch.
