#pragma once

#include "engine/PluginProcessor.h"
#include "support/ProcessorFixture.h"

#include <cmath>
#include <optional>
#include <vector>

namespace test
{
/** A play head whose position the test sets; an empty position means the host gave none. */
struct FakePlayHead : juce::AudioPlayHead
{
    std::optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! position)
            return {};
        return *position;
    }
};

/** The whole processor driven as a host drives it: processBlock in blocks, MIDI at sample positions. */
struct ProcessorRig
{
    explicit ProcessorRig (double fs = 48000.0, int block = 512) : sampleRate (fs), blockSize (block)
    {
        processor.prepareToPlay (fs, block);
    }

    void set (int row, float plainValue) { setPlain (processor, row, plainValue); }

    void event (double seconds, const juce::MidiMessage& m) { events.push_back ({ samplesAt (seconds), m }); }
    void noteOn (double seconds, int note, float velocity = 0.8f) { event (seconds, juce::MidiMessage::noteOn (1, note, velocity)); }
    void noteOff (double seconds, int note) { event (seconds, juce::MidiMessage::noteOff (1, note)); }

    /** Renders the next `seconds`; returns both channels interleaved as two vectors. */
    std::vector<float> render (double seconds, std::vector<float>* right = nullptr, bool bypassed = false)
    {
        const auto total = samplesAt (seconds);
        std::vector<float> left;
        left.reserve ((size_t) total);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (juce::int64 done = 0; done < total;)
        {
            const int n = (int) std::min<juce::int64> (blockSize, total - done);
            renderOneBlock (buffer, midi, n, bypassed);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            if (right != nullptr)
                right->insert (right->end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
            done += n;
        }
        return left;
    }

    void renderOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n, bool bypassed = false)
    {
        midi.clear();
        for (const auto& e : events)
            if (e.position >= position && e.position < position + n)
                midi.addEvent (e.message, (int) (e.position - position));
        buffer.setSize (2, n, false, false, true);
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        lastMidiWasEmpty = midi.isEmpty();
        position += n;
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
    bool lastMidiWasEmpty = true;
};

inline float peak (const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    float m = 0.0f;
    for (size_t i = from; i < std::min (to, s.size()); ++i)
        m = std::max (m, std::isfinite (s[i]) ? std::abs (s[i]) : INFINITY);
    return m;
}

inline bool allFinite (const std::vector<float>& s)
{
    for (float v : s)
        if (! std::isfinite (v))
            return false;
    return true;
}
}
