// Giving the keyboard back at the ends of the program that come without a signal or console event of their own.
#pragma once

// From here on exit() from anywhere, and std::terminate (where SIGABRT is
// left ignored, or where there is no such signal), call restore first; the
// terminate handler that was set before still runs after it. restore is the
// keyboard's own, handed in so that this file needs nothing of the keyboard.
void restore_at_exit(void (*restore)());
