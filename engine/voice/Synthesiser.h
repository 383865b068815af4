#pragma once

#include "engine/midi/MidiBlock.h"
#include "engine/voice/SynthesiserVoice.h"
#include "engine/voice/VoiceLanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

class SynthVoiceMPE;

namespace ginNot
{
/** The instrument's voice allocator: JUCE's MPE synthesiser in legacy mode (all 16 channels, one note
    record per key) with our own rules.

    - Poly: a free voice takes the note; once the sounding, unstolen voices reach maxVoices, one of them
      is stolen (5 ms fade) by findVoiceToSteal's order of preference. A note that finds no free voice is
      dropped.
    - Retrigger: a repeated key moves the voice already playing it instead of taking a second voice.
    - Mono: only the first voice sounds; held keys form a stack, and releasing the newest key returns the
      voice to the newest key still held.
    - Controllers 120 and 123 release every voice.

    Per-note expression is ignored; pitch bend reaches the voices through the processor. Everything runs
    on the audio thread inside renderNextBlock, under the base's voice lock. The sounding voices render
    together, several at once in SIMD lanes (SynthVoiceMPE::renderInLanes), in voice order. */
class Synthesiser : public juce::MPESynthesiser
{
public:
    Synthesiser();
    ~Synthesiser() override;

    /** Adds a voice (the synthesiser owns it). Only our voices may be added. Message thread. */
    void addVoice (SynthesiserVoice* newVoice);

    /** The voice at index, or null. Takes the voice lock briefly. */
    SynthesiserVoice* getSynthVoice (int index) const { return static_cast<SynthesiserVoice*> (getVoice (index)); }

    void handleMidiEvent (const juce::MidiMessage& message) override;
    void turnOffAllVoices (bool allowTailOff) override;

    /** As JUCE's, but the voices are stopped before the voice lock is taken: the note handler's lock
        must never be taken while the voice lock is held, since a note-on takes them the other way round. */
    void setCurrentPlaybackSampleRate (double newRate) override;

    /** Voices that are sounding and not stolen: what the polyphony limit counts. */
    int countActiveVoices() const noexcept;

    /** Renders the channel messages of midi at positions 0 .. numSamples - 1 (the first
        MidiBlock::maxEvents of them; any more are dropped) and every sounding voice into buffer.
        Never allocates. */
    void renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples);

    /** Written by the processor: "monoretrig1" every block, mono and maxVoices with a new voice count. */
    bool mono = false;
    bool retrigger = false;
    int maxVoices = 32;

protected:
    void renderNextSubBlock (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::MPESynthesiser::renderNextSubBlock;
    void noteAdded (juce::MPENote newNote) override;
    void noteReleased (juce::MPENote finishedNote) override;
    juce::MPESynthesiserVoice* findVoiceToSteal (juce::MPENote noteToStealVoiceFor) const override;

private:
    SynthesiserVoice* voiceAt (int index) const noexcept
    {
        return static_cast<SynthesiserVoice*> (voices.getUnchecked (index));
    }
    void moveVoice (SynthesiserVoice* voice, juce::MPENote note);
    void releaseMonoNote (juce::MPENote finishedNote);

    static constexpr int heldNoteCapacity = 128;

    juce::MidiBuffer blockMidi;   // MidiBlock::bytesFor (MidiBlock::maxEvents) reserved
    // mono held-note stack, oldest first. Its minimum size is above what reserving the capacity
    // allocates (JUCE adds a margin), so removing a key never shrinks (reallocates) the storage.
    juce::Array<juce::MPENote, juce::DummyCriticalSection, 2 * heldNoteCapacity> heldNotes;
    mutable juce::Array<juce::MPESynthesiserVoice*> stealCandidates;   // scratch of findVoiceToSteal
    std::unique_ptr<voiceLanes::Group> lanes;   // the lanes of the group of voices rendering
    // Each added voice and, when it renders in lanes, the same voice as a lane voice (else null): the
    // render asks once, in addVoice, rather than casting every voice in every sub-block.
    juce::Array<std::pair<const juce::MPESynthesiserVoice*, SynthVoiceMPE*>> laneVoices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Synthesiser)
};
}   // namespace ginNot
