// Keeping a save that has begun from being cut short by the user or the system.
#pragma once

// From here until the program ends, the requests to end it that can be
// held back (interrupt, quit, terminate, hang-up, a broken pipe; Ctrl+C and
// Ctrl+Break on Windows) wait, and are dropped at the exit: the save then
// completes or rolls back, and the run ends with the status the save earned.
// Called after the keyboard is given back, just before the save.
void hold_interruptions_for_save();
