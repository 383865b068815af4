#pragma once

#include <cstddef>

namespace test
{
/** Counts the heap calls made on the calling thread while an instance lives: every malloc, calloc,
    realloc, posix_memalign, aligned_alloc, memalign and every free of a block, whoever makes them
    (operator new, JUCE's HeapBlock, the C++ library). Other threads' heap calls are not counted.

    The test executable puts its own malloc family in front of the C library's to count (in
    sanitizer builds, the sanitizer's allocator hooks count instead; the thread sanitizer's miss
    aligned allocations, which the other builds count). To find where a counted call comes from,
    break on test::heapCallCounted in a debugger. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};

/** Called for every counted heap call; exists only to be a breakpoint. */
void heapCallCounted() noexcept;
}
