/*
 * Narrows a buffer to the whole 2 MB blocks inside it and hands those to madvise.
 */
#include "core/rules/LargePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void AdviseLargePages(void* Data, size_t Bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t Block = uintptr_t{2} << 20;
    if (Bytes < 2 * Block)
        return;
    // Start rounds up, End rounds down: a buffer from 3 MB to 9 MB gives 4 MB to 8 MB.
    const uintptr_t Start = (reinterpret_cast<uintptr_t>(Data) + Block - 1) & ~(Block - 1);
    const uintptr_t End = (reinterpret_cast<uintptr_t>(Data) + Bytes) & ~(Block - 1);
    // Advice only: where the system declines, the pages stay small.
    if (End > Start)
        (void)::madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
#else
    (void)Data;
    (void)Bytes;
#endif
}
