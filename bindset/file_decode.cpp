// file_decode: written in its own branch.
