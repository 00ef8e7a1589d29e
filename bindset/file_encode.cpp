// file_encode: written in its own branch.
