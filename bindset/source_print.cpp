// source_print: written in its own branch.
