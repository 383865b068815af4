// Fuzz target: a stream of arbitrary MIDI messages through a few blocks of the processor, with some
// controllers bound to parameters that change the engine's shape (voices, arpeggiator, effects).
// No input may crash it; every block's output is finite and inside ±0.99 and every parameter
// stays inside its range.
//
// Input: one byte choosing the block size, then events. An event is a position byte (0xff ends
// the block; any other value, modulo the block size, is the sample position) and one message:
// its status byte and as many bytes as that status needs (up to 32 for system exclusive).
#include "fuzz/support/FuzzSupport.h"

namespace
{
constexpr int maxBlockSize = 512;
constexpr int blockSizes[] = { 1, 17, 64, 256, 480, 512 };
constexpr int maxBlocks = 16;
constexpr int tailBlocks = 2;

struct FuzzTarget
{
    FuzzTarget()
    {
        // Controllers 20.. move parameters that reshape the engine, not just one voice's sound.
        int cc = 20;
        for (const char* id : { "numvoices", "arpon", "arpmode", "oversmpld", "lfowave", "fxon", "ampli", "eqon",
                                "pbrange", "monoretrig1", "gliderate", "masterpitch", "oscchoice" })
            processor.midiCCLearnManager.bind (processor.apvts.getParameter (id), cc++);
        processor.getStateInformation (initialState);
        processor.prepareToPlay (48000.0, maxBlockSize);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DrelinAudioProcessor processor;
    juce::MemoryBlock initialState;
};

int messageLength (const uint8_t* data, size_t available)
{
    if (data[0] == 0xf0)
    {
        size_t n = 1;
        while (n < available && n < 32 && data[n] != 0xf7)
            ++n;
        return (int) juce::jmin (available, n + 1);
    }
    return juce::jmin ((int) available, juce::MidiMessage::getMessageLengthFromFirstByte (data[0]));
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    if (size == 0)
        return 0;
    auto& p = target.processor;

    // Every input starts from the same parameters with no note held, as after a host's reset.
    // (Not through prepareToPlay: that decodes and resamples the amp's impulse response again,
    // which is slow.) Effect tails carry over, as in a host.
    p.setStateInformation (target.initialState.getData(), (int) target.initialState.getSize());
    p.synth.turnOffAllVoices (false);
    p.keyboardState.reset();

    const int blockSize = blockSizes[data[0] % std::size (blockSizes)];
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto render = [&] {
        p.processBlock (buffer, midi);
        fuzz::checkOutput (buffer, blockSize);
        fuzz::checkParameters (p);
        midi.clear();
    };

    int blocks = 0;
    for (size_t i = 1; i < size && blocks < maxBlocks;)
    {
        const uint8_t position = data[i++];
        if (position == 0xff || i >= size)
        {
            render();
            ++blocks;
            continue;
        }
        const int length = messageLength (data + i, size - i);
        midi.addEvent (data + i, length, position % blockSize);
        i += (size_t) length;
    }
    for (int b = 0; b < tailBlocks; ++b)
        render();
    return 0;
}
