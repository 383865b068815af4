/*
 * Checks the convolver against a direct sum, against itself with the input cut into different call
 * lengths, and, where the binary data is built in, against JUCE's convolution with the amp's
 * cabinet response. The tests follow one order: prepare() with a response, process() in place, and
 * reset() before the same convolver starts on a new signal. Most comparisons are either bit for
 * bit or ask for an error more than 100 dB below the signal.
 */
#include "engine/dsp/ZeroLatencyConvolver.h"
#include "engine/fx/AmpliFx.h"
#include "support/AllocationCounter.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#include <cstring>

namespace
{
/** Runs x through the convolver in calls whose lengths cycle through callLengths. */
std::vector<float> convolveInCalls (ZeroLatencyConvolver& convolver, std::vector<float> x,
                                    std::initializer_list<int> callLengths)
{
    // x is the function's own copy, which process() overwrites in place, so the caller's input
    // stays usable for the next run. The last call is cut to what remains: 300 samples in calls of
    // 7 end with one of 6.
    size_t start = 0;
    for (size_t call = 0; start < x.size(); ++call)
    {
        const int n = (int) std::min<size_t> ((size_t) callLengths.begin()[call % callLengths.size()],
                                              x.size() - start);
        convolver.process (x.data() + start, n);
        start += (size_t) n;
    }
    return x;
}

/** The response's error against the exact convolution, in dB below the exact output's RMS. */
double errorBelowSignalDb (const std::vector<float>& x, const std::vector<float>& h, const std::vector<float>& y)
{
    double signal = 0.0, error = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        double exact = 0.0;
        // The plain convolution sum in double precision, with samples before the start taken as
        // zero. Its cost grows with input length times response length, which is why the inputs
        // here stay short.
        for (size_t k = 0; k <= n && k < h.size(); ++k)
            exact += (double) h[k] * x[n - k];
        signal += exact * exact;
        error += (y[n] - exact) * (y[n] - exact);
    }
    // Larger is better: 100 dB means the error's power is 1e-10 of the signal's, or 1e-5 in
    // amplitude. The floor avoids dividing by zero when the output is exact.
    return 10.0 * std::log10 (signal / std::max (error, 1.0e-300));
}

/** A decaying tone with its harmonics, about what a held note gives the amp. */
std::vector<float> note (double hz, double sampleRate, int numSamples)
{
    std::vector<float> x ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
    {
        double v = 0.0;
        for (int harmonic = 1; harmonic <= 12; ++harmonic)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * hz * harmonic * n / sampleRate) / harmonic;
        // The decay leaves about 0.14 of the starting level after one second, as exp(-2) is 0.135.
        x[(size_t) n] = (float) (0.4 * v * std::exp (-2.0 * n / sampleRate));
    }
    return x;
}
}

// Lengths either side of each level's edges (128 direct taps, partitions of 128 to 512, of 512 to
// 4096, of 2048 beyond), and the cabinet's length at 48 kHz.
class ConvolverLengths : public ::testing::TestWithParam<int>
{};

TEST_P (ConvolverLengths, MatchesTheExactConvolutionWhateverTheCallLengths)
{
    const int length = GetParam();
    const auto h = test::noise (length, 0.05f, 7 + length);
    // The input outlasts the response, so its last taps are used too, and the extra 100 samples
    // make it stop away from a multiple of 8192.
    const auto x = test::noise (length + 3 * 8192 + 100, 0.8f, 3);

    ZeroLatencyConvolver convolver;
    convolver.prepare (h.data(), length);
    // Calls of one sample are measured against the exact sum once. The other call lengths then
    // need just a comparison with this result, not the slow sum again.
    const auto byOne = convolveInCalls (convolver, x, { 1 });
    EXPECT_GT (errorBelowSignalDb (x, h, byOne), 100.0);

    // The first entry names its type so that the compiler can deduce the others. The mixed entry
    // includes 9000, a single call longer than the largest partition.
    for (auto calls : { std::initializer_list<int> { 37 }, { 512 }, { 4096 }, { 3, 700, 64, 1, 9000, 129 } })
    {
        convolver.reset();
        const auto y = convolveInCalls (convolver, x, calls);
        // Equality to the bit, not within a tolerance: where the convolver's internal blocks begin
        // may depend on how many samples have passed, never on how they were divided into calls.
        EXPECT_EQ (0, std::memcmp (y.data(), byOne.data(), y.size() * sizeof (float)))
            << "calls of " << *calls.begin() << "... differ from calls of one sample";
    }
}

INSTANTIATE_TEST_SUITE_P (Edges, ConvolverLengths,
                          ::testing::Values (1, 127, 128, 129, 512, 600, 4096, 4097, 6200, 17415));

TEST (ZeroLatencyConvolver, ResetForgetsTheInputAndProcessDoesNotAllocate)
{
    const auto h = test::noise (17415, 0.05f, 5);
    const auto x = test::noise (20000, 0.8f, 6);
    ZeroLatencyConvolver convolver;
    convolver.prepare (h.data(), (int) h.size());
    const auto fresh = convolveInCalls (convolver, x, { 256 });

    // Fills the convolver with unrelated input, stopped part way through a block since 5000 is no
    // multiple of 128. Any of it that survived reset() would show in the comparison with the fresh
    // run.
    convolveInCalls (convolver, test::noise (5000, 1.0f, 9), { 77 });
    convolver.reset();
    std::vector<float> again;
    {
        // The copy is made before the counter starts, and the count is read before the result is
        // assigned to again, because both of those allocate.
        auto y = x;
        test::ScopedAllocationCounter allocations;
        for (size_t start = 0; start < y.size(); start += 256)
            convolver.process (y.data() + start, (int) std::min<size_t> (256, y.size() - start));
        EXPECT_EQ (allocations.count(), 0u);
        again = y;
    }
    EXPECT_EQ (0, std::memcmp (again.data(), fresh.data(), x.size() * sizeof (float)));
}

TEST (ZeroLatencyConvolver, PassesThroughWithoutAResponse)
{
    ZeroLatencyConvolver convolver;
    const auto x = test::noise (300, 0.8f, 4);
    EXPECT_EQ (convolveInCalls (convolver, x, { 100 }), x);   // never prepared
    // An empty response is valid and means the input passes unchanged, just as before the first
    // prepare().
    convolver.prepare (nullptr, 0);
    EXPECT_EQ (convolveInCalls (convolver, x, { 7 }), x);
}

#if BRIVANE_HAS_BINARY_DATA
// The cabinet as the amp runs it against JUCE's convolution loading the same response, at the
// response's own rate and resampled, on noise and on a note, in blocks of 1 to 4096.
struct CabinetCase
{
    double sampleRate;
    int blockSize;
};

class CabinetAgainstJuce : public ::testing::TestWithParam<CabinetCase>
{};

TEST_P (CabinetAgainstJuce, EqualsJucesConvolutionToRounding)
{
    const auto [rate, blockSize] = GetParam();
    const auto response = AmpliFx::preparedCabinetResponse (rate);
    ASSERT_EQ (response.getNumChannels(), 2);

    juce::dsp::Convolution juceConvolution { juce::dsp::Convolution::NonUniform { 2048 } };
    juceConvolution.prepare ({ rate, (juce::uint32) blockSize, 2 });
    juceConvolution.loadImpulseResponse (BinaryData::AmpCabinetIR_wav, (size_t) BinaryData::AmpCabinetIR_wavSize,
                                         juce::dsp::Convolution::Stereo::yes, juce::dsp::Convolution::Trim::no,
                                         (size_t) AmpliFx::impulseResponseLength,
                                         juce::dsp::Convolution::Normalise::yes);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    // JUCE loads the response on a background thread and takes it up while processing, so silent
    // blocks are run until its size matches. The deadline ends the wait after ten seconds, and the
    // assertion below then reports the failure.
    while (juceConvolution.getCurrentIRSize() != response.getNumSamples()
           && juce::Time::getMillisecondCounter() < deadline)
    {
        block.clear();
        juce::dsp::AudioBlock<float> b (block);
        juceConvolution.process (juce::dsp::ProcessContextReplacing<float> (b));
        juce::Thread::sleep (1);
    }
    ASSERT_EQ (juceConvolution.getCurrentIRSize(), response.getNumSamples());

    // 0.9 seconds is 43200 samples at 48 kHz, more than twice the cabinet's 17415, so the full
    // response is sounding for over half of the run.
    const int length = (int) (rate * 0.9);
    for (const auto& input : { test::noise (length, 0.5f, 11), note (110.0, rate, length) })
    {
        // Clears what the previous input left behind, since the same JUCE object serves both
        // signals.
        juceConvolution.reset();
        juce::AudioBuffer<float> expected (2, length);
        for (int c = 0; c < 2; ++c)
            expected.copyFrom (c, 0, input.data(), length);
        for (int start = 0; start < length; start += blockSize)
        {
            juce::dsp::AudioBlock<float> b (expected);
            // A view into expected, not a copy, so JUCE's output replaces the input there. The
            // last view is shorter when the block size does not divide the length.
            auto sub = b.getSubBlock ((size_t) start, (size_t) std::min (blockSize, length - start));
            juceConvolution.process (juce::dsp::ProcessContextReplacing<float> (sub));
        }

        for (int c = 0; c < 2; ++c)
        {
            // The convolver handles one channel, so each side of the stereo response gets its own,
            // compared with the matching channel of JUCE's output.
            ZeroLatencyConvolver ours;
            ours.prepare (response.getReadPointer (c), response.getNumSamples());
            const auto y = convolveInCalls (ours, input, { blockSize });
            double signal = 0.0, error = 0.0;
            for (int n = 0; n < length; ++n)
            {
                const double e = expected.getSample (c, n);
                signal += e * e;
                error += (y[(size_t) n] - e) * (y[(size_t) n] - e);
            }
            // Makes sure that JUCE produced a real output, since an error ratio against near
            // silence would say nothing.
            EXPECT_GT (signal, 1.0) << "channel " << c;
            EXPECT_GT (10.0 * std::log10 (signal / std::max (error, 1.0e-300)), 100.0) << "channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, CabinetAgainstJuce,
                          ::testing::Values (CabinetCase { 48000.0, 1 }, CabinetCase { 48000.0, 37 },
                                             CabinetCase { 48000.0, 512 }, CabinetCase { 44100.0, 512 },
                                             CabinetCase { 96000.0, 4096 }));
#endif
