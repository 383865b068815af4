#pragma once

#include <cstdint>

/** One row of the instrument's parameter table. Rows are addressed by number everywhere. */
struct StructParameter
{
    int32_t index;
    char id[16];
    char name[128];
    float min;
    float max;
    float defaultValue;
    float interval;   // 0 = continuous
    int32_t randomGroup;   // 1..3: randomiser section; -1: never randomised
};

constexpr int numParameters = 98;

/** The 98 parameters, in row order. Constant for the life of the program. */
extern const StructParameter parameterTable[numParameters];

/** One interval name of the mix-ratio parameter with its frequency ratio. */
struct StructRatioName
{
    const char* name;
    float ratio;
};

constexpr int numRatioNames = 11;
extern const StructRatioName ratioNameTable[numRatioNames];

/** Row numbers that code in several places refers to by number. */
namespace ParameterRow
{
enum : int
{
    ps1 = 0,
    pt1 = 1,
    pe1 = 2,
    hr1 = 3,
    qt1 = 4,
    md1 = 5,
    oscfix = 6,
    pl1 = 7,
    plv = 8,
    wr1 = 9,
    wr2 = 10,
    wr3 = 11,
    oscchoice = 12,
    oversmpld = 13,
    ss1 = 14,
    sv1 = 15,
    se1 = 16,
    sf1 = 17,
    s21 = 18,
    keyxtrack = 19,
    gainatkey = 20,
    volume1 = 21,
    bpfilter1 = 22,
    envfilter1 = 23,
    qafilter1 = 24,
    fffilter1 = 25,
    crap = 26,
    drymix = 27,
    submix = 28,
    substrain = 29,
    sub8a = 30,
    kbhz2 = 31,
    kbgain = 32,
    kbEndingSp = 33,
    attack1 = 34,
    decay1 = 35,
    sustain1 = 36,
    release1 = 37,
    velocity1 = 38,
    monoretrig1 = 39,
    squaredenv = 40,
    env2harmonics = 41,
    arprate = 42,
    arpmode = 43,
    arpVelo = 44,
    arpmult = 45,
    arpshift = 46,
    arpjump = 47,
    arpon = 48,
    lfowave = 49,
    lforate = 50,
    lfosync = 51,
    lfoend = 52,
    lfoquantize = 53,
    lfo2quantize = 54,
    lfomix = 55,
    lfovolume = 56,
    lfoshift = 57,
    lforatediv = 58,
    lfoslewrate = 59,
    vibdepth = 60,
    vibrate = 61,
    vibatck = 62,
    sweeprate = 63,
    sweeptrgt1 = 64,
    sweeptrgt2 = 65,
    eqon = 66,
    nfhertz = 67,
    nfon = 68,
    hshertz = 69,
    hsq = 70,
    hson = 71,
    hphertz = 72,
    lphertz = 73,
    ampliPunch = 74,
    ampliWet = 75,
    ampli = 76,
    delay = 77,
    regen = 78,
    mod = 79,
    shimmer = 80,
    mix = 81,
    fxon = 82,
    fxsync = 83,
    lim = 84,
    volume2 = 85,
    pbrange = 86,
    mwtarget = 87,
    numvoices = 88,
    gliderate = 89,
    masterpitch = 90,
    microtuner = 91,
    modstap = 92,
    env2st = 93,
    mixmodap = 94,
    mixratioap = 95,
    msphaseap = 96,
    mixdecay = 97
};
}
