#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/*  Convolution of one channel with a long response, without latency, at a cost per call that
    follows the call's length.

    The response's first 64 taps run as a direct filter, sample by sample. The taps after them
    run in uniform partitions of 64, then of 512, then of 4096 (overlap-save, one FFT of twice
    the partition per level and partition period). A level of 512 or 4096 starts two partitions
    into the response, so its result is due one partition after its input is complete: its FFTs
    and multiply-adds are spread over the calls of that partition, and no call does a whole
    level at once unless it spans the partition itself.

    Every sum is taken in the same order whatever the calls' lengths, so the output is
    bit-identical across host block sizes.
    prepare allocates (not on the audio thread); process and reset neither allocate nor lock.
*/
class ZeroLatencyConvolver
{
public:
    ZeroLatencyConvolver();
    ~ZeroLatencyConvolver();

    /** Takes a copy of the response and sizes every buffer; then clears the state. */
    void prepare (const float* response, int length);
    /** Clears every running state; the response stays. */
    void reset() noexcept;
    /** Convolves the samples in place. Before the first prepare the samples pass through. */
    void process (float* samples, int numSamples) noexcept;

    int getResponseLength() const noexcept { return responseLength; }

    static constexpr int directTaps = 64;

private:
    struct Level;

    void processChunk (float* samples, int numSamples) noexcept;

    std::vector<std::unique_ptr<Level>> levels;
    float directResponse[directTaps] {};
    int directLength = 0;

    // The input's history, one linear run so that every read of it is contiguous: the last
    // historyKeep samples are moved to the front when the run is full.
    std::vector<float> history;
    int historyKeep = directTaps, writeIndex = directTaps;
    std::vector<float> chunkOut;
    int samplesIntoChunk = 0;   // since the last boundary of the shortest partition
    int responseLength = 0;
};
