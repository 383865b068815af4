/*
 * Turns note events into a gain curve that the inline getNextSample steps through. The setters
 * store their value, then recalculate derives the slopes from times, curve and rate together, so a
 * setter that skipped it would leave the old slopes running. Note calls change the stage, gate and
 * gain target but not the level; processBlock makes such calls from MIDI at each event's position.
 */
#include "engine/modulation/AdsrEnvelope.h"

#include <cmath>

AdsrEnvelope::AdsrEnvelope() noexcept { recalculate(); }

void AdsrEnvelope::recalculate() noexcept
{
    const float a = curve;
    const float fs = sampleRate;
    attackStep = 1.0f / juce::jmax (1.0f, fs * attack);
    // Over the full time the distance to the aim point shrinks from 1 + a to a, so a fall from 1
    // to 0 lasts the set time. Shorter falls end sooner: with a = 0.1 and sustain 0.5 the distance
    // goes from 0.6 to 0.1, about 75 % of the decay time.
    const float overshoot = std::log ((a + 1.0f) / a);
    decayCoef = std::exp (-overshoot / juce::jmax (1.0f, fs * decay));
    decayOffset = (sustain - a) * (1.0f - decayCoef);
    releaseCoef = std::exp (-overshoot / juce::jmax (1.0f, fs * release));
    releaseOffset = -(1.0f - releaseCoef) * a;
    sustainStep = 1.0f / (0.02f * fs);
}

void AdsrEnvelope::setCurve (float x) noexcept
{
    // set every block: the coefficients (a log and two exps) are worked out only when something moved
    const float newCurve = juce::jmax (1.0e-6f, 0.1f - 0.0999f * x * x);
    if (newCurve == curve)
        return;
    curve = newCurve;
    recalculate();
}

void AdsrEnvelope::setParameters (float attackSeconds, float decaySeconds, float sustainLevel,
                                  float releaseSeconds) noexcept
{
    // A sustain of 0 makes the decay end in idle; from 0.001 up the level stays above the floor
    // and holds.
    const float newSustain = sustainLevel < 0.001f ? 0.0f : sustainLevel;
    if (attackSeconds == attack && decaySeconds == decay && newSustain == sustain && releaseSeconds == release)
        return;
    attack = attackSeconds;
    decay = decaySeconds;
    sustain = newSustain;
    release = releaseSeconds;
    recalculate();
}

void AdsrEnvelope::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0f ? newSampleRate : 44100.0f;
    recalculate();
}

void AdsrEnvelope::startAttack() noexcept
{
    gate = true;
    // From silence the gain jumps to its target; while sounding it slews, so a retrigger never clicks.
    if (floor >= state.value)
        state.gain = gainTarget;
    // The level is not reset: a retrigger at 0.5 reaches 1 in half the attack time.
    state.stage = Stage::attack;
    recalculate();
}

void AdsrEnvelope::noteOn (int velocityIndex) noexcept
{
    const float c = juce::jlimit (0.0f, 1.0f, (float) velocityIndex / 127.0f);
    // Velocity 64 gives about 0.254 at sensitivity 1 and 0.627 at 0.5.
    gainTarget = c * c * velocitySensitivity + 1.0f - velocitySensitivity;
    startAttack();
}

void AdsrEnvelope::noteOff() noexcept
{
    gate = false;
    if (state.stage != Stage::idle)
        state.stage = Stage::release;
}

void AdsrEnvelope::reset() noexcept
{
    state.stage = Stage::idle;
    state.value = 0.0f;
    gate = false;
}

void AdsrEnvelope::advance (int n) noexcept
{
    for (int i = 0; i < n; ++i)
        lastOutput = getNextSample();
}

float AdsrEnvelope::processBlock (int numSamples, const juce::MidiBuffer& midi) noexcept
{
    int position = 0;
    for (const auto metadata : midi)
    {
        // Clamped so that time never runs backwards or past the block: with 512 samples, an event
        // at 600 acts at 512.
        const int eventPosition = juce::jlimit (position, juce::jmax (position, numSamples), metadata.samplePosition);
        advance (eventPosition - position);
        position = eventPosition;

        // Read from the raw bytes: a MidiMessage made from a long (SysEx) event would allocate.
        if (metadata.numBytes < 3)
            continue;
        const int kind = metadata.data[0] & 0xf0;
        const int data1 = metadata.data[1];
        const int data2 = metadata.data[2];

        // A note-on with velocity 0 counts as a note-off. The channel bits are masked away, so all
        // channels share one count.
        if (kind == 0x90 && data2 > 0)
        {
            gainTarget = 1.0f;
            startAttack();
            ++heldCount;
        }
        else if (kind == 0x80 || kind == 0x90)
        {
            // One count per note: the envelope releases when the last held note ends.
            heldCount = juce::jmax (0, heldCount - 1);
            if (heldCount == 0)
                noteOff();
        }
        else if (kind == 0xb0 && (data1 == 123 || data1 == 120))
        {
            // Both controllers fade through the release instead of cutting the sound.
            heldCount = 0;
            noteOff();
        }
    }
    advance (numSamples - position);
    return lastOutput;
}
