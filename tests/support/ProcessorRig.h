#pragma once

#include "plugin/PluginProcessor.h"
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

/** What the rigs share: a prepared processor, MIDI events queued at times in seconds, and rendering
    in blocks of at most blockSize with each block's events at their sample offsets. */
struct RigBase
{
    RigBase (double fs, int block) : sampleRate (fs), blockSize (block) { processor.prepareToPlay (fs, block); }

    void set (int row, float plainValue) { setPlain (processor, row, plainValue); }

    void event (double seconds, const juce::MidiMessage& m) { events.push_back ({ samplesAt (seconds), m }); }

    juce::int64 samplesAt (double seconds) const { return (juce::int64) std::llround (seconds * sampleRate); }

    /** One block of n samples: midi gets the queued events that fall in it, buffer is sized to n, then
        process (buffer, midi, n) renders it. */
    template <typename Process>
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n, Process&& process)
    {
        midi.clear();
        for (const auto& e : events)
            if (e.position >= position && e.position < position + n)
                midi.addEvent (e.message, (int) (e.position - position));
        buffer.setSize (2, n, false, false, true);
        process (buffer, midi, n);
        position += n;
    }

    /** Renders the next `seconds` block by block; returns channel 0, and appends channel 1 to right when given. */
    template <typename Process>
    std::vector<float> renderInBlocks (double seconds, std::vector<float>* right, Process&& process)
    {
        const auto total = samplesAt (seconds);
        std::vector<float> left;
        left.reserve ((size_t) total);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (juce::int64 done = 0; done < total;)
        {
            const int n = (int) std::min<juce::int64> (blockSize, total - done);
            renderBlock (buffer, midi, n, process);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            if (right != nullptr)
                right->insert (right->end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
            done += n;
        }
        return left;
    }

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

/** The whole processor driven as a host drives it: processBlock in blocks, MIDI at sample positions. */
struct ProcessorRig : RigBase
{
    explicit ProcessorRig (double fs = 48000.0, int block = 512) : RigBase (fs, block) {}

    void noteOn (double seconds, int note, float velocity = 0.8f)
    {
        event (seconds, juce::MidiMessage::noteOn (1, note, velocity));
    }
    void noteOff (double seconds, int note) { event (seconds, juce::MidiMessage::noteOff (1, note)); }

    /** Renders the next `seconds`; returns the left channel, and appends the right one to right when given. */
    std::vector<float> render (double seconds, std::vector<float>* right = nullptr, bool bypassed = false)
    {
        return renderInBlocks (seconds, right,
                               [this, bypassed] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int) {
                                   processBlock (buffer, midi, bypassed);
                               });
    }

    void renderOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n, bool bypassed = false)
    {
        renderBlock (buffer, midi, n, [this, bypassed] (juce::AudioBuffer<float>& b, juce::MidiBuffer& m, int) {
            processBlock (b, m, bypassed);
        });
    }

    bool lastMidiWasEmpty = true;

private:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
    {
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        lastMidiWasEmpty = midi.isEmpty();
    }
};
}
