// file_encode_test: written in its own branch.
