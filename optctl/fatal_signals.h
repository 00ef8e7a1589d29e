// The signals that end the program when nothing catches them, listed once for every part that catches or holds them.
#pragma once

#include <span>
#include <vector>

// The requests to end the program that come from outside it: the interrupt
// and quit keys, kill's default, the terminal hanging up, and the reader of
// the output gone. A save that has begun holds these back.
std::span<const int> ending_requests();

// Every signal that can be caught and whose default action ends the program,
// with or without a core dump: the ending requests first, then the faults of
// the program itself, the timers and limits, the user's and the real-time
// signals. SIGKILL cannot be caught, and the stop signals stop rather than end.
std::vector<int> fatal_signals();
