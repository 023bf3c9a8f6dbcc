#include "core/platform/Memory.h"

#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Fixed values also stop the allocator from moving the limits itself.
    // Blocks under 32 MB (the largest the allocator allows here) come from
    // the heap, and up to 64 MB of free heap top is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
