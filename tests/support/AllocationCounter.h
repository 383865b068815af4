#pragma once

#include <cstddef>

namespace test
{
/** Counts heap allocations made on the calling thread while an instance lives.
    The test executable replaces the global operator new to do the counting. */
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
}
