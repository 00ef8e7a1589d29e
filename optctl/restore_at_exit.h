// Giving the keyboard back at the ends of the program that come without a signal or console event of their own.
#pragma once

// From here on exit() from anywhere, and std::terminate (where SIGABRT is
// left ignored, or where there is no such signal), call restore_keyboard
// first; the terminate handler that was set before still runs after it.
void restore_keyboard_at_exit();
