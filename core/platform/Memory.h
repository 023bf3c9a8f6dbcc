#pragma once
// The process's policy for freed memory, set once at the start of main (the
// program, the simulator and the benchmarks, so that they measure what the
// program does).
//
// The C library's allocator hands large blocks out as mappings of their own
// and gives the top of its heap back to the system as soon as a few hundred
// kilobytes there are free, moving both limits as the program runs. A file
// loaded, released and loaded again then has every page of its keys and
// values faulted in afresh, and the cost of a load grows faster than its
// size and changes with whatever ran before in the process (a settings file
// of 10,000 keys took five times as long after the machine had run). Freed
// memory is kept for reuse instead, up to fixed limits.
void KeepFreedMemory();
