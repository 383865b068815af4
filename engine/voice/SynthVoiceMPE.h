#pragma once

#include "engine/voice/SynthVoiceCore.h"
#include "engine/voice/VoiceLanes.h"

#include <array>

/*  The voice as the synthesiser renders it (SynthVoiceCore is the rest of it).

    Rendering runs up to voiceLanes::maxLanes voices at once, one per SIMD lane (VoiceLanes.h), in chunks
    of at most 32 samples. Per chunk: the lanes run the envelopes and the vibrato; each voice runs its
    LFO, ramps, sweep and gains per sample (controlChunk); the lanes work out per sample the pitch, the
    sines' coefficients, the shape and cutoff smoothers, the window and pulse weights, the key level, the
    filters' coefficients, the sub's frequency and the amp; then they run the oscillator, filters,
    saturator and sub-oscillator. The DWPM oscillator, the noise and the "CZ PD Blender" path run per
    voice inside that frame. Every value belongs to its own sample, so neither the host's block size nor
    the other voices' notes (which end the chunks) change a voice's samples. */
class SynthVoiceMPE : public SynthVoiceCore
{
public:
    SynthVoiceMPE() = default;

    /** A group of one, for the base class: the synthesiser renders through renderInLanes. */
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using SynthVoiceCore::renderNextBlock;

    /** Renders voices[0 .. count) from startSample on, adding to the output exactly as each one's
        renderNextBlock would, in that order; voices that share their settings' layout share lanes.
        scratch holds one group's lanes while it renders. The synthesiser's call, under its voice lock. */
    static void renderInLanes (SynthVoiceMPE* const* voices, int count, juce::AudioBuffer<float>& outputBuffer,
                               int startSample, int numSamples, voiceLanes::Group& scratch) noexcept;

private:
    // the lane render
    struct GroupRender;
    static void renderGroup (SynthVoiceMPE* const* voices, int lanes, juce::AudioBuffer<float>& outputBuffer,
                             int startSample, int numSamples, voiceLanes::Group& g) noexcept;
    bool sharesLanesWith (const SynthVoiceMPE& other) const noexcept;
    /** The call's settings and the voice's states into its lane. */
    void beginLaneCall (voiceLanes::Group& g, int lane) noexcept;
    void writeLaneSettings (voiceLanes::Group& g, int lane) const noexcept;
    /** The oscillator's ratio control and sweep range, set anew only where their arguments moved. */
    void applyRatioControl (float ratioArgument) noexcept;
    void applySweepArguments (float velocityShiftValue, float lfoValue) noexcept;
    /** The chunk's per-sample controls up to the sample the lane's envelope ends at; returns that count. */
    int controlChunk (voiceLanes::Group& g, int lane) noexcept;

    /** One chunk of the voice's controls in its lane: the rows it writes, the samples it plays, and the
        velocity shift per sample. */
    struct LaneChunk
    {
        LaneChunk (voiceLanes::Group& group, int laneOfVoice, int liveSamples) noexcept
            : g (group), lane (laneOfVoice), live (liveSamples)
        {}

        voiceLanes::Group& g;
        int lane, live;
        bool velocityRamps = false;
        float steadyVelocity = 0.0f;   // the velocity shift all chunk, where it does not ramp
        std::array<float, voiceLanes::chunkSamples> velocity;   // as far as live, where it ramps

        float velocityAt (int s) const noexcept { return velocityRamps ? velocity[(size_t) s] : steadyVelocity; }

        /** A control that holds one value all chunk: its first sample, and its row's flag (the lanes'
            spreadHeldRows fills in the rest). */
        void hold (voiceLanes::Rows& rows, voiceLanes::HeldRow kind, float value) const noexcept
        {
            rows[0][lane] = value;
            g.rowHeld[kind][lane] = 1.0f;
        }
    };
    /** What can move in the chunk, decided at its start. */
    struct ChunkPlan
    {
        bool vibratoOn = false, vibratoRamping = false;
        bool ratioMoves = false, sweepArgumentsMove = false;   // under the LFO or the velocity ramp
        bool pitchSteady = false;   // the pitch rows keep their first values
    };
    // controlChunk's steps, by the numbers of the per-sample order
    ChunkPlan planChunk (LaneChunk& chunk) noexcept;
    void velocityRows (LaneChunk& chunk) noexcept;
    void pitchRows (LaneChunk& chunk, const ChunkPlan& plan) noexcept;
    void warpRows (LaneChunk& chunk) noexcept;
    void noiseEnvelopeRows (LaneChunk& chunk) noexcept;
    void lfoRows (LaneChunk& chunk) noexcept;
    void ratioAndSweepRows (LaneChunk& chunk, const ChunkPlan& plan) noexcept;
    void gainRows (LaneChunk& chunk) noexcept;
    void filterRows (LaneChunk& chunk) noexcept;
    /** What the voice keeps of the chunk's pitch: the last sample's, and (for the mix path) every one's. */
    void pitchBack (const voiceLanes::Group& g, int lane, int live) noexcept;
    /** The voice's states back from its lane, as its last sample left them. */
    void endLaneCall (voiceLanes::Group& g, int lane) noexcept;
    void dwpmLane (voiceLanes::Group& g, int lane, int from, int to) noexcept;
    void noiseLane (voiceLanes::Group& g, int lane, int from, int to) noexcept;
    void mixPathLane (voiceLanes::Group& g, int lane, int from, int to) noexcept;

    // what a lane render call and its chunks keep per voice
    CallSettings call;
    int callRendered = 0;
    // the chunk's per-sample values that the voice's own stages (DWPM, mix path) read (the LFO's: its lane's column)
    std::array<float, voiceLanes::chunkSamples> chunkPitch {}, chunkWarp {};
    bool chunkWarps = false;   // the fold amount passes its threshold somewhere in the chunk
    float lastFilterQ = -1.0f, lastReciprocalQ = 1.0f;
    // the pitch, ratio control and sweep ratio of the last sample rendered
    float lastControlPitch = 0.0f, lastControlRatio = 0.0f, lastControlSweepRatio = 1.0f;

    // the oscillator's weights where they were last worked out exactly, with their derivatives: the
    // pulse's two about the pulse mix, the window's two about the shape's square root
    QuadraticNear pitchWeightNear, windowWeightNear, windowSineWeightNear, windowPulseWeightNear;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoiceMPE)
};
