// Holding back the console events that would end optctl in the middle of a save, on Windows, and letting them end it once the save is over.
#include "save_guard.h"

#include <windows.h>

namespace {

volatile LONG requested = 0;
volatile LONG status_at_request = 0;
bool held = false;

bool is_request_to_end(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// Handlers run last-added first, so this one answers before the keyboard's.
// Closing the window, logging off and shutting down cannot be refused; the
// system ends the program after a grace period whatever a handler does.
BOOL WINAPI refuse_interruption(DWORD event)
{
    if (!is_request_to_end(event))
        return FALSE;
    InterlockedExchange(&requested, 1);
    return TRUE;
}

// Handlers run in a thread of their own: the report of the save gets one
// more second, then the run ends with the status the save earned.
BOOL WINAPI end_after_a_moment(DWORD event)
{
    if (!is_request_to_end(event))
        return FALSE;
    Sleep(1000);
    ExitProcess(static_cast<UINT>(status_at_request));
    return TRUE;
}

}  // namespace

void hold_interruptions_for_save()
{
    SetConsoleCtrlHandler(refuse_interruption, TRUE);
    held = true;
}

bool interruption_requested()
{
    return InterlockedCompareExchange(&requested, 0, 0) != 0;
}

void let_interruptions_end_run(int status)
{
    if (!held)
        return;
    InterlockedExchange(&status_at_request, status);
    // Added last, it answers first; a request refused during the save was
    // already answered and is gone.
    SetConsoleCtrlHandler(end_after_a_moment, TRUE);
}
