#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  One block's MIDI on the audio thread, in buffers sized once for the most events a block may
    bring. An event past that is refused rather than let the buffer grow (which would allocate).

    Only channel messages (status 0x80..0xEF: notes, controllers, program changes, pressure,
    pitch wheel) are kept: SysEx and system messages play no part in the engine, and a JUCE
    MidiMessage made from a SysEx of more than 8 bytes allocates.
*/
namespace MidiBlock
{
/** The most channel messages one block's buffer holds. A MIDI cable carries about 1000 a second. */
constexpr int maxEvents = 4096;

/** Bytes to reserve in a juce::MidiBuffer for n channel messages: three bytes each and JUCE's
    per-event header (a position and a size), with room to spare. */
constexpr int bytesFor (int n) noexcept { return n * 16; }

/** True for a channel message with its data bytes. */
inline bool isChannelMessage (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 1 && event.numBytes <= 3 && event.data[0] >= 0x80 && event.data[0] < 0xf0;
}

/** Appends to dest the channel messages of source at sample positions start .. end - 1, at their
    positions, until dest holds maxInDest events. Returns how many were refused for want of room.
    Never allocates when dest has bytesFor (maxInDest) reserved. */
int copyChannelMessages (const juce::MidiBuffer& source, juce::MidiBuffer& dest, int start, int end,
                         int maxInDest) noexcept;
}
