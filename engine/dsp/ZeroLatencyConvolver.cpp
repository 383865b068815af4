#include "engine/dsp/ZeroLatencyConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace
{
/** The partition sizes after the direct taps; each level starts where the one before it ends. */
constexpr int partitionSizes[] = { 128, 512, 2048 };
constexpr int levelEnds[] = { 512, 4096 };   // the last level runs to the response's end

const bool hasAvx = __builtin_cpu_supports ("avx");

/** The direct taps for the outputs in groups of 32 and 8, eight wide: separate multiplies and adds,
    so every output rounds as in the four-wide and one-by-one loops. Returns the outputs done. */
__attribute__ ((target ("avx"))) int directTapsAvx (const float* h, int taps, const float* x, float* y, int n) noexcept
{
    int i = 0;
    for (; i + 32 <= n; i += 32)
    {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int k = 0; k < taps; ++k)
        {
            const __m256 g = _mm256_set1_ps (h[k]);
            const float* in = x + i - k;
            a0 = _mm256_add_ps (a0, _mm256_mul_ps (g, _mm256_loadu_ps (in)));
            a1 = _mm256_add_ps (a1, _mm256_mul_ps (g, _mm256_loadu_ps (in + 8)));
            a2 = _mm256_add_ps (a2, _mm256_mul_ps (g, _mm256_loadu_ps (in + 16)));
            a3 = _mm256_add_ps (a3, _mm256_mul_ps (g, _mm256_loadu_ps (in + 24)));
        }
        _mm256_storeu_ps (y + i, a0);
        _mm256_storeu_ps (y + i + 8, a1);
        _mm256_storeu_ps (y + i + 16, a2);
        _mm256_storeu_ps (y + i + 24, a3);
    }
    for (; i + 8 <= n; i += 8)
    {
        __m256 a = _mm256_setzero_ps();
        for (int k = 0; k < taps; ++k)
            a = _mm256_add_ps (a, _mm256_mul_ps (_mm256_set1_ps (h[k]), _mm256_loadu_ps (x + i - k)));
        _mm256_storeu_ps (y + i, a);
    }
    return i;
}

}

/*  One uniform partition level (overlap-save). A job turns the input's last two partitions into
    the level's next partition of output in steps: the forward FFT, one multiply-add per partition
    of the response, the inverse FFT.
    An immediate level (starting one partition into the response) runs its job whole at the
    partition boundary, its result due at once; the others start two partitions in and spread
    the job over the partition after the boundary. */
struct ZeroLatencyConvolver::Level
{
    Level (const float* response, int length, int partition, int start, bool runsAtOnce)
        : blockSize (partition), bins (partition + 1), numPartitions ((length - start + partition - 1) / partition),
          steps (numPartitions + 2), immediate (runsAtOnce),
          fft (juce::findHighestSetBit ((juce::uint32) (2 * partition))), responseRe ((size_t) (numPartitions * bins)),
          responseIm ((size_t) (numPartitions * bins)), inputRe ((size_t) (numPartitions * bins)),
          inputIm ((size_t) (numPartitions * bins)), accRe ((size_t) bins), accIm ((size_t) bins),
          frame ((size_t) (4 * partition)), result ((size_t) partition), out ((size_t) partition)
    {
        for (int p = 0; p < numPartitions; ++p)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            const int first = start + p * partition;
            std::copy (response + first, response + std::min (length, first + partition), frame.begin());
            fft.performRealOnlyForwardTransform (frame.data(), true);
            for (int k = 0; k < bins; ++k)
            {
                responseRe[(size_t) (p * bins + k)] = frame[(size_t) (2 * k)];
                responseIm[(size_t) (p * bins + k)] = frame[(size_t) (2 * k + 1)];
            }
        }
        reset();
    }

    void reset() noexcept
    {
        std::fill (inputRe.begin(), inputRe.end(), 0.0f);
        std::fill (inputIm.begin(), inputIm.end(), 0.0f);
        std::fill (result.begin(), result.end(), 0.0f);
        std::fill (out.begin(), out.end(), 0.0f);
        stepsDone = steps;
        position = 0;
        newest = 0;
    }

    /** At a boundary: inputEnd points just past the input's last sample, with two partitions before it. */
    void startJob (const float* inputEnd) noexcept
    {
        std::memcpy (frame.data(), inputEnd - 2 * blockSize, sizeof (float) * (size_t) (2 * blockSize));
        stepsDone = 0;
    }

    void runStepsUpTo (int target) noexcept
    {
        for (; stepsDone < target; ++stepsDone)
        {
            if (stepsDone == 0)
                transformInput();
            else if (stepsDone <= numPartitions)
                multiplyAdd (stepsDone - 1);
            else
                transformOutput();
        }
    }

    void atBoundary (const float* inputEnd) noexcept
    {
        if (immediate)
        {
            startJob (inputEnd);
            runStepsUpTo (steps);
            std::swap (result, out);
        }
        else
        {
            runStepsUpTo (steps);
            std::swap (result, out);
            startJob (inputEnd);
        }
        position = 0;
    }

    /** After samples of the partition have passed: the share of the job they pay for. */
    void spreadWork() noexcept
    {
        if (! immediate)
            runStepsUpTo (steps * position / blockSize);
    }

    void transformInput() noexcept
    {
        std::memset (frame.data() + 2 * blockSize, 0, sizeof (float) * (size_t) (2 * blockSize));
        fft.performRealOnlyForwardTransform (frame.data(), true);
        newest = newest == 0 ? numPartitions - 1 : newest - 1;
        float* __restrict re = inputRe.data() + newest * bins;
        float* __restrict im = inputIm.data() + newest * bins;
        const float* __restrict f = frame.data();
        for (int k = 0; k < bins; ++k)
        {
            re[k] = f[2 * k];
            im[k] = f[2 * k + 1];
        }
        std::fill (accRe.begin(), accRe.end(), 0.0f);
        std::fill (accIm.begin(), accIm.end(), 0.0f);
    }

    /** Response partition p times the input spectrum of p partitions ago. */
    void multiplyAdd (int p) noexcept
    {
        const int slot = (newest + p) % numPartitions;
        const float* __restrict xr = inputRe.data() + slot * bins;
        const float* __restrict xi = inputIm.data() + slot * bins;
        const float* __restrict hr = responseRe.data() + p * bins;
        const float* __restrict hi = responseIm.data() + p * bins;
        float* __restrict ar = accRe.data();
        float* __restrict ai = accIm.data();
        for (int k = 0; k < bins; ++k)
        {
            ar[k] += xr[k] * hr[k] - xi[k] * hi[k];
            ai[k] += xr[k] * hi[k] + xi[k] * hr[k];
        }
    }

    void transformOutput() noexcept
    {
        float* __restrict f = frame.data();
        for (int k = 0; k < bins; ++k)
        {
            f[2 * k] = accRe[(size_t) k];
            f[2 * k + 1] = accIm[(size_t) k];
        }
        fft.performRealOnlyInverseTransform (f);
        std::memcpy (result.data(), f + blockSize, sizeof (float) * (size_t) blockSize);
    }

    const int blockSize, bins, numPartitions, steps;
    const bool immediate;
    juce::dsp::FFT fft;
    std::vector<float> responseRe, responseIm, inputRe, inputIm, accRe, accIm;
    std::vector<float> frame;   // the FFTs' work space: twice the FFT's size, as JUCE's FFT asks
    std::vector<float> result, out;   // the job's output and the output being read
    int stepsDone = 0, position = 0, newest = 0;
};

ZeroLatencyConvolver::ZeroLatencyConvolver() = default;
ZeroLatencyConvolver::~ZeroLatencyConvolver() = default;

void ZeroLatencyConvolver::prepare (const float* response, int length)
{
    static constexpr float unit = 1.0f;
    if (response == nullptr || length <= 0)
    {
        response = &unit;
        length = 1;
    }
    responseLength = length;

    directLength = std::min (length, directTaps);
    std::fill (std::begin (directResponse), std::end (directResponse), 0.0f);
    std::copy (response, response + directLength, directResponse);

    levels.clear();
    int start = directTaps;
    for (size_t i = 0; i < std::size (partitionSizes) && start < length; ++i)
    {
        const bool last = i == std::size (partitionSizes) - 1;
        const int end = last ? length : std::min (length, levelEnds[i]);
        levels.push_back (
            std::make_unique<Level> (response, end, partitionSizes[i], start, start == partitionSizes[i]));
        start = end;
    }

    historyKeep = directTaps;
    for (const auto& level : levels)
        historyKeep = std::max (historyKeep, 2 * level->blockSize);
    history.assign ((size_t) (historyKeep + std::max (historyKeep, 4096)), 0.0f);
    chunkOut.assign ((size_t) partitionSizes[0], 0.0f);
    reset();
}

void ZeroLatencyConvolver::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
    writeIndex = historyKeep;
    samplesIntoChunk = 0;
    for (auto& level : levels)
        level->reset();
}

void ZeroLatencyConvolver::process (float* samples, int numSamples) noexcept
{
    if (history.empty())
        return;

    constexpr int chunk = partitionSizes[0];
    while (numSamples > 0)
    {
        const int n = std::min (numSamples, chunk - samplesIntoChunk);
        processChunk (samples, n);
        samples += n;
        numSamples -= n;
    }
}

void ZeroLatencyConvolver::processChunk (float* samples, int numSamples) noexcept
{
    if (writeIndex + numSamples > (int) history.size())
    {
        std::memmove (history.data(), history.data() + writeIndex - historyKeep, sizeof (float) * (size_t) historyKeep);
        writeIndex = historyKeep;
    }
    float* x = history.data() + writeIndex;
    std::memcpy (x, samples, sizeof (float) * (size_t) numSamples);

    // The direct taps, summed from the first to the last for every sample, in four-wide groups of
    // samples or one by one: the same operations in the same order, so where a call starts or ends
    // never changes a sample.
    float* __restrict y = chunkOut.data();
    int i = hasAvx ? directTapsAvx (directResponse, directLength, x, y, numSamples) : 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 a = _mm_setzero_ps();
        for (int k = 0; k < directLength; ++k)
            a = _mm_add_ps (a, _mm_mul_ps (_mm_set1_ps (directResponse[k]), _mm_loadu_ps (x + i - k)));
        _mm_storeu_ps (y + i, a);
    }
    for (; i < numSamples; ++i)
    {
        float a = 0.0f;
        for (int k = 0; k < directLength; ++k)
            a += directResponse[k] * x[i - k];
        y[i] = a;
    }

    for (auto& level : levels)
    {
        const float* part = level->out.data() + level->position;
        for (int n = 0; n < numSamples; ++n)
            y[n] += part[n];
    }
    std::memcpy (samples, y, sizeof (float) * (size_t) numSamples);

    writeIndex += numSamples;
    samplesIntoChunk = (samplesIntoChunk + numSamples) % partitionSizes[0];
    for (auto& level : levels)
    {
        level->position += numSamples;
        if (level->position == level->blockSize)
            level->atBoundary (history.data() + writeIndex);
        else
            level->spreadWork();
    }
}
