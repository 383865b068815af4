/*
 * Replaces each block's MIDI with an arpeggio of the keys being held. process first updates the
 * sorted note list, then places steps on the song-position grid worked out by updateHostGrid while
 * the host plays, or by counting samples from the first key while it is stopped. Both clocks end
 * in makeArpEvents, which switches off the remembered note and picks the next one. The note index,
 * the pass flag and the last note carry over between steps and blocks, so each step depends on the
 * one before it.
 */
#include "engine/midi/Module_arp_retrig.h"

#include "engine/midi/MidiBlock.h"
#include "engine/params/MusicalValues.h"

#include <cmath>

namespace
{
constexpr int maxMidiNote = 127;
constexpr juce::uint8 accentVelocity = 127;

/** Rounds a division down, also for negative positions (a host's pre-roll). */
juce::int64 floorDiv (juce::int64 a, juce::int64 b) noexcept
{
    // C++ division truncates towards zero, so a remainder with unlike signs needs one less: -100 /
    // 11026 gives 0, corrected to -1.
    const auto q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The % operator keeps the sign of its left side, hence the second round: -1 with a count of 4
// gives 3. The count must not be 0.
int wrapIndex (int i, int count) noexcept { return ((i % count) + count) % count; }

/** A step length in samples that a cast to an integer can hold. */
double safeSamples (double samples) noexcept
{
    // Casting NaN or infinity to an integer is undefined, and the floor of 1 keeps the grid's
    // divisor above zero.
    return std::isfinite (samples) ? juce::jlimit (1.0, 1.0e12, samples) : 1.0;
}

void addThreeByteEvent (juce::MidiBuffer& out, int status, int data1, int data2, int sampleOffset) noexcept
{
    const juce::uint8 bytes[] = { (juce::uint8) status, (juce::uint8) data1, (juce::uint8) data2 };
    out.addEvent (bytes, 3, sampleOffset);
}

void addAllNotesOff (juce::MidiBuffer& out, int channel, int sampleOffset) noexcept
{
    addThreeByteEvent (out, 0xB0 | (channel - 1), 123, 0, sampleOffset);
}

/** A fresh seed from the clock, mixed into the generator's own state: lock-free, and it draws
    nothing from any sequence another part of the instrument reads. */
void reseed (juce::Random& random) noexcept { random.setSeedRandomly(); }
}   // namespace

//==============================================================================
Module_arp_retrig::Module_arp_retrig()
{
    reseed (accentRandom);
    reseed (noteRandom);
    // One place for each note number is enough, as addHeldNote admits none twice.
    heldNotes.ensureStorageAllocated (maxMidiNote + 1);
    output.ensureSize ((size_t) MidiBlock::bytesFor (maxOutputEvents));
}

void Module_arp_retrig::prepare (double newSampleRate) noexcept
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;

    heldNotes.clearQuick();
    noteIndex = 0;
    sampleCounter = 0;
    stepCount = 0;
    running = hadNotes = alternatePass = wasPlaying = false;
    // -1 means that no note is waiting for its note-off.
    lastNote = -1;
    lastHostPosition = -1;
}

void Module_arp_retrig::updateHostGrid (double hostTempoBpm, double newSampleRate, double newDivision) noexcept
{
    const bool tempoUsable = std::isfinite (hostTempoBpm) && hostTempoBpm > 0.0;
    // gridMade lets the first call through, so a grid exists even when the host has given no
    // tempo.
    if (gridMade && ! tempoUsable && newDivision == division && newSampleRate == sampleRate)
        return;   // keep the grid of the last usable tempo
    gridMade = true;

    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    if (std::isfinite (newDivision) && newDivision > 0.0)
        division = newDivision;

    // the processor's tempo rule: junk gives 120 bpm, the rest is held to 1..999
    const double tempo = clampTempo ((float) juce::jlimit (-1.0e6, 1.0e6, tempoUsable ? hostTempoBpm : 0.0));
    // At 44100 Hz, division 1 and 120 bpm this is 44100 x 60 / 480 = 5512.5 samples, rounded up to
    // 5513; a swing of 0.5 gives a swingLength of 2757.
    const double v = sampleRate * division * 60.0 / (tempo * 4.0);
    const double swingAmount = std::isfinite (swing) ? juce::jlimit (-0.9, 0.9, swing) : 0.0;
    stepLength = (juce::int64) std::ceil (safeSamples (v));
    swingLength = (juce::int64) std::ceil (safeSamples (v) * swingAmount);
}

void Module_arp_retrig::addHeldNote (int noteNumber) noexcept
{
    // Kept in ascending order, because the modes walk the list by index to go up or down in pitch.
    if (noteNumber >= 0 && noteNumber <= maxMidiNote && ! heldNotes.contains (noteNumber))
        heldNotes.addUsingDefaultSort (noteNumber);
}

//==============================================================================
void Module_arp_retrig::process (const Transport& transport, const juce::AudioBuffer<float>& buffer,
                                 juce::MidiBuffer& midi) noexcept
{
    const int n = buffer.getNumSamples();
    output.clear();

    if (transport.isPlaying)
    {
        // A host that loops or is wound back restarts the pattern; a jump forward does not. The -1
        // stored while stopped prevents a false match on the next start.
        const bool jumpedBack = lastHostPosition >= 0 && transport.timeInSamples < lastHostPosition;
        if (! wasPlaying || jumpedBack)
        {
            noteIndex = 0;
            alternatePass = false;
            transpose = 0;
        }
        lastHostPosition = transport.timeInSamples;
    }
    else
    {
        lastHostPosition = -1;
    }
    wasPlaying = transport.isPlaying;

    bool resetRequested = false;
    for (const auto event : midi)
    {
        if (event.numBytes < 3)
            continue;
        const int status = event.data[0] & 0xF0;
        const int data1 = event.data[1];
        const int data2 = event.data[2];
        if (data1 > maxMidiNote)
            continue;

        // A note-on with velocity 0 counts as a note-off. The channel is masked away, so keys from
        // all channels share one list.
        if (status == 0x90 && data2 > 0)
            addHeldNote (data1);
        else if (status == 0x80 || status == 0x90)
            heldNotes.removeFirstMatchingValue (data1);
        else if (status == 0xB0 && (data1 == 123 || data1 == 120 || data1 == 121))
            resetRequested = true;
    }

    if (n > 0)
    {
        if (transport.isPlaying)
        {
            // Makes the free clock begin with a fresh step at the next stopped block that has keys
            // held, rather than resume an old count.
            running = false;
            runHostSyncedSteps (transport.timeInSamples, n);
        }
        else if (heldNotes.isEmpty())
        {
            running = false;
            sampleCounter = 0;
            stepCount = 0;
        }
        else if (! running)
        {
            // the pattern starts at the first sample of the block in which the first key arrives
            running = true;
            makeArpEvents (0, output);
            stepCount = 1;
            sampleCounter = n;
        }
        else
        {
            advanceClock (n, output);
        }
    }

    // hadNotes limits the note-offs to the block in which the last key goes up; without it every
    // idle block would send all sixteen again.
    if (resetRequested || (heldNotes.isEmpty() && hadNotes))
    {
        heldNotes.clearQuick();
        for (int channel = 1; channel <= 16; ++channel)
            addAllNotesOff (output, channel, 0);
        hadNotes = false;
        noteIndex = 0;
        alternatePass = false;
        transpose = 0;
    }
    else if (! heldNotes.isEmpty())
    {
        hadNotes = true;
    }

    // The caller gets the pattern and its input is dropped. Copied, not swapped: a swap would hand
    // our reserve to the caller and leave us the caller's buffer, which may have none.
    midi.clear();
    // A negative length takes all events from sample 0 on.
    midi.addEvents (output, 0, -1, 0);

    // Shown as 1..4; the extra + 4 covers negative counts from a pre-roll, so -1 gives 4.
    currentStep.exchange ((int) (((stepCount % 4) + 4) % 4) + 1);
}

void Module_arp_retrig::runHostSyncedSteps (juce::int64 position, int numSamples) noexcept
{
    // A grid anchored at host position 0: even steps every 2L samples, odd steps L + S after them.
    const juce::int64 L = juce::jmax<juce::int64> (1, stepLength);
    const juce::int64 S = swingLength;
    const juce::int64 G = 2 * L;
    const juce::int64 end = position + numSamples;
    const juce::int64 base = floorDiv (position, G) * G;

    auto inBlock = [&] (juce::int64 t) { return t >= position && t < end; };
    auto offsetOf = [&] (juce::int64 t) { return (int) juce::jlimit<juce::int64> (0, numSamples - 1, t - position); };

    const juce::int64 evenTime = inBlock (base) ? base : base + G;
    const bool hasEven = inBlock (evenTime);
    if (hasEven)
    {
        makeArpEvents (offsetOf (evenTime), output);
        // The step number comes from the song position, not a running tally, so it stays right
        // after a jump: cycle 3 gives step 6.
        stepCount = floorDiv (evenTime, G) * 2;
    }

    const juce::int64 oddTime = inBlock (base + L + S) ? base + L + S : base + G + L + S;
    const bool hasOdd = inBlock (oddTime);
    if (hasOdd)
    {
        makeArpEvents (offsetOf (oddTime), output);
        stepCount = floorDiv (hasEven ? evenTime : base, G) * 2 + 1;
    }
}

void Module_arp_retrig::advanceClock (int numSamples, juce::MidiBuffer& out) noexcept
{
    if (heldNotes.isEmpty())
    {
        stepCount = 0;
        sampleCounter = 0;
        return;
    }

    const double tempo = clampTempo (bpm);
    const double stepSamples = safeSamples (sampleRate * division * 60.0 / (tempo * 4.0));
    const double swingAmount = std::isfinite (swing) ? juce::jlimit (-0.9, 0.9, swing) : 0.0;
    const auto c = (juce::int64) std::ceil (stepSamples);
    const auto d = (juce::int64) std::ceil (stepSamples * swingAmount);
    // Long and short steps alternate, so each pair still lasts 2c, matching the host grid, where
    // only odd steps are shifted.
    const juce::int64 next = juce::jmax<juce::int64> (1, (stepCount % 2 != 0) ? c + d : c - d);

    if (sampleCounter + numSamples > next)
    {
        // sampleCounter holds the samples since the last step. With next 5513, a counter of 5120
        // and a block of 512, the step lands at offset 393 and 119 samples carry over. If the
        // tempo rose and the step is already overdue, the offset is held to 0.
        makeArpEvents ((int) juce::jlimit<juce::int64> (0, numSamples - 1, next - sampleCounter), out);
        ++stepCount;
        sampleCounter = sampleCounter + numSamples - next;
    }
    else
    {
        sampleCounter += numSamples;
    }
}

int Module_arp_retrig::nextVelocity() noexcept
{
    bool accented = true;
    switch (velocityPattern)
    {
        case 1: accented = noteIndex == 0; break;
        case 2: accented = noteIndex % 2 == 0; break;
        case 3: accented = noteIndex % 2 != 0; break;
        case 4:
            reseed (accentRandom);
            // nextInt needs a range above 0, which makeArpEvents ensures by returning early when
            // no key is held. Each step has a 1 in size chance of an accent.
            accented = accentRandom.nextInt (heldNotes.size()) == noteIndex;
            break;
        default: break;
    }
    return accented ? accentVelocity : juce::jmin ((int) accentVelocity, (int) lowVelocity);
}

void Module_arp_retrig::makeArpEvents (int sampleOffset, juce::MidiBuffer& out) noexcept
{
    // The note-off is added before the new note at the same offset, so a repeated pitch is struck
    // again instead of being cut off.
    if (lastNote >= 0)
    {
        addThreeByteEvent (out, 0x80, lastNote & 0x7F, 0, sampleOffset);
        lastNote = -1;
    }

    const int count = heldNotes.size();
    if (count == 0)
    {
        addAllNotesOff (out, 1, sampleOffset);
        return;
    }

    const int velocity = nextVelocity();   // reads the index before the step moves it
    transpose = alternatePass ? jump : 0;

    // Mode 1 always descends, mode 2 descends on alternate passes and mode 3 on the others.
    const bool descending = mode == 1 || (mode == 2 && alternatePass) || (mode == 3 && ! alternatePass);
    if (mode == 4)
    {
        reseed (noteRandom);
        noteIndex = noteRandom.nextInt (count);
        lastNote = heldNotes.getUnchecked (noteIndex) + transpose;
    }
    else if (descending)
    {
        // The index still counts up while the list is read downwards: with four keys, indices 2,
        // 3, 0, 1 read entries 3, 2, 1, 0. Wrapping also brings the index back in range after keys
        // were released.
        lastNote = heldNotes.getUnchecked (wrapIndex (count - noteIndex + 1, count)) + transpose;
        noteIndex = wrapIndex (noteIndex + 1, count);
    }
    else
    {
        noteIndex = wrapIndex (noteIndex + 1, count);
        lastNote = heldNotes.getUnchecked (noteIndex) + transpose;
    }

    if (mode == 5)
    {
        // the chord sounds untransposed; the next step switches off the one note it remembers
        for (const int note : heldNotes)
            addThreeByteEvent (out, 0x90, note, velocity, sampleOffset);
        if (lastNote > maxMidiNote || lastNote < 0)
            lastNote = -1;
        return;
    }

    // The flip takes effect at the next step. A single held key ends a pass every time, so in mode
    // 0 key 60 with a jump of 12 plays 60, 72, 60.
    if (noteIndex >= count - 1)
        alternatePass = ! alternatePass;

    if (lastNote >= 0 && lastNote <= maxMidiNote)
        addThreeByteEvent (out, 0x90, lastNote, velocity, sampleOffset);
    else
        lastNote = -1;   // transposed out of range: a silent step
}
