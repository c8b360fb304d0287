#pragma once
// Hints to the kernel and the C library about deck-sized memory.
//
// Memory the size of a whole deck (its file's text, its pair store) is
// touched page by page as it is filled, and every first touch of a page costs
// a fault into the kernel: 5,000 of them for a 10 MB deck read afresh. Such a
// block is offered to the kernel for large pages (2 MiB, where it keeps
// them), which need one fault each. A hint only: nothing is read or written
// differently, and where large pages are not offered nothing changes.

#include <cstddef>

/// Blocks smaller than this are left as they are.
inline constexpr std::size_t kLargePageHintBytes = std::size_t(4) << 20;

/// Offers the whole large pages inside `bytes` bytes at `data` for large
/// pages, when `bytes` is at least kLargePageHintBytes.
void adviseLargePages(void* data, std::size_t bytes);

/// Deck-sized blocks (a deck file's text, its pair store, the rewritten deck
/// file) come and go with every opening and closing. The C library gives
/// blocks that large back to the kernel when they are freed, and the next
/// opening faults them in again page by page, which costs several times the
/// reading itself. Call once at the start of a program: freed blocks up to
/// 32 MiB then stay in the program for the next deck (the heap is trimmed
/// only when 256 MiB lie free at its top). The peak stays what it was.
void keepFreedDeckMemory();
