#pragma once

#include "engine/dsp/Rand15.h"
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

/*  Playing a sound of the bank through the whole processor, as a host would: the processor made in
    the data folder of the current home, the preset chosen by name through its preset manager, then
    notes in blocks. The same take renders the same samples every time (but for the arpeggiator's
    random notes and accents, drawn from the clock): each processor's random generator (random LFO
    shapes, the chorus) starts from one seed, and prepareToPlay puts the amp's cabinet response in
    place before the first block. Used by the bank's tool and its tests.
*/
namespace bankrender
{
struct Note
{
    int number;
    double onSeconds, offSeconds;
};

struct Take
{
    std::vector<Note> notes;
    int velocity = 100;
    std::optional<bool> hq;   // "oversmpld" in place of the preset's own; none keeps the preset's
    double seconds = 1.0;   // the whole take
    double sampleRate = 48000.0;
    int blockSize = 512;
};

/** Notes struck together at the start and released together after holdSeconds. */
inline Take chord (const std::vector<int>& numbers, int velocity, double holdSeconds, double seconds)
{
    Take take;
    for (int n : numbers)
        take.notes.push_back ({ n, 0.0, holdSeconds });
    take.velocity = velocity;
    take.seconds = seconds;
    return take;
}

struct Audio
{
    std::vector<float> left, right;
    juce::String presetName;   // the preset the processor had loaded; "[init]" when none was found
};

/** Sets a parameter in its own units, as a host's automation would. */
inline void setPlain (DrelinAudioProcessor& p, const juce::String& id, float plainValue)
{
    if (auto* param = p.apvts.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

/** Renders a take on a processor that holds the sound already. */
inline Audio play (DrelinAudioProcessor& p, const Take& take)
{
    if (take.hq)
        setPlain (p, "oversmpld", *take.hq ? 1.0f : 0.0f);
    p.prepareToPlay (take.sampleRate, take.blockSize);

    Audio audio;
    audio.presetName = p.presetManager.getCurrentPresetName();
    const auto at = [&take] (double seconds) { return (juce::int64) std::llround (seconds * take.sampleRate); };
    const auto total = at (take.seconds);
    juce::AudioBuffer<float> buffer (2, take.blockSize);
    juce::MidiBuffer midi;
    for (juce::int64 done = 0; done < total; done += take.blockSize)
    {
        const int n = (int) std::min<juce::int64> (take.blockSize, total - done);
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        for (const auto& note : take.notes)
            for (auto [seconds, on] : { std::pair { note.onSeconds, true }, std::pair { note.offSeconds, false } })
                if (const auto t = at (seconds); t >= done && t < done + n)
                    midi.addEvent (on ? juce::MidiMessage::noteOn (1, note.number, (juce::uint8) take.velocity)
                                      : juce::MidiMessage::noteOff (1, note.number),
                                   (int) (t - done));
        p.processBlock (buffer, midi);
        audio.left.insert (audio.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        audio.right.insert (audio.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    return audio;
}

/** Renders a take of the preset named presetName, on a processor made for it in the current home. */
inline Audio render (const juce::String& presetName, const Take& take)
{
    Rand15::processWide().reseed (1);
    DrelinAudioProcessor p;
    p.presetManager.selectPresetByName (presetName);
    Rand15::processWide().reseed (1);
    return play (p, take);
}
}
