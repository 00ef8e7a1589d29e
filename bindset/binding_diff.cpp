// binding_diff: written in its own branch.
