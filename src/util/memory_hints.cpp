/*
 * Offers the whole large pages inside big blocks to the kernel, and keeps big freed blocks in the
 * heap. Where the macros are absent, both functions do nothing.
 */
#include "util/memory_hints.h"

#include <cstdint>

#include <malloc.h>

#include <sys/mman.h>

void adviseLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kLargePageHintBytes) return;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    // Start rounds up and end rounds down to 2 MiB, so only whole pages inside the block are
    // advised: 5 MiB at offset 1 MiB covers 2 to 6 MiB.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // a hint: failure is harmless
#else
    (void)data;
    (void)bytes;
#endif
}

void keepFreedDeckMemory() {
#ifdef M_MMAP_THRESHOLD
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
