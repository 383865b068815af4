#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/*  The arpeggiator: turns the held notes into a stepped pattern and replaces each block's MIDI
    with its own events, so the synthesiser hears only the pattern.

    The grid runs free from the first key press (at the internal tempo `bpm`), or locked to the
    host's sample position while the host plays (at the grid set by updateHostGrid). Every odd
    step is moved by the swing. The current step (1..4) is published for the editor.

    Audio thread only, except getCurrentStep(), which any thread may call.
*/
class Module_arp_retrig
{
public:
    /** What the arpeggiator needs of the host's transport. */
    struct Transport
    {
        bool isPlaying = false;
        juce::int64 timeInSamples = 0;
    };

    Module_arp_retrig();

    /** Stores the sample rate and forgets every held note and the pattern position. */
    void prepare (double newSampleRate) noexcept;

    /** Sets the host-synced grid from the host's tempo, the sample rate and the step length in
        sixteenth notes. A tempo the host can't give (0, negative, NaN) keeps the grid as it is;
        when the grid has to be remade anyway it is made at 120 bpm. */
    void updateHostGrid (double hostTempoBpm, double newSampleRate, double newDivision) noexcept;

    /** Runs one block: reads the held notes from midi, then replaces midi's contents with the
        pattern's events (a copy: the reserve of the arpeggiator's own buffer stays its own). Only
        the buffer's length is used. Allocates nothing when midi has room for maxOutputEvents. */
    void process (const Transport& transport, const juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    /** Marks a note as held, as a key that was already down when the arpeggiator was switched on. */
    void addHeldNote (int noteNumber) noexcept;

    const auto& getHeldNotes() const noexcept { return heldNotes; }

    /** The step the pattern is on, 1..4. Any thread. */
    int getCurrentStep() const noexcept { return currentStep.load(); }

    double getDivision() const noexcept { return division; }
    double getSampleRate() const noexcept { return sampleRate; }
    juce::int64 getStepLength() const noexcept { return stepLength; }
    juce::int64 getSwingLength() const noexcept { return swingLength; }

    /** The most events one block's pattern makes: two steps (host-synced), each a note-off and a
        chord of every key, and an all-notes-off on each of the 16 channels. */
    static constexpr int maxOutputEvents = 2 * (1 + 128) + 16;

    //==============================================================================
    // Inputs the processor sets before each block.
    double rateMultiplier = 1.0;   // the "arpmult" value the division was derived from
    int mode = 0;   // 0 up, 1 down, 2 up&down, 3 down&up, 4 random, 5 chord
    int velocityPattern = 0;   // 0 all accented, 1 first step, 2 even steps, 3 odd steps, 4 random
    juce::uint8 lowVelocity = 34;
    int jump = 12;   // semitones added on alternate passes
    float bpm = 120.0f;   // tempo of the free-running clock
    double swing = 0.0;   // -0.9..0.9 of a step: how late every second step comes

private:
    void advanceClock (int numSamples, juce::MidiBuffer& out) noexcept;
    void makeArpEvents (int sampleOffset, juce::MidiBuffer& out) noexcept;
    void runHostSyncedSteps (juce::int64 position, int numSamples) noexcept;
    int nextVelocity() noexcept;

    double division = 1.0;   // step length in sixteenth notes
    double sampleRate = 44100.0;
    std::atomic<int> currentStep { 0 };
    bool running = false;

    // Seeded from the clock, and again at each random draw.
    juce::Random accentRandom, noteRandom;
    // Ascending, no duplicates. The minimum size is above what reserving room for every key
    // allocates (JUCE adds a margin), so removals never shrink (reallocate) the storage.
    juce::Array<int, juce::DummyCriticalSection, 2 * 128> heldNotes;
    juce::MidiBuffer output;

    int noteIndex = 0;
    int lastNote = -1;   // the note to switch off at the next step
    juce::int64 sampleCounter = 0;   // samples since the last free-running step
    bool alternatePass = false;
    juce::int64 stepCount = 0;
    int transpose = 0;
    bool wasPlaying = false;
    juce::int64 lastHostPosition = -1;
    bool hadNotes = false;
    juce::int64 stepLength = 1, swingLength = 0;   // host-synced grid, in samples
    bool gridMade = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Module_arp_retrig)
};
