#pragma once
// Large buffers (a whole map file, a planet table) are touched page by page as they are
// filled, and on a virtual machine each 4 KB page fault costs about as much as reading the
// page's bytes does.
#include <cstddef>

// Asks the system to back the whole 2 MB blocks inside [Data, Data + Bytes) with large
// pages where it can (Linux's transparent huge pages in their "madvise" setting), so that
// filling the buffer costs a few page faults instead of one per 4 KB. Call it before the
// buffer is first written. Ranges under a few megabytes and other systems are left alone.
void AdviseLargePages(void* Data, size_t Bytes);
