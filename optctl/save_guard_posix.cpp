// Holding back the signals that would end optctl in the middle of a save, on POSIX, and letting them end it once the save is over.
#include "save_guard.h"

#include <csignal>
#include <unistd.h>

#include "fatal_signals.h"

namespace {

// Of the requests to end the run, a broken pipe is the one that stays blocked
// for good, so that a reader gone away shows as a failed write, also after the save.
bool ends_run_once_saved(int signal_number)
{
    return signal_number != SIGPIPE;
}

bool held = false;
volatile std::sig_atomic_t status_at_request = 0;
volatile std::sig_atomic_t moment_given = 0;

sigset_t set_of_requests()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_requests())
        if (ends_run_once_saved(signal_number))
            sigaddset(&set, signal_number);
    return set;
}

extern "C" void end_with_earned_status(int)
{
    _exit(status_at_request);
}

// The report of the save gets one more second, then the alarm ends the run.
extern "C" void give_a_moment(int)
{
    if (moment_given)
        return;
    moment_given = 1;
    alarm(1);
}

void handle(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void hold_interruptions_for_save()
{
    // Blocked rather than ignored: the terminal's handlers stay as they are,
    // and a request that comes in waits to be seen.
    sigset_t held_set;
    sigemptyset(&held_set);
    for (const int signal_number : ending_requests())
        sigaddset(&held_set, signal_number);
    sigprocmask(SIG_BLOCK, &held_set, nullptr);
    held = true;
}

bool interruption_requested()
{
    sigset_t pending;
    if (!held || sigpending(&pending) != 0)
        return false;
    for (const int signal_number : ending_requests())
        if (ends_run_once_saved(signal_number) && sigismember(&pending, signal_number) == 1)
            return true;
    return false;
}

void let_interruptions_end_run(int status)
{
    if (!held)
        return;
    status_at_request = status;
    handle(SIGALRM, end_with_earned_status, 0);
    // Restarted, so that a write the request comes into goes on (and
    // standard output is not taken to have failed) until the alarm.
    for (const int signal_number : ending_requests())
        if (ends_run_once_saved(signal_number))
            handle(signal_number, give_a_moment, SA_RESTART);
    sigset_t let_in = set_of_requests();
    sigaddset(&let_in, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &let_in, nullptr);
}
