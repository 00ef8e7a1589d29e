// source_parse: written in its own branch.
