#pragma once

#include "engine/PluginProcessor.h"
#include "support/ProcessorFixture.h"

#include <vector>

namespace test
{
/** A processor whose synthesiser is played directly: per block the processor pushes its parameter
    values into the voices, then the synthesiser renders the block's MIDI. The master chain stays out of
    the way, so what is measured is the voices' own output (channel 0). */
struct SynthRig
{
    explicit SynthRig (double fs = 48000.0, int block = 512) : sampleRate (fs), blockSize (block)
    {
        processor.prepareToPlay (fs, block);
    }

    void set (int row, float plainValue) { setPlain (processor, row, plainValue); }

    /** Polyphony as the processor applies it (1 gives mono play with glide). */
    void setVoiceCount (int count)
    {
        set (ParameterRow::numvoices, (float) count);
        processor.applyVoiceCount (count);
    }

    void noteOn (double seconds, int note, float velocity = 1.0f, int channel = 1)
    {
        events.push_back ({ samplesAt (seconds), juce::MidiMessage::noteOn (channel, note, velocity) });
    }
    void noteOff (double seconds, int note, int channel = 1)
    {
        events.push_back ({ samplesAt (seconds), juce::MidiMessage::noteOff (channel, note) });
    }
    void event (double seconds, const juce::MidiMessage& m) { events.push_back ({ samplesAt (seconds), m }); }

    /** Renders the next `seconds` with the events queued so far, in blocks; returns channel 0. */
    std::vector<float> render (double seconds)
    {
        const auto total = samplesAt (seconds);
        std::vector<float> out;
        out.reserve ((size_t) total);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (juce::int64 done = 0; done < total;)
        {
            const int n = (int) std::min<juce::int64> (blockSize, total - done);
            midi.clear();
            for (const auto& e : events)
                if (e.position >= position && e.position < position + n)
                    midi.addEvent (e.message, (int) (e.position - position));

            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            processor.pushVoiceParameters (0.5);
            processor.setVoiceLfoRates (0.5);
            processor.synth.retrigger = processor.getParameterValue (ParameterRow::monoretrig1) > 0.0f;
            processor.synth.renderNextBlock (buffer, midi, n);

            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            position += n;
            done += n;
        }
        return out;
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

    juce::int64 samplesAt (double seconds) const { return (juce::int64) std::llround (seconds * sampleRate); }

    struct Event
    {
        juce::int64 position;
        juce::MidiMessage message;
    };

    DrelinAudioProcessor processor;
    double sampleRate;
    int blockSize;
    juce::int64 position = 0;
    std::vector<Event> events;
};

/** The part of a signal between two times. */
inline std::vector<float> slice (const std::vector<float>& s, double fs, double from, double to)
{
    const auto a = (size_t) std::clamp<double> (from * fs, 0.0, (double) s.size());
    const auto b = (size_t) std::clamp<double> (to * fs, (double) a, (double) s.size());
    return { s.begin() + (long) a, s.begin() + (long) b };
}

inline double rms (const std::vector<float>& s)
{
    double sum = 0.0;
    for (float v : s)
        sum += (double) v * v;
    return s.empty() ? 0.0 : std::sqrt (sum / (double) s.size());
}
}
