#pragma once
// The message loop as the program's code sees it.

// Lets Qt handle every queued event (input, paints, timers) and returns.
void ProcessMessages();
// Delivers only the calls already posted inside the program (deferred
// calls, queued signals), without asking the window system for input and
// without painting: cheap enough to run several times in every animation
// frame. Repaints wait for the message loop, which paints every control
// that changed in one pass.
void ProcessPostedMessages();
// True once the application is shutting down (Terminate was called or Qt is
// closing down); message processing is then skipped by the helpers.
bool Terminating();
// Ends the message loop: sets the terminating flag and asks Qt to quit.
void Terminate();
// Clears the terminating flag again, so code that ran Terminate (a test of
// the Quit button) can go on using the message helpers.
void ClearTerminating();
