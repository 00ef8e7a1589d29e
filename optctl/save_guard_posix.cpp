// Holding back the signals that would end optctl in the middle of a save, on POSIX.
#include "save_guard.h"

#include <csignal>
#include <initializer_list>

void hold_interruptions_for_save()
{
    // Blocked rather than ignored: the terminal's handlers stay as they are,
    // and nothing is unblocked again, so a signal that came in cannot end the
    // run after the save with a status that belies it.
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, nullptr);
}
