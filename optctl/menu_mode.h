// The interactive run: the banner, the menu over the block of one executable, and its save on Enter.
#pragma once

#include <string_view>

// The exit status: 1 after a save, 255 after Escape, 0 otherwise.
int run_menu(std::string_view target);
