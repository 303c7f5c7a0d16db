#include "platform/Allocator.h"

#include <malloc.h>

namespace allocator {

void returnFreedMemory()
{
    // Blocks from 128 KiB up (glibc's own starting value, now kept) get
    // mappings of their own, which go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The main thread's arena and one shared by the helper threads
    // (network, picture decoding, the accessibility bus).
    mallopt(M_ARENA_MAX, 2);
}

} // namespace allocator
