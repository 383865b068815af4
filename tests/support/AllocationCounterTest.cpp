#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

// The heap checks of the audio path are only worth something if the counter sees every kind of
// heap call made on the audio thread, and none made elsewhere.

namespace
{
// Through volatile pointers, so the compiler can neither see nor remove a malloc/free pair.
void* (*volatile callMalloc) (std::size_t) = std::malloc;
void* (*volatile callCalloc) (std::size_t, std::size_t) = std::calloc;
void* (*volatile callRealloc) (void*, std::size_t) = std::realloc;
int (*volatile callPosixMemalign) (void**, std::size_t, std::size_t) = posix_memalign;
void (*volatile callFree) (void*) = std::free;

#if defined(__SANITIZE_THREAD__)
constexpr std::size_t alignedCalls = 1;   // the thread sanitizer's hooks see only the free
#else
constexpr std::size_t alignedCalls = 2;
#endif
}   // namespace

TEST (AllocationCounter, SeesEveryKindOfHeapCallOnThisThread)
{
    // the fewest heap calls each makes (a sanitizer's allocator reports a realloc as an allocation and a free)
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::size_t calls;
    };
    const std::vector<Case> cases {
        { "malloc", [] { callFree (callMalloc (24)); }, 2 },
        { "calloc", [] { callFree (callCalloc (3, 8)); }, 2 },
        { "realloc",
          [] {
              void* p = callMalloc (8);
              p = callRealloc (p, 4096);
              callFree (p);
          },
          3 },
        { "posix_memalign",
          [] {
              void* p = nullptr;
              callPosixMemalign (&p, 64, 100);
              callFree (p);
          },
          alignedCalls },
        { "operator new",
          [] {
              std::vector<float> v (100);
              asm volatile("" : : "g"(v.data()) : "memory");
          },
          2 },
        { "JUCE HeapBlock (malloc, realloc)",
          [] {
              juce::HeapBlock<char> b (10);
              b.realloc (100000);
          },
          3 },
        { "JUCE array growth",
          [] {
              juce::Array<int> a;
              for (int i = 0; i < 100; ++i)
                  a.add (i);
          },
          2 },
    };
    for (const auto& c : cases)
    {
        test::ScopedAllocationCounter counter;
        c.call();
        EXPECT_GE (counter.count(), c.calls) << c.what;
    }
}

TEST (AllocationCounter, FreeingNothingIsNotAHeapCall)
{
    test::ScopedAllocationCounter counter;
    callFree (nullptr);
    EXPECT_EQ (counter.count(), 0u);
}

TEST (AllocationCounter, OtherThreadsAreNotCounted)
{
    std::atomic<int> phase { 0 };
    std::size_t onThatThread = 0, onThisThread = 0;
    std::thread other ([&] {
        while (phase.load() == 0)
        {}
        test::ScopedAllocationCounter there;
        callFree (callMalloc (100));
        onThatThread = there.count();
        phase.store (2);
    });
    {
        test::ScopedAllocationCounter counter;
        phase.store (1);
        while (phase.load() != 2)
        {}
        onThisThread = counter.count();
    }
    other.join();
    EXPECT_EQ (onThisThread, 0u);
    EXPECT_EQ (onThatThread, 2u);
}
