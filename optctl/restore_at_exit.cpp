// Giving the keyboard back at the ends of the program that come without a signal or console event of their own.
#include "restore_at_exit.h"

#include <cstdlib>
#include <exception>

#include "keyboard.h"

namespace {

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void restore_then_terminate()
{
    restore_keyboard();
    if (previous_terminate != nullptr)
        previous_terminate();
    std::abort();
}

}  // namespace

void restore_keyboard_at_exit()
{
    std::atexit(restore_keyboard);
    previous_terminate = std::set_terminate(restore_then_terminate);
}
