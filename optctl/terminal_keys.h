// Key presses assembled from the bytes of a terminal, a lone Escape told from the start of a sequence by how soon the next byte comes.
#pragma once

#include "key_decoding.h"

// Waits for the next key of the terminal open on fd. False once the terminal
// has hung up (or its reads fail) and every byte read before has been given
// out as keys.
bool next_terminal_key(int fd, key_code& key);
