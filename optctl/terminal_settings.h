// The controlling terminal's settings for the run: raw while keys are read, given back by every signal that ends or stops the program, and changed only by the terminal's foreground job.
#pragma once

#include <termios.h>

// Opens the controlling terminal, saves its settings and catches every
// signal that ends or stops the program, so that each gives the terminal its
// settings back first; signals ignored by whoever started the program, and
// those a runtime library already catches, are left as they are. False,
// with errno saying why, when there is no terminal or its settings cannot be
// read.
bool open_terminal();

// The descriptor of the terminal opened, or -1 before that or without one.
int terminal_descriptor();

// Puts the terminal into raw mode: no echo, no line buffering, carriage
// return kept, its signal keys still on. Started in the background, the
// program stops here until it is brought to the foreground. False, with one
// line on standard error, when the terminal cannot be had or keeps part of
// its line mode.
bool enter_raw_mode();

// Gives the terminal back the settings it had when opened; nothing when it
// is not raw.
void leave_raw_mode();

// The settings the terminal had when opened: its editing characters, and
// whether it echoes.
const termios& saved_terminal_settings();

// One line on standard error naming cause as the terminal's fault; false.
bool refuse_terminal(const char* cause);
