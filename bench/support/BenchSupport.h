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
}
