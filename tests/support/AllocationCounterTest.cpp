#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The allocation checks of the audio path are only worth something if the counter sees allocations.
TEST (AllocationCounter, SeesHeapAllocationsOnThisThread)
{
    test::ScopedAllocationCounter counter;
    auto p = std::make_unique<int> (3);
    std::vector<float> v (100);
    EXPECT_EQ (counter.count(), 2u);
}
