#pragma once

#include "platform/MtsEsp.h"

#include <dlfcn.h>

namespace test
{
/** Points our MTS-ESP layer at the stand-in tuning library while it lives, and reaches the library's
    test controls (master on or off, a note's ratio, the client count). Construct it before the
    processor whose client should see the stand-in. */
struct StandInTuning
{
    StandInTuning()
    {
        MTS_SetLibraryPath (BRIVANE_TEST_STANDIN_MTS);
        handle = dlopen (BRIVANE_TEST_STANDIN_MTS, RTLD_NOW);
        setMaster = reinterpret_cast<void (*) (bool)> (dlsym (handle, "StandIn_SetMaster"));
        setRatio = reinterpret_cast<void (*) (int, double)> (dlsym (handle, "StandIn_SetRatio"));
        clientCount = reinterpret_cast<int (*)()> (dlsym (handle, "StandIn_ClientCount"));
    }
    ~StandInTuning()
    {
        setMaster (false);
        for (int note = 0; note < 128; ++note)
            setRatio (note, 1.0);
        dlclose (handle);
        MTS_SetLibraryPath ("/usr/local/lib/libMTS.so");
    }
    void* handle = nullptr;
    void (*setMaster) (bool) = nullptr;
    void (*setRatio) (int, double) = nullptr;
    int (*clientCount)() = nullptr;
};
}
