#pragma once
// How the C library's allocator gives memory back. By default glibc raises
// its threshold for serving large blocks from their own mappings each time
// such a block is freed, so the next large blocks (a long list of saves
// growing page by page, pictures decoded for tiles) come from the heap and
// stay resident after they are freed; and every thread that allocates gets
// an arena of its own that keeps what it freed. A desktop application that
// stays open all day wants the opposite: large blocks mapped and unmapped as
// they come and go, and few arenas.

namespace allocator {

// Call first thing in main, before any thread starts.
void returnFreedMemory();

} // namespace allocator
