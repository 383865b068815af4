/*
 * Checks the constant tables whose rows are picked by number: parameter ids, ranges and defaults
 * first, then chosen entries of the ratio, filter, shape and note-value lists, where a moved row
 * would change what a given number selects.
 */
#include "engine/params/ParameterTable.h"
#include "engine/params/SharedConstants.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST (ParameterTable, RowsAreNumberedInOrderWithUniqueIds)
{
    std::set<std::string> ids;
    for (int row = 0; row < numParameters; ++row)
    {
        SCOPED_TRACE (parameterTable[row].id);
        // ParameterRow constants index the table directly, which works only while each row stores
        // its own position.
        EXPECT_EQ (parameterTable[row].index, row);
        // insert reports false in second for an id already in the set, so the later duplicate
        // fails.
        EXPECT_TRUE (ids.insert (parameterTable[row].id).second);
        EXPECT_LE (std::string (parameterTable[row].id).size(), 13u);
    }
}

TEST (ParameterTable, DefaultsLieInsideTheirRangesExceptTheTwoStoredBelow)
{
    for (int row = 0; row < numParameters; ++row)
    {
        const auto& p = parameterTable[row];
        SCOPED_TRACE (p.id);
        if (row == ParameterRow::wr3 || row == ParameterRow::vibrate)
            EXPECT_EQ (p.defaultValue, 0.0f);
        else
        {
            EXPECT_GE (p.defaultValue, p.min);
            EXPECT_LE (p.defaultValue, p.max);
        }
        // -1 or 1 to 3; 0 is refused.
        EXPECT_TRUE (p.randomGroup == -1 || (p.randomGroup >= 1 && p.randomGroup <= 3));
    }
}

TEST (ParameterTable, RatioNamesInStoredOrder)
{
    EXPECT_STREQ (ratioNameTable[0].name, "-2x8va");
    EXPECT_FLOAT_EQ (ratioNameTable[0].ratio, 0.25f);
    EXPECT_STREQ (ratioNameTable[5].name, "+Third");
    // 2.5 is an octave plus a third, 2 x 5/4; the fifth below is 2 x 3/2 = 3.
    EXPECT_FLOAT_EQ (ratioNameTable[5].ratio, 2.5f);
    EXPECT_STREQ (ratioNameTable[7].name, "+Fifth");
    EXPECT_FLOAT_EQ (ratioNameTable[7].ratio, 3.0f);
    EXPECT_FLOAT_EQ (ratioNameTable[10].ratio, 8.0f);
    EXPECT_STREQ (parameterTable[ParameterRow::arpmult].name, "Rate xN ");
}

TEST (SharedConstants, ListsAndTables)
{
    EXPECT_EQ (filterTypeNames.size(), 7);
    EXPECT_EQ (lfoShapeNames.size(), 9);
    EXPECT_EQ (filterTypeNames[0], "off");
    EXPECT_EQ (lfoShapeNames[0], "off");
    EXPECT_STREQ (xpRatioTable[11].name, "7");
    EXPECT_EQ (xpRatioTable[11].ratio, 7.0);
    EXPECT_STREQ (noteValueTable[16].name, "1/4");
    // Beats are quarter notes, so a whole note gives 4.
    EXPECT_EQ (noteValueTable[16].beats, 1.0);
    EXPECT_STREQ (noteValueTable[22].name, "1/1");
    EXPECT_EQ (noteValueTable[22].beats, 4.0);
    const juce::Array<int> expectedRows { 3, 4, 5, 6, 7, 9, 10, 11, 21, 12, 14, 15, 41, 27, 28, 29, 30 };
    EXPECT_EQ (waveViewParameterRows, expectedRows);
    EXPECT_EQ (microColonSectionText.length(), 17);
}
