// A small tuning library with the entry points our MTS-ESP layer binds, so tests exercise the real
// run-time loading path. The test switches its master on and off and sets its tuning.
#include <atomic>

namespace
{
std::atomic<int> clients { 0 };
std::atomic<bool> master { false };
double ratios[128];
bool ratiosInitialised = false;
}

extern "C"
{
    __attribute__ ((visibility ("default"))) void MTS_RegisterClient() { ++clients; }
    __attribute__ ((visibility ("default"))) void MTS_DeregisterClient() { --clients; }
    __attribute__ ((visibility ("default"))) bool MTS_HasMaster() { return master.load(); }
    __attribute__ ((visibility ("default"))) double MTS_RetuningAsRatio (char note, char)
    {
        const int n = (unsigned char) note & 127;
        return ratiosInitialised ? ratios[n] : 1.0;
    }
    __attribute__ ((visibility ("default"))) const char* MTS_GetScaleName() { return "Stand-in quarter tones"; }
    __attribute__ ((visibility ("default"))) int MTS_GetMapStartKey() { return 60; }
    __attribute__ ((visibility ("default"))) int MTS_GetRefKey() { return 62; }

    // Test controls, not part of the tuning library's interface.
    __attribute__ ((visibility ("default"))) void StandIn_SetMaster (bool on) { master = on; }
    __attribute__ ((visibility ("default"))) void StandIn_SetRatio (int note, double ratio)
    {
        if (! ratiosInitialised)
        {
            for (auto& r : ratios)
                r = 1.0;
            ratiosInitialised = true;
        }
        ratios[note & 127] = ratio;
    }
    __attribute__ ((visibility ("default"))) int StandIn_ClientCount() { return clients.load(); }
}
