#pragma once
// Sine and cosine of whole degrees from a lazily filled, process-wide cache.
//
// Angles are in degrees on the screen (y grows downwards): angle a stands for
// the direction (cos a, sin a), 0 points right, 90 points down. A fraction of
// a degree is ignored (Sine(1.5) == Sine(1)); angles above 360 are brought
// back into 1..360 by whole turns (360 keeps its own slot, so Sine(720) reads
// the slot of 360). Negative angles are brought into 0..359 by whole turns.
// Each degree is computed at most once per ResetTrigCache; after that a call
// is a table read. Use from one thread (the GUI thread).

// Marks every slot of both tables empty.
void ResetTrigCache();
double Sine(double a);
double Cosine(double a);
