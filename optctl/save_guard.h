// Keeping a save that has begun from being cut short by the user or the system, and a run whose save has ended from outliving a request to end it.
#pragma once

// From here until the save has ended, the requests to end the run that can
// be held back (interrupt, quit, terminate, hang-up, a broken pipe; Ctrl+C
// and Ctrl+Break on Windows) wait: the save then completes or rolls back.
// Called after the keyboard is given back, just before the save.
void hold_interruptions_for_save();

// Whether a request to end the run has come in since they were held. A save
// that has not yet written asks, so that it can give up at once.
bool interruption_requested();

// The save has ended and status is what it earned. From here a request to
// end the run, one that waited or one that comes in, ends it with status
// within a second: what is still being said may be lost, but a message that
// cannot be written (a pipe nobody reads) cannot keep the run alive.
// Does nothing unless the requests were held.
void let_interruptions_end_run(int status);
