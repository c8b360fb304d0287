/*
 * Asks the kernel for 2 MiB pages on large buffers.
 */
#include "util/large_pages.h"

#include <cstdint>

#include <sys/mman.h>

void adviseLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kLargePageHintBytes) return;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    // Data at 1 MiB spanning 4 MiB advises 2 MiB to 4 MiB.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // a hint: failure is harmless
#else
    (void)data;
    (void)bytes;
#endif
}
