/*
 * Copies the channel messages of one time window between MIDI buffers, counting those that no
 * longer fit.
 */
#include "engine/midi/MidiBlock.h"

int MidiBlock::copyChannelMessages (const juce::MidiBuffer& source, juce::MidiBuffer& dest, int start, int end,
                                    int maxInDest) noexcept
{
    // Events already in dest count towards the limit: with 4095 held and 4096 allowed, one more
    // goes in.
    int held = dest.getNumEvents();
    int refused = 0;
    for (auto it = source.findNextSamplePosition (start); it != source.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= end)
            break;
        if (! isChannelMessage (event))
            continue;
        if (held >= maxInDest)
        {
            ++refused;
            continue;
        }
        dest.addEvent (event.data, event.numBytes, event.samplePosition);
        ++held;
    }
    return refused;
}
