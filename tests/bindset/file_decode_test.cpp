// file_decode_test: written in its own branch.
