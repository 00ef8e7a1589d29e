// Holding back the console events that would end optctl in the middle of a save, on Windows.
#include "save_guard.h"

#include <windows.h>

namespace {

// Handlers run last-added first, so this one answers before the keyboard's.
// Closing the window, logging off and shutting down cannot be refused; the
// system ends the program after a grace period whatever a handler does.
BOOL WINAPI refuse_interruption(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

void hold_interruptions_for_save()
{
    SetConsoleCtrlHandler(refuse_interruption, TRUE);
}
