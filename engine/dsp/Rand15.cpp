#include "engine/dsp/Rand15.h"

namespace
{
// Constant-initialised: ready before any static constructor that might draw from it.
Rand15 processWideGenerator { 1 };
}

int Rand15::next() noexcept
{
    auto current = state.load (std::memory_order_relaxed);
    uint32_t advanced;
    do
        advanced = current * 1103515245u + 12345u;
    while (! state.compare_exchange_weak (current, advanced, std::memory_order_relaxed));
    return (int) ((advanced >> 16) & 0x7fffu);
}

Rand15& Rand15::processWide() noexcept { return processWideGenerator; }
