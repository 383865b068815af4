#pragma once

#include "plugin/PluginProcessor.h"

namespace bench
{
/** Sets a parameter by row in its own units, as a host's automation would. */
inline void setPlain (DrelinAudioProcessor& p, int row, float plainValue)
{
    auto* param = p.apvts.getParameter (parameterTable[row].id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

/** A sustained note on the parameters' defaults. */
inline void setDefaultPatch (DrelinAudioProcessor& p, bool oversampled)
{
    using namespace ParameterRow;
    setPlain (p, oversmpld, oversampled ? 1.0f : 0.0f);
    setPlain (p, sustain1, 1.0f);
}

/** Every effect on, and a voice that uses most of what it has: the filter pair, warp, pulse moved by
    the LFO, vibrato and the sub-oscillator. */
inline void setEveryEffectPatch (DrelinAudioProcessor& p, bool oversampled)
{
    using namespace ParameterRow;
    setDefaultPatch (p, oversampled);
    setPlain (p, numvoices, 20.0f);
    setPlain (p, bpfilter1, 0.5f);
    setPlain (p, wr1, 0.5f);
    setPlain (p, pl1, 0.3f);
    setPlain (p, lfowave, 0.25f);
    setPlain (p, lfomix, 0.5f);
    setPlain (p, vibdepth, 0.3f);
    setPlain (p, submix, 0.3f);
    setPlain (p, eqon, 1.0f);
    setPlain (p, hson, 1.0f);
    setPlain (p, ampli, 1.0f);
    setPlain (p, fxon, 1.0f);
    setPlain (p, mix, 0.5f);
    setPlain (p, shimmer, 0.5f);
    setPlain (p, regen, 0.5f);
    setPlain (p, lim, 1.0f);
}

/** The every-effect patch or the default one. */
inline void setPatch (DrelinAudioProcessor& p, bool everyEffect, bool oversampled)
{
    if (everyEffect)
        setEveryEffectPatch (p, oversampled);
    else
        setDefaultPatch (p, oversampled);
}
}
