#pragma once
// The message loop as the program's code sees it.

// Lets Qt handle every queued event (input, paints, timers) and returns.
void ProcessMessages();
// Delivers only the events already posted inside the program (deferred
// calls, queued signals, paints), without asking the window system for
// input: cheap enough to run several times in every animation frame.
void ProcessPostedMessages();
// True once the application is shutting down (Terminate was called or Qt is
// closing down); message processing is then skipped by the helpers.
bool Terminating();
// Ends the message loop: sets the terminating flag and asks Qt to quit.
void Terminate();
// Clears the terminating flag again, so code that ran Terminate (a test of
// the Quit button) can go on using the message helpers.
void ClearTerminating();
