#pragma once

#include <cstdint>

namespace tarvelo
{
/** One code point above ASCII and the plain-ASCII text that stands for it in file names. */
struct TransliterationEntry
{
    uint32_t codePoint;
    const char* ascii;   // 1 to 4 characters
};

constexpr int numTransliterationEntries = 891;

/** Sorted by code point, ascending; looked up by binary search. */
extern const TransliterationEntry transliterationTable[numTransliterationEntries];
}
