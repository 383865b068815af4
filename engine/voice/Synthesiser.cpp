/*
 * Plays incoming channel MIDI on a fixed pool of voices. renderNextBlock first copies the channel
 * messages into blockMidi; the JUCE base then splits the block at the events and calls noteAdded,
 * noteReleased and renderNextSubBlock in time order. The first two decide which voice starts,
 * moves, stops or is stolen, and the third sums every active voice into the buffer. The callbacks
 * share the voices array, the mono key stack and the stolen flags under voicesLock. laneVoices
 * runs parallel to voices by index, so a voice has to enter through addVoice to fill both.
 */
#include "engine/voice/Synthesiser.h"

#include "engine/voice/SynthVoiceMPE.h"

namespace ginNot
{
namespace
{
    bool isReleased (const juce::MPESynthesiserVoice& voice) noexcept { return voice.isPlayingButReleased(); }

    // A note held only by the sustain pedal gives false here, so findVoiceToSteal gives it up
    // before a note whose key is still down.
    bool hasKeyDown (const juce::MPENote& note) noexcept
    {
        return note.keyState == juce::MPENote::keyDown || note.keyState == juce::MPENote::keyDownAndSustained;
    }
}   // namespace

Synthesiser::Synthesiser()
{
    // The range's end is exclusive, so 1 to 17 covers channels 1 to 16; 2 is the pitch bend range
    // in semitones.
    enableLegacyMode (2, juce::Range<int> (1, 17));
    setPitchbendTrackingMode (juce::MPEInstrument::allNotesOnChannel);
    setVoiceStealingEnabled (false);   // we steal by our own rule, in noteAdded

    // The three reservations here are made up front so that a block or a note-on finds its storage
    // ready and need not allocate.
    blockMidi.ensureSize ((size_t) MidiBlock::bytesFor (MidiBlock::maxEvents));
    heldNotes.ensureStorageAllocated (heldNoteCapacity);
    stealCandidates.ensureStorageAllocated (heldNoteCapacity);
    lanes = std::make_unique<voiceLanes::Group>();
    voiceLanes::targetName();   // the instruction set is picked here, not in the first block
}

Synthesiser::~Synthesiser()
{
    stealCandidates.clear();
    heldNotes.clear();
    blockMidi.clear();
}

void Synthesiser::addVoice (SynthesiserVoice* newVoice)
{
    const juce::ScopedLock sl (voicesLock);
    juce::MPESynthesiser::addVoice (newVoice);
    laneVoices.add ({ newVoice, dynamic_cast<SynthVoiceMPE*> (newVoice) });
}

//==============================================================================
void Synthesiser::moveVoice (SynthesiserVoice* voice, juce::MPENote note)
{
    // The record has to be replaced first, because noteChangedLegato works from the note the voice
    // already holds.
    voice->setPlayingNote (note);
    voice->noteChangedLegato();
}

int Synthesiser::countActiveVoices() const noexcept
{
    int count = 0;
    for (int i = 0; i < voices.size(); ++i)
        if (voiceAt (i)->isActive() && ! voiceAt (i)->stolen)
            ++count;
    return count;
}

void Synthesiser::noteAdded (juce::MPENote newNote)
{
    const juce::ScopedLock sl (voicesLock);

    if (mono)
    {
        // Mono mode plays voice 0 only, so without any voice there is nothing to track and the key
        // is not stacked.
        if (voices.isEmpty())
            return;

        // Never grow the stack on the audio thread: past its capacity the oldest key is forgotten.
        if (heldNotes.size() >= heldNoteCapacity)
            heldNotes.remove (0);
        heldNotes.add (newNote);

        auto* monoVoice = voiceAt (0);
        if (monoVoice->isActive())
            moveVoice (monoVoice, newNote);
        else
            startVoice (monoVoice, newNote);
        return;
    }

    if (retrigger)
    {
        // The match is by the key's initial note alone. A voice in its release tail still counts
        // as active and is moved too, but a stolen one is passed over, since it is fading out.
        for (int i = 0; i < voices.size(); ++i)
        {
            auto* voice = voiceAt (i);
            if (voice->isActive() && ! voice->stolen
                && voice->getCurrentlyPlayingNote().initialNote == newNote.initialNote)
            {
                moveVoice (voice, newNote);
                return;
            }
        }
    }

    // The free voice is looked up before anything is stolen: a victim keeps sounding through its
    // fade, so it can't take the new note itself. With maxVoices at 4 and four voices sounding,
    // the new note needs a fifth voice, and stealing one brings the count back to 4.
    auto* freeVoice = findFreeVoice (newNote, false);

    if (countActiveVoices() >= maxVoices)
    {
        if (auto* victim = static_cast<SynthesiserVoice*> (findVoiceToSteal (newNote)))
        {
            // The flag is set before noteStopped, so the voice already sees it there and
            // countActiveVoices leaves it out at once.
            victim->stolen = true;
            victim->noteStopped (true);
        }
    }

    if (freeVoice != nullptr)
        startVoice (freeVoice, newNote);
}

// Only the release of the newest key changes what sounds. With C, E and G pressed in that order,
// releasing E just drops it from the stack, while releasing G moves the voice back to E. A key not
// on the stack is ignored.
void Synthesiser::releaseMonoNote (juce::MPENote finishedNote)
{
    int index = -1;
    for (int i = 0; i < heldNotes.size(); ++i)
    {
        if (heldNotes.getReference (i).noteID == finishedNote.noteID)
        {
            index = i;
            break;
        }
    }
    if (index < 0 || voices.isEmpty())
        return;

    // Taken before the removal, which shifts the indices and the size that it compares.
    const bool wasNewest = index == heldNotes.size() - 1;
    heldNotes.remove (index);

    auto* monoVoice = voiceAt (0);
    if (heldNotes.isEmpty())
    {
        if (monoVoice->isActive())
            stopVoice (monoVoice, finishedNote, true);
    }
    else if (wasNewest)
    {
        const auto previous = heldNotes.getLast();
        if (monoVoice->isActive())
            moveVoice (monoVoice, previous);
        else
            startVoice (monoVoice, previous);
    }
}

void Synthesiser::noteReleased (juce::MPENote finishedNote)
{
    const juce::ScopedLock sl (voicesLock);

    if (mono)
        releaseMonoNote (finishedNote);

    // When mono mode has just moved its voice to an older key, that voice carries the older key's
    // noteID and so is not matched here.
    for (int i = 0; i < voices.size(); ++i)
    {
        auto* voice = voiceAt (i);
        if (voice->isActive() && voice->getCurrentlyPlayingNote().noteID == finishedNote.noteID)
            stopVoice (voice, finishedNote, true);
    }
}

// Tries in turn a voice on the same key, the oldest released one, the oldest held by the pedal
// only, then the oldest of the rest. The lowest and highest unreleased notes are kept out of all
// but the first and the last resort. Returns null when no active, unstolen voice exists.
juce::MPESynthesiserVoice* Synthesiser::findVoiceToSteal (juce::MPENote note) const
{
    stealCandidates.clearQuick();
    juce::MPESynthesiserVoice* low = nullptr;
    juce::MPESynthesiserVoice* top = nullptr;

    for (int i = 0; i < voices.size(); ++i)
    {
        auto* voice = voiceAt (i);
        if (! voice->isActive() || voice->stolen)
            continue;

        // insertion keeps the list sorted by note-on stamp, oldest first, without allocating
        int at = stealCandidates.size();
        while (at > 0 && stealCandidates.getUnchecked (at - 1)->noteOnTime > voice->noteOnTime)
            --at;
        stealCandidates.insert (at, voice);

        if (! isReleased (*voice))
        {
            const int number = voice->getCurrentlyPlayingNote().initialNote;
            if (low == nullptr || number < low->getCurrentlyPlayingNote().initialNote)
                low = voice;
            if (top == nullptr || number > top->getCurrentlyPlayingNote().initialNote)
                top = voice;
        }
    }

    // With a single unreleased note, low and top are the same voice; clearing top lets the last
    // line fall back to low.
    if (top == low)
        top = nullptr;

    if (note.isValid())
        for (auto* voice : stealCandidates)
            if (voice->getCurrentlyPlayingNote().initialNote == note.initialNote)
                return voice;

    const auto unprotected = [&] (const juce::MPESynthesiserVoice* v) { return v != low && v != top; };

    for (auto* voice : stealCandidates)
        if (unprotected (voice) && isReleased (*voice))
            return voice;

    for (auto* voice : stealCandidates)
        if (unprotected (voice) && ! hasKeyDown (voice->getCurrentlyPlayingNote()))
            return voice;

    for (auto* voice : stealCandidates)
        if (unprotected (voice))
            return voice;

    // Reached when only the protected notes are left, for example two held keys: the upper one
    // goes and the bass stays.
    return top != nullptr ? top : low;
}

//==============================================================================
void Synthesiser::handleMidiEvent (const juce::MidiMessage& message)
{
    juce::MPESynthesiser::handleMidiEvent (message);

    if (message.isController() && (message.getControllerNumber() == 123 || message.getControllerNumber() == 120))
        turnOffAllVoices (true);
}

void Synthesiser::turnOffAllVoices (bool allowTailOff)
{
    {
        const juce::ScopedLock sl (voicesLock);
        for (int i = 0; i < voices.size(); ++i)
        {
            auto* voice = voiceAt (i);
            auto note = voice->getCurrentlyPlayingNote();
            note.noteOffVelocity = juce::MPEValue::from7BitInt (64);
            note.keyState = juce::MPENote::off;
            voice->setPlayingNote (note);
            voice->noteStopped (allowTailOff);
        }

        // Emptied before the note handler releases its notes: with keys still on the stack, each
        // release would move the mono voice back to an older key and restart it.
        heldNotes.clearQuick();
    }

    // Runs after the voice lock is released, because the releases call back into noteReleased,
    // which takes that lock itself.
    instrument.releaseAllNotes();
}

void Synthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    juce::MPESynthesiserBase::setCurrentPlaybackSampleRate (newRate);
    turnOffAllVoices (false);

    const juce::ScopedLock sl (voicesLock);
    for (int i = 0; i < voices.size(); ++i)
        voices.getUnchecked (i)->setCurrentSampleRate (newRate);
}

void Synthesiser::renderNextSubBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const juce::ScopedLock sl (voicesLock);

    // Runs of sounding voices render together; any other kind of voice alone, in its place.
    constexpr int batchSize = 64;
    SynthVoiceMPE* batch[batchSize];
    int batched = 0;
    // An empty batch can be flushed too, as after the 64th voice of exactly 64. With 70 lane
    // voices the calls take 64 and then 6.
    const auto flush = [&] {
        SynthVoiceMPE::renderInLanes (batch, batched, buffer, startSample, numSamples, *lanes);
        batched = 0;
    };
    for (int i = 0; i < voices.size(); ++i)
    {
        auto* voice = voices.getUnchecked (i);
        if (! voice->isActive())
            continue;
        // The pointer check guards the parallel index: where voices and laneVoices no longer line
        // up, the cast is made here instead.
        const bool known = i < laneVoices.size() && laneVoices.getReference (i).first == voice;
        if (auto* laneVoice = known ? laneVoices.getReference (i).second : dynamic_cast<SynthVoiceMPE*> (voice))
        {
            batch[batched++] = laneVoice;
            if (batched == batchSize)
                flush();
            continue;
        }
        // The waiting lane voices go first, so the voices are added to the buffer in their array
        // order.
        flush();
        voice->renderNextBlock (buffer, startSample, numSamples);
    }
    flush();
}

void Synthesiser::renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples)
{
    // Channel messages only: the base makes a MidiMessage of every event, which allocates for a
    // long SysEx, and no SysEx or system message means anything to the note handler.
    blockMidi.clear();
    MidiBlock::copyChannelMessages (midi, blockMidi, 0, numSamples, MidiBlock::maxEvents);
    juce::MPESynthesiser::renderNextBlock (buffer, blockMidi, 0, numSamples);
}
}   // namespace ginNot
