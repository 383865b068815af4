#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ginNot
{
/** The voice base the synthesiser works with: JUCE's MPE voice plus what our allocation rules need.

    The synthesiser moves a sounding voice to a new note (mono legato, poly retrigger) without starting
    it afresh, and marks a voice it steals so that the voice fades out quickly and stops counting
    against the polyphony limit. Audio thread only. */
class SynthesiserVoice : public juce::MPESynthesiserVoice
{
public:
    /** The voice now plays its (already replaced) note record without a fresh start. */
    virtual void noteChangedLegato() = 0;

    /** True from the moment the synthesiser steals this voice until the voice has faded out. */
    bool stolen = false;

    /** Replaces the note record without telling the voice; the synthesiser's move and release steps. */
    void setPlayingNote (juce::MPENote note) noexcept { currentlyPlayingNote = note; }
};
}   // namespace ginNot
