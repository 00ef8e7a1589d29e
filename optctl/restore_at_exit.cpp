// Giving the keyboard back at the ends of the program that come without a signal or console event of their own.
#include "restore_at_exit.h"

#include <cstdlib>
#include <exception>

namespace {

void (*restore_before_end)() = nullptr;
std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void restore_then_terminate()
{
    if (restore_before_end != nullptr)
        restore_before_end();
    if (previous_terminate != nullptr)
        previous_terminate();
    std::abort();
}

}  // namespace

void restore_at_exit(void (*restore)())
{
    restore_before_end = restore;
    std::atexit(restore);
    previous_terminate = std::set_terminate(restore_then_terminate);
}
