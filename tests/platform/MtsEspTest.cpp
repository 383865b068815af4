#include "platform/MtsEsp.h"
#include "support/StandInTuning.h"

#include <gtest/gtest.h>

#include <limits>

using StandIn = test::StandInTuning;

TEST (MtsEsp, WithoutTheLibraryEverythingIsEqualTemperament)
{
    MTS_SetLibraryPath ("/nonexistent/libMTS.so");
    auto* client = MTS_RegisterClient();
    ASSERT_NE (client, nullptr);
    EXPECT_FALSE (MTS_HasMaster (client));
    EXPECT_EQ (MTS_RetuningAsRatio (client, 69, 0), 1.0);
    EXPECT_EQ (MTS_GetScaleName (client), "12-TET");
    EXPECT_EQ (MTS_GetRefKey (client), 69);
    MTS_DeregisterClient (client);
    MTS_DeregisterClient (nullptr);
    // The path is set without naming a client, so it outlives this one; tests that run later in
    // the process need it put back.
    MTS_SetLibraryPath ("/usr/local/lib/libMTS.so");
}

TEST (MtsEsp, StandInLibraryWithAndWithoutMaster)
{
    StandIn lib;
    ASSERT_NE (lib.setMaster, nullptr);
    auto* client = MTS_RegisterClient();
    EXPECT_EQ (lib.clientCount(), 1);

    // Both ratios go in while the master is still off, so the 1.0 read below comes from the
    // missing master and not from an empty table.
    lib.setRatio (60, 1.0293);   // a quarter tone up
    lib.setRatio (61, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (MTS_RetuningAsRatio (client, 60, 0), 1.0);   // no master yet
    lib.setMaster (true);
    EXPECT_TRUE (MTS_HasMaster (client));
    EXPECT_EQ (MTS_RetuningAsRatio (client, 60, 0), 1.0293);
    EXPECT_EQ (MTS_RetuningAsRatio (client, 61, 0), 1.0);   // a junk ratio never reaches a voice
    EXPECT_EQ (MTS_GetScaleName (client), "Stand-in quarter tones");
    EXPECT_EQ (MTS_GetMapStartKey (client), 60);
    EXPECT_EQ (MTS_GetRefKey (client), 62);

    MTS_DeregisterClient (client);
    EXPECT_EQ (lib.clientCount(), 0);
}
