// The menu of the five options: showing them, taking one command key, asking for a new value.
#pragma once

#include "option_block.h"

constexpr int menu_save = 1;
constexpr int menu_abandon = -1;
constexpr int menu_redraw = 0;

// Shows the menu of values once and carries out one command: menu_save on
// Enter, menu_abandon on Escape, menu_redraw after a value prompt, which
// stores a value it takes into values. Other keys are passed over without a
// word. Once standard output has failed it reads no key and gives
// menu_abandon.
int options_menu(option_values& values);

// Asks for a value for the option of letter; gives it when it lies within
// minimum to maximum, both included, else -1; -1 without reading a line when
// the prompt could not be shown.
int prompt_value(int minimum, int maximum, char letter);
