/*
 * Checks an embedded stereo impulse response at three levels: header fields, the relation between
 * its two channels, and the sound of the left one. The byte helpers read the array at fixed
 * offsets without bounds checks, and the unpacked integer samples feed all three tests. Since the
 * right channel is proven a delayed copy, decay and spectrum are measured on the left alone.
 */
#include "BinaryData.h"
#include "support/SignalMeasures.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Unsigned, so that a byte of 0x80 or more isn't sign-extended when the helpers widen and combine
// it.
const auto* bytes = reinterpret_cast<const unsigned char*> (BinaryData::AmpCabinetIR_wav);

juce::uint32 u32 (int at)
{
    return (juce::uint32) bytes[at] | (juce::uint32) bytes[at + 1] << 8 | (juce::uint32) bytes[at + 2] << 16
           | (juce::uint32) bytes[at + 3] << 24;
}
int u16 (int at) { return bytes[at] | bytes[at + 1] << 8; }
bool tag (int at, const char* name) { return std::memcmp (bytes + at, name, 4) == 0; }

// Taken from the array's real size, not the header's claim: 65968 / 4 = 16492 frames, so loops
// bounded by it stay inside the array.
constexpr int headerBytes = 44, storedFrames = (66012 - headerBytes) / 4;

/** Channel c of the stored frames, as 16-bit sample values. */
std::vector<int> channel (int c)
{
    std::vector<int> v;
    // A frame is two 16-bit samples: frame 3 of channel 1 starts at 44 + 12 + 2 = 58. The int16
    // cast restores the sign, turning 65535 into -1.
    for (int f = 0; f < storedFrames; ++f)
        v.push_back ((juce::int16) u16 (headerBytes + f * 4 + c * 2));
    return v;
}
}

TEST (AmpCabinetIR, FileHasTheDeclaredFormatAndSizes)
{
    // Fatal on mismatch, because the reads below rely on this size.
    ASSERT_EQ (BinaryData::AmpCabinetIR_wavSize, 66012);
    EXPECT_TRUE (tag (0, "RIFF"));
    EXPECT_TRUE (tag (8, "WAVE"));
    EXPECT_TRUE (tag (12, "fmt "));
    EXPECT_EQ (u32 (16), 16u);
    EXPECT_EQ (u16 (20), 1);   // PCM
    EXPECT_EQ (u16 (22), 2);   // channels
    EXPECT_EQ (u32 (24), 44100u);   // frames per second
    EXPECT_EQ (u32 (28), 176400u);   // bytes per second
    EXPECT_EQ (u16 (32), 4);   // bytes per frame
    EXPECT_EQ (u16 (34), 16);   // bits
    EXPECT_TRUE (tag (36, "data"));
    EXPECT_EQ (u32 (40), 66000u);   // 16500 frames declared, 16492 stored
    EXPECT_EQ (u32 (4), 36u + 66000u);

    // JUCE's reader, which the convolution's loader uses, takes it as the same stereo file.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (BinaryData::AmpCabinetIR_wav, 66012, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    juce::AudioBuffer<float> used (2, 16000);
    ASSERT_TRUE (reader->read (&used, 0, 16000, 0, true, true));
    const auto left = channel (0);
    // 997 spreads 17 probes over the block, the last at frame 15952. Dividing by 32768 is exact in
    // float, so equality holds without a tolerance.
    for (int f = 0; f < 16000; f += 997)
        EXPECT_EQ (used.getSample (0, f), (float) left[(size_t) f] / 32768.0f) << f;
}

TEST (AmpCabinetIR, RightIsLeftDelayedBy348Frames)
{
    const auto left = channel (0), right = channel (1);
    for (int f = 0; f < 348; ++f)
        ASSERT_EQ (right[(size_t) f], 0) << f;
    for (int f = 348; f < storedFrames; ++f)
        ASSERT_EQ (right[(size_t) f], left[(size_t) (f - 348)]) << f;
    // The OR is zero only if all four samples are, so this rules out a silent start, which would
    // add to the delay.
    EXPECT_NE (left[0] | left[1] | left[2] | left[3], 0);
}

TEST (AmpCabinetIR, LeftHasTheCabinetShape)
{
    const auto left = channel (0);
    // Full scale at frame 3, and nowhere else as loud.
    EXPECT_EQ (left[3], 32767);
    for (int f = 0; f < storedFrames; ++f)
    {
        if (f != 3)
        {
            ASSERT_LT (std::abs (left[(size_t) f]), 32767) << f;
        }
    }

    // The energy still to come falls by 60 dB at about 8640 frames (0.2 s).
    std::vector<double> remaining ((size_t) storedFrames + 1, 0.0);
    // Summed backwards, each entry is the energy from that frame to the end. The extra last entry
    // stays 0, which starts the sum and also stops the search below.
    for (int f = storedFrames - 1; f >= 0; --f)
        remaining[(size_t) f] = remaining[(size_t) f + 1] + (double) left[(size_t) f] * left[(size_t) f];
    int decayFrame = 0;
    while (remaining[(size_t) decayFrame] > remaining[0] * 1.0e-6)
        ++decayFrame;
    EXPECT_NEAR (decayFrame, 8640, 300);

    // Octave-band energies relative to the 125 Hz band.
    std::vector<float> samples;
    for (int v : left)
        samples.push_back ((float) v / 32768.0f);
    const auto power = test::powerSpectrum (samples.data(), storedFrames, 16);
    // Edges lie half an octave either side of the centre: 125 Hz spans about 88 to 177 Hz, so
    // neighbouring bands meet without overlapping.
    auto bandEnergy = [&] (double centre) {
        return test::bandEnergy (power, 44100.0, centre / std::sqrt (2.0), centre * std::sqrt (2.0));
    };

    struct Band
    {
        double centreHz, levelDb;
    };
    const Band bands[] = { { 62.5, -6 },  { 125, 0 },    { 250, -8 },   { 500, -5 },   { 1000, -9 },
                           { 2000, -12 }, { 4000, -16 }, { 8000, -23 }, { 16000, -37 } };
    const double reference = bandEnergy (125.0);
    for (const auto& band : bands)
        EXPECT_NEAR (10.0 * std::log10 (bandEnergy (band.centreHz) / reference), band.levelDb, 1.0)
            << band.centreHz << " Hz";
}
