#pragma once

#include "support/ProcessorRig.h"

#include <vector>

namespace test
{
/** A processor whose synthesiser is played directly: per block the processor pushes its parameter
    values into the voices, then the synthesiser renders the block's MIDI. The master chain stays out of
    the way, so what is measured is the voices' own output (channel 0). */
struct SynthRig : RigBase
{
    explicit SynthRig (double fs = 48000.0, int block = 512) : RigBase (fs, block) {}

    /** Polyphony as the processor applies it (1 gives mono play with glide). */
    void setVoiceCount (int count)
    {
        set (ParameterRow::numvoices, (float) count);
        processor.applyVoiceCount (count);
    }

    void noteOn (double seconds, int note, float velocity = 1.0f, int channel = 1)
    {
        event (seconds, juce::MidiMessage::noteOn (channel, note, velocity));
    }
    void noteOff (double seconds, int note, int channel = 1)
    {
        event (seconds, juce::MidiMessage::noteOff (channel, note));
    }

    /** Renders the next `seconds` with the events queued so far, in blocks; returns channel 0. */
    std::vector<float> render (double seconds)
    {
        return renderInBlocks (
            seconds, nullptr, [this] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n) {
                buffer.clear();
                processor.pushVoiceParameters (0.5);
                processor.setVoiceLfoRates (0.5);
                processor.synth.retrigger = processor.getParameterValue (ParameterRow::monoretrig1) > 0.0f;
                processor.synth.renderNextBlock (buffer, midi, n);
            });
    }

    int activeVoices() const { return processor.synth.countActiveVoices(); }

    int soundingVoices() const
    {
        int count = 0;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            if (processor.synth.getVoice (i)->isActive())
                ++count;
        return count;
    }

    /** Initial note of every sounding voice, in voice-list order. */
    std::vector<int> soundingNotes() const
    {
        std::vector<int> notes;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            if (auto* v = processor.synth.getVoice (i); v->isActive())
                notes.push_back (v->getCurrentlyPlayingNote().initialNote);
        return notes;
    }
};
}
