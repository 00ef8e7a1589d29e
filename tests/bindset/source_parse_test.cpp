// source_parse_test: written in its own branch.
