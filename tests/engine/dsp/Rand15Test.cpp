/*
 * Draws from the generator and checks the spread of its values, that a seed fixes the sequence,
 * and that two threads sharing one generator split that sequence between them without a lost or
 * repeated step.
 */
#include "engine/dsp/Rand15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

TEST (Rand15, CoversTheFifteenBitRangeEvenly)
{
    Rand15 generator (7);
    std::vector<int> histogram (8, 0);
    int lowest = Rand15::maxValue, highest = 0;
    for (int i = 0; i < 80000; ++i)
    {
        const int v = generator.next();
        ASSERT_GE (v, 0);
        ASSERT_LE (v, Rand15::maxValue);
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
        // The shift keeps the top three of fifteen bits, giving eight bins of 4096 values: 5000
        // falls in bin 1. Of 80000 draws each bin should then get about 10000.
        ++histogram[(size_t) (v >> 12)];
    }
    EXPECT_LT (lowest, 16);
    EXPECT_GT (highest, Rand15::maxValue - 16);
    for (int count : histogram)
        EXPECT_NEAR (count, 10000, 400);
}

TEST (Rand15, SameSeedSameSequence)
{
    Rand15 a (1), b (1);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (a.next(), b.next());
}

TEST (Rand15, TwoThreadsDrawingAtOnceNeitherLoseNorRepeatASteps)
{
    constexpr int drawsPerThread = 200000;
    Rand15 reference (12345);
    std::vector<int> expected;
    for (int i = 0; i < 2 * drawsPerThread; ++i)
        expected.push_back (reference.next());

    Rand15 shared (12345);
    std::vector<int> first, second;
    first.reserve (drawsPerThread);
    second.reserve (drawsPerThread);
    std::thread audio ([&] {
        for (int i = 0; i < drawsPerThread; ++i)
            first.push_back (shared.next());
    });
    std::thread editor ([&] {
        for (int i = 0; i < drawsPerThread; ++i)
            second.push_back (shared.next());
    });
    audio.join();
    editor.join();

    // Between them the two threads must have taken exactly the steps one thread would have taken.
    first.insert (first.end(), second.begin(), second.end());
    // Which thread gets which step varies from run to run, so order is discarded. Sorting keeps
    // duplicates, so a step taken twice or skipped still shows.
    std::sort (first.begin(), first.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (first, expected);
}
